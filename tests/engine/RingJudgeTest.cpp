// Judging the ringer's blows in Ring, with times given as a clock would give them, and the
// striking record kept with the attempt.
#include "engine/RingJudge.h"
#include "engine/PlainCourse.h"
#include "engine/StrikingRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    JudgedBlow strike(double time)
    {
        const std::span<const JudgedBlow> judged = judge.strike(time);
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
    // Row 1: a blow and a half early has passed one bell, not two: a place early.
    b = strike(due(1, -390));
    EXPECT_EQ(b.place, expectedPlace(1) - 1);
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

    // Time passing says so too, once: row 5 is missed when the time is nearer bell 3's
    // due blow in row 6 than its own in row 5.
    const double halfWay = (due(5) + due(6)) / 2;
    EXPECT_TRUE(judge.advance(halfWay - 0.01).empty());
    const std::span<const JudgedBlow> passed = judge.advance(halfWay + 0.01);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0].row, 5);
    EXPECT_EQ(passed[0].verdict, BlowVerdict::Missed);
    EXPECT_TRUE(judge.advance(halfWay).empty());

    // A blow so late that it is nearer the bell's next due blow belongs to that row.
    const JudgedBlow late = strike((due(6) + due(7)) / 2 + 0.01);
    EXPECT_EQ(late.row, 7);
    EXPECT_TRUE(late.errorMs < 0);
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

// Every bell through every row of Plain Bob Minor, struck the same fraction of a blow off
// its due blow in every row, and what a ringer would call it: within a blow of its own blow
// it is early or late in its place, whatever the rows on either side; more than a blow off
// it has struck over the bell beside it, a wrong place, unless it leads or lies behind,
// where there is no bell to pass and it is only very early or late.
struct OffBlow {
    double blows;     // from its due blow: below 0 early
    int placesPassed; // the bells it passes, -1 early, +1 late
};

TEST(RingJudgeTable, EachBlowIsJudgedAgainstTheBellsOwnDueBlows)
{
    RowBlock rows;
    std::string error;
    ASSERT_TRUE(buildPlainCourse("x16x16x16,12", 6, rows, error)) << error;
    const Rhythm rhythm{6, 0.25};
    const OffBlow offsets[] = {{-0.3, 0}, {0.3, 0}, {-0.7, 0}, {0.7, 0}, {-1.3, -1}, {1.3, 1}};
    for (int bell = 1; bell <= rows.stage; ++bell) {
        for (const OffBlow& off : offsets) {
            RingJudge judge;
            judge.start(rows, bell, rhythm, 0, rows.changes);
            for (int row = 0; row <= rows.changes; ++row) {
                const int due = rows.placeOf(row, bell) - 1;
                const double time = rhythm.strikeTime(row, due) + off.blows * rhythm.blowSeconds;
                const std::span<const JudgedBlow> judged = judge.strike(time);
                const std::string where = "bell " + std::to_string(bell) + ", row " +
                                          std::to_string(row) + ", " + std::to_string(off.blows) +
                                          " of a blow";
                ASSERT_EQ(judged.size(), 1u) << where;
                const JudgedBlow& b = judged.front();
                EXPECT_EQ(b.verdict, BlowVerdict::Struck) << where;
                EXPECT_EQ(b.row, row) << where;
                EXPECT_EQ(b.stroke(), Rhythm::strokeOf(row)) << where;
                EXPECT_EQ(b.expectedPlace, due) << where;
                EXPECT_EQ(b.place, std::clamp(due + off.placesPassed, 0, rows.stage - 1)) << where;
                EXPECT_NEAR(b.errorMs, off.blows * 250.0, 1e-6) << where;
            }
            EXPECT_TRUE(judge.isFinished());
            EXPECT_EQ(judge.record().missed(), 0);
            EXPECT_EQ(judge.record().extras(), 0);
        }
    }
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

// A handbell pair: each bell's entries row by row, the figures of both or of either.
TEST(StrikingRecord, APairKeepsBothBellsAndReadsBackWhole)
{
    StrikingRecord first(Stroke::Back);
    first.addBlow(10, false);
    first.addBlow(-30, false);
    first.addMissed();
    StrikingRecord second(Stroke::Back);
    second.addBlow(40, false);
    second.addBlow(0, true);
    second.addBlow(-20, false);
    second.addExtra();
    StrikingRecord pair = first;
    pair.setSecondBell(second);
    EXPECT_TRUE(pair.isPair());
    EXPECT_EQ(pair.toText(), "s2 B 10 -30 m / 40 0w -20 x1");
    EXPECT_EQ(pair.figures().blows, 4);
    EXPECT_NEAR(pair.figures().meanMs, 0, 1e-9);
    EXPECT_EQ(pair.bellFigures(0).blows, 2);
    EXPECT_NEAR(pair.bellFigures(0).meanMs, -10, 1e-9);
    EXPECT_EQ(pair.bellFigures(1).blows, 2);
    EXPECT_NEAR(pair.bellFigures(1).meanMs, 10, 1e-9);
    // Backstrokes: rows 0 and 2 of both bells, less the one missed.
    EXPECT_EQ(pair.figures(Stroke::Back).blows, 3);
    EXPECT_NEAR(pair.figures(Stroke::Back).meanMs, 10, 1e-9);
    EXPECT_EQ(pair.missed(), 1);
    EXPECT_EQ(pair.wrongPlaces(), 1);
    EXPECT_EQ(pair.extras(), 1);
    const std::optional<StrikingRecord> read = StrikingRecord::fromText(pair.toText());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, pair);
    EXPECT_EQ(read->secondEntries().size(), 3u);
    // One bell's record is no pair, and says nothing of a second bell.
    EXPECT_FALSE(first.isPair());
    EXPECT_EQ(first.toText(), "s2 B 10 -30 m");
    EXPECT_FALSE(StrikingRecord::fromText("s2 H 1 / 2 / 3").has_value());
}

