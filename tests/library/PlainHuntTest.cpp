// Plain hunt on 3 to 16, built in: its titles, its notation and what it rings.
#include "library/PlainHunt.h"
#include "engine/Divisions.h"
#include "engine/PlaceNotation.h"
#include "engine/PlainCourse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tellaby;

// Every stage: 2n changes, one lead, every bell a hunt bell, and the rows of plain hunt as
// worked out by hand: each bell one place on at every change, turning only at the ends, where
// it rings two blows (lead, lie behind).
TEST(PlainHunt, RingsEveryStageFromThreeToSixteen)
{
    for (int stage = PlainHuntFirstStage; stage <= PlainHuntLastStage; ++stage) {
        const std::string notation = plainHuntNotation(stage);
        std::vector<PlaceSet> lead;
        std::string error;
        ASSERT_TRUE(expandPlaceNotation(notation, stage, lead, error)) << notation << ": " << error;
        RowBlock rows;
        CourseSummary summary;
        ASSERT_TRUE(buildPlainCourse(lead, stage, rows, error, MaxCourseChanges, &summary))
            << error;
        EXPECT_EQ(rows.changes, 2 * stage) << stage;
        EXPECT_EQ(summary.leadLength, 2 * stage) << stage;
        const MethodShape shape = methodShapeOf(lead, stage);
        EXPECT_EQ(shape.kind, DivisionKind::Leads) << stage;
        EXPECT_EQ(shape.huntBells, (std::uint32_t{1} << stage) - 1) << stage;
        for (int bell = 1; bell <= stage; ++bell) {
            int direction = bell % 2 == 1 ? 1 : -1; // odd bells start up, even down
            int place = bell;
            for (int row = 1; row <= rows.changes; ++row) {
                const int next = rows.placeOf(row, bell);
                if (next == place) {
                    EXPECT_TRUE(place == 1 || place == stage) << stage << " bell " << bell;
                    direction = place == 1 ? 1 : -1;
                } else {
                    EXPECT_EQ(next - place, direction)
                        << stage << " bell " << bell << " row " << row;
                }
                place = next;
            }
        }
    }
}

TEST(PlainHunt, TitlesAndNotation)
{
    EXPECT_EQ(plainHuntTitle(6), "Plain Hunt on 6");
    EXPECT_EQ(plainHuntTitle(16), "Plain Hunt on 16");
    EXPECT_EQ(plainHuntTitle(2), "");
    EXPECT_EQ(plainHuntNotation(6), "x16x16x16x16x16x16");
    EXPECT_EQ(plainHuntNotation(5), "5.1.5.1.5.1.5.1.5.1");
    EXPECT_EQ(plainHuntNotation(3), "3.1.3.1.3.1");
    EXPECT_EQ(plainHuntNotation(17), "");
    const std::pair<const char*, int> titles[] = {
        {"Plain Hunt on 6", 6},  {"plain hunt on 6", 6},   {"PLAIN  HUNT ON 12 ", 12},
        {"Plain Hunt on 3", 3},  {"Plain Hunt on 16", 16}, {"Plain Hunt on 2", 0},
        {"Plain Hunt on 17", 0}, {"Plain Hunt on 06", 0},  {"Plain Hunt on six", 0},
        {"Plain Hunt", 0},       {"Plain Bob Minor", 0},   {"", 0}};
    for (const auto& [title, stage] : titles)
        EXPECT_EQ(plainHuntStageOf(title), stage) << title;
}

} // namespace
