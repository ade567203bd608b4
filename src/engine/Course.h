#pragma once

#include "library/Status.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tellaby {

inline constexpr int MaxRows = 131; // rounds and at most 130 changes
inline constexpr int MaxPlaces = 8;

// A table indexed [row][place - 1]: the rows of a course, or a per-cell property.
template <typename T> using TLineTable = std::array<std::array<T, MaxPlaces>, MaxRows>;
using TRowTable = TLineTable<std::int32_t>;

inline constexpr std::string_view InputFileError = "Error in Input File - Methods.tby";

// Builds the plain course of a method: row 0 is rounds, each later row follows from
// the one above by the next element of the notation (the notation starting again
// after its last element), and the course ends at the first row that is rounds again.
// Changes becomes the index of that row. Fails with InputFileError for an element that
// names a place after an odd number of unnamed ones, for Bells outside 1..MaxPlaces, or
// for a course not back in rounds by row MaxRows - 1; the rows are then meaningless.
// Reads and writes nothing outside Rows, and allocates nothing.
TStatus BuildCourse(std::string_view Notation, int Bells, TRowTable& Rows, int& Changes);

} // namespace tellaby
