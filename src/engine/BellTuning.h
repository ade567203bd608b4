#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tellaby {

// The tenor's nominal the ringer may choose, in hertz, and the one given when none is.
inline constexpr double MinTenorHz = 100.0;
inline constexpr double MaxTenorHz = 2000.0;
inline constexpr double DefaultTenorHz = 440.0;

// How heavy the ring is, beside its pitch: a light ring's small bells die quickly and
// sound bright, a heavy ring's hum hangs on for many seconds.
enum class RingSize : std::uint8_t { Light, Medium, Heavy };

// "light", "medium", "heavy"; and back (false for any other word).
std::string_view ringSizeName(RingSize size);
bool parseRingSize(std::string_view name, RingSize& size);
// As the settings keep it: 0 medium (the default), 1 light, 2 heavy; any other number is
// medium.
RingSize ringSizeFromStored(int stored);
int storedRingSize(RingSize size);

// One partial of a struck bell: its frequency relative to the nominal, its amplitude at the
// strike relative to the nominal's, the seconds it takes to die away by 60 dB on a
// medium bell whose nominal is 1 kHz, how strongly that time grows with the bell's size
// (see partialDecaySeconds), and the level of its twin when a real bell's partial is split
// in two (0: not split), which beats slowly against it.
struct BellPartial {
    double ratio;
    double amplitude;
    double decaySeconds;
    double sizeExponent;
    double split = 0;
};

// Hum, prime, tierce, quint, nominal, superquint and octave nominal as ringing.md gives
// them, the low ones ringing longest and the nominal the loudest at the strike; then the
// weaker upper partials that give the strike its clang, and last the strike itself: high
// partials gone within a few hundredths of a second.
inline constexpr std::array<BellPartial, 13> BellPartials = {{
    {0.25, 0.30, 4.0, 1.0, 0.3},
    {0.50, 0.20, 3.0, 0.85, 0.35},
    {0.60, 0.25, 2.4, 0.7, 0.2},
    {0.75, 0.08, 1.8, 0.6},
    {1.00, 1.00, 1.5, 0.5},
    {1.50, 0.30, 0.8, 0.4},
    {2.00, 0.25, 0.5, 0.35},
    {2.52, 0.18, 0.28, 0.3},
    {2.66, 0.30, 0.08, 0.2},
    {3.01, 0.14, 0.2, 0.3},
    {4.05, 0.10, 0.12, 0.25},
    {5.43, 0.30, 0.03, 0.1},
    {7.18, 0.22, 0.02, 0.1},
}};

// The partials with their split twins: the most one bell's strike can hold.
inline constexpr int MaxBellPartials = 16;

// The nominal of the partial that sets the note: never moved from the scale.
inline constexpr std::size_t NominalPartial = 4;

// The time a partial of a bell with this nominal, in a ring of this size, takes to fall by
// 60 dB: its time at 1 kHz grown with the bell's size (1 kHz over the nominal, within 0.3
// and 8) to the partial's exponent, so that on a big bell the hum outlasts the nominal by
// more than on a small one; a light ring's times are shorter, a heavy ring's longer.
double partialDecaySeconds(const BellPartial& partial, double nominalHz,
                           RingSize ring = RingSize::Medium);

// The nominal of Bell (1 the treble, Stage the tenor) on Stage bells (3 to 16) whose tenor's
// nominal is TenorHz. The ring is tuned to a major scale in equal temperament whose key note
// is the tenor at every stage, each smaller bell a step of the scale higher: on six the
// treble is the sixth (la) and rounds comes home on the key note, on eight the treble is the
// octave, on twelve an octave and a fifth above the tenor.
double bellNominal(int stage, int bell, double tenorHz);

} // namespace tellaby
