// A line as a band rings it: the rounds around it, where the line sits within them, and the
// conductor's words, each at its stroke.
#include "engine/Performance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tellaby;

RowBlock plainBobMinor()
{
    RowBlock rows;
    std::string error;
    EXPECT_TRUE(buildPlainCourse("x16x16x16x16x16x12", 6, rows, error)) << error;
    return rows;
}

bool isRounds(const RowBlock& rows, int row)
{
    for (int p = 0; p < rows.stage; ++p)
        if (rows.bellAt(row, p) != p + 1)
            return false;
    return true;
}

std::vector<SpokenCall> kinds(const Performance& performance)
{
    std::vector<SpokenCall> out;
    for (const PerformanceCall& call : performance.calls())
        out.push_back(call.call);
    return out;
}

const PerformanceCall& callOf(const Performance& performance, SpokenCall kind)
{
    for (const PerformanceCall& call : performance.calls())
        if (call.call == kind)
            return call;
    ADD_FAILURE() << "no such call";
    static const PerformanceCall None;
    return None;
}

struct RoundsCase {
    int pulls;
    RingingEnd end;
    int firstRow, lastRow; // of the line
    int bandFirst, bandLast, offset;
    std::vector<SpokenCall> calls;
};

class PerformanceRounds : public testing::TestWithParam<RoundsCase> {};

TEST_P(PerformanceRounds, RoundsAroundTheLineAndTheWordsInOrder)
{
    const RoundsCase& c = GetParam();
    const RowBlock line = plainBobMinor();
    ASSERT_EQ(line.changes, 60);
    // A bob called on row 10 (it changes row 12), a single on 22.
    std::vector<CallKind> calledAt(61, CallKind::Plain);
    calledAt[10] = CallKind::Bob;
    calledAt[22] = CallKind::Single;
    const Performance p(line, c.firstRow, c.lastRow, calledAt, {c.pulls, c.end, "Plain Bob Minor"});
    EXPECT_EQ(p.firstRow(), c.bandFirst);
    EXPECT_EQ(p.lastRow(), c.bandLast);
    EXPECT_EQ(p.lineOffset(), c.offset);
    EXPECT_EQ(p.rows().changes, c.bandLast);
    EXPECT_EQ(kinds(p), c.calls);
    // The line's rows stand where it says; everything around them is rounds.
    for (int r = 0; r <= c.lastRow; ++r)
        for (int place = 0; place < 6; ++place)
            ASSERT_EQ(p.rows().bellAt(p.bandRow(r), place), line.bellAt(r, place)) << r;
    for (int r = 0; r <= p.lastRow(); ++r) {
        if (r < p.bandRow(0) || r > p.bandRow(c.lastRow)) {
            EXPECT_TRUE(isRounds(p.rows(), r)) << "band row " << r;
        }
    }
    EXPECT_TRUE(p.inLine(p.bandRow(c.firstRow)));
    EXPECT_FALSE(p.inLine(p.bandRow(c.firstRow) - 1));
    EXPECT_FALSE(p.inLine(p.bandRow(c.lastRow) + 1));
    // The line's own row 0 stays a backstroke, its first change a handstroke.
    EXPECT_EQ(Rhythm::strokeOf(p.bandRow(0)), Stroke::Back);
    if (c.pulls > 0) {
        EXPECT_EQ(Rhythm::strokeOf(p.firstRow()), Stroke::Hand) << "pulled off at handstroke";
    }
}

const RoundsCase RoundsCases[] = {
    // No rounds: the line alone, from its first row traced, as before.
    {0,
     RingingEnd::Stand,
     0,
     60,
     0,
     60,
     0,
     {SpokenCall::Bob, SpokenCall::Single, SpokenCall::ThatsAll}},
    {0, RingingEnd::Stand, 24, 60, 24, 60, 0, {SpokenCall::ThatsAll}},
    // Two pulls: rows 1 to 3 and the line's rounds; rounds again, the last a backstroke.
    {2,
     RingingEnd::Stand,
     0,
     60,
     1,
     68,
     4,
     {SpokenCall::LookTo, SpokenCall::TreblesGoing, SpokenCall::ShesGone, SpokenCall::Go,
      SpokenCall::Bob, SpokenCall::Single, SpokenCall::ThatsAll, SpokenCall::Stand}},
    {3,
     RingingEnd::StopAtRounds,
     0,
     60,
     1,
     66,
     6,
     {SpokenCall::LookTo, SpokenCall::TreblesGoing, SpokenCall::ShesGone, SpokenCall::Go,
      SpokenCall::Bob, SpokenCall::Single, SpokenCall::ThatsAll}},
    // Started at a lead: the band still rings from rounds and the whole line, calls and all.
    {2,
     RingingEnd::Stand,
     24,
     60,
     1,
     68,
     4,
     {SpokenCall::LookTo, SpokenCall::TreblesGoing, SpokenCall::ShesGone, SpokenCall::Go,
      SpokenCall::Bob, SpokenCall::Single, SpokenCall::ThatsAll, SpokenCall::Stand}},
    // One lead only: the line does not come round, so there is no rounds after it to stand in.
    {2,
     RingingEnd::Stand,
     0,
     12,
     1,
     16,
     4,
     {SpokenCall::LookTo, SpokenCall::TreblesGoing, SpokenCall::ShesGone, SpokenCall::Go,
      SpokenCall::Bob, SpokenCall::ThatsAll}},
};
INSTANTIATE_TEST_SUITE_P(Cases, PerformanceRounds, testing::ValuesIn(RoundsCases));

