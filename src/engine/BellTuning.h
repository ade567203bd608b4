#pragma once

#include <array>

namespace tellaby {

// The tenor's nominal the ringer may choose, in hertz, and the one given when none is.
inline constexpr double MinTenorHz = 100.0;
inline constexpr double MaxTenorHz = 2000.0;
inline constexpr double DefaultTenorHz = 440.0;

// One partial of a struck bell: its frequency relative to the nominal, its amplitude at the
// strike relative to the nominal's, and the seconds it takes to die away by 60 dB on a bell
// whose nominal is 1 kHz (heavier bells ring longer: see partialDecaySeconds).
struct BellPartial {
    double ratio;
    double amplitude;
    double decaySeconds;
};

// Hum, prime, tierce, quint, nominal, superquint and octave nominal, as ringing.md gives
// them; the low ones ring longest, the nominal is the loudest at the strike. The last is
// the clapper's strike: a high, quickly dying partial that gives each blow its edge.
inline constexpr std::array<BellPartial, 8> BellPartials = {{
    {0.25, 0.30, 4.0},
    {0.50, 0.30, 3.0},
    {0.60, 0.40, 2.4},
    {0.75, 0.15, 1.8},
    {1.00, 1.00, 1.5},
    {1.50, 0.40, 0.8},
    {2.00, 0.25, 0.5},
    {2.66, 0.50, 0.06},
}};

// The time a partial of a bell with this nominal takes to fall by 60 dB: its time at 1 kHz
// scaled by the square root of 1 kHz over the nominal, within half and twice.
double partialDecaySeconds(const BellPartial& partial, double nominalHz);

// The nominal of Bell (1 the treble, Stage the tenor) on Stage bells (3 to 16) whose tenor's
// nominal is TenorHz. The ring is tuned to a major scale in equal temperament: up to eight
// bells the treble is the key note and the bells run down the scale from it (on six the
// tenor is the third); from nine up the back eight are the octave with the tenor the key
// note, and the smaller bells carry on up the scale (on twelve the treble is an octave and a
// fifth above the tenor).
double bellNominal(int stage, int bell, double tenorHz);

} // namespace tellaby
