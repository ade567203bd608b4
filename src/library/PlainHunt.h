#pragma once

#include <string>
#include <string_view>

namespace tellaby {

// Plain hunt, the first thing a learner rings, built in on every stage from 3 to 16 as
// "Plain Hunt on 3" to "Plain Hunt on 16": every bell hunts up to the back, lies behind,
// hunts down and leads. Its plain course is 2n changes and one lead, so every bell is a
// hunt bell. A source of methods beside the methods file, the library and the ringer's own:
// a caller lists PlainHuntFirstStage..PlainHuntLastStage with these.
inline constexpr int PlainHuntFirstStage = 3;
inline constexpr int PlainHuntLastStage = 16;

// "Plain Hunt on 6"; empty outside the stages.
std::string plainHuntTitle(int stage);

// Its standard notation, the whole course as one lead: on an even stage x and 1n
// alternating ("x16x16x16x16x16x16"), on an odd stage n and 1 ("5.1.5.1.5.1.5.1.5.1");
// empty outside the stages.
std::string plainHuntNotation(int stage);

// The stage a title names as plain hunt, in any case and spacing ("plain hunt on 6",
// "PLAIN  HUNT ON 12"); 0 for any other title.
int plainHuntStageOf(std::string_view title);

} // namespace tellaby