TEST(Performance, EachWordFallsAtItsStroke)
{
    const RowBlock line = plainBobMinor();
    std::vector<CallKind> calledAt(61, CallKind::Plain);
    calledAt[10] = CallKind::Bob;
    const Performance p(line, 0, 60, calledAt, {2, RingingEnd::Stand, "Plain Bob Minor"});
    const Rhythm rhythm{6, 1.0};
    const double firstBlow = static_cast<double>(rhythm.slot(1, 0));
    // Before the first blow, in order; the ringing starts before the first word.
    const PerformanceCall& lookTo = callOf(p, SpokenCall::LookTo);
    const PerformanceCall& going = callOf(p, SpokenCall::TreblesGoing);
    const PerformanceCall& gone = callOf(p, SpokenCall::ShesGone);
    EXPECT_LE(p.startSlot(), lookTo.slot);
    EXPECT_LT(lookTo.slot, going.slot);
    EXPECT_LT(going.slot, gone.slot);
    EXPECT_LT(gone.slot, firstBlow);
    // "Go" at the last handstroke of rounds, shown until the method starts at the next.
    const PerformanceCall& go = callOf(p, SpokenCall::Go);
    EXPECT_EQ(rhythm.rowAt(go.slot + 0.5), p.bandRow(0) - 1);
    EXPECT_EQ(Rhythm::strokeOf(p.bandRow(0) - 1), Stroke::Hand);
    EXPECT_EQ(go.until, rhythm.rowBegins(p.bandRow(1)));
    // The bob from the row it is called on until the row it changes, a whole pull later.
    const PerformanceCall& bob = callOf(p, SpokenCall::Bob);
    EXPECT_EQ(bob.slot, rhythm.rowBegins(p.bandRow(10)));
    EXPECT_EQ(bob.until, rhythm.rowBegins(p.bandRow(12)));
    // "That's all" a pull before the method comes round, until it has.
    const PerformanceCall& all = callOf(p, SpokenCall::ThatsAll);
    EXPECT_EQ(all.slot, rhythm.rowBegins(p.bandRow(58)));
    EXPECT_EQ(all.until, rhythm.rowEnds(p.bandRow(60)));
    // "Stand" at a handstroke; the last row rung is the backstroke after it.
    const PerformanceCall& stand = callOf(p, SpokenCall::Stand);
    EXPECT_EQ(stand.slot, rhythm.rowBegins(p.lastRow() - 1));
    EXPECT_EQ(Rhythm::strokeOf(p.lastRow() - 1), Stroke::Hand);
    EXPECT_EQ(stand.until, p.endSlot());

    // What is shown at a time: the latest word being shown.
    EXPECT_EQ(p.shownAt(p.startSlot()), nullptr);
    EXPECT_EQ(p.shownAt(going.slot + 0.1)->call, SpokenCall::TreblesGoing);
    EXPECT_EQ(p.shownAt(bob.slot + 1)->call, SpokenCall::Bob);
    EXPECT_EQ(p.shownAt(bob.until), nullptr);
    EXPECT_EQ(p.shownAt(stand.slot + 1)->call, SpokenCall::Stand);
    EXPECT_EQ(p.shownAt(p.endSlot()), nullptr);
    EXPECT_EQ(p.spoken(SpokenCall::Go), "Go Plain Bob");
    EXPECT_EQ(p.shown(SpokenCall::Bob), "Bob!");
}

// A bob at the last lead end is called on the row "That's all" would be: the call is said
// first, "That's all" a row later, so that the two are never said over each other.
TEST(Performance, ThatsAllFollowsACallOnItsRow)
{
    const RowBlock line = plainBobMinor();
    std::vector<CallKind> calledAt(61, CallKind::Plain);
    calledAt[58] = CallKind::Bob;
    const Performance p(line, 0, 60, calledAt, {0, RingingEnd::Stand, "Plain Bob Minor"});
    const Rhythm rhythm{6, 1.0};
    EXPECT_EQ(callOf(p, SpokenCall::Bob).slot, rhythm.rowBegins(58));
    EXPECT_EQ(callOf(p, SpokenCall::ThatsAll).slot, rhythm.rowBegins(59));
    EXPECT_EQ(p.shownAt(rhythm.rowBegins(58) + 1)->call, SpokenCall::Bob);
    EXPECT_EQ(p.shownAt(rhythm.rowBegins(59) + 1)->call, SpokenCall::ThatsAll);
}

TEST(Performance, TheConductorSaysTheMethodsNameAsRingersDo)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Plain Bob Minor", "Plain Bob"},
        {"Cambridge Surprise Minor", "Cambridge"},
        {"Stedman Triples", "Stedman"},
        {"Grandsire Doubles", "Grandsire"},
        {"Kent Treble Bob Major", "Kent"},
        {"Little Bob Royal", "Little Bob"},
        {"Plain Hunt on 6", "Plain Hunt"},
        {"Bristol Surprise Maximus", "Bristol"},
        {"Minor", "Minor"}, // nothing left: the whole title
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(conductorsName(title), name) << title;
}

} // namespace
