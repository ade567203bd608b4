#include "Pieces.h"

#include <type_traits>

namespace tellaby {

int pieceCode(int entry, int exit, Status& status)
{
    if (entry < 0 || entry > 3) {
        if (status.ok())
            status = Status::fail(LineInError);
        return 0;
    }
    if (exit < 0 || exit > 3) {
        if (status.ok())
            status = Status::fail(LineOutError);
        return 0;
    }
    return 4 * entry + exit;
}

int entryOnlyCode(int code)
{
    switch (code) {
    case 5:
    case 6:
    case 7:
        return 4;
    case 9:
    case 10:
    case 11:
        return 8;
    case 13:
    case 14:
    case 15:
        return 12;
    default:
        return code;
    }
}

namespace {

// The rows of a block, read and coded in place.
struct FlatLine {
    const std::uint8_t* rows;
    std::uint8_t* pieces;
    int stage;
    std::size_t at(int r, int p) const
    {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(stage) +
               static_cast<std::size_t>(p);
    }
    std::int32_t bell(int r, int p) const { return rows[at(r, p)]; }
    std::uint8_t& piece(int r, int p) { return pieces[at(r, p)]; }
};

// The 1-based place of a bell in row R, or 0 when it is not there.
template <typename Line> int placeOf(const Line& line, int r, int bells, std::int32_t bell)
{
    for (int p = 0; p < bells; ++p)
        if (line.bell(r, p) == bell)
            return p + 1;
    return 0;
}

// The codes of rows related as a course's rows are: from one row to the next every bell
// stays or crosses with a neighbour. Each pair of rows then gives the exits of the upper
// row and the entries of the lower one in one pass. Returns false, having written only
// inside the line, as soon as two rows are related otherwise.
template <typename Line> bool codeCourseRows(Line& line, int bells, int changes)
{
    for (int p = 0; p < bells; ++p)
        line.piece(0, p) = 0; // row 0 has no entries
    for (int r = 0; r < changes; ++r) {
        for (int k = 0; k < bells;) {
            if (line.bell(r, k) == line.bell(r + 1, k)) {
                line.piece(r, k) += 2; // 4 x entry + exit: the exit of a bell making its place
                line.piece(r + 1, k) = 8;
                k += 1;
            } else if (k + 1 < bells && line.bell(r, k) == line.bell(r + 1, k + 1) &&
                       line.bell(r, k + 1) == line.bell(r + 1, k)) {
                line.piece(r, k) += 3;
                line.piece(r, k + 1) += 1;
                line.piece(r + 1, k) = 12;
                line.piece(r + 1, k + 1) = 4;
                k += 2;
            } else {
                return false;
            }
        }
    }
    return true;
}

// Rows related some other way: find each bell in the neighbouring rows. Its direction is
// its place there minus its place here, plus 2: 1 towards the front, 2 the same place, 3
// towards the back. For rows that hold each bell once, this gives the same codes as
// codeCourseRows wherever that applies.
template <typename Line> Status codeAnyRows(Line& line, int bells, int changes)
{
    Status status;
    for (int r = 0; r <= changes; ++r) {
        for (int k = 0; k < bells; ++k) {
            const std::int32_t bell = line.bell(r, k);
            const int entry = r == 0 ? 0 : placeOf(line, r - 1, bells, bell) - k + 1;
            const int exit = r == changes ? 0 : placeOf(line, r + 1, bells, bell) - k + 1;
            line.piece(r, k) = static_cast<std::remove_reference_t<decltype(line.piece(r, k))>>(
                pieceCode(entry, exit, status));
        }
    }
    return status;
}

} // namespace

Status buildPieces(const RowBlock& rows, std::vector<std::uint8_t>& pieces)
{
    const std::size_t cells =
        static_cast<std::size_t>(rows.changes + 1) * static_cast<std::size_t>(rows.stage);
    if (rows.stage < 1 || rows.changes < 0 || rows.bells.size() < cells)
        return Status::fail(InputFileError);
    if (pieces.size() < cells)
        pieces.resize(cells);
    FlatLine line{rows.bells.data(), pieces.data(), rows.stage};
    if (codeCourseRows(line, rows.stage, rows.changes))
        return {};
    return codeAnyRows(line, rows.stage, rows.changes);
}

} // namespace tellaby
