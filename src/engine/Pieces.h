#pragma once

#include "Course.h"
#include "PlainCourse.h"
#include "library/Status.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tellaby {

inline constexpr std::string_view LineInError = "Error in LineIn";
inline constexpr std::string_view LineOutError = "Error in LineOut";

// The path piece code of a cell: 4 x entry + exit, each direction being 0 none,
// 1 one place towards the front, 2 the same place, 3 one place towards the back.
// An entry outside 0..3 fails with LineInError, else an exit outside 0..3 with
// LineOutError; the code is then 0. A failure is recorded in Status only when
// Status is still Ok, so the first one is kept.
int pieceCode(int entry, int exit, Status& status);

// The code with its exit stroke dropped: a code with an entry becomes 4 x entry;
// 0..3 keep their value, so the exit of a row-0 cell stays.
int entryOnlyCode(int code);

// The piece codes of a block of rows of any stage and length, found from the rows alone:
// Pieces gets a code for every cell, row-major like the block. Every cell is computed even
// after a failure; the result is the first failure, if any. Grows Pieces when it is too
// small, and only then allocates. The builders give the same codes straight from the
// changes; this reads any rows, and checks them.
Status buildPieces(const RowBlock& rows, std::vector<std::uint8_t>& pieces);

} // namespace tellaby
