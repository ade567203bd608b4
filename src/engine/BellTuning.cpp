#include "engine/BellTuning.h"

#include <algorithm>
#include <cmath>

namespace tellaby {

namespace {

// Semitones of each degree of the major scale above its key note.
constexpr std::array<int, 7> MajorScale = {0, 2, 4, 5, 7, 9, 11};

int semitones(int degree)
{
    return 12 * (degree / 7) + MajorScale[static_cast<std::size_t>(degree % 7)];
}

} // namespace

namespace {

// How much longer a ring of this size rings than a medium one.
double ringDecay(RingSize ring)
{
    return ring == RingSize::Light ? 0.6 : ring == RingSize::Heavy ? 1.7 : 1.0;
}

} // namespace

std::string_view ringSizeName(RingSize size)
{
    return size == RingSize::Light ? "light" : size == RingSize::Heavy ? "heavy" : "medium";
}

RingSize ringSizeFromStored(int stored)
{
    return stored == 1 ? RingSize::Light : stored == 2 ? RingSize::Heavy : RingSize::Medium;
}

int storedRingSize(RingSize size)
{
    return size == RingSize::Light ? 1 : size == RingSize::Heavy ? 2 : 0;
}

bool parseRingSize(std::string_view name, RingSize& size)
{
    for (RingSize s : {RingSize::Light, RingSize::Medium, RingSize::Heavy})
        if (name == ringSizeName(s)) {
            size = s;
            return true;
        }
    return false;
}

double partialDecaySeconds(const BellPartial& partial, double nominalHz, RingSize ring)
{
    const double size = std::clamp(1000.0 / nominalHz, 0.3, 8.0);
    return std::min(partial.decaySeconds * std::pow(size, partial.sizeExponent) * ringDecay(ring),
                    30.0);
}

double bellNominal(int stage, int bell, double tenorHz)
{
    // The tenor is the key note (degree 0), each smaller bell a degree above the next.
    const int above = semitones(std::max(stage - bell, 0));
    return tenorHz * std::exp2(above / 12.0);
}

} // namespace tellaby
