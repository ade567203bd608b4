/*
 * Chooses the bob and single a touch rings, starting from the lead's default calls and replacing
 * each with the given notation, else the ringer's own, parsed against the lead and stage.
 */
#include "session/TouchCalls.h"

#include <utility>

namespace tellaby {

bool chooseCalls(const std::vector<PlaceSet>& lead, int stage, const MethodCallTexts& given,
                 const MethodCallTexts& own, MethodCalls& calls, CallsProblem* problem)
{
    calls = defaultCalls(lead, stage);
    for (const CallKind kind : {CallKind::Bob, CallKind::Single}) {
        const QString& givenText = kind == CallKind::Bob ? given.bob : given.single;
        const QString ownText = (kind == CallKind::Bob ? own.bob : own.single).trimmed();
        // Only a null given text with a blank own text keeps the default; a non-null but empty
        // given text still goes to parseCall.
        if (givenText.isNull() && ownText.isEmpty())
            continue; // the default
        const bool isOwn = givenText.isNull();
        Call call;
        std::string why;
        const std::string text = (isOwn ? ownText : givenText.trimmed()).toStdString();
        // On failure calls is left partly filled: the defaults, plus the parsed bob when it is the
        // single that is refused.
        if (!parseCall(text, kind, stage, lead, call, why)) {
            if (problem != nullptr)
                *problem = {std::move(why), kind, isOwn};
            return false;
        }
        (kind == CallKind::Bob ? calls.bob : calls.single) = std::move(call);
    }
    return true;
}

} // namespace tellaby
