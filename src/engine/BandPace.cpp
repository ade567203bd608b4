#include "engine/BandPace.h"

#include <algorithm>
#include <cmath>

namespace tellaby {

namespace {

// Pairs of blows closer than this say little of a pace: a key's own jitter swamps them.
constexpr double ShortestSpanSlots = 2.0;
// How much of the ringer's offset is taken back over a pull, beyond following their pace.
constexpr double OffsetGain = 0.5;
// How far the pace moves toward what the blows ask for, each blow.
constexpr double Smoothing = 0.35;

} // namespace

void BandPace::start(double chosenSeconds, int slotsPerPull)
{
    m_chosenSeconds = chosenSeconds;
    m_blowSeconds = chosenSeconds;
    m_slotsPerPull = std::max(slotsPerPull, 1);
    m_count = 0;
    m_clockSeconds = 0;
}

const BandPace::Blow& BandPace::recent(int back) const
{
    return m_blows[static_cast<std::size_t>((m_count - 1 - back) % Window)];
}

double BandPace::ringerPace() const
{
    std::array<double, Window*(Window - 1) / 2> paces{};
    std::size_t n = 0;
    const int kept = std::min(m_count, Window);
    for (int i = 0; i < kept; ++i)
        for (int j = i + 1; j < kept; ++j) {
            const Blow& later = recent(i);
            const Blow& earlier = recent(j);
            const double span = later.slot - earlier.slot;
            if (span >= ShortestSpanSlots)
                paces[n++] = (later.seconds - earlier.seconds) / span;
        }
    if (n == 0)
        return 0;
    const auto middle = paces.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(paces.begin(), middle, paces.begin() + static_cast<std::ptrdiff_t>(n));
    return *middle;
}

double BandPace::latestError() const
{
    // The median of the last three (the mean of two, or the one): one wild blow moves nothing.
    // Written out, not sorted: three values need no more.
    if (m_count <= 0)
        return 0;
    const double a = recent(0).errorSeconds;
    if (m_count == 1)
        return a;
    const double b = recent(1).errorSeconds;
    if (m_count == 2)
        return (a + b) / 2;
    const double c = recent(2).errorSeconds;
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

void BandPace::addBlow(double dueSlot, double errorMs)
{
    if (!std::isfinite(dueSlot) || !std::isfinite(errorMs) || m_chosenSeconds <= 0)
        return;
    // The band's clock ran at the latest pace since the blow before.
    if (m_count > 0)
        m_clockSeconds += (dueSlot - recent(0).slot) * m_blowSeconds;
    const double error = errorMs / 1000.0;
    m_blows[static_cast<std::size_t>(m_count % Window)] = {dueSlot, m_clockSeconds + error, error};
    ++m_count;

    const double pace = ringerPace();
    if (pace <= 0)
        return;
    const double wanted = pace + OffsetGain * latestError() / m_slotsPerPull;
    const double lowest = m_chosenSeconds * (1 - Limit);
    const double highest = m_chosenSeconds * (1 + Limit);
    m_blowSeconds += Smoothing * (std::clamp(wanted, lowest, highest) - m_blowSeconds);
    m_blowSeconds = std::clamp(m_blowSeconds, lowest, highest);
}

} // namespace tellaby
