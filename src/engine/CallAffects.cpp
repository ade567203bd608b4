/*
 * Builds the line shown for a call: the call's name with a capital, then the bells that run in,
 * run out and make it, each group named by place symbols.
 */
#include "engine/CallAffects.h"

#include "engine/PlaceNotation.h"

#include <vector>

namespace tellaby {

namespace {

// "2", "2 and 5", "2, 3 and 5".
std::string bellList(const std::vector<int>& bells)
{
    std::string text;
    for (std::size_t i = 0; i < bells.size(); ++i) {
        if (i > 0)
            text += i + 1 == bells.size() ? " and " : ", ";
        text += placeSymbol(bells[i]);
    }
    return text;
}

} // namespace

std::string callAffects(const Touch& touch, const CallMark& call)
{
    if (call.kind == CallKind::Plain)
        return {};
    std::string name(callName(call.kind));
    std::string text = name;
    // Raises the first letter by its ASCII offset, as from a lowercase letter to its capital.
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    text += ':';
    bool first = true;
    // Groups appear in this fixed order, and a group with no bells is skipped; bells with any
    // other effect are not listed.
    for (const CallEffect effect : {CallEffect::RunIn, CallEffect::RunOut, CallEffect::Make}) {
        std::vector<int> bells;
        for (int bell = 1; bell <= touch.rows.stage; ++bell)
            if (touch.effectOn(call, bell) == effect)
                bells.push_back(bell);
        if (bells.empty())
            continue;
        const bool one = bells.size() == 1;
        // The first group follows the colon after a space, later ones after a comma, as in "X: 2
        // runs in, 3 and 5 run out".
        text += first ? " " : ", ";
        first = false;
        text += bellList(bells);
        switch (effect) {
        case CallEffect::RunIn:
            text += one ? " runs in" : " run in";
            break;
        case CallEffect::RunOut:
            text += one ? " runs out" : " run out";
            break;
        default:
            // Only Make reaches here, so the phrase ends with the call's name as callName gives
            // it.
            text += (one ? " makes the " : " make the ") + name;
            break;
        }
    }
    return text;
}

} // namespace tellaby
