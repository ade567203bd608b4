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

// The degree of the scale (0 the key note) that Bell sounds: up to eight bells the treble is
// the octave (degree 7) and the tenor 8 - Stage; from nine up the tenor is the key note.
int degreeOf(int stage, int bell)
{
    return stage <= 8 ? 8 - bell : stage - bell;
}

} // namespace

double partialDecaySeconds(const BellPartial& partial, double nominalHz)
{
    return partial.decaySeconds * std::clamp(std::sqrt(1000.0 / nominalHz), 0.5, 2.0);
}

double bellNominal(int stage, int bell, double tenorHz)
{
    const int above = semitones(degreeOf(stage, bell)) - semitones(degreeOf(stage, stage));
    return tenorHz * std::exp2(above / 12.0);
}

} // namespace tellaby
