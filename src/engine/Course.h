#pragma once

#include "engine/PlainCourse.h"
#include "library/Method.h"
#include "library/Status.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tellaby {

// The methods file's limits: a course of rounds and at most 130 changes, on 1 to 8 bells.
inline constexpr int MaxRows = 131;
inline constexpr int MaxPlaces = 8;

inline constexpr std::string_view InputFileError = "Error in Input File - Methods.tby";

// Why a methods-file course cannot be built.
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

// Builds the plain course of a methods-file method into Course, and each cell's path piece
// into Pieces when given, through buildPlainCourse: row 0 is rounds, each later row follows
// from the one above by the next element of the notation (readMethodsFileLead; the notation
// starting again after its last element), and the course ends at the first row that is
// rounds again. Fails with InputFileError for Bells outside 1..MaxPlaces, for a wrong
// element the course reaches (one it never reaches is not read), or for a course not back
// in rounds by row MaxRows - 1; Problem, when given, says which. Allocates nothing once
// Course and Pieces are large enough and Workspace has read a notation as long.
Status buildMethodsFileCourse(std::string_view notation, int bells, RowBlock& course,
                              std::vector<std::uint8_t>* pieces = nullptr,
                              CourseProblem* problem = nullptr,
                              BuildWorkspace* workspace = nullptr);

// What is wrong, in a ringer's words: "element 7 (13) makes places 1 and 3 with an odd
// number of bells between them, ...", "the number of bells is 9; it must be 1 to 8",
// "not back in rounds within 130 changes". Notation and Bells are those the course was
// built from. Empty for CourseFault::None.
std::string courseProblemText(const CourseProblem& problem, std::string_view notation, int bells);

// The whole message for a method of the methods file whose course cannot be built:
// InputFileError, then a second line with the method's line in the file, its name and the
// problem (methodLineMessage).
std::string inputFileErrorMessage(const Method& method, const CourseProblem& problem);

} // namespace tellaby
