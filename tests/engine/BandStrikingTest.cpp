// The band's own striking: each blow's offset prepared ahead from a seed, the same on every
// run, within the style's bounds; and heard where it was prepared when the line is rung.
#include "SoundAnalysis.h"

#include "engine/BandStriking.h"
#include "engine/Cover.h"
#include "engine/LinePlayer.h"
#include "engine/PlainCourse.h"
#include "engine/Rhythm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

RowBlock grandsireDoubles()
{
    RowBlock rows;
    std::string error;
    EXPECT_TRUE(buildPlainCourse("3,1.5.1.5.1", 5, rows, error)) << error;
    // Grandsire Doubles' plain course, with withCover applied to the rows before they are
    // returned.
    return withCover(rows);
}

TEST(BandStriking, OffsetsAreTheSameForASeedAndWithinTheirStyle)
{
    const RowBlock rows = grandsireDoubles();
    const double blow = Rhythm::forPealTime(rows.stage, 3 * 3600).blowSeconds;
    // Perfect striking yields no offsets at all, not a vector of zeros.
    EXPECT_TRUE(strikingOffsets(rows, BandStriking::Perfect, blow, 7).empty());
    struct Case {
        BandStriking striking;
        double lowestRmsMs, highestRmsMs; // the scatter, clips apart
        bool clips;
    };
    for (const Case& c :
         {Case{BandStriking::Good, 3.5, 6.5, false}, Case{BandStriking::Learners, 13, 23, true}}) {
        SCOPED_TRACE(static_cast<int>(c.striking));
        const ScatterStyle style = scatterStyle(c.striking);
        const std::vector<float> a = strikingOffsets(rows, c.striking, blow, 7);
        ASSERT_EQ(a.size(), rows.bells.size());
        // The same seed must reproduce the offsets exactly, and a different seed must change them.
        EXPECT_EQ(a, strikingOffsets(rows, c.striking, blow, 7));
        EXPECT_NE(a, strikingOffsets(rows, c.striking, blow, 8));
        double squares = 0;
        int scattered = 0;
        int clips = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Offsets are in blow slots: 0.02 slots at a 0.25 s blow is 0.02 × 0.25 × 1000 = 5 ms.
            const double ms = a[i] * blow * 1000;
            // A clipped blow sits exactly at -clipSlots. It is counted apart and left out of the
            // RMS, which measures only the scatter.
            if (c.clips && a[i] == static_cast<float>(-style.clipSlots)) {
                ++clips;
                // i % stage == 0 is the first blow of a row, which must never be clipped.
                EXPECT_NE(i % static_cast<std::size_t>(rows.stage), 0u) << "a clip leads";
                continue;
            }
            ASSERT_LE(std::abs(ms), style.mostMs + 1e-3) << "blow " << i;
            squares += ms * ms;
            ++scattered;
        }
        const double rms = std::sqrt(squares / scattered);
        EXPECT_GT(rms, c.lowestRmsMs);
        EXPECT_LT(rms, c.highestRmsMs);
        if (c.clips) {
            // About one blow in ClipEvery, not counting the first of each row.
            const double expected = a.size() * (rows.stage - 1.0) / rows.stage / style.clipEvery;
            // A factor of 3 either way allows for the randomness of one seed.
            EXPECT_GT(clips, expected / 3);
            EXPECT_LT(clips, expected * 3);
        } else {
            EXPECT_EQ(clips, 0);
        }
    }
}

TEST(BandStriking, NoOffsetLetsABellPassTheOneBefore)
{
    // However slow the speed, a learner's clip stays behind the bell before.
    const RowBlock rows = grandsireDoubles();
    for (const double blow : {0.1, 0.3, 1.0}) {
        const std::vector<float> a = strikingOffsets(rows, BandStriking::Learners, blow, 3);
        for (const float offset : a)
            ASSERT_LE(std::abs(offset), MostOffsetSlots + 1e-6) << blow;
    }
}

TEST(BandStriking, EachBlowIsHeardWhereItsOffsetPutsIt)
{
    const RowBlock rows = grandsireDoubles();
    const Rhythm rhythm = Rhythm::forPealTime(rows.stage, 3 * 3600);
    const int rate = 44100;
    const std::vector<float> offsets =
        strikingOffsets(rows, BandStriking::Learners, rhythm.blowSeconds, 11);
    LinePlayer player;
    player.prepare(rows, {rate, 1}, {}, rhythm.blowSeconds);
    // Renders enough samples to pass one second after row 7's first strike, and seven rows of
    // onsets are expected below.
    player.setRows(0, 6);
    player.setOffsets(offsets);
    std::vector<float> samples;
    std::vector<float> block(1024);
    const auto needed = static_cast<std::size_t>((rhythm.strikeTime(7, 0) + 1) * rate);
    // Whole blocks are rendered, so samples may run past needed; the extra audio holds no further
    // onsets to count.
    while (samples.size() < needed) {
        player.render(block.data(), 1024);
        samples.insert(samples.end(), block.begin(), block.end());
    }
    const std::vector<double> onsets = tellaby::test::findOnsets(samples, rate);
    const std::size_t blows = 7 * static_cast<std::size_t>(rows.stage);
    // An exact count: a missed or doubled onset would misalign every comparison that follows.
    ASSERT_EQ(onsets.size(), blows);
    // The line's time 0 is the first frame: a first blow offset early is struck there.
    EXPECT_NEAR(onsets[0], std::max(0.0, offsets[0] * rhythm.blowSeconds), 0.0015);
    bool scattered = false;
    for (std::size_t i = 1; i < blows; ++i) {
        // Blow i maps to row i / stage and place i % stage, in the same order as the offsets.
        const int row = static_cast<int>(i) / rows.stage;
        const int place = static_cast<int>(i) % rows.stage;
        const double expected = (rhythm.slot(row, place) + offsets[i]) * rhythm.blowSeconds;
        EXPECT_NEAR(onsets[i], expected, 0.0015) << "blow " << i;
        // Set only if some offset moves a blow by more than 3 ms, so the timing checks above
        // cannot pass just because every offset was tiny.
        scattered |= std::abs(offsets[i]) * rhythm.blowSeconds > 0.003;
    }
    EXPECT_TRUE(scattered);
}

} // namespace
