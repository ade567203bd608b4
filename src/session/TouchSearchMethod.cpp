/*
 * Turns a line's source into the lead and calls a touch search runs over, reporting the first
 * problem in the ringer's words.
 */
#include "session/TouchSearchMethod.h"

#include "session/TouchCalls.h"

namespace tellaby {

bool touchSearchMethod(const LineSource& source, const MethodCallTexts& given,
                       TouchSearchMethod& method, std::string& problem)
{
    problem.clear();
    method.stage = source.stage;
    // An empty touch notation is refused here rather than handed to expandPlaceNotation.
    if (source.touchNotation.empty()) {
        problem = "the notation cannot be read as changes";
        return false;
    }
    if (!expandPlaceNotation(source.touchNotation, source.stage, method.lead, problem))
        return false;
    CallsProblem refused;
    if (!chooseCalls(method.lead, source.stage, given, source.ownCalls, method.calls, &refused)) {
        // Only the engine's words are kept; which call was refused and whether it was the ringer's
        // own are dropped.
        problem = refused.why;
        return false;
    }
    return true;
}

} // namespace tellaby
