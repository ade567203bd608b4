// Judging the ringer's blows in Ring, with times given as a clock would give them, and the
// striking record kept with the attempt.
#include "engine/RingJudge.h"
#include "engine/PlainCourse.h"
#include "engine/StrikingRecord.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

using namespace tellaby;

// Plain Bob Minor, bell 3, a blow every quarter second.
class RingJudging : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(buildPlainCourse("x16x16x16,12", 6, rows, error)) << error;
        judge.start(rows, Bell, rhythm, 0, rows.changes);
    }

    int expectedPlace(int row) const { return rows.placeOf(row, Bell) - 1; }
    // Where bell 3 should strike in Row, plus Ms.
    double due(int row, double ms = 0) const
    {
        return rhythm.strikeTime(row, expectedPlace(row)) + ms / 1000.0;
    }
    // The blow judged last by a strike at Time.
    JudgedBlow strike(double time, StrokeKey key = StrokeKey::Either)
    {
        const std::span<const JudgedBlow> judged = judge.strike(time, key);
        EXPECT_FALSE(judged.empty());
        return judged.empty() ? JudgedBlow{} : judged.back();
    }

    static constexpr int Bell = 3;
    RowBlock rows;
    Rhythm rhythm{6, 0.25};
    RingJudge judge;
};

TEST_F(RingJudging, EarlyAndLateBlowsInTheirPlaceAreCorrectWithTheirError)
{
    const double offsets[] = {0, -30, 45, -110, 120, 7};
    for (int row = 0; row < 6; ++row) {
        const JudgedBlow b = strike(due(row, offsets[row]));
        EXPECT_EQ(b.verdict, BlowVerdict::Struck);
        EXPECT_EQ(b.row, row);
        EXPECT_TRUE(b.inPlace()) << "row " << row << " struck in " << b.place;
        EXPECT_NEAR(b.errorMs, offsets[row], 1e-9);
        EXPECT_EQ(b.cell(), (Cell{expectedPlace(row), row}));
        EXPECT_EQ(b.stroke(), row % 2 != 0 ? Stroke::Hand : Stroke::Back);
    }
    EXPECT_EQ(judge.nextRow(), 6);
}

TEST_F(RingJudging, ABlowInAnotherPlaceIsTheMoveToThatPlace)
{
    // Row 0: bell 3 in 3rds, struck where the 4th strikes (a blow late).
    JudgedBlow b = strike(due(0, 250));
    EXPECT_EQ(b.verdict, BlowVerdict::Struck);
    EXPECT_FALSE(b.inPlace());
    EXPECT_EQ(b.place, expectedPlace(0) + 1);
    EXPECT_EQ(b.cell(), (Cell{expectedPlace(0) + 1, 0}));
    EXPECT_NEAR(b.errorMs, 250, 1e-9);
    // Row 1: a blow and a half early is two places early (rounded to the nearer).
    b = strike(due(1, -390));
    EXPECT_EQ(b.place, expectedPlace(1) - 2);
    EXPECT_NEAR(b.errorMs, -390, 1e-9);
}

TEST_F(RingJudging, ALeadInTheHandstrokeGapIsAnEarlyLead)
{
    // The first handstroke row after rounds in which bell 3 leads.
    int row = 1;
    while (expectedPlace(row) != 0 || row % 2 == 0)
        ++row;
    for (int r = 0; r < row; ++r)
        strike(due(r));
    // Nine tenths of a blow early, in the gap: still this row's lead.
    const JudgedBlow b = strike(due(row, -225));
    EXPECT_EQ(b.row, row);
    EXPECT_TRUE(b.inPlace());
    EXPECT_NEAR(b.errorMs, -225, 1e-9);
}

