#pragma once

#include <array>

namespace tellaby {

// How a band that listens keeps time with the ringer in Ring: fed the ringer's blows row by
// row (where each was due on the band's clock and how far from it it fell), it gives the
// interval between blows for the rows to come. The pace drifts toward the ringer's own,
// estimated over the last few blows, and a little beyond it until the ringer is back on the
// beat, so a steady ringer who holds up is followed, not left behind; one wild blow barely
// moves it. It never strays more than Limit from the speed chosen.
//
// start sets everything; addBlow allocates nothing.
class BandPace {
public:
    // The most the pace strays from the speed chosen: a share of its interval.
    static constexpr double Limit = 0.15;

    // A new attempt at ChosenSeconds a blow, on a ring whose whole pull is SlotsPerPull
    // slots (2 x bells + 1).
    void start(double chosenSeconds, int slotsPerPull);
    // The ringer's blow due at DueSlot (a position on the band's clock), ErrorMs from it
    // at the pace of the moment: below 0 early, above 0 late. Blows come in order.
    void addBlow(double dueSlot, double errorMs);

    // The interval between blows for the rows to come, in seconds.
    double blowSeconds() const { return m_blowSeconds; }
    double chosenSeconds() const { return m_chosenSeconds; }

private:
    // The ringer's blows kept to judge their pace by: where each was due, and when it was
    // struck on a clock that runs at the band's pace of the moment.
    static constexpr int Window = 8;
    struct Blow {
        double slot = 0;
        double seconds = 0;
        double errorSeconds = 0;
    };

    const Blow& recent(int back) const;
    // The ringer's own interval between blows, from the blows kept: the median of the
    // intervals between pairs of them (0 when there are none yet).
    double ringerPace() const;
    // The ringer's latest offset from the beat, the median of the last three.
    double latestError() const;

    double m_chosenSeconds = 0;
    double m_blowSeconds = 0;
    int m_slotsPerPull = 1;
    std::array<Blow, Window> m_blows{};
    int m_count = 0;           // blows added, of which the last Window are kept
    double m_clockSeconds = 0; // the band's time at the latest blow's due slot
};

} // namespace tellaby
