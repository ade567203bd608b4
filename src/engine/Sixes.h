#pragma once

#include "engine/PlaceNotation.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tellaby {

// The kind of a six of a principle, by the change after its six end: quick when it makes
// 1sts (Stedman's n.1.3.1.3.1, right hunting on the front three), slow when it makes 3rds
// (n.3.1.3.1.3, Erin's every six), Other for anything else.
enum class SixKind : std::uint8_t { Quick, Slow, Other };

// "quick", "slow", or empty for another six.
std::string_view sixKindName(SixKind kind);

// The six ends of a principle's lead, and so of every line rung from it: the changes that
// make only the last place n come every six changes, from First on. A six is the six
// changes from a six end up to the next: the six end is its first change (Stedman's quick
// six n.1.3.1.3.1), and its rows are the six after it.
struct SixEnds {
    int first = -1;             // the lead's first six end (0-based change), -1 for no sixes
    std::vector<SixKind> kinds; // the kind of the six each six end of the lead starts, in order

    bool any() const { return first >= 0; }
    // Whether change Change of a line of this lead (0-based from rounds) is a six end.
    bool isSixEnd(int change) const
    {
        return first >= 0 && change >= first && (change - first) % 6 == 0;
    }
    // The kind of the six that starts at the six end Change.
    SixKind kindAt(int change) const
    {
        return kinds[static_cast<std::size_t>((change - first) / 6) % kinds.size()];
    }
    // The kind of the six that a line is in before its first six end (rounds falls inside it:
    // Stedman's at the fourth row of a quick six): the lead's last.
    SixKind kindBeforeFirst() const { return kinds.back(); }
};

// The bells that stand in the same place at every lead head of the plain course (the fixed
// bells of the lead head): bit b - 1 for bell b. Zero for a principle.
std::uint32_t huntBellsOf(const std::vector<PlaceSet>& lead, int stage);

// The six ends of a principle (a lead with no hunt bell) on an odd stage from five: the
// changes of the lead that make only place n fall every six changes and nowhere else, and
// the lead is whole sixes. Stedman Triples' 3.1.7.3.1.3,1 has them at changes 2 and 8 (slow
// then quick), Erin's 7,3.1.3 at 0. None for anything else (Original, Stedman on even stages,
// any method with a hunt bell).
SixEnds findSixEnds(const std::vector<PlaceSet>& lead, int stage);

} // namespace tellaby
