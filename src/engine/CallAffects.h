#pragma once

#include "engine/Touch.h"

#include <string>

namespace tellaby {

// Who a call of a touch affects, as a conductor says it: each bell the call leaves otherwise
// than the plain lead end (or six end) would, by the rule of Touch::effectOn, grouped by what
// the call does to it, in bell order within each: "Bob: 2 runs in, 3 runs out, 5 makes the
// bob", "Single: 2 and 5 make the single". Bells the call leaves where the plain one would
// are not named. Empty for a plain lead.
std::string callAffects(const Touch& touch, const CallMark& call);

} // namespace tellaby