TEST_F(RingJudging, RowsWithNoBlowAreMissedAndTheOthersDoNotWait)
{
    strike(due(0));
    strike(due(1));
    // Rows 2 and 3 pass in silence: the blow in row 4 judges them missed first.
    const std::span<const JudgedBlow> judged = judge.strike(due(4, 20));
    ASSERT_EQ(judged.size(), 3u);
    EXPECT_EQ(judged[0].verdict, BlowVerdict::Missed);
    EXPECT_EQ(judged[0].row, 2);
    EXPECT_EQ(judged[0].place, expectedPlace(2));
    EXPECT_EQ(judged[1].verdict, BlowVerdict::Missed);
    EXPECT_EQ(judged[1].row, 3);
    EXPECT_EQ(judged[2].verdict, BlowVerdict::Struck);
    EXPECT_EQ(judged[2].row, 4);

    // Time passing says so too, once: row 5, a handstroke, ends half-way to its
    // backstroke's first blow, half a blow after its last.
    EXPECT_TRUE(judge.advance(rhythm.strikeTime(5, 5) + 0.12).empty());
    const std::span<const JudgedBlow> passed = judge.advance(rhythm.strikeTime(5, 5) + 0.13);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0].row, 5);
    EXPECT_EQ(passed[0].verdict, BlowVerdict::Missed);
    EXPECT_TRUE(judge.advance(rhythm.strikeTime(5, 5) + 0.2).empty());

    // A blow so late that it falls in the next row's time belongs to that row.
    const JudgedBlow late = strike(rhythm.strikeTime(7, 0));
    EXPECT_EQ(late.row, 7);
    EXPECT_EQ(late.place, 0);
    EXPECT_EQ(judge.blows()[judge.blows().size() - 2].verdict, BlowVerdict::Missed); // row 6
}

TEST_F(RingJudging, ASecondBlowInARowAndBlowsOutsideTheRowsAreExtra)
{
    judge.start(rows, Bell, rhythm, 4, 7);
    EXPECT_EQ(strike(due(2)).verdict, BlowVerdict::Extra); // before the rows judged
    EXPECT_EQ(strike(due(4)).verdict, BlowVerdict::Struck);
    const JudgedBlow again = strike(due(4, 100));
    EXPECT_EQ(again.verdict, BlowVerdict::Extra);
    EXPECT_EQ(again.row, 4);
    for (int row = 5; row <= 7; ++row)
        EXPECT_EQ(strike(due(row)).verdict, BlowVerdict::Struck);
    EXPECT_TRUE(judge.isFinished());
    EXPECT_EQ(strike(due(8)).verdict, BlowVerdict::Extra);
    const StrikingRecord record = judge.record();
    EXPECT_EQ(record.entries().size(), 4u);
    EXPECT_EQ(record.extras(), 3);
}

TEST_F(RingJudging, TimesFarOffOrNotANumberJudgeNothingWrongly)
{
    EXPECT_TRUE(judge.strike(std::nan("")).empty());
    EXPECT_TRUE(judge.advance(std::nan("")).empty());
    const JudgedBlow early = strike(-1e300); // long before rounds
    EXPECT_EQ(early.verdict, BlowVerdict::Extra);
    EXPECT_EQ(early.row, -1);
    EXPECT_EQ(strike(due(0, -800)).verdict, BlowVerdict::Extra); // before rounds' time begins
    EXPECT_EQ(judge.nextRow(), 0);
    const std::span<const JudgedBlow> judged = judge.strike(1e300);
    ASSERT_EQ(judged.size(), static_cast<std::size_t>(rows.changes) + 2);
    EXPECT_EQ(judged.back().verdict, BlowVerdict::Extra);
    EXPECT_TRUE(judge.isFinished());
}

TEST_F(RingJudging, TheKeysStrokeIsCheckedAgainstTheRows)
{
    EXPECT_TRUE(strike(due(0), StrokeKey::Hand).wrongStroke); // rounds: a backstroke
    EXPECT_FALSE(strike(due(1), StrokeKey::Hand).wrongStroke);
    EXPECT_FALSE(strike(due(2), StrokeKey::Either).wrongStroke);
    EXPECT_TRUE(strike(due(3), StrokeKey::Back).wrongStroke);
    EXPECT_FALSE(strike(due(5), StrokeKey::Hand).wrongStroke);
}

