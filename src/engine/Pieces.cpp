#include "Pieces.h"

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

using Row = std::array<std::int32_t, MaxPlaces>;

// The 1-based place of a bell in a row, or 0 when it is not there.
int placeOf(const Row& row, int bells, std::int32_t bell)
{
    for (int p = 0; p < bells; ++p)
        if (row[static_cast<std::size_t>(p)] == bell)
            return p + 1;
    return 0;
}

// The codes of rows related as a course's rows are: from one row to the next every bell
// stays or crosses with a neighbour. Each pair of rows then gives the exits of the upper
// row and the entries of the lower one in one pass. Returns false, having written only
// inside the line, as soon as two rows are related otherwise.
bool codeCourseRows(const RowTable& rows, int bells, int changes, PieceTable& pieces)
{
    for (int p = 0; p < bells; ++p)
        pieces[0][static_cast<std::size_t>(p)] = 0; // row 0 has no entries
    for (int r = 0; r < changes; ++r) {
        const Row& here = rows[static_cast<std::size_t>(r)];
        const Row& below = rows[static_cast<std::size_t>(r) + 1];
        auto& upper = pieces[static_cast<std::size_t>(r)];
        auto& lower = pieces[static_cast<std::size_t>(r) + 1];
        for (int k = 0; k < bells;) {
            const auto p = static_cast<std::size_t>(k);
            if (here[p] == below[p]) {
                upper[p] += 2; // 4 x entry + exit: the exit of a bell making its place
                lower[p] = 8;
                k += 1;
            } else if (k + 1 < bells && here[p] == below[p + 1] && here[p + 1] == below[p]) {
                upper[p] += 3;
                upper[p + 1] += 1;
                lower[p] = 12;
                lower[p + 1] = 4;
                k += 2;
            } else {
                return false;
            }
        }
    }
    return true;
}

} // namespace

Status buildPieces(const RowTable& rows, int bells, int changes, PieceTable& pieces)
{
    if (bells < 1 || bells > MaxPlaces || changes < 0 || changes >= MaxRows)
        return Status::fail(InputFileError);
    if (codeCourseRows(rows, bells, changes, pieces))
        return {};

    // Rows related some other way: find each bell in the neighbouring rows. Its direction
    // is its place there minus its place here, plus 2: 1 towards the front, 2 the same
    // place, 3 towards the back. For rows that hold each bell once, this gives the same
    // codes as the pass above wherever that applies.
    Status status;
    for (int r = 0; r <= changes; ++r) {
        const auto row = static_cast<std::size_t>(r);
        for (int k = 0; k < bells; ++k) {
            const std::int32_t bell = rows[row][static_cast<std::size_t>(k)];
            const int entry = r == 0 ? 0 : placeOf(rows[row - 1], bells, bell) - k + 1;
            const int exit = r == changes ? 0 : placeOf(rows[row + 1], bells, bell) - k + 1;
            pieces[row][static_cast<std::size_t>(k)] = pieceCode(entry, exit, status);
        }
    }
    return status;
}

} // namespace tellaby
