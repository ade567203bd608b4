// The leads of a line and where a line started at a place bell runs.
#include "engine/Leads.h"
#include "engine/PlainCourse.h"
#include "engine/WorkInWords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tellaby;

struct MoveCase {
    int changes;
    int leadLength;
    int row;
    int lead;
};

class LeadOfMove : public testing::TestWithParam<MoveCase> {};

TEST_P(LeadOfMove, TheMoveIntoALeadHeadEndsTheLeadBefore)
{
    const MoveCase& c = GetParam();
    EXPECT_EQ(LineLeads(c.changes, c.leadLength).leadOfMove(c.row), c.lead);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LeadOfMove,
    testing::Values(MoveCase{60, 12, 0, 0}, MoveCase{60, 12, 1, 0}, MoveCase{60, 12, 12, 0},
                    MoveCase{60, 12, 13, 1}, MoveCase{60, 12, 60, 4},
                    // Beyond the line: the last lead, never a lead that is not there.
                    MoveCase{60, 12, 99, 4},
                    // A touch that stops in mid-lead has a last, short lead.
                    MoveCase{50, 12, 49, 4}, MoveCase{50, 12, 50, 4},
                    // No lead length, or one longer than the line: one lead.
                    MoveCase{60, 0, 30, 0}, MoveCase{60, -3, 30, 0}, MoveCase{10, 24, 5, 0}));

TEST(LineLeads, CountsTheLeadsOfTheLine)
{
    EXPECT_EQ(LineLeads(60, 12).count(), 5);
    EXPECT_EQ(LineLeads(50, 12).count(), 5);
    EXPECT_EQ(LineLeads(60, 0).count(), 1);
    EXPECT_EQ(LineLeads(0, 12).count(), 1);
    EXPECT_EQ(LineLeads(60, 12).headRow(3), 36);
    EXPECT_EQ(LineLeads(60, 12).headRow(9), 48);
}

// Plain Bob Minor: bell 2 is 2nds, 4ths, 6ths, 5ths, 3rds place bell in its five leads.
class StartSpans : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        CourseSummary summary;
        ASSERT_TRUE(buildPlainCourse("x16x16x16,12", 6, rows, error, MaxCourseChanges, &summary));
        leads = LineLeads(rows.changes, summary.leadLength);
    }
    std::vector<LeadWork> workOf(int bell) const
    {
        return workInWords(rows, leads.leadLength(), bell, true);
    }
    RowBlock rows;
    LineLeads leads;
};

TEST_F(StartSpans, StartAtTheLeadOfThePlaceBell)
{
    const std::vector<LeadWork> work = workOf(2);
    const struct {
        int placeBell;
        bool oneLead;
        int lead, first, last;
    } cases[] = {{0, false, 0, 0, 60},
                 {0, true, 0, 0, 12},
                 {6, true, 2, 24, 36},
                 {3, true, 4, 48, 60},
                 {5, false, 3, 36, 60},
                 // A place bell the bell never is: from the start.
                 {1, true, 0, 0, 12}};
    for (const auto& c : cases) {
        const StartSpan span = startSpan(work, leads, c.placeBell, c.oneLead);
        EXPECT_EQ(span.lead, c.lead) << c.placeBell;
        EXPECT_EQ(span.firstRow, c.first) << c.placeBell;
        EXPECT_EQ(span.lastRow, c.last) << c.placeBell;
    }
}

TEST_F(StartSpans, OnlyAHuntBellKeepsItsPlaceBell)
{
    EXPECT_TRUE(isHuntBell(workOf(1)));
    EXPECT_FALSE(isHuntBell(workOf(2)));
    EXPECT_FALSE(isHuntBell({}));
}

} // namespace