// The striking of an attempt from rounds (a backstroke): back +10, hand -20, back +60,
// hand 0, back in the wrong place (a blow early), hand missed, back -40.
TEST_F(RingJudging, TheStrikingFiguresCountTheBlowsInTheirPlace)
{
    strike(due(0, 10));
    strike(due(1, -20));
    strike(due(2, 60));
    strike(due(3, 0));
    strike(due(4, -250)); // a place early
    strike(due(6, -40));  // row 5 missed
    const StrikingRecord record = judge.record();
    EXPECT_EQ(record.toText(), "s2 B 10 -20 60 0 -250w m -40");
    EXPECT_EQ(record.missed(), 1);
    EXPECT_EQ(record.wrongPlaces(), 1);

    const StrikingFigures back = record.figures(Stroke::Back);
    EXPECT_EQ(back.blows, 3);
    EXPECT_NEAR(back.meanMs, 10, 1e-9);
    EXPECT_NEAR(back.spreadMs, 40.8248, 1e-4);
    EXPECT_NEAR(back.wellStruck, 2.0 / 3.0, 1e-9);
    const StrikingFigures hand = record.figures(Stroke::Hand);
    EXPECT_EQ(hand.blows, 2);
    EXPECT_NEAR(hand.meanMs, -10, 1e-9);
    EXPECT_NEAR(hand.spreadMs, 10, 1e-9);
    EXPECT_NEAR(hand.wellStruck, 1.0, 1e-9);
    const StrikingFigures all = record.figures();
    EXPECT_EQ(all.blows, 5);
    EXPECT_NEAR(all.meanMs, 2, 1e-9);
    EXPECT_NEAR(all.spreadMs, 33.7046, 1e-4);
    EXPECT_NEAR(all.wellStruck, 0.8, 1e-9);

    // Kept as text and read back, the same record and so the same figures.
    const std::optional<StrikingRecord> back2 = StrikingRecord::fromText(record.toText());
    ASSERT_TRUE(back2.has_value());
    EXPECT_EQ(*back2, record);
}

TEST(StrikingRecord, StartsAtTheStrokeOfTheFirstRowAndKeepsExtras)
{
    StrikingRecord record(Stroke::Back);
    record.addBlow(-7, false);
    record.addBlow(20000, false); // kept within the text's range
    record.addExtra();
    record.addExtra();
    EXPECT_EQ(record.strokeOf(0), Stroke::Back);
    EXPECT_EQ(record.strokeOf(1), Stroke::Hand);
    EXPECT_EQ(record.toText(), "s2 B -7 9999 x2");
    const std::optional<StrikingRecord> read = StrikingRecord::fromText("s2 B -7 9999 x2");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, record);
    EXPECT_EQ(read->figures(Stroke::Back).blows, 1);
    // No blows: no figures, and no division by nothing.
    EXPECT_EQ(StrikingRecord(Stroke::Hand).figures().blows, 0);
    EXPECT_EQ(StrikingRecord::fromText("s2 H")->entries().size(), 0u);
}

// Kept before rounds was taken as a backstroke ("s1"): read as kept, strokes and all, and
// said to be the other way round; written back as it came.
TEST(StrikingRecord, AnOlderRecordIsReadWithItsStrokesReversed)
{
    const std::optional<StrikingRecord> old = StrikingRecord::fromText("s1 H 10 -20 m");
    ASSERT_TRUE(old.has_value());
    EXPECT_TRUE(old->strokesReversed());
    EXPECT_EQ(old->strokeOf(0), Stroke::Hand);
    EXPECT_EQ(old->figures(Stroke::Hand).blows, 1);
    EXPECT_EQ(old->toText(), "s1 H 10 -20 m");
    EXPECT_FALSE(StrikingRecord::fromText("s2 H 10 -20 m")->strokesReversed());
    EXPECT_FALSE(StrikingRecord(Stroke::Back).strokesReversed());
}

TEST(StrikingRecord, RefusesTextItDidNotWrite)
{
    for (const char* text : {"", "s1", "s3 H 1", "s1 X 1", "s1 H 1.5", "s1 H x1 2", "s1 H 99999",
                             "s1 H 12q", "s1 H w", "s1 H x0", "s1 H +", "S1 H 1"})
        EXPECT_FALSE(StrikingRecord::fromText(text).has_value()) << '"' << text << '"';
}

} // namespace
