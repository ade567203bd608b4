#pragma once

#include "engine/Calls.h"
#include "store/StoredMethod.h"

#include <string>
#include <vector>

namespace tellaby {

// Why the calls of a touch could not be chosen: the engine's words ("the bob: …"), which
// call, and whether the notation was the ringer's own kept for the method.
struct CallsProblem {
    std::string why;
    CallKind call = CallKind::Bob;
    bool ownCall = false;
};

// The calls a touch rings, one rule for the game and the companion: for the bob and the
// single each, the notation given (a null text is none given; an empty one is given, and
// refused), else the ringer's own kept for the method (empty or blank: none), else the
// method's default from its lead. False, with Problem, when the notation chosen is not a
// call of this method.
bool chooseCalls(const std::vector<PlaceSet>& lead, int stage, const MethodCallTexts& given,
                 const MethodCallTexts& own, MethodCalls& calls, CallsProblem* problem);

} // namespace tellaby
