// The bells' tuning, the rhythm of rung rows, and the synthesis, checked on rendered samples
// by a small analysis of our own (tests/common/SoundAnalysis), as a listener would.
#include "SoundAnalysis.h"

#include "engine/BellSynth.h"
#include "engine/BellTuning.h"
#include "engine/LinePlayer.h"
#include "engine/PlainCourse.h"
#include "engine/Rhythm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace tellaby;
using tellaby::test::energyAbove;
using tellaby::test::findOnsets;
using tellaby::test::Peak;
using tellaby::test::peakNear;
using tellaby::test::strikePitches;

// The first Changes changes of the plain course of Notation on Stage bells.
RowBlock firstRows(const char* notation, int stage, int changes)
{
    RowBlock rows;
    std::string error;
    EXPECT_TRUE(buildPlainCourse(notation, stage, rows, error)) << error;
    changes = std::min(changes, rows.changes);
    rows.changes = changes;
    rows.bells.resize(static_cast<std::size_t>((changes + 1) * stage));
    return rows;
}

struct TuningCase {
    int stage;
    int bell;
    int semitonesAboveTenor;
};

class Tuning : public testing::TestWithParam<TuningCase> {};

TEST_P(Tuning, BellsAreAMajorScaleFromTheTenor)
{
    const TuningCase& c = GetParam();
    EXPECT_NEAR(bellNominal(c.stage, c.bell, 500.0),
                500.0 * std::exp2(c.semitonesAboveTenor / 12.0), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, Tuning,
    testing::Values(
        // Six: do re mi fa so la from the tenor up, the semitone between the 3rd and 4th.
        TuningCase{6, 6, 0}, TuningCase{6, 5, 2}, TuningCase{6, 4, 4}, TuningCase{6, 3, 5},
        TuningCase{6, 2, 7}, TuningCase{6, 1, 9},
        // Five: the semitone between the 2nd and the 3rd.
        TuningCase{5, 5, 0}, TuningCase{5, 4, 2}, TuningCase{5, 3, 4}, TuningCase{5, 2, 5},
        TuningCase{5, 1, 7},
        // Eight: the treble an octave above the tenor; a semitone from the treble to the 2nd.
        TuningCase{8, 8, 0}, TuningCase{8, 7, 2}, TuningCase{8, 2, 11}, TuningCase{8, 1, 12},
        // Three: do re mi.
        TuningCase{3, 3, 0}, TuningCase{3, 2, 2}, TuningCase{3, 1, 4},
        // Nine: the back eight an octave from the tenor, the treble re above it.
        TuningCase{9, 9, 0}, TuningCase{9, 2, 12}, TuningCase{9, 1, 14},
        // Twelve: the treble an octave and a fifth above the tenor.
        TuningCase{12, 12, 0}, TuningCase{12, 5, 12}, TuningCase{12, 1, 19},
        // Sixteen: two octaves and a tone.
        TuningCase{16, 16, 0}, TuningCase{16, 1, 26}));

TEST(Rhythm, APealTimeGivesTheIntervalBetweenBlows)
{
    // ringing.md: on eight bells a 3h 00 peal is 252 ms a blow.
    EXPECT_NEAR(Rhythm::forPealTime(8, 3 * 3600).blowSeconds, 0.2521, 0.0001);
    // A peal is 2,520 whole pulls of 2n + 1 blows.
    const Rhythm six = Rhythm::forPealTime(6, 2.5 * 3600);
    EXPECT_NEAR(six.blowSeconds * 2520 * 13, 2.5 * 3600, 1e-6);
}

TEST(Rhythm, RowsAlternateWithAGapBeforeEachHandstroke)
{
    const Rhythm r{6, 0.25};
    // Rounds is a backstroke; the method's first change a handstroke.
    EXPECT_EQ(Rhythm::strokeOf(0), Stroke::Back);
    EXPECT_EQ(Rhythm::strokeOf(1), Stroke::Hand);
    EXPECT_EQ(Rhythm::strokeOf(2), Stroke::Back);
    EXPECT_EQ(r.slot(0, 0), 0); // rounds' first blow
    EXPECT_EQ(r.slot(0, 5), 5);
    EXPECT_EQ(r.slot(1, 0), 7); // handstroke: one blow's gap
    EXPECT_EQ(r.slot(1, 5), 12);
    EXPECT_EQ(r.slot(2, 0), 13); // backstroke: straight on
    EXPECT_EQ(r.slot(3, 0), 20);
    EXPECT_EQ(r.slot(4, 0), 26);
    EXPECT_DOUBLE_EQ(r.strikeTime(2, 0), 13 * 0.25);
}

struct RowAtCase {
    double slot;
    int row;
    int place;
};

class RowAt : public testing::TestWithParam<RowAtCase> {};

TEST_P(RowAt, ABlowBelongsToTheRowWhoseTimeItFallsIn)
{
    const Rhythm r{6, 0.25};
    const RowAtCase& c = GetParam();
    EXPECT_EQ(r.rowAt(c.slot), c.row) << "slot " << c.slot;
    EXPECT_EQ(r.placeAt(c.row, c.slot), c.place) << "slot " << c.slot;
}

INSTANTIATE_TEST_SUITE_P(
    Slots, RowAt,
    testing::Values(RowAtCase{-3, 0, 0}, RowAtCase{-0.9, 0, 0}, RowAtCase{0, 0, 0},
                    RowAtCase{5.4, 0, 5},
                    // The handstroke gap is split in its middle.
                    RowAtCase{5.9, 0, 5}, RowAtCase{6.1, 1, 0}, RowAtCase{7, 1, 0},
                    RowAtCase{12, 1, 5},
                    // Half-way between a handstroke's last blow and the backstroke's first.
                    RowAtCase{12.49, 1, 5}, RowAtCase{12.51, 2, 0}, RowAtCase{18.9, 2, 5},
                    RowAtCase{19.1, 3, 0}, RowAtCase{25, 3, 5}, RowAtCase{25.6, 4, 0}));

struct PealTimeCase {
    const char* text;
    int minutes; // -1: refused
};

class PealTime : public testing::TestWithParam<PealTimeCase> {};

TEST_P(PealTime, IsReadAsHoursAndMinutes)
{
    const PealTimeCase& c = GetParam();
    int minutes = 0;
    std::string error;
    EXPECT_EQ(parsePealTime(c.text, minutes, error), c.minutes >= 0) << error;
    if (c.minutes >= 0)
        EXPECT_EQ(minutes, c.minutes);
    else
        EXPECT_NE(error.find("2:00 to 6:00"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Texts, PealTime,
                         testing::Values(PealTimeCase{"3:00", 180}, PealTimeCase{"2:45", 165},
                                         PealTimeCase{"02:30", 150}, PealTimeCase{"2:00", 120},
                                         PealTimeCase{"6:00", 360}, PealTimeCase{"6:01", -1},
                                         PealTimeCase{"1:59", -1}, PealTimeCase{"3:60", -1},
                                         PealTimeCase{"3.00", -1}, PealTimeCase{"300", -1},
                                         PealTimeCase{"3:0", -1}, PealTimeCase{":30", -1},
                                         PealTimeCase{"", -1}, PealTimeCase{"3:00 ", -1},
                                         PealTimeCase{"-3:00", -1}, PealTimeCase{"123:00", -1}));

// --- The synthesis, on rendered samples ----------------------------------------------------

struct LineCase {
    const char* name;
    const char* notation;
    int stage;
    int changes;
    int pealMinutes;
    double tenorHz;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class RenderedLine : public testing::TestWithParam<LineCase> {};

// Every blow of the line is heard where the rhythm puts it, as its own bell: the partial
// that rises most at each onset is that bell's nominal.
TEST_P(RenderedLine, EachStrikeIsItsBellsNominalWhereTheRhythmPutsIt)
{
    const LineCase& c = GetParam();
    const RowBlock rows = firstRows(c.notation, c.stage, c.changes);
    const Rhythm rhythm = Rhythm::forPealTime(c.stage, c.pealMinutes * 60.0);
    const int rate = 44100;
    BellVoicing voicing;
    voicing.tenorHz = c.tenorHz;
    const std::vector<float> samples = renderLine(rows, {rate, 1}, voicing, rhythm.blowSeconds);

    const std::vector<double> onsets = findOnsets(samples, rate);
    const int blows = (rows.changes + 1) * rows.stage;
    ASSERT_EQ(static_cast<int>(onsets.size()), blows);
    const std::vector<double> pitches = strikePitches(samples, rate, onsets);
    for (int r = 0; r <= rows.changes; ++r) {
        for (int p = 0; p < rows.stage; ++p) {
            const auto i = static_cast<std::size_t>(r * rows.stage + p);
            const int bell = rows.bellAt(r, p);
            EXPECT_NEAR(onsets[i], rhythm.strikeTime(r, p), 0.001) << "row " << r << " place " << p;
            // Nearer its own nominal than a quarter tone, so nearer than any other bell's.
            const double nominal = bellNominal(rows.stage, bell, c.tenorHz);
            EXPECT_NEAR(pitches[i] / nominal, 1.0, 0.02)
                << "row " << r << " place " << p << ": bell " << bell;
        }
    }
    // Nothing before the first blow; no more after the last than the bells dying away.
    EXPECT_NE(samples[1], 0.0f);
    const double end = static_cast<double>(samples.size()) / rate;
    EXPECT_GT(end, rhythm.strikeTime(rows.changes, rows.stage - 1) + 1.0);
    // The tenor's hum rings longest; the room's tail is gone within a second or two of it.
    const double longest = partialDecaySeconds(BellPartials[0], c.tenorHz) * 1.1 + 2.0;
    EXPECT_LT(end, rhythm.strikeTime(rows.changes, rows.stage - 1) + longest);
    // Within full scale, with room to spare.
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    EXPECT_LT(peak, 0.9f);
    EXPECT_GT(peak, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RenderedLine,
    testing::Values(LineCase{"PlainBobMinor", "x16x16x16,12", 6, 8, 180, 440},
                    LineCase{"GrandsireTriples", "3,1.7.1.7.1.7.1", 7, 5, 195, 300},
                    LineCase{"PlainHuntOn12", "x1T", 12, 4, 150, 520},
                    LineCase{"PlainHuntOn16Fast", "x1D", 16, 3, 120, 440},
                    LineCase{"PlainHuntOn3HighTenor", "3.1", 3, 6, 240, 1500}));

TEST(RenderedLine, TheGapBeforeEachHandstrokeIsOneBlow)
{
    const RowBlock rows = firstRows("x18x18x18x18,12", 8, 5);
    const Rhythm rhythm = Rhythm::forPealTime(8, 3 * 3600);
    const std::vector<float> samples = renderLine(rows, {44100, 1}, {}, rhythm.blowSeconds);
    const std::vector<double> onsets = findOnsets(samples, 44100);
    ASSERT_EQ(onsets.size(), 6u * 8u);
    for (std::size_t i = 1; i < onsets.size(); ++i) {
        // Rows 1, 3, 5 ... are handstrokes.
        const bool handstrokeLead = i % 16 == 8;
        EXPECT_NEAR(onsets[i] - onsets[i - 1], (handstrokeLead ? 2 : 1) * rhythm.blowSeconds, 0.001)
            << "blow " << i;
    }
}

// The ringer's bell picked out: louder, and set to the right.
TEST(RenderedLine, TheWorkingBellCanBeLouderAndToOneSide)
{
    const RowBlock rows = firstRows("x16x16x16,12", 6, 1);
    BellVoicing voicing;
    voicing.workingBell = 3;
    voicing.workingGain = 2.0;
    voicing.workingPan = 1.0;
    const double d = 0.25;
    const std::vector<float> stereo = renderLine(rows, {44100, 2}, voicing, d);
    const std::vector<float> plain = renderLine(rows, {44100, 2}, {}, d);
    // The peak of each channel over the first 20 ms of Bell's blow in Row 0 (rounds).
    auto peak = [](const std::vector<float>& s, int place, int channel) {
        float p = 0;
        const auto first = static_cast<std::size_t>(place * 0.25 * 44100);
        for (std::size_t f = first; f < first + 882; ++f)
            p = std::max(p, std::abs(s[2 * f + static_cast<std::size_t>(channel)]));
        return p;
    };
    // Bell 3 strikes third in rounds, bell 1 first: no bell had rung before bell 1.
    EXPECT_GT(peak(stereo, 2, 1), 1.8f * peak(plain, 2, 1));
    EXPECT_LT(peak(stereo, 2, 0), peak(plain, 2, 0));        // only the others' ringing left
    EXPECT_FLOAT_EQ(peak(stereo, 0, 0), peak(stereo, 0, 1)); // the others centred
    EXPECT_FLOAT_EQ(peak(stereo, 0, 0), peak(plain, 0, 0));
}

// --- One bell's voice, struck alone -------------------------------------------------------

// Seconds of Bell struck once on Stage bells (tower bells, or handbells), mono at 44.1 kHz.
std::vector<float> strikeAlone(int stage, int bell, double tenorHz, double seconds,
                               RingSize ring = RingSize::Medium, bool room = false,
                               bool handbells = false)
{
    BellVoicing voicing;
    voicing.tenorHz = tenorHz;
    voicing.ring = ring;
    voicing.room = room;
    voicing.handbells = handbells;
    BellSynth synth;
    synth.configure({44100, 1}, stage, voicing);
    synth.strike(bell);
    std::vector<float> out(static_cast<std::size_t>(seconds * 44100));
    synth.render(out.data(), static_cast<int>(out.size()));
    return out;
}

// Every bell's nominal, as heard, within 5 cents of the major scale up from the tenor, on
// every stage, whatever the ring: the variety between bells never moves the note.
TEST(BellVoice, EveryNominalIsOnTheScaleWithTheTenorTheKeyNote)
{
    constexpr std::array<int, 7> Scale = {0, 2, 4, 5, 7, 9, 11};
    for (int stage = 3; stage <= 16; ++stage) {
        for (int bell = 1; bell <= stage; ++bell) {
            const int degree = stage - bell;
            const double expected =
                300.0 * std::exp2((12 * (degree / 7) + Scale[degree % 7]) / 12.0);
            const RingSize ring = static_cast<RingSize>(bell % 3);
            const std::vector<float> s = strikeAlone(stage, bell, 300.0, 0.4, ring);
            const double hz = peakNear(s, 44100, 0.0, 0.4, expected).hz;
            EXPECT_NEAR(1200.0 * std::log2(hz / expected), 0.0, 5.0)
                << stage << " bells, bell " << bell << " in a " << ringSizeName(ring) << " ring";
        }
    }
}

// The time for a partial near Hz to fall by 30 dB from its level in the first tenth of a
// second, measured a tenth of a second at a time.
double fallTime(const std::vector<float>& s, double hz)
{
    const double first = peakNear(s, 44100, 0.0, 0.1, hz).magnitude;
    for (double t = 0.1; t + 0.1 < static_cast<double>(s.size()) / 44100; t += 0.1)
        if (peakNear(s, 44100, t, 0.1, hz).magnitude < first * 0.0316)
            return t;
    return static_cast<double>(s.size()) / 44100;
}

// The hum outlasts the nominal, and by more on a bigger bell: a 200 Hz tenor's hum hangs
// on many seconds after its nominal has faded, a 1.2 kHz bell's less so.
TEST(BellVoice, TheHumOutlastsTheNominalTheMoreTheBiggerTheBell)
{
    auto outlasts = [](double tenorHz, double& humSeconds) {
        const std::vector<float> s = strikeAlone(6, 6, tenorHz, 40.0);
        humSeconds = fallTime(s, tenorHz * 0.25);
        return humSeconds / fallTime(s, tenorHz);
    };
    double bigHum = 0, smallHum = 0;
    const double big = outlasts(200.0, bigHum);
    const double small = outlasts(1200.0, smallHum);
    EXPECT_GT(small, 1.5);
    EXPECT_GT(big, 1.4 * small);
    EXPECT_GT(bigHum, 8.0) << "a heavy tenor's hum hangs on";
}

// The strike is bright and the brightness brief: a share of its energy lies above twice the
// nominal in the first hundredths of a second, less a tenth of a second on (the upper
// partials, not the strike alone), next to none half a second on.
TEST(BellVoice, TheClangAboveTheOctaveNominalDiesFast)
{
    for (double tenorHz : {220.0, 440.0, 880.0}) {
        const std::vector<float> s = strikeAlone(8, 8, tenorHz, 1.0);
        const double atStrike = energyAbove(s, 44100, 0.0, 0.02, 2.1 * tenorHz);
        const double soonAfter = energyAbove(s, 44100, 0.08, 0.04, 2.1 * tenorHz);
        const double later = energyAbove(s, 44100, 0.5, 0.1, 2.1 * tenorHz);
        EXPECT_GT(atStrike, 0.02) << tenorHz << " Hz";
        EXPECT_GT(soonAfter, 0.0003) << tenorHz << " Hz: the upper partials ring on a little";
        EXPECT_LT(soonAfter, atStrike) << tenorHz << " Hz";
        EXPECT_LT(later, atStrike / 100) << tenorHz << " Hz";
    }
}

// A handbell struck alone, without the room.
std::vector<float> handbellAlone(int stage, int bell, double tenorHz, double seconds)
{
    return strikeAlone(stage, bell, tenorHz, seconds, RingSize::Medium, false, true);
}

// A handbell's voice: the fundamental is the note (the largest bell's the key note, the rest
// up the scale), a partial three times it a good deal weaker, little else in the spectrum,
// and the sound gone within a couple of seconds where a tower bell's hum hangs on.
TEST(HandbellVoice, AFundamentalATwelfthAboveAndAShortDecay)
{
    // Six bells: bell 1 a major sixth above the tenor, bell 4 a major third.
    for (const auto& [bell, semitones] : {std::pair{1, 9}, std::pair{4, 4}, std::pair{6, 0}}) {
        const double note = 300.0 * std::exp2(semitones / 12.0);
        const std::vector<float> s = handbellAlone(6, bell, 300.0, 3.0);
        const Peak fundamental = peakNear(s, 44100, 0.0, 0.1, note);
        const Peak twelfth = peakNear(s, 44100, 0.0, 0.1, 3 * note);
        EXPECT_NEAR(1200.0 * std::log2(fundamental.hz / note), 0.0, 5.0) << "bell " << bell;
        EXPECT_NEAR(1200.0 * std::log2(twelfth.hz / (3 * note)), 0.0, 5.0) << "bell " << bell;
        EXPECT_GT(twelfth.magnitude, fundamental.magnitude * 0.15) << "bell " << bell;
        EXPECT_LT(twelfth.magnitude, fundamental.magnitude * 0.6) << "bell " << bell;
        // Nothing of a tower bell's: no hum an octave below, no tierce or nominal above.
        for (const double other : {0.5, 1.2, 2.0, 2.5, 4.0})
            EXPECT_LT(peakNear(s, 44100, 0.0, 0.1, other * note).magnitude,
                      fundamental.magnitude * 0.02)
                << "bell " << bell << ", " << other << " x the note";
        EXPECT_LT(energyAbove(s, 44100, 0.0, 0.2, 3.5 * note), 0.01) << "bell " << bell;
        // Short: down 30 dB within a second and a half, the twelfth sooner.
        const double falls = fallTime(s, note);
        EXPECT_LT(falls, 1.5) << "bell " << bell;
        EXPECT_LT(fallTime(s, 3 * note), falls) << "bell " << bell;
    }
    // A tower bell of the same note rings on far longer.
    EXPECT_GT(fallTime(strikeAlone(6, 6, 300.0, 6.0), 300.0 * 0.5),
              2 * fallTime(handbellAlone(6, 6, 300.0, 3.0), 300.0));
}

// Handbells without the handstroke gap: every blow evenly spaced, row after row, and the
// pull of 2 x stage blows rings a peal at the time asked.
TEST(RenderedLine, WithoutTheGapEveryBlowIsEvenlySpaced)
{
    const RowBlock rows = firstRows("x16x16x16,12", 6, 5);
    const Rhythm rhythm = Rhythm::forPealTime(6, 3 * 3600, false);
    EXPECT_NEAR(rhythm.blowSeconds * 2520 * 12, 3 * 3600, 1e-6);
    EXPECT_EQ(rhythm.slot(1, 0), 6);
    EXPECT_EQ(rhythm.slot(3, 2), 20);
    EXPECT_EQ(rhythm.rowAt(5.4), 0);
    EXPECT_EQ(rhythm.rowAt(5.6), 1);
    EXPECT_EQ(rhythm.rowAt(-2), 0);
    BellVoicing voicing;
    voicing.handbells = true;
    const std::vector<float> samples =
        renderLine(rows, {44100, 1}, voicing, rhythm.blowSeconds, false);
    const std::vector<double> onsets = findOnsets(samples, 44100);
    ASSERT_EQ(onsets.size(), 6u * 6u);
    for (std::size_t i = 1; i < onsets.size(); ++i)
        EXPECT_NEAR(onsets[i] - onsets[i - 1], rhythm.blowSeconds, 0.001) << "blow " << i;
}

// No two rings' bells are quite alike, even at one pitch; the same bell of the same ring is
// the same every time.
TEST(BellVoice, BellsOfOnePitchInDifferentRingsDiffer)
{
    const std::vector<float> light = strikeAlone(6, 6, 440.0, 3.0, RingSize::Light);
    const std::vector<float> medium = strikeAlone(6, 6, 440.0, 3.0, RingSize::Medium);
    const std::vector<float> heavy = strikeAlone(6, 6, 440.0, 3.0, RingSize::Heavy);
    EXPECT_EQ(medium, strikeAlone(6, 6, 440.0, 3.0, RingSize::Medium));
    // The hum a second and a half on: quicker to die in the light ring, stronger in the heavy.
    const double at = 1.5;
    const double lightHum = peakNear(light, 44100, at, 0.5, 110.0).magnitude;
    const double mediumHum = peakNear(medium, 44100, at, 0.5, 110.0).magnitude;
    const double heavyHum = peakNear(heavy, 44100, at, 0.5, 110.0).magnitude;
    EXPECT_LT(lightHum, 0.7 * mediumHum);
    EXPECT_GT(heavyHum, 1.3 * mediumHum);
    // And their tierces are not quite in the same place.
    const double a = peakNear(light, 44100, 0.0, 1.0, 264.0).hz;
    const double b = peakNear(heavy, 44100, 0.0, 1.0, 264.0).hz;
    EXPECT_GT(std::abs(1200.0 * std::log2(a / b)), 0.3) << a << " and " << b;
}

// The room adds its tail after the blow and never moves the blow: the first samples are the
// bells' alone, and every onset stays where the rhythm puts it.
TEST(BellVoice, TheRoomLeavesTheBlowsWhereTheRhythmPutsThem)
{
    const RowBlock rows = firstRows("x16x16x16,12", 6, 4);
    const Rhythm rhythm = Rhythm::forPealTime(6, 3 * 3600);
    BellVoicing dryVoicing;
    dryVoicing.room = false;
    const std::vector<float> dry = renderLine(rows, {44100, 1}, dryVoicing, rhythm.blowSeconds);
    const std::vector<float> wet = renderLine(rows, {44100, 1}, {}, rhythm.blowSeconds);
    for (std::size_t i = 0; i < 441; ++i) // the first 10 ms
        ASSERT_EQ(wet[i], dry[i]) << "sample " << i;
    float difference = 0;
    for (std::size_t i = 44100; i < 88200; ++i)
        difference = std::max(difference, std::abs(wet[i] - dry[i]));
    EXPECT_GT(difference, 0.005f) << "the room is heard";
    const std::vector<double> onsets = findOnsets(wet, 44100);
    ASSERT_EQ(onsets.size(), 30u);
    for (int r = 0; r <= 4; ++r)
        for (int p = 0; p < 6; ++p)
            EXPECT_NEAR(onsets[static_cast<std::size_t>(r * 6 + p)], rhythm.strikeTime(r, p), 0.001)
                << "row " << r << " place " << p;
}

// --- The player, block by block ------------------------------------------------------------

// Renders Player in blocks of Frames until Seconds of output, calling Between before each.
template <typename F>
std::vector<float> play(LinePlayer& player, double seconds, int frames, F between)
{
    std::vector<float> out;
    const int channels = player.format().channels;
    const auto total = static_cast<std::size_t>(seconds * player.format().sampleRate);
    std::vector<float> block(static_cast<std::size_t>(frames * channels));
    while (out.size() / static_cast<std::size_t>(channels) < total) {
        between(out.size() / static_cast<std::size_t>(channels));
        player.render(block.data(), frames);
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

TEST(LinePlayer, BlocksOfAnySizeGiveTheLineRenderedAtOnce)
{
    const RowBlock rows = firstRows("x16x16x16,12", 6, 3);
    const std::vector<float> whole = renderLine(rows, {44100, 1}, {}, 0.2);
    LinePlayer player;
    player.prepare(rows, {44100, 1}, {}, 0.2);
    // Partials leave at the end of the synthesis's own chunks, which fall elsewhere: the
    // samples differ below the 16-bit output's last bits.
    const std::vector<float> blocks =
        play(player, static_cast<double>(whole.size()) / 44100 + 0.5, 37, [](std::size_t) {});
    ASSERT_TRUE(player.isFinished());
    for (std::size_t i = 0; i < whole.size(); ++i)
        ASSERT_NEAR(blocks[i], whole[i], 1e-4f) << "sample " << i;
    for (std::size_t i = whole.size(); i < blocks.size(); ++i)
        ASSERT_EQ(blocks[i], 0.0f) << "sample " << i;
}

TEST(LinePlayer, PauseHoldsTheLineAndTheBellsRingOn)
{
    const RowBlock rows = firstRows("x16x16x16,12", 6, 3);
    const double d = 0.2;
    LinePlayer player;
    player.prepare(rows, {44100, 1}, {}, d);
    // Paused from 1.0 s to 2.0 s: blows due then come a second later (the last at 6.0 s).
    const std::vector<float> out = play(player, 6.5, 441, [&](std::size_t frame) {
        player.setPaused(frame >= 44100 && frame < 88200);
        if (frame == 44100 * 3 / 2) {
            EXPECT_NEAR(player.positionAt(0), 1.0 / d, 1e-6) << "the line stands still";
        }
    });
    const std::vector<double> onsets = findOnsets(out, 44100);
    const Rhythm rhythm{6, d};
    ASSERT_EQ(onsets.size(), 24u);
    for (int r = 0; r <= 3; ++r)
        for (int p = 0; p < 6; ++p) {
            const double due = rhythm.strikeTime(r, p);
            EXPECT_NEAR(onsets[static_cast<std::size_t>(r * 6 + p)], due < 1.0 ? due : due + 1.0,
                        0.001);
        }
    // The ringing goes on through the pause.
    float during = 0;
    for (std::size_t i = 60000; i < 88000; ++i)
        during = std::max(during, std::abs(out[i]));
    EXPECT_GT(during, 0.01f);
}

TEST(LinePlayer, ANewSpeedGoesOnFromWhereTheLineIs)
{
    const RowBlock rows = firstRows("x16x16x16,12", 6, 3);
    LinePlayer player;
    player.prepare(rows, {44100, 1}, {}, 0.2);
    // At 1.0 s (slot 5), half the interval.
    const std::vector<float> out = play(player, 5.0, 441, [&](std::size_t frame) {
        if (frame == 44100)
            player.setBlowSeconds(0.1);
    });
    const std::vector<double> onsets = findOnsets(out, 44100, 0.03);
    const Rhythm rhythm{6, 1.0};
    ASSERT_EQ(onsets.size(), 24u);
    for (int r = 0; r <= 3; ++r)
        for (int p = 0; p < 6; ++p) {
            const double slot = static_cast<double>(rhythm.slot(r, p));
            const double due = slot <= 5 ? slot * 0.2 : 1.0 + (slot - 5) * 0.1;
            EXPECT_NEAR(onsets[static_cast<std::size_t>(r * 6 + p)], due, 0.001)
                << "row " << r << " place " << p;
        }
}

TEST(LinePlayer, StopSilencesTheBellsAndEndsTheLine)
{
    const RowBlock rows = firstRows("x16x16x16,12", 6, 11);
    LinePlayer player;
    player.prepare(rows, {44100, 1}, {}, 0.2);
    const std::vector<float> out = play(player, 2.0, 441, [&](std::size_t frame) {
        if (frame == 44100)
            player.stop();
    });
    EXPECT_TRUE(player.isFinished());
    // Within a tenth of a second, silence.
    for (std::size_t i = 44100 + 4410; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0.0f) << "sample " << i;
}

// Ring: the working bell left to the ringer, whose strikes sound when handed over.
TEST(LinePlayer, TheRingersBellSoundsOnlyWhenTheRingerStrikes)
{
    const RowBlock rows = firstRows("x16x16x16,12", 6, 3);
    const Rhythm rhythm{6, 0.25};
    LinePlayer player;
    player.prepare(rows, {44100, 1}, {}, rhythm.blowSeconds);
    player.setSilentBell(2);
    // The ringer strikes bell 2 in rows 0 and 2 where it is due, 40 ms late in row 2, and
    // misses rows 1 and 3.
    const double late = 0.04 / rhythm.blowSeconds;
    const double first = static_cast<double>(rhythm.slot(0, 1));
    const double third = static_cast<double>(rhythm.slot(2, rows.placeOf(2, 2) - 1)) + late;
    const std::vector<float> out = play(player, 7.0, 256, [&](std::size_t frame) {
        // Handed over well ahead, as a window would not: the player waits for the time.
        if (frame == 0) {
            EXPECT_TRUE(player.strikeSilentBell(first));
            EXPECT_TRUE(player.strikeSilentBell(third));
        }
    });
    const std::vector<double> onsets = findOnsets(out, 44100);
    std::vector<double> expected;
    for (int r = 0; r <= 3; ++r)
        for (int p = 0; p < 6; ++p)
            if (rows.bellAt(r, p) != 2)
                expected.push_back(rhythm.strikeTime(r, p));
    expected.push_back(first * rhythm.blowSeconds);
    expected.push_back(third * rhythm.blowSeconds);
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(onsets.size(), expected.size());
    const std::vector<double> pitches = strikePitches(out, 44100, onsets);
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        EXPECT_NEAR(onsets[i], expected[i], 0.001) << "blow " << i;
        const bool ringers = std::abs(expected[i] - third * rhythm.blowSeconds) < 1e-9 ||
                             std::abs(expected[i] - first * rhythm.blowSeconds) < 1e-9;
        EXPECT_EQ(std::abs(pitches[i] / bellNominal(6, 2, DefaultTenorHz) - 1.0) < 0.02, ringers)
            << "blow " << i << " at " << pitches[i] << " Hz";
    }
}

TEST(LinePlayer, TheClockSaysWhatIsBeingHeard)
{
    const RowBlock rows = firstRows("x16x16x16,12", 6, 3);
    LinePlayer player;
    player.prepare(rows, {48000, 2}, {}, 0.25);
    player.setRows(2, 3);
    EXPECT_DOUBLE_EQ(player.positionAt(123), 13.0); // row 2's first blow, before any block
    std::vector<float> block(2 * 480);
    player.render(block.data(), 480, 5'000'000'000);
    player.render(block.data(), 480, 5'010'000'000); // 10 ms later: 0.04 slot on
    EXPECT_NEAR(player.positionAt(5'010'000'000), 13.04, 1e-9);
    EXPECT_NEAR(player.positionAt(5'060'000'000), 13.24, 1e-9);
    EXPECT_NEAR(player.positionAt(5'000'000'000), 13.0, 1e-9); // a key pressed earlier
    player.setPaused(true);
    player.render(block.data(), 480, 5'020'000'000);
    EXPECT_NEAR(player.positionAt(5'500'000'000), 13.08, 1e-9);
}

// The device ran dry for 300 ms: the next block is heard that much later than the last one
// ended. The line goes on from where it should be by then, and the blows due in the hole
// are not struck all at once after it.
TEST(LinePlayer, AHoleInTheSoundLeavesTheLineOnTime)
{
    const RowBlock rows = firstRows("x16x16x16,12", 6, 3);
    LinePlayer player;
    player.prepare(rows, {48000, 1}, {}, 0.1);
    std::vector<float> block(480);
    std::int64_t heard = 5'000'000'000;
    float loudest = 0;
    for (int i = 0; i < 50; ++i, heard += 10'000'000) { // half a second
        player.render(block.data(), 480, heard);
        for (float v : block)
            loudest = std::max(loudest, std::abs(v));
    }
    heard += 300'000'000;
    player.render(block.data(), 480, heard);
    EXPECT_NEAR(player.positionAt(heard), 8.0, 1e-6) << "0.8 s of the line at 0.1 s a blow";
    float after = 0;
    for (int i = 0; i < 5; ++i) {
        heard += 10'000'000;
        player.render(block.data(), 480, heard);
        for (float v : block)
            after = std::max(after, std::abs(v));
    }
    EXPECT_NEAR(player.positionAt(heard), 8.5, 1e-6);
    EXPECT_LT(after, loudest * 1.5f) << "the blows of the hole struck together";
}

} // namespace
