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
void require(bool holds, const char* rule)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz_course: %s\n", rule);
        std::abort();
    }
}

constexpr std::int32_t Untouched = -77;

bool isRounds(const std::array<std::int32_t, MaxPlaces>& row, int bells)
{
    for (int p = 0; p < bells; ++p)
        if (row[static_cast<std::size_t>(p)] != p + 1)
            return false;
    return true;
}

void checkCourse(const RowTable& rows, int bells, int changes)
{
    require(changes >= 1 && changes <= MaxRows - 1, "Changes is outside 1..130");
    require(isRounds(rows[0], bells), "row 0 is not rounds");
    require(isRounds(rows[static_cast<std::size_t>(changes)], bells), "the last row is not rounds");
    for (int r = 1; r < changes; ++r)
        require(!isRounds(rows[static_cast<std::size_t>(r)], bells),
                "the course goes on after coming back to rounds");

    for (int r = 0; r <= changes; ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        bool seen[MaxPlaces + 1] = {};
        for (int p = 0; p < bells; ++p) {
            const std::int32_t bell = row[static_cast<std::size_t>(p)];
            require(bell >= 1 && bell <= bells, "a row holds a bell outside 1..Bells");
            require(!seen[bell], "a row holds a bell twice");
            seen[bell] = true;
        }
        if (r == 0)
            continue;
        // Walking the places: a bell either stays or swaps with its neighbour.
        const auto& above = rows[static_cast<std::size_t>(r - 1)];
        for (int p = 0; p < bells;) {
            const auto k = static_cast<std::size_t>(p);
            if (row[k] == above[k]) {
                p += 1;
            } else {
                require(p + 1 < bells && row[k] == above[k + 1] && row[k + 1] == above[k],
                        "a change moves a bell by more than one place");
                p += 2;
            }
        }
    }
}

void checkPieces(const PieceTable& pieces, int bells, int changes)
{
    for (int r = 0; r < MaxRows; ++r)
        for (int p = 0; p < MaxPlaces; ++p) {
            const std::int32_t code =
                pieces[static_cast<std::size_t>(r)][static_cast<std::size_t>(p)];
            if (r > changes || p >= bells) {
                require(code == Untouched, "buildPieces wrote outside the course");
                continue;
            }
            const int entry = code / 4;
            const int exit = code % 4;
            require(code >= 1 && code <= 15, "a piece code is outside 1..15");
            require((entry == 0) == (r == 0), "only row 0 has no entry");
            require((exit == 0) == (r == changes), "only the last row has no exit");
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int bells = data[0];
    const std::string_view notation(reinterpret_cast<const char*>(data + 1), size - 1);

    // Static: the tables are large, and buildCourse must not depend on what they held.
    static RowTable rows;
    static PieceTable pieces;
    int changes = -1;
    CourseProblem problem{CourseFault::WrongElement, -1, -1};
    const Status course = buildCourse(notation, bells, rows, changes, &problem);
    if (!course.ok()) {
        require(course.message() == InputFileError, "buildCourse failed with another message");
        require(problem.fault != CourseFault::None, "a failure says no problem");
        require((problem.fault == CourseFault::BellsOutOfRange) == (bells < 1 || bells > MaxPlaces),
                "the bells are blamed wrongly");
        if (problem.fault == CourseFault::WrongElement)
            require(problem.element >= 0 && problem.element < MaxRows - 1 && problem.place >= 2 &&
                        problem.place <= bells + 1,
                    "a wrong element is outside the notation or the stage");
        require(!courseProblemText(problem, notation, bells).empty(), "a problem has no words");
        return 0;
    }
    require(problem.fault == CourseFault::None, "a course that builds has a problem");
    require(bells >= 1 && bells <= MaxPlaces, "buildCourse accepted Bells outside 1..8");
    checkCourse(rows, bells, changes);

    for (auto& row : pieces)
        row.fill(Untouched);
    const Status drawn = buildPieces(rows, bells, changes, pieces);
    require(drawn.ok(), "buildPieces failed on a correct course");
    checkPieces(pieces, bells, changes);
    return 0;
}
