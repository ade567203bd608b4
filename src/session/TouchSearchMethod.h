#pragma once

#include "engine/TouchSearch.h"
#include "session/LineSource.h"
#include "store/StoredMethod.h"

#include <string>
#include <vector>

namespace tellaby {

// What a search for touches runs over, taken from a line's source: the lead a touch of it
// rings and its calls. A plain copy, so that the search may run on another thread.
struct TouchSearchMethod {
    std::vector<PlaceSet> lead;
    int stage = 0;
    MethodCalls calls;

    TouchSearchResult search(const TouchSearchLimits& limits = {},
                             TouchSearchControl* control = nullptr) const
    {
        return searchTouches(lead, stage, calls, limits, control);
    }
};

// The source's lead and the calls its touches ring (Given, else the source's own calls, else
// the defaults, as chooseCalls decides). False, with Problem in a ringer's words, when the
// method cannot be rung as a touch or a call is not one of it.
bool touchSearchMethod(const LineSource& source, const MethodCallTexts& given,
                       TouchSearchMethod& method, std::string& problem);

} // namespace tellaby
