/*
 * Names the kinds of six, traces a lead to find the bells it leaves in place, and finds a
 * principle's six ends. findSixEnds rejects any lead with a fixed bell before checking where the
 * single-place changes fall.
 */
#include "engine/Sixes.h"

namespace tellaby {

std::string_view sixKindName(SixKind kind)
{
    switch (kind) {
    case SixKind::Quick:
        return "quick";
    case SixKind::Slow:
        return "slow";
    case SixKind::Other:
        break;
    }
    return {};
}

std::uint32_t huntBellsOf(const std::vector<PlaceSet>& lead, int stage)
{
    if (lead.empty() || stage < 1 || stage > MaxStage)
        return 0;
    int at[MaxStage]; // at[q]: the starting place of the bell now in q
    for (int q = 0; q < stage; ++q)
        at[q] = q;
    for (const PlaceSet change : lead) {
        for (int q = 0; q < stage;) {
            // Place q+1 made, or q the last place, leaves the bell there and moves on by one;
            // otherwise the bells in q and q+1 swap and both are passed.
            if ((change & placeBit(q + 1)) != 0 || q + 1 == stage) {
                ++q;
                continue;
            }
            std::swap(at[q], at[q + 1]);
            q += 2;
        }
    }
    std::uint32_t bells = 0;
    for (int q = 0; q < stage; ++q)
        if (at[q] == q)
            bells |= std::uint32_t{1} << q;
    return bells;
}

SixEnds findSixEnds(const std::vector<PlaceSet>& lead, int stage)
{
    SixEnds sixes;
    const auto length = static_cast<int>(lead.size());
    if (stage < 5 || stage % 2 == 0 || length == 0 || length % 6 != 0 ||
        huntBellsOf(lead, stage) != 0)
        return sixes;
    const PlaceSet sixEnd = placeBit(stage);
    int first = -1;
    for (int i = 0; i < length; ++i) {
        const bool here = lead[static_cast<std::size_t>(i)] == sixEnd;
        if (first < 0 && here)
            first = i;
        // A change must be a six end exactly when it lies a whole number of sixes after the first;
        // one stray or missing means no sixes.
        if (here != (first >= 0 && (i - first) % 6 == 0))
            return sixes;
    }
    // A first six end at change 6 or later would leave the lead's opening six without one.
    if (first < 0 || first >= 6)
        return sixes;
    sixes.first = first;
    for (int i = first; i < length; i += 6) {
        // The change after the six end, wrapping to the lead's start; in Stedman Triples' lead, 3
        // follows change 2 (slow) and 1 follows change 8 (quick).
        const PlaceSet next = lead[static_cast<std::size_t>((i + 1) % length)];
        const bool leads = (next & placeBit(1)) != 0;
        const bool thirds = (next & placeBit(3)) != 0;
        sixes.kinds.push_back(leads && !thirds   ? SixKind::Quick
                              : thirds && !leads ? SixKind::Slow
                                                 : SixKind::Other);
    }
    return sixes;
}

} // namespace tellaby
