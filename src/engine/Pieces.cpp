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

// The 1-based place of a bell in a row, or 0 when it is not there.
int PlaceOf(const std::array<std::int32_t, MaxPlaces>& Row, int Bells, std::int32_t Bell)
{
    for (int P = 0; P < Bells; ++P)
        if (Row[static_cast<std::size_t>(P)] == Bell)
            return P + 1;
    return 0;
}

} // namespace

TStatus BuildPieces(const TRowTable& Rows, int Bells, int Changes, TPieceTable& Pieces)
{
    if (Bells < 1 || Bells > MaxPlaces || Changes < 0 || Changes >= MaxRows)
        return TStatus::Fail(InputFileError);

    TStatus Status;
    for (int R = 0; R <= Changes; ++R) {
        const auto Row = static_cast<std::size_t>(R);
        for (int K = 0; K < Bells; ++K) {
            const std::int32_t Bell = Rows[Row][static_cast<std::size_t>(K)];
            // A bell's direction is its place in the neighbouring row minus its place
            // here, plus 2: 1 towards the front, 2 the same place, 3 towards the back.
            const int Entry = R == 0 ? 0 : PlaceOf(Rows[Row - 1], Bells, Bell) - K + 1;
            const int Exit = R == Changes ? 0 : PlaceOf(Rows[Row + 1], Bells, Bell) - K + 1;
            Pieces[Row][static_cast<std::size_t>(K)] = PieceCode(Entry, Exit, Status);
        }
    }
    return Status;
}

} // namespace tellaby
