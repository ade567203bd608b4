#include "Pieces.h"

namespace tellaby {

int PieceCode(int Entry, int Exit, TStatus& Status)
{
    if (Entry < 0 || Entry > 3) {
        if (Status.Ok())
            Status = TStatus::Fail(LineInError);
        return 0;
    }
    if (Exit < 0 || Exit > 3) {
        if (Status.Ok())
            Status = TStatus::Fail(LineOutError);
        return 0;
    }
    return 4 * Entry + Exit;
}

int EntryOnlyCode(int Code)
{
    switch (Code) {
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
        return Code;
    }
}

namespace {

using TRow = std::array<std::int32_t, MaxPlaces>;

// The 1-based place of a bell in a row, or 0 when it is not there.
int PlaceOf(const TRow& Row, int Bells, std::int32_t Bell)
{
    for (int P = 0; P < Bells; ++P)
        if (Row[static_cast<std::size_t>(P)] == Bell)
            return P + 1;
    return 0;
}

// The codes of rows related as a course's rows are: from one row to the next every bell
// stays or crosses with a neighbour. Each pair of rows then gives the exits of the upper
// row and the entries of the lower one in one pass. Returns false, having written only
// inside the line, as soon as two rows are related otherwise.
bool CodeCourseRows(const TRowTable& Rows, int Bells, int Changes, TPieceTable& Pieces)
{
    for (int P = 0; P < Bells; ++P)
        Pieces[0][static_cast<std::size_t>(P)] = 0; // row 0 has no entries
    for (int R = 0; R < Changes; ++R) {
        const TRow& Here = Rows[static_cast<std::size_t>(R)];
        const TRow& Below = Rows[static_cast<std::size_t>(R) + 1];
        auto& Upper = Pieces[static_cast<std::size_t>(R)];
        auto& Lower = Pieces[static_cast<std::size_t>(R) + 1];
        for (int K = 0; K < Bells;) {
            const auto P = static_cast<std::size_t>(K);
            if (Here[P] == Below[P]) {
                Upper[P] += 2; // 4 x entry + exit: the exit of a bell making its place
                Lower[P] = 8;
                K += 1;
            } else if (K + 1 < Bells && Here[P] == Below[P + 1] && Here[P + 1] == Below[P]) {
                Upper[P] += 3;
                Upper[P + 1] += 1;
                Lower[P] = 12;
                Lower[P + 1] = 4;
                K += 2;
            } else {
                return false;
            }
        }
    }
    return true;
}

} // namespace

TStatus BuildPieces(const TRowTable& Rows, int Bells, int Changes, TPieceTable& Pieces)
{
    if (Bells < 1 || Bells > MaxPlaces || Changes < 0 || Changes >= MaxRows)
        return TStatus::Fail(InputFileError);
    if (CodeCourseRows(Rows, Bells, Changes, Pieces))
        return {};

    // Rows related some other way: find each bell in the neighbouring rows. Its direction
    // is its place there minus its place here, plus 2: 1 towards the front, 2 the same
    // place, 3 towards the back. For rows that hold each bell once, this gives the same
    // codes as the pass above wherever that applies.
    TStatus Status;
    for (int R = 0; R <= Changes; ++R) {
        const auto Row = static_cast<std::size_t>(R);
        for (int K = 0; K < Bells; ++K) {
            const std::int32_t Bell = Rows[Row][static_cast<std::size_t>(K)];
            const int Entry = R == 0 ? 0 : PlaceOf(Rows[Row - 1], Bells, Bell) - K + 1;
            const int Exit = R == Changes ? 0 : PlaceOf(Rows[Row + 1], Bells, Bell) - K + 1;
            Pieces[Row][static_cast<std::size_t>(K)] = PieceCode(Entry, Exit, Status);
        }
    }
    return Status;
}

} // namespace tellaby
