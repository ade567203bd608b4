#include "engine/CourseEnds.h"
#include "engine/CallAffects.h"
#include "engine/PlaceNotation.h"
#include "engine/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tellaby;

Touch touchOf(const char* notation, int stage, const char* calling)
{
    std::vector<PlaceSet> lead;
    std::string error;
    EXPECT_TRUE(expandPlaceNotation(notation, stage, lead, error)) << error;
    Touch touch;
    EXPECT_TRUE(buildTouch(lead, stage, defaultCalls(lead, stage), calling, touch, error)) << error;
    return touch;
}

// ---- Course ends -----------------------------------------------------------------------

struct CourseEndsCase {
    const char* name;
    const char* notation;
    int stage;
    const char* calling;
    std::vector<std::string> ends;
    std::vector<std::string> coursingOrders; // at the start of each course
};

class CourseEnds : public ::testing::TestWithParam<CourseEndsCase> {};

TEST_P(CourseEnds, AreTheRowsWhereTheObservationBellIsHome)
{
    const CourseEndsCase& c = GetParam();
    const Touch touch = touchOf(c.notation, c.stage, c.calling);
    EXPECT_EQ(courseEndRows(touch), c.ends) << c.name;
    std::vector<std::string> orders;
    for (const CourseNote& course : courseNotes(touch))
        orders.push_back(course.coursingOrder);
    EXPECT_EQ(orders, c.coursingOrders) << c.name;
}

// Worked by hand. Plain Bob Major's plain lead head is 13527486, so a bell in place p goes to
// the place where that row holds p: 8 to 7ths, 7 to 5ths, 5 to 3rds, 3 to 2nds, 2 to 4ths, 4
// to 6ths, 6 to 8ths, and rounds' coursing order is 8753246. W M H is one course: a bob at
// Wrong (lead 1: 8 to 7ths), at Middle (lead 4: 8 from 4ths to 6ths), and at Home (lead 7:
// from 7ths to 8ths). Each bob leaves 1 8 and the bell in 7ths alone and swaps three of the
// others, so the course end of W M H from rounds is 16423578; the same calling from there
// gives 15264378, and so on until rounds after five courses. A course end's coursing order
// reads it in places 8 7 5 3 2 4 6: 16423578 gives 8734625. Plain Bob Minor's H H H is
// three courses of one bob each: the fifth lead end is 124365, where the bob 14 gives 142356
// (2 3 4 turn round), then 134256, then rounds.
INSTANTIATE_TEST_SUITE_P(
    Touches, CourseEnds,
    ::testing::Values(
        CourseEndsCase{"Plain Bob Major W M H",
                       "x18x18x18x18,12",
                       8,
                       "W M H",
                       {"16423578", "15264378", "13652478", "14536278", "12345678"},
                       {"8753246", "8734625", "8742563", "8726354", "8765432"}},
        CourseEndsCase{"Plain Bob Minor H H H",
                       "x16x16x16,12",
                       6,
                       "H H H",
                       {"142356", "134256", "123456"},
                       {"65324", "65243", "65432"}},
        // A single at Home: the fifth lead end is 124365, where the plain 12 gives rounds
        // and the single 1234 gives 124356; the second single swaps 3 and 4 back.
        CourseEndsCase{"Plain Bob Minor sH sH",
                       "x16x16x16,12",
                       6,
                       "sH sH",
                       {"124356", "123456"},
                       {"65324", "65423"}}));

