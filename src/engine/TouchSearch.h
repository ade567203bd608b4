#pragma once

#include "engine/Calls.h"
#include "engine/PlaceNotation.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace tellaby {

// How far a search for touches goes.
struct TouchSearchLimits {
    int maxChanges = 600; // the longest touch offered
    // Calls in one part of the calling; 0: 4 by calling positions, 3 by six ends (whose
    // parts may put plain sixes anywhere, and so are many more).
    int maxCallsPerPart = 0;
};

// A touch the search found: its calling as the Touch dialog reads it, built by buildTouch and
// proved true by proveRows.
struct SuggestedTouch {
    std::string calling; // positions ("W sH") or, for Stedman and Erin, a symbol a six end
    int changes = 0;
    int parts = 0;
    int bobs = 0;    // in the whole touch
    int singles = 0; // in the whole touch
};

// What a caller on another thread shares with a running search: Cancel, set at any time,
// stops it within a few microseconds; Tried counts the callings tried so far.
struct TouchSearchControl {
    std::atomic<bool> cancel{false};
    std::atomic<std::uint64_t> tried{0};
};

struct TouchSearchResult {
    std::vector<SuggestedTouch> touches; // shortest first, then fewest calls a part
    std::uint64_t tried = 0;             // callings tried
    bool cancelled = false;              // stopped by Control's cancel: Touches is partial
    std::string problem; // why nothing can be searched for this method, in a ringer's words
};

// Finds true touches of a method (its lead and calls, on Stage bells) that come round within
// Limits.maxChanges, shortest first. A method with a hunt bell is called by calling positions
// (the observation bell is the heaviest), bobs and singles alike; Stedman and Erin (a
// principle with sixes) one symbol per six end. Each calling is one part of at most
// Limits.maxCallsPerPart calls. Callings that ring the same rows (H and H H H), or the same
// touch begun at another point of its calling, are offered once, in the shortest writing.
//
// The search steps whole leads (or sixes) through permutations made once from the lead, and
// stops extending a calling as soon as it repeats a lead head, comes round or passes the
// length; only a calling that comes round is built and proved.
TouchSearchResult searchTouches(const std::vector<PlaceSet>& lead, int stage,
                                const MethodCalls& calls, const TouchSearchLimits& limits = {},
                                TouchSearchControl* control = nullptr);

// Why a method's touches are not searched for: empty when they are.
inline constexpr const char* NoSuggestionsError =
    "touches are suggested for methods with a hunt bell, and for Stedman and Erin";

} // namespace tellaby
