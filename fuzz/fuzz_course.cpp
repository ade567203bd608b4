// Builds the plain course of any notation on any number of bells and checks what every
// correct course keeps: it runs from rounds back to rounds, each row is a permutation
// of the bells, each change only swaps neighbours, and its path pieces can be drawn.
// The first byte is the number of bells (0..255), the rest the notation.
#include "engine/Course.h"
#include "engine/Pieces.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using namespace tellaby;

// Stops the run with a message that says which rule broke; libFuzzer keeps the input.
void Require(bool Holds, const char* Rule)
{
    if (!Holds) {
        std::fprintf(stderr, "fuzz_course: %s\n", Rule);
        std::abort();
    }
}

constexpr std::int32_t Untouched = -77;

bool IsRounds(const std::array<std::int32_t, MaxPlaces>& Row, int Bells)
{
    for (int P = 0; P < Bells; ++P)
        if (Row[static_cast<std::size_t>(P)] != P + 1)
            return false;
    return true;
}

void CheckCourse(const TRowTable& Rows, int Bells, int Changes)
{
    Require(Changes >= 1 && Changes <= MaxRows - 1, "Changes is outside 1..130");
    Require(IsRounds(Rows[0], Bells), "row 0 is not rounds");
    Require(IsRounds(Rows[static_cast<std::size_t>(Changes)], Bells), "the last row is not rounds");
    for (int R = 1; R < Changes; ++R)
        Require(!IsRounds(Rows[static_cast<std::size_t>(R)], Bells),
                "the course goes on after coming back to rounds");

    for (int R = 0; R <= Changes; ++R) {
        const auto& Row = Rows[static_cast<std::size_t>(R)];
        bool Seen[MaxPlaces + 1] = {};
        for (int P = 0; P < Bells; ++P) {
            const std::int32_t Bell = Row[static_cast<std::size_t>(P)];
            Require(Bell >= 1 && Bell <= Bells, "a row holds a bell outside 1..Bells");
            Require(!Seen[Bell], "a row holds a bell twice");
            Seen[Bell] = true;
        }
        if (R == 0)
            continue;
        // Walking the places: a bell either stays or swaps with its neighbour.
        const auto& Above = Rows[static_cast<std::size_t>(R - 1)];
        for (int P = 0; P < Bells;) {
            const auto K = static_cast<std::size_t>(P);
            if (Row[K] == Above[K]) {
                P += 1;
            } else {
                Require(P + 1 < Bells && Row[K] == Above[K + 1] && Row[K + 1] == Above[K],
                        "a change moves a bell by more than one place");
                P += 2;
            }
        }
    }
}

void CheckPieces(const TPieceTable& Pieces, int Bells, int Changes)
{
    for (int R = 0; R < MaxRows; ++R)
        for (int P = 0; P < MaxPlaces; ++P) {
            const std::int32_t Code =
                Pieces[static_cast<std::size_t>(R)][static_cast<std::size_t>(P)];
            if (R > Changes || P >= Bells) {
                Require(Code == Untouched, "BuildPieces wrote outside the course");
                continue;
            }
            const int Entry = Code / 4;
            const int Exit = Code % 4;
            Require(Code >= 1 && Code <= 15, "a piece code is outside 1..15");
            Require((Entry == 0) == (R == 0), "only row 0 has no entry");
            Require((Exit == 0) == (R == Changes), "only the last row has no exit");
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size == 0)
        return 0;
    const int Bells = Data[0];
    const std::string_view Notation(reinterpret_cast<const char*>(Data + 1), Size - 1);

    // Static: the tables are large, and BuildCourse must not depend on what they held.
    static TRowTable Rows;
    static TPieceTable Pieces;
    int Changes = -1;
    TCourseProblem Problem{TCourseFault::WrongElement, -1, -1};
    const TStatus Course = BuildCourse(Notation, Bells, Rows, Changes, &Problem);
    if (!Course.Ok()) {
        Require(Course.Message() == InputFileError, "BuildCourse failed with another message");
        Require(Problem.Fault != TCourseFault::None, "a failure says no problem");
        Require((Problem.Fault == TCourseFault::BellsOutOfRange) ==
                    (Bells < 1 || Bells > MaxPlaces),
                "the bells are blamed wrongly");
        if (Problem.Fault == TCourseFault::WrongElement)
            Require(Problem.Element >= 0 && Problem.Element < MaxRows - 1 && Problem.Place >= 2 &&
                        Problem.Place <= Bells + 1,
                    "a wrong element is outside the notation or the stage");
        Require(!CourseProblemText(Problem, Notation, Bells).empty(), "a problem has no words");
        return 0;
    }
    Require(Problem.Fault == TCourseFault::None, "a course that builds has a problem");
    Require(Bells >= 1 && Bells <= MaxPlaces, "BuildCourse accepted Bells outside 1..8");
    CheckCourse(Rows, Bells, Changes);

    for (auto& Row : Pieces)
        Row.fill(Untouched);
    const TStatus Drawn = BuildPieces(Rows, Bells, Changes, Pieces);
    Require(Drawn.Ok(), "BuildPieces failed on a correct course");
    CheckPieces(Pieces, Bells, Changes);
    return 0;
}
