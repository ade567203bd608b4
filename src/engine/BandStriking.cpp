#include "engine/BandStriking.h"

#include <algorithm>
#include <cmath>

namespace tellaby {

namespace {

// SplitMix64: small, fast, and the same on every platform (the standard library's
// distributions are not).
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // Near enough normal, mean 0 and deviation 1: the sum of four uniforms, scaled.
    double normal()
    {
        const double sum = uniform() + uniform() + uniform() + uniform();
        return (sum - 2.0) * std::sqrt(3.0);
    }

private:
    std::uint64_t m_state;
};

} // namespace

ScatterStyle scatterStyle(BandStriking striking)
{
    switch (striking) {
    case BandStriking::Perfect:
        return {};
    case BandStriking::Good:
        return {5, 15, 0, 0};
    case BandStriking::Learners:
        return {18, 55, 40, 0.4};
    }
    return {};
}

std::vector<float> strikingOffsets(const RowBlock& rows, BandStriking striking, double blowSeconds,
                                   std::uint64_t seed)
{
    const ScatterStyle style = scatterStyle(striking);
    if (style.spreadMs <= 0 || !(blowSeconds > 0))
        return {};
    Random random(seed);
    const double most = std::min(style.mostMs / 1000.0 / blowSeconds, MostOffsetSlots);
    const double spread = style.spreadMs / 1000.0 / blowSeconds;
    std::vector<float> offsets(rows.bells.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        double offset = std::clamp(random.normal() * spread, -most, most);
        // A clip: hard on the heels of the bell before in its row (never a row's first blow,
        // which would blur where one row ends and the next begins).
        if (style.clipEvery > 0 && i % static_cast<std::size_t>(rows.stage) != 0 &&
            random.next() % static_cast<std::uint64_t>(style.clipEvery) == 0)
            offset = -std::min(style.clipSlots, MostOffsetSlots);
        offsets[i] = static_cast<float>(offset);
    }
    return offsets;
}

} // namespace tellaby
