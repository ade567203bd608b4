#pragma once

#include "library/Method.h"
#include "library/Status.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tellaby {

inline constexpr int MaxRows = 131; // rounds and at most 130 changes
inline constexpr int MaxPlaces = 8;

// A table indexed [row][place - 1]: the rows of a course, or a per-cell property.
template <typename T> using LineTable = std::array<std::array<T, MaxPlaces>, MaxRows>;
using RowTable = LineTable<std::int32_t>;

inline constexpr std::string_view InputFileError = "Error in Input File - Methods.tby";

// Why a course cannot be built. buildCourse only records it, so that it still allocates
// nothing; CourseProblemText turns it into words afterwards.
enum class CourseFault {
    None,
    BellsOutOfRange, // Bells outside 1..MaxPlaces
    WrongElement,    // an element names a place after an odd number of unnamed ones
    NoRounds,        // not back in rounds by row MaxRows - 1
};

struct CourseProblem {
    CourseFault fault = CourseFault::None;
    int element = 0; // WrongElement: the element's 0-based index in the notation
    int place = 0;   // WrongElement: the place it names after the odd number
};

// Builds the plain course of a method: row 0 is rounds, each later row follows from
// the one above by the next element of the notation (the notation starting again
// after its last element), and the course ends at the first row that is rounds again.
// Changes becomes the index of that row. Fails with InputFileError for an element that
// names a place after an odd number of unnamed ones, for Bells outside 1..MaxPlaces, or
// for a course not back in rounds by row MaxRows - 1; the rows are then meaningless, and
// Problem, when given, says which of these it is.
// Reads and writes nothing outside Rows and Problem, and allocates nothing.
Status buildCourse(std::string_view notation, int bells, RowTable& rows, int& changes,
                   CourseProblem* problem = nullptr);

// What is wrong, in a ringer's words: "element 7 (13) makes places 1 and 3 with an odd
// number of bells between them, ...", "the number of bells is 9; it must be 1 to 8",
// "not back in rounds within 130 changes". Notation and Bells are those the course was
// built from. Empty for CourseFault::None.
std::string courseProblemText(const CourseProblem& problem, std::string_view notation, int bells);

// The whole message for a method of the methods file whose course cannot be built:
// InputFileError, then a second line with the method's line in the file, its name and the
// problem (MethodLineMessage).
std::string inputFileErrorMessage(int slot, const Method& method, const CourseProblem& problem);

} // namespace tellaby
