// What a ringer is told after a mistake: the work due there, in a ringer's words.
#include "engine/WorkHint.h"
#include "engine/PlainCourse.h"
#include "engine/WorkInWords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tellaby;

struct HintCase {
    const char* words;
    const char* hint;
};

class PieceHints : public testing::TestWithParam<HintCase> {};

TEST_P(PieceHints, PlacesAreToldAsWhatYouDoTheRestAsTheirName)
{
    EXPECT_EQ(hintForPiece(GetParam().words), GetParam().hint);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfPiece, PieceHints,
    testing::Values(HintCase{"lead", "Here you lead"},
                    HintCase{"lie behind", "Here you lie behind"},
                    HintCase{"make 4ths", "Here you make 4ths"},
                    HintCase{"lead for 4 blows", "Here you lead for 4 blows"},
                    HintCase{"lie behind for 4 blows", "Here you lie behind for 4 blows"},
                    HintCase{"long 5ths", "Here you make long 5ths"},
                    HintCase{"3 blows in 4ths", "Here you ring 3 blows in 4ths"},
                    HintCase{"dodge 3-4 down", "Dodge 3-4 down"},
                    HintCase{"double dodge 5-6 up", "Double dodge 5-6 up"},
                    HintCase{"snap lead", "Snap lead"}, HintCase{"point 2nds", "Point 2nds"},
                    HintCase{"hunt up", "Hunt up"}, HintCase{"fishtails", "Fishtails"},
                    HintCase{"run out at the bob", "Here you run out at the bob"},
                    HintCase{"run in at the single", "Here you run in at the single"},
                    HintCase{"make the bob", "Here you make the bob"},
                    HintCase{"goes in quick", "Here you go in quick"},
                    HintCase{"comes out slow", "Here you come out slow"}, HintCase{"", ""}));

// Bell 4 of Cambridge Surprise Minor, 4ths place bell, in its first lead:
// rows 0-5 in 4 3 3 4 4 3 (3rds then 4ths for two blows each), rows 20-25 in 3 4 5 6 5 6
// (hunting up into a dodge 5-6 up over the lead end), rows 13-15 in 3 2 1.
TEST(WorkHint, TheWorkDueAtARowOfCambridge)
{
    RowBlock rows;
    std::string error;
    CourseSummary summary;
    ASSERT_TRUE(
        buildPlainCourse("x36x14x12x36x14x56,12", 6, rows, error, MaxCourseChanges, &summary))
        << error;
    const std::vector<LeadWork> work = workInWords(rows, summary.leadLength, 4, true);
    const struct {
        int row;
        const char* hint;
    } cases[] = {{2, "Here you make 3rds"}, {4, "Here you make 4ths"}, {21, "Hunt up"},
                 {22, "Hunt up"},           {24, "Dodge 5-6 up"},      {0, ""},
                 {rows.changes + 1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(workDueAt(work, rows, 4, c.row), c.hint) << c.row;
}

// Plain Bob Minor's bell 2 leads after one step down from 2nds: a lone step, not named.
TEST(WorkHint, ALoneStepIsToldByWhereItGoes)
{
    RowBlock rows;
    std::string error;
    CourseSummary summary;
    ASSERT_TRUE(buildPlainCourse("x16x16x16,12", 6, rows, error, MaxCourseChanges, &summary))
        << error;
    const std::vector<LeadWork> work = workInWords(rows, summary.leadLength, 2, true);
    // Row 1 is 214365: bell 2 steps down from 2nds to lead.
    ASSERT_EQ(pieceDueAt(work, 1, rows.changes), nullptr);
    EXPECT_EQ(workDueAt(work, rows, 2, 1), "Here you go down to 1sts");
}

} // namespace
