// Builds the plain course of any notation on any number of bells and checks what every
// correct course keeps: it runs from rounds back to rounds, each row is a permutation
// of the bells, each change only swaps neighbours, and its path pieces can be drawn.
// The first byte is the number of bells (0..255), the rest the notation.
#include "engine/Course.h"
#include "engine/Pieces.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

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

bool isRounds(const RowBlock& rows, int row)
{
    for (int p = 0; p < rows.stage; ++p)
        if (rows.bellAt(row, p) != p + 1)
            return false;
    return true;
}

void checkCourse(const RowBlock& rows, int bells)
{
    const int changes = rows.changes;
    require(rows.stage == bells, "the course is not on the method's bells");
    require(changes >= 1 && changes <= MaxRows - 1, "Changes is outside 1..130");
    require(isRounds(rows, 0), "row 0 is not rounds");
    require(isRounds(rows, changes), "the last row is not rounds");
    for (int r = 1; r < changes; ++r)
        require(!isRounds(rows, r), "the course goes on after coming back to rounds");

    for (int r = 0; r <= changes; ++r) {
        bool seen[MaxPlaces + 1] = {};
        for (int p = 0; p < bells; ++p) {
            const int bell = rows.bellAt(r, p);
            require(bell >= 1 && bell <= bells, "a row holds a bell outside 1..Bells");
            require(!seen[bell], "a row holds a bell twice");
            seen[bell] = true;
        }
        if (r == 0)
            continue;
        // Walking the places: a bell either stays or swaps with its neighbour.
        for (int p = 0; p < bells;) {
            if (rows.bellAt(r, p) == rows.bellAt(r - 1, p)) {
                p += 1;
            } else {
                require(p + 1 < bells && rows.bellAt(r, p) == rows.bellAt(r - 1, p + 1) &&
                            rows.bellAt(r, p + 1) == rows.bellAt(r - 1, p),
                        "a change moves a bell by more than one place");
                p += 2;
            }
        }
    }
}

// The pieces that came with the course: those its rows give, each a drawable code.
void checkPieces(const RowBlock& rows, const std::vector<std::uint8_t>& pieces)
{
    static std::vector<std::uint8_t> fromRows;
    require(buildPieces(rows, fromRows).ok(), "buildPieces failed on a correct course");
    for (int r = 0; r <= rows.changes; ++r)
        for (int p = 0; p < rows.stage; ++p) {
            const auto i = static_cast<std::size_t>(r * rows.stage + p);
            const int code = pieces[i];
            require(code == fromRows[i], "a piece differs from the one its rows give");
            const int entry = code / 4;
            const int exit = code % 4;
            require(code >= 1 && code <= 15, "a piece code is outside 1..15");
            require((entry == 0) == (r == 0), "only row 0 has no entry");
            require((exit == 0) == (r == rows.changes), "only the last row has no exit");
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int bells = data[0];
    const std::string_view notation(reinterpret_cast<const char*>(data + 1), size - 1);

    // Static: buildMethodsFileCourse must not depend on what they held.
    static RowBlock rows;
    static std::vector<std::uint8_t> pieces;
    CourseProblem problem{CourseFault::WrongElement, -1, -1};
    const Status course = buildMethodsFileCourse(notation, bells, rows, &pieces, &problem);
    if (!course.ok()) {
        require(course.message() == InputFileError,
                "buildMethodsFileCourse failed with another message");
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
    require(bells >= 1 && bells <= MaxPlaces, "buildMethodsFileCourse accepted Bells outside 1..8");
    checkCourse(rows, bells);
    checkPieces(rows, pieces);
    return 0;
}