// A calling lead by lead is told call by call: the lead head each call makes.
TEST(CourseEnds, ALeadByLeadCallingGivesTheLeadHeadsOfItsCalls)
{
    // Plain Bob Minor: the lead end of the first lead is 132546; a bob (14) makes it 123564
    // where the plain 12 makes 135264. Two plain leads from 123564 (lead head 135264 read
    // through it) give 164523 at lead 4, and its bob comes round.
    const Touch touch = touchOf("x16x16x16,12", 6, "-pp");
    const std::vector<CallNote> calls = callNotes(touch);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].division, 1);
    EXPECT_EQ(calls[0].row, 12);
    EXPECT_EQ(calls[0].rowText, "123564");
    EXPECT_EQ(calls[1].division, 4);
    EXPECT_EQ(calls[1].row, 48);
    EXPECT_EQ(courseEndRows(touch), (std::vector<std::string>{"123564", "164523"}));
    EXPECT_TRUE(courseNotes(touch).empty());
    EXPECT_EQ(conductorsLines(touch).front(),
              "Lead 1  123564  Bob: 2 runs in, 3 runs out, 5 makes the bob");
}

TEST(CourseEnds, TheConductorsLinesOfAPositionsCallingGoCourseByCourse)
{
    const std::vector<std::string> lines = conductorsLines(touchOf("x16x16x16,12", 6, "sH sH"));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Course 1, coursing order 65324:");
    EXPECT_EQ(lines[1].substr(0, 12), "  H  lead 5 ");
    EXPECT_EQ(lines[2], "  course end 124356");
    EXPECT_EQ(lines[5], "  course end 123456");
}

// ---- Who a call affects ----------------------------------------------------------------

struct AffectsCase {
    const char* name;
    const char* notation;
    int stage;
    const char* calling; // the call first, at the first lead end or six end
    std::string words;
};

class CallAffectsTable : public ::testing::TestWithParam<AffectsCase> {};

TEST_P(CallAffectsTable, NameTheBellsTheCallMovesOtherwise)
{
    const AffectsCase& c = GetParam();
    const Touch touch = touchOf(c.notation, c.stage, c.calling);
    ASSERT_FALSE(touch.calls.empty());
    EXPECT_EQ(callAffects(touch, touch.calls.front()), c.words) << c.name;
}

// Worked by hand from the rows before the call and where the plain change would take them.
INSTANTIATE_TEST_SUITE_P(
    Calls, CallAffectsTable,
    ::testing::Values(
        // Lead end 132546. Plain 12: 3 stays in 2nds, 2 goes 3rds to 4ths, 5 4ths to 3rds.
        // Bob 14: 2 and 3 swap (2 in to 2nds, 3 out to 3rds), 5 makes 4ths.
        AffectsCase{"Plain Bob Minor bob", "x16x16x16,12", 6, "-pp",
                    "Bob: 2 runs in, 3 runs out, 5 makes the bob"},
        // Single 1234: 3 makes 2nds as it would; 2 makes 3rds and 5 makes 4ths.
        AffectsCase{"Plain Bob Minor single", "x16x16x16,12", 6, "spp",
                    "Single: 2 and 5 make the single"},
        // Lead end 13254768: the same on eight; 4 6 7 8 swap behind as they would.
        AffectsCase{"Plain Bob Major bob", "x18x18x18x18,12", 8, "-pppppp",
                    "Bob: 2 runs in, 3 runs out, 5 makes the bob"},
        // Grandsire Triples' first lead ends 7.1 from 5172634 (row 12). Plain: to 1253746;
        // the bob 3.1: to 1576243, then 1752634. The 7 makes 3rds; 2 ends in 4ths (not 2nds),
        // 3 in 6ths (not 4ths), 4 in 7ths (not 6ths); 6 in 5ths (not 7ths); 5 as it would.
        AffectsCase{"Grandsire Triples bob", "3,1.7.1.7.1.7.1", 7, "-pppp",
                    "Bob: 6 runs in, 2, 3 and 4 run out, 7 makes the bob"},
        // Stedman Triples' first six end (change 2) from 2314567: plain 7 swaps 1-2, 3-4,
        // 5-6 and the 7 lies; the bob 5 swaps 1-2, 3-4 and 6-7, and 5 makes 5ths. The 6
        // goes out to 7ths where it would come in to 5ths; the 7 runs in to 6ths.
        AffectsCase{"Stedman Triples bob", "3.1.7.3.1.3,1", 7, "-p",
                    "Bob: 7 runs in, 6 runs out, 5 makes the bob"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

} // namespace
