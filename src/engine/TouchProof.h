#pragma once

#include "engine/PlainCourse.h"
#include "engine/RowSet.h"

#include <string>

namespace tellaby {

// Whether a touch is true: no row rung twice between rounds and the rounds it comes round
// at (the rounds at the end is change 0 again, not a repeat). For a false touch, the first
// row met again and the two changes it comes at, counting rounds as change 0.
struct TouchProof {
    bool isTrue = true;
    std::string row;  // the first row met again, in symbols; empty for a true touch
    int firstAt = 0;  // the change it first comes at
    int againAt = 0;  // the change it comes at again
    int repeated = 0; // the rows rung again: each row counted as often as it comes back

    // "true", or "false: 48615732 at changes 103 and 282".
    std::string words() const;
};

// Proves Rows (rounds to rounds, as a touch holds them) with Seen as the caller's scratch
// set. Rows of more than 16 bells cannot be packed and prove true.
TouchProof proveRows(const RowBlock& rows, RowSet& seen);

} // namespace tellaby
