#pragma once

#include "engine/PlainCourse.h"

#include <cstdint>
#include <vector>

namespace tellaby {

// How well the band strikes its own bells, so that a ringer learns to ring by listening
// rather than to a metronome: perfectly, well (a few milliseconds of scatter, as a good band),
// or as learners (a larger scatter, and now and then a clip: a bell struck too close to the
// one before).
enum class BandStriking : std::uint8_t { Perfect, Good, Learners };

// The scatter of each style, in milliseconds: the standard deviation of a blow's offset,
// the most any blow strays (clips apart), and how often a bell clips (one blow in ClipEvery,
// on average; 0 never) and by how much of a blow it is early when it does.
struct ScatterStyle {
    double spreadMs = 0;
    double mostMs = 0;
    int clipEvery = 0;
    double clipSlots = 0;
};
ScatterStyle scatterStyle(BandStriking striking);

// No offset reaches this share of a blow, so the bells never change order.
inline constexpr double MostOffsetSlots = 0.45;

// Each blow's offset from where the rhythm puts it, in slots (a share of a blow), for every
// blow of Rows (row by row, place by place) rung at BlowSeconds: the same for the same
// Seed on every machine. Perfect gives no offsets (an empty list).
std::vector<float> strikingOffsets(const RowBlock& rows, BandStriking striking, double blowSeconds,
                                   std::uint64_t seed);

} // namespace tellaby