TEST(StrikingRecord, RefusesTextItDidNotWrite)
{
    for (const char* text : {"", "s1", "s4 H 1", "s1 X 1", "s1 H 1.5", "s1 H x1 2", "s1 H 99999",
                             "s1 H 12q", "s1 H w", "s1 H x0", "s1 H +", "S1 H 1", "s2 H 12~4",
                             "s3 H 12~0", "s3 H ~4", "s3 H 12~", "s3 H 5 x1~2", "s3 H 12~4~4"})
        EXPECT_FALSE(StrikingRecord::fromText(text).has_value()) << '"' << text << '"';
}

// A band that strikes less than perfectly leaves its scatter beside the ringer's errors
// ("s3"); a perfect band's record is written as before, and older records read as they were.
TEST(StrikingRecord, KeepsTheBandsScatterApartAndReadsOlderRecords)
{
    StrikingRecord record(Stroke::Hand);
    record.addBlow(12, false);
    record.addMissed();
    record.addBlow(240, true);
    record.addBlow(-5, false);
    record.addExtra();
    EXPECT_EQ(record.toText(), "s2 H 12 m 240w -5 x1");
    EXPECT_FALSE(record.hasBand());
    record.setBandMs(0, 4);
    record.setBandMs(1, 6);
    record.setBandMs(3, 3);
    EXPECT_TRUE(record.hasBand());
    EXPECT_EQ(record.toText(), "s3 H 12~4 m~6 240w -5~3 x1");
    EXPECT_NEAR(record.bandMs(), std::sqrt((16 + 36 + 9) / 4.0), 1e-9);
    const std::optional<StrikingRecord> back = StrikingRecord::fromText(record.toText());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, record);
    // The ringer's figures are the ringer's alone.
    EXPECT_EQ(back->figures().blows, 2);
    EXPECT_NEAR(back->figures().meanMs, 3.5, 1e-9);
    // Older records: no band, figures as ever.
    const std::optional<StrikingRecord> older = StrikingRecord::fromText("s2 H 12 m 240w -5 x1");
    ASSERT_TRUE(older.has_value());
    EXPECT_FALSE(older->hasBand());
    EXPECT_EQ(older->figures().blows, 2);
}

// A band that follows the ringer changes its pace: a blow given on the band's clock is
// measured in slots from its due blow, at the interval of the moment.
TEST(RingJudgeOnTheBandsClock, ErrorsAreAtThePaceOfTheMoment)
{
    RowBlock rows;
    std::string error;
    ASSERT_TRUE(buildPlainCourse("x16x16x16,12", 6, rows, error)) << error;
    RingJudge judge;
    judge.start(rows, 3, Rhythm{6, 0.25}, 0, rows.changes);
    const struct {
        int row;
        double offSlots;
        double blowSeconds;
        double errorMs;
    } cases[] = {{0, 0.2, 0.25, 50}, {1, 0.2, 0.30, 60}, {2, -0.1, 0.20, -20}, {3, 0, 0.3, 0}};
    for (const auto& c : cases) {
        const std::span<const JudgedBlow> judged =
            judge.strikeAt(judge.dueSlot(c.row) + c.offSlots, c.blowSeconds);
        ASSERT_EQ(judged.size(), 1u) << "row " << c.row;
        EXPECT_EQ(judged[0].row, c.row);
        EXPECT_TRUE(judged[0].inPlace());
        EXPECT_NEAR(judged[0].errorMs, c.errorMs, 1e-9) << "row " << c.row;
    }
    // Missed rows are found by the band's clock too.
    EXPECT_EQ(judge.advanceTo(judge.dueSlot(6) + 0.1).size(), 2u);
}

} // namespace
