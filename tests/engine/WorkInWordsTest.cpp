#include "engine/WorkInWords.h"
#include "engine/Calls.h"
#include "engine/Divisions.h"
#include "engine/PlaceNotation.h"
#include "engine/PlainCourse.h"
#include "engine/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tellaby;

struct Course {
    RowBlock rows;
    int leadLength = 0;
};

Course plainCourse(const char* notation, int stage)
{
    Course course;
    std::string error;
    CourseSummary summary;
    EXPECT_TRUE(buildPlainCourse(notation, stage, course.rows, error, MaxCourseChanges, &summary))
        << error;
    course.leadLength = summary.leadLength;
    return course;
}

std::vector<std::string> linesOf(const std::vector<LeadWork>& work)
{
    std::vector<std::string> lines;
    for (const LeadWork& lead : work)
        lines.push_back(lead.line());
    return lines;
}

std::vector<std::string> courseLines(const char* notation, int stage, int bell)
{
    const Course course = plainCourse(notation, stage);
    return linesOf(workInWords(course.rows, course.leadLength, bell, true));
}

// ---- Known methods, lead by lead ------------------------------------------------------

struct MethodCase {
    const char* name;
    const char* notation;
    int stage;
    int bell;
    std::vector<std::string> lines;
};

class KnownMethods : public ::testing::TestWithParam<MethodCase> {};

TEST_P(KnownMethods, TellTheWorkOfEveryLead)
{
    const MethodCase& c = GetParam();
    EXPECT_EQ(courseLines(c.notation, c.stage, c.bell), c.lines) << c.name;
}

// Each expected line was checked by hand against the bell's places, blow by blow.
INSTANTIATE_TEST_SUITE_P(
    WorkInWords, KnownMethods,
    ::testing::Values(
        // As ringers learn it: the table every teacher uses.
        MethodCase{"Plain Bob Minor",
                   "x16x16x16,12",
                   6,
                   2,
                   {"2nds place bell: lead, hunt up, lie behind, hunt down, dodge 3-4 down",
                    "4ths place bell: hunt down, lead, hunt up, lie behind, dodge 5-6 down",
                    "6ths place bell: hunt down, lead, hunt up, dodge 5-6 up",
                    "5ths place bell: lie behind, hunt down, lead, hunt up, dodge 3-4 up",
                    "3rds place bell: hunt up, lie behind, hunt down, lead, make 2nds"}},
        // Another bell of the same course starts at another place bell, same words.
        MethodCase{"Plain Bob Minor",
                   "x16x16x16,12",
                   6,
                   5,
                   {"5ths place bell: lie behind, hunt down, lead, hunt up, dodge 3-4 up",
                    "3rds place bell: hunt up, lie behind, hunt down, lead, make 2nds",
                    "2nds place bell: lead, hunt up, lie behind, hunt down, dodge 3-4 down",
                    "4ths place bell: hunt down, lead, hunt up, lie behind, dodge 5-6 down",
                    "6ths place bell: hunt down, lead, hunt up, dodge 5-6 up"}},
        // A lone step down before the dodge is not hunting; 4ths place bell lies behind for
        // four blows over the lead end.
        MethodCase{"Plain Bob Doubles",
                   "5.1.5.1.5,125",
                   5,
                   2,
                   {"2nds place bell: lead, hunt up, lie behind, dodge 3-4 down",
                    "4ths place bell: hunt down, lead, hunt up, lie behind for 4 blows",
                    "5ths place bell: hunt down, lead, hunt up, dodge 3-4 up",
                    "3rds place bell: lie behind, hunt down, lead, make 2nds"}},
        MethodCase{
            "Plain Bob Major",
            "x18x18x18x18,12",
            8,
            2,
            {"2nds place bell: lead, hunt up, lie behind, hunt down, dodge 3-4 down",
             "4ths place bell: hunt down, lead, hunt up, lie behind, hunt down, dodge 5-6 down",
             "6ths place bell: hunt down, lead, hunt up, lie behind, dodge 7-8 down",
             "8ths place bell: hunt down, lead, hunt up, dodge 7-8 up",
             "7ths place bell: lie behind, hunt down, lead, hunt up, dodge 5-6 up",
             "5ths place bell: hunt up, lie behind, hunt down, lead, hunt up, dodge 3-4 up",
             "3rds place bell: hunt up, lie behind, hunt down, lead, make 2nds"}},
        // Places 2 1 2 1 1 2 2 1 2 1 1 2 1 2 3 4 5 6 5 6 5 6 6 5 6 5 4 in the first lead:
        // the single step up between the first lead and 2nds is not named.
        MethodCase{
            "Cambridge Surprise Minor",
            "-36-14-12-36-14-56,12",
            6,
            2,
            {"2nds place bell: dodge 1-2 down, lead, make 2nds, dodge 1-2 down, lead, "
             "dodge 1-2 up, hunt up, double dodge 5-6 up, lie behind, dodge 5-6 down",
             "6ths place bell: hunt down, lead, dodge 1-2 up, dodge 3-4 up, make 4ths, "
             "make 3rds, dodge 3-4 up, make 4ths, make 3rds, dodge 3-4 up",
             "3rds place bell: double dodge 5-6 up, lie behind, dodge 5-6 down, make 5ths, "
             "dodge 5-6 up, lie behind, double dodge 5-6 down, dodge 3-4 down",
             "4ths place bell: make 3rds, make 4ths, dodge 3-4 down, make 3rds, make 4ths, "
             "dodge 3-4 down, dodge 1-2 down, lead, hunt up, dodge 5-6 up",
             "5ths place bell: lie behind, double dodge 5-6 down, hunt down, dodge 1-2 down, "
             "lead, dodge 1-2 up, make 2nds, lead, dodge 1-2 up, make 2nds"}},
        // Kent's places are two blows each in 3rds and 4ths, not places of four blows; the
        // slow work leads and makes 2nds in turn.
        MethodCase{"Kent Treble Bob Minor",
                   "34x34.16x12x16x12x16,16",
                   6,
                   2,
                   {"2nds place bell: dodge 1-2 down, lead, make 2nds, lead, make 2nds, lead, "
                    "make 2nds, lead, make 2nds, lead, dodge 1-2 up",
                    "3rds place bell: make 3rds, make 4ths, dodge 5-6 up, lie behind, dodge 5-6 "
                    "down, dodge 3-4 down, hunt down, lead, hunt up, make 3rds, make 4ths",
                    "5ths place bell: dodge 5-6 up, lie behind, dodge 5-6 down, dodge 3-4 down, "
                    "hunt down, lead, hunt up, dodge 3-4 up, dodge 5-6 up, lie behind",
                    "6ths place bell: dodge 5-6 down, dodge 3-4 down, hunt down, lead, hunt up, "
                    "dodge 3-4 up, dodge 5-6 up, lie behind, dodge 5-6 down",
                    "4ths place bell: make 4ths, make 3rds, hunt down, lead, hunt up, dodge 3-4 "
                    "up, dodge 5-6 up, lie behind, dodge 5-6 down, make 4ths, make 3rds"}},
        // The 2 is a hunt bell: the same plain hunt every lead, and no place bells.
        MethodCase{"Grandsire Doubles",
                   "3,1.5.1.5.1",
                   5,
                   2,
                   {"hunt bell: lead, hunt up, lie behind, hunt down",
                    "hunt bell: lead, hunt up, lie behind, hunt down",
                    "hunt bell: lead, hunt up, lie behind, hunt down"}},
        MethodCase{"Grandsire Triples",
                   "3,1.7.1.7.1.7.1",
                   7,
                   1,
                   {"hunt bell: hunt up, lie behind, hunt down, lead",
                    "hunt bell: hunt up, lie behind, hunt down, lead",
                    "hunt bell: hunt up, lie behind, hunt down, lead",
                    "hunt bell: hunt up, lie behind, hunt down, lead",
                    "hunt bell: hunt up, lie behind, hunt down, lead"}},
        // Plain hunt is one lead: every bell a hunt bell.
        // The 3rd hunts up from rounds: its work starts there, not with lying behind.
        MethodCase{"Plain Hunt on 6",
                   "x16x16x16x16x16x16",
                   6,
                   3,
                   {"hunt bell: hunt up, lie behind, hunt down, lead"}},
        MethodCase{"Plain Hunt on 6",
                   "x16x16x16x16x16x16",
                   6,
                   4,
                   // Told from rounds: its first move is down.
                   {"hunt bell: hunt down, lead, hunt up, lie behind"}},
        MethodCase{
            "Grandsire Doubles",
            "3,1.5.1.5.1",
            5,
            3,
            {"3rds place bell: make 3rds, hunt down, lead, hunt up, lie behind, dodge 4-5 down",
             "4ths place bell: hunt down, lead, hunt up, dodge 4-5 up",
             "5ths place bell: lie behind, hunt down, lead, hunt up"}}),
    [](const ::testing::TestParamInfo<MethodCase>& info) {
        std::string name = std::string(info.param.name) + "Bell" + std::to_string(info.param.bell);
        std::erase(name, ' ');
        return name;
    });

// Fishtails: the first lead of Bristol's 2nd (places 2 1 2 1 1 2 1 2 1 1 2 3 4 3 2 1 1 ...)
// and of London's 3rd (3 3 4 5 6 5 6 5 4 4 ... 7 8 8 7 8 7 8 8 7 ...), worked out blow by blow
// from their rows.
TEST(WorkInWords, FishtailsInBristolAndLondon)
{
    EXPECT_EQ(courseLines("-58-14.58-58.36.14-14.58-14-18,18", 8, 2).front(),
              "2nds place bell: dodge 1-2 down, lead, fishtails, lead, hunt up, point 4ths, hunt "
              "down, lead, hunt up, point 4ths, hunt down, lead, fishtails, lead, dodge 1-2 up");
    EXPECT_EQ(
        courseLines("38-38.14-12-38.14-14.58.16-16.58,12", 8, 3).front(),
        "3rds place bell: make 3rds, hunt up, fishtails 5-6, make 4ths, hunt down, lead, hunt "
        "up, make 6ths, dodge 7-8 up, lie behind, fishtails, lie behind, hunt down");
}

// ---- Every kind of piece ---------------------------------------------------------------

// A block in which bell 1 stands at Places (1-based) blow by blow, the others filling in.
RowBlock blockOfPlaces(const std::vector<int>& places, int stage)
{
    RowBlock rows;
    rows.stage = stage;
    rows.changes = static_cast<int>(places.size()) - 1;
    for (const int place : places) {
        int other = 2;
        for (int p = 1; p <= stage; ++p)
            rows.bells.push_back(static_cast<std::uint8_t>(p == place ? 1 : other++));
    }
    return rows;
}

struct PieceCase {
    const char* name;
    int stage;
    std::vector<int> places;
    std::string words; // the pieces, ", " between
};

class PieceKinds : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PieceKinds, AreNamed)
{
    const PieceCase& c = GetParam();
    const RowBlock rows = blockOfPlaces(c.places, c.stage);
    const std::vector<LeadWork> work = workInWords(rows, rows.changes, 1, false);
    ASSERT_EQ(work.size(), 1u);
    std::string words;
    for (const WorkPiece& piece : work[0].pieces)
        words += (words.empty() ? "" : ", ") + piece.words;
    EXPECT_EQ(words, c.words) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    WorkInWords, PieceKinds,
    ::testing::Values(
        PieceCase{"Lead", 6, {2, 1, 1, 2, 3}, "lead, hunt up"},
        PieceCase{"LieBehind", 6, {4, 5, 6, 6, 5, 4}, "hunt up, lie behind, hunt down"},
        PieceCase{"MakeAPlace", 6, {5, 4, 4, 3, 2}, "make 4ths, hunt down"},
        PieceCase{"MakeAPlaceTurning", 6, {2, 3, 3, 2}, "make 3rds"},
        PieceCase{"LeadForFourBlows", 6, {1, 1, 1, 1}, "lead for 4 blows"},
        PieceCase{"LieBehindForFourBlows", 5, {5, 5, 5, 5}, "lie behind for 4 blows"},
        PieceCase{"LongPlace", 8, {4, 5, 5, 5, 5, 4}, "long 5ths"},
        PieceCase{"ThreeBlows", 6, {3, 4, 4, 4, 3}, "3 blows in 4ths"},
        PieceCase{"SixBlowsLeading", 6, {1, 1, 1, 1, 1, 1}, "6 blows in 1sts"},
        PieceCase{"DodgeUp", 6, {1, 2, 3, 4, 3, 4, 5, 6}, "hunt up, dodge 3-4 up, hunt up"},
        PieceCase{"DodgeDown", 6, {6, 5, 4, 3, 4, 3, 2, 1}, "hunt down, dodge 3-4 down, hunt down"},
        PieceCase{"DoubleDodge",
                  6,
                  {3, 4, 5, 6, 5, 6, 5, 6, 6},
                  "hunt up, double dodge 5-6 up, lie behind"},
        PieceCase{"TripleDodge", 6, {2, 1, 2, 1, 2, 1, 2, 1, 1}, "triple dodge 1-2 down, lead"},
        PieceCase{"FourTimesDodge", 6, {3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 5}, "dodge 3-4 up 4 times"},
        PieceCase{"SnapLead", 6, {4, 3, 2, 1, 2, 3, 4}, "hunt down, snap lead, hunt up"},
        PieceCase{"SnapBehind", 6, {3, 4, 5, 6, 5, 4, 3}, "hunt up, snap behind, hunt down"},
        PieceCase{"Point", 6, {5, 4, 3, 2, 3, 4, 5}, "hunt down, point 2nds, hunt up"},
        // Each blow in one piece: a swing that returns where it came from is points, three or
        // more of them fishtails, never a dodge and a point sharing a blow.
        PieceCase{
            "DodgeThenTurn", 6, {1, 2, 3, 4, 3, 4, 3, 2, 1}, "hunt up, fishtails 3-4, hunt down"},
        PieceCase{"FishtailsInFront", 8, {1, 1, 2, 1, 2, 1, 1}, "lead, fishtails, lead"},
        PieceCase{"FishtailsBehind", 8, {8, 8, 7, 8, 7, 8, 8}, "lie behind, fishtails, lie behind"},
        PieceCase{
            "FishtailsElsewhere", 8, {3, 3, 4, 3, 4, 3, 3}, "make 3rds, fishtails 3-4, make 3rds"},
        PieceCase{"TwoPointsAreNoFishtails", 6, {2, 1, 2, 2}, "snap lead, make 2nds"},
        PieceCase{"PlaceThenDodge", 6, {3, 3, 4, 3, 4, 4}, "make 3rds, dodge 3-4 up, make 4ths"},
        PieceCase{"LoneStepsUnnamed", 6, {1, 1, 2, 2, 3, 3}, "lead, make 2nds, make 3rds"}),
    [](const ::testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

// ---- Leads, lead ends and the ends of the rows -----------------------------------------

TEST(WorkInWords, APieceOverALeadEndBelongsToTheLeadItStartsIn)
{
    const Course course = plainCourse("x16x16x16,12", 6);
    const std::vector<LeadWork> work = workInWords(course.rows, course.leadLength, 2, true);
    ASSERT_EQ(work.size(), 5u);
    // 2nds place bell's dodge 3-4 down: places 4 3 4 3 at rows 10 to 13, over the lead end.
    const WorkPiece& dodge = work[0].pieces.back();
    EXPECT_EQ(dodge.words, "dodge 3-4 down");
    EXPECT_EQ(dodge.firstRow, 10);
    EXPECT_EQ(dodge.lastRow, 13);
    // The next lead starts after it, hunting down from 3rds at row 13.
    EXPECT_EQ(work[1].pieces.front().words, "hunt down");
    EXPECT_EQ(work[1].pieces.front().firstRow, 13);
    for (std::size_t lead = 0; lead < work.size(); ++lead) {
        EXPECT_EQ(work[lead].lead, static_cast<int>(lead));
        for (const WorkPiece& piece : work[lead].pieces) {
            EXPECT_GE(piece.firstRow, static_cast<int>(lead) * course.leadLength);
            EXPECT_LT(piece.firstRow, static_cast<int>(lead + 1) * course.leadLength);
            EXPECT_LT(piece.firstRow, piece.lastRow);
        }
    }
}

TEST(WorkInWords, APlainCourseRunsOnFromItsLastLeadIntoItsFirst)
{
    const Course course = plainCourse("x16x16x16,12", 6);
    // Bell 4 ends the course as 2nds place bell; its dodge 3-4 down starts at row 58 and
    // ends at row 1 of the next time round (61).
    const std::vector<LeadWork> cyclic = workInWords(course.rows, course.leadLength, 4, true);
    ASSERT_EQ(cyclic.size(), 5u);
    EXPECT_EQ(cyclic.back().line(),
              "2nds place bell: lead, hunt up, lie behind, hunt down, dodge 3-4 down");
    EXPECT_EQ(cyclic.back().pieces.back().firstRow, 58);
    EXPECT_EQ(cyclic.back().pieces.back().lastRow, 61);
    EXPECT_EQ(cyclic.front().line(),
              "4ths place bell: hunt down, lead, hunt up, lie behind, dodge 5-6 down");

    // Read as rows that simply stop, the dodge is cut short at rounds: only its first turn.
    const std::vector<LeadWork> straight = workInWords(course.rows, course.leadLength, 4, false);
    ASSERT_EQ(straight.size(), 5u);
    EXPECT_EQ(straight.back().line(),
              "2nds place bell: lead, hunt up, lie behind, hunt down, point 3rds");
    EXPECT_EQ(straight.front().line(), cyclic.front().line());
    EXPECT_EQ(straight.front().pieces.front().firstRow, 0);
}

TEST(WorkInWords, TheFirstLeadTakesWhatRunsInFromTheEnd)
{
    // Bell 3 of Plain Bob Minor: 3rds place bell first, its hunt up starting at rounds; the
    // last lead (5ths place bell) ends with the dodge 3-4 up that leads into it.
    const Course course = plainCourse("x16x16x16,12", 6);
    const std::vector<LeadWork> work = workInWords(course.rows, course.leadLength, 3, true);
    ASSERT_EQ(work.size(), 5u);
    EXPECT_EQ(work.front().line(),
              "3rds place bell: hunt up, lie behind, hunt down, lead, make 2nds");
    EXPECT_EQ(work.back().line(),
              "5ths place bell: lie behind, hunt down, lead, hunt up, dodge 3-4 up");
}

TEST(WorkInWords, ATouchIsNotACycle)
{
    std::vector<PlaceSet> lead;
    std::string error;
    ASSERT_TRUE(expandPlaceNotation("x16x16x16,12", 6, lead, error)) << error;
    Touch touch;
    ASSERT_TRUE(buildTouch(lead, 6, defaultCalls(lead, 6), "bbb", touch, error)) << error;
    ASSERT_EQ(touch.changes(), 36);
    // Bell 2: at each bob it comes down from 3rds into 2nds and leads again, so it is 2nds
    // place bell every lead and never dodges 3-4 down; the touch ends as it hunts down.
    const std::string runIn = "2nds place bell: lead, hunt up, lie behind, hunt down";
    EXPECT_EQ(linesOf(workInWords(touch.rows, touch.leadLength, 2, false)),
              (std::vector<std::string>{runIn, runIn, runIn}));
    // Bell 4 makes the last bob, 4ths over the lead end, and the touch stops in rounds.
    EXPECT_EQ(linesOf(workInWords(touch.rows, touch.leadLength, 4, false)),
              (std::vector<std::string>{
                  "4ths place bell: hunt down, lead, hunt up, lie behind, dodge 5-6 down",
                  "6ths place bell: hunt down, lead, hunt up, dodge 5-6 up",
                  "5ths place bell: lie behind, hunt down, lead, hunt up, make 4ths"}));
}

// A bell with no piece that starts inside the course read round (one that never moves, or
// turns at every blow) is told as the rows stand, from row 0: each piece in the lead it
// starts in, never before the first; a lead in which no piece starts is told the one under
// way there ("...").
TEST(WorkInWords, ABellThatNeverSettlesIsToldAsTheRowsStand)
{
    struct Case {
        const char* name;
        RowBlock rows;
        int leadLength;
        int bell;
        std::vector<std::string> lines;
    };
    // Plain Bob Doubles on six: the 6 covers, in 6ths at all 41 rows, the same place at every
    // lead head: a hunt bell.
    const Course covered = plainCourse("5.1.5.1.5,125", 6);
    const Case cases[] = {
        {"Cover",
         covered.rows,
         covered.leadLength,
         6,
         {"hunt bell: 41 blows in 6ths", "hunt bell: ...41 blows in 6ths",
          "hunt bell: ...41 blows in 6ths", "hunt bell: ...41 blows in 6ths"}},
        {"TurnsAtEveryBlow",
         blockOfPlaces({1, 2, 1, 2, 1}, 2),
         2,
         1,
         // 1 2 1 2 | 1: three turns between the same places, which the second lead only ends.
         {"hunt bell: fishtails", "hunt bell: ...fishtails"}},
        {"TurnsOnce",
         blockOfPlaces({1, 2, 1}, 2),
         1,
         1,
         {"1sts place bell: snap behind", "2nds place bell: ...snap behind"}},
    };
    const auto wordsOf = [](const std::vector<LeadWork>& work) {
        std::vector<std::string> words;
        for (const LeadWork& lead : work)
            for (const WorkPiece& piece : lead.pieces)
                words.push_back(piece.words);
        return words;
    };
    for (const Case& c : cases) {
        const std::vector<LeadWork> work = workInWords(c.rows, c.leadLength, c.bell, true);
        EXPECT_EQ(linesOf(work), c.lines) << c.name;
        EXPECT_EQ(wordsOf(work), wordsOf(workInWords(c.rows, c.leadLength, c.bell, false)))
            << c.name;
        for (const LeadWork& lead : work)
            for (const WorkPiece& piece : lead.pieces) {
                if (!piece.continued) {
                    EXPECT_GE(piece.firstRow, lead.lead * c.leadLength) << c.name;
                }
                EXPECT_LE(piece.lastRow, c.rows.changes) << c.name;
            }
    }
}

// ---- Methods as ringers divide them: hunt bells, sixes, principles without either ------

struct Line {
    std::vector<PlaceSet> lead;
    RowBlock rows;
    MethodShape shape;
};

Line plainLine(const char* notation, int stage)
{
    Line line;
    std::string error;
    EXPECT_TRUE(expandPlaceNotation(notation, stage, line.lead, error)) << error;
    EXPECT_TRUE(buildPlainCourse(line.lead, stage, line.rows, error)) << error;
    line.shape = methodShapeOf(line.lead, stage);
    return line;
}

std::vector<std::string> plainWork(const Line& line, int bell)
{
    return workLines(
        workInWords(line.rows, LineDivisions(line.rows, line.shape, bell, true), true));
}

// Stedman Triples' 2, six by six round the plain course, from its rows: the slow work it
// starts in, out slow, double dodges on the back (lying behind at the six end between), in
// quick and out again, back work, in slow. Rounds falls at the fourth row of a quick six, so
// the last six runs on into the first rows.
TEST(WorkInWords, AStedmanBellGoesInAndComesOutSixBySix)
{
    // Six k ends at the k-th six end, and going in or coming out there is told at the end of
    // the six the bell leaves: out of slow six 2, in quick after slow six 6. Rounds lies in
    // six 1, which runs on over the end of the course.
    EXPECT_EQ(plainWork(plainLine("3.1.7.3.1.3,1", 7), 2),
              (std::vector<std::string>{"Six 2, slow: lead, hunt up, make 3rds, comes out slow",
                                        "Six 3, quick: double dodge 4-5 up",
                                        "Six 4, slow: double dodge 6-7 up, lie behind",
                                        "Six 5, quick: double dodge 6-7 down",
                                        "Six 6, slow: double dodge 4-5 down, goes in quick",
                                        "Six 7, quick: hunt down, lead, hunt up, comes out quick",
                                        "Six 8, slow: double dodge 4-5 up",
                                        "Six 9, quick: double dodge 6-7 up, lie behind",
                                        "Six 10, slow: double dodge 6-7 down",
                                        "Six 11, quick: double dodge 4-5 down, goes in slow",
                                        "Six 12, slow: make 3rds, hunt down, lead, point 2nds",
                                        "Six 13, quick: lead, hunt up, make 3rds, snap lead",
                                        "Six 14, slow: make 3rds, snap lead",
                                        "Six 1, quick: make 3rds, hunt down, lead, point 2nds"}));
}

TEST(WorkInWords, APrincipleWithoutSixesIsToldWhole)
{
    // Original Minor is plain hunting in leads of two changes: no place bell, no six, and
    // never an empty line; told from rounds, where the 3rd hunts up.
    EXPECT_EQ(plainWork(plainLine("-16", 6), 3),
              (std::vector<std::string>{"hunt up, lie behind, hunt down, lead"}));
    // Plain hunt is one lead, every bell a hunt bell, told once.
    EXPECT_EQ(plainWork(plainLine("5.1.5.1.5.1.5.1.5.1", 5), 5),
              (std::vector<std::string>{"hunt bell: lie behind, hunt down, lead, hunt up"}));
    // Grandsire's hunt bells read the same every lead: once.
    EXPECT_EQ(plainWork(plainLine("3,1.5.1.5.1", 5), 2),
              (std::vector<std::string>{"hunt bell: lead, hunt up, lie behind, hunt down"}));
}

// The calls in words of Plain Bob Minor's H H H, for every bell, at the three bobbed leads
// (the fifth, tenth and fifteenth): at a bob the bell that would make 2nds runs out, the one
// that would go from 3rds to 4ths runs in, and the one in 4ths makes the bob; the bells
// behind and the treble are left alone. Worked out by hand from the place bells (2 4 6 5 3).
TEST(WorkInWords, TheCallsOfATouchInWords)
{
    std::vector<PlaceSet> lead;
    std::string error;
    ASSERT_TRUE(expandPlaceNotation("x16x16x16,12", 6, lead, error)) << error;
    Touch touch;
    ASSERT_TRUE(buildTouch(lead, 6, defaultCalls(lead, 6), "H H H", touch, error)) << error;
    const MethodShape shape = methodShapeOf(lead, 6);
    const std::string out =
        "3rds place bell: hunt up, lie behind, hunt down, lead, run out at the bob";
    const std::string in =
        "2nds place bell: lead, hunt up, lie behind, hunt down, run in at the bob";
    const std::string make = "5ths place bell: lie behind, hunt down, lead, hunt up, make the bob";
    const std::string sixths = "6ths place bell: hunt down, lead, hunt up, dodge 5-6 up";
    const std::string fourths =
        "4ths place bell: hunt down, lead, hunt up, lie behind, dodge 5-6 down";
    const std::string treble = "hunt bell: hunt up, lie behind, hunt down, lead";
    const std::vector<std::vector<std::string>> expected = {
        {treble, treble, treble},
        {out, make, in},
        {make, in, out},
        {in, out, make},
        // The touch comes into rounds as the plain course does: the dodge behind is whole.
        {sixths, sixths, sixths},
        {fourths, fourths, fourths},
    };
    for (int bell = 1; bell <= 6; ++bell) {
        const std::vector<LeadWork> work =
            workInWords(touch.rows, LineDivisions(touch.rows, shape, bell, false), false, &touch);
        ASSERT_EQ(work.size(), 15u);
        const std::vector<std::string> bobbed = {work[4].line(), work[9].line(), work[14].line()};
        EXPECT_EQ(bobbed, expected[static_cast<std::size_t>(bell - 1)]) << "bell " << bell;
    }
    // A plain lead keeps its plain words.
    const std::vector<LeadWork> work =
        workInWords(touch.rows, LineDivisions(touch.rows, shape, 2, false), false, &touch);
    EXPECT_EQ(work[5].line(), "3rds place bell: hunt up, lie behind, hunt down, lead, make 2nds");
}

// The ends of a touch: it starts from rounds as the plain course does, and comes into rounds
// as the bell's work goes on after it, so its first and last divisions read as the plain
// course's do. Each was worked out by hand from the bell's places across rounds.
struct TouchEndsCase {
    const char* name;
    const char* notation;
    int stage;
    const char* calling;
    int bell;
    std::string first; // the first division's line
    std::string last;  // the last division's line
};

class TouchEnds : public ::testing::TestWithParam<TouchEndsCase> {};

TEST_P(TouchEnds, ReadAsThePlainCourse)
{
    const TouchEndsCase& c = GetParam();
    std::vector<PlaceSet> lead;
    std::string error;
    ASSERT_TRUE(expandPlaceNotation(c.notation, c.stage, lead, error)) << error;
    Touch touch;
    ASSERT_TRUE(buildTouch(lead, c.stage, defaultCalls(lead, c.stage), c.calling, touch, error))
        << error;
    const LineDivisions divisions(touch.rows, methodShapeOf(lead, c.stage), c.bell, false);
    const std::vector<LeadWork> work = workInWords(touch.rows, divisions, false, &touch);
    ASSERT_FALSE(work.empty());
    EXPECT_EQ(work.front().line(), c.first) << c.name;
    EXPECT_EQ(work.back().line(), c.last) << c.name;
    // The pieces stay within the touch's rows, so the hint finds the first and last moves.
    EXPECT_GE(work.front().pieces.front().firstRow, 0) << c.name;
    EXPECT_LE(work.back().pieces.back().lastRow, touch.changes()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    WorkInWords, TouchEnds,
    ::testing::Values(
        // The 4th dodges 5-4-5-4-5-4 over rounds (rows -3 to 2), then goes in slow; the
        // whole double dodge lies in six 1, at either end.
        TouchEndsCase{"Stedman Triples", "3.1.7.3.1.3,1", 7, "pp-pp-pp-pp-pp-", 4,
                      "Six 1, quick: double dodge 4-5 down, goes in slow",
                      "Six 1, quick: double dodge 4-5 down"},
        // The 6th turns behind over rounds (7-6-7-6): a dodge of the plain course's last
        // lead, not a point of the touch's first. At the end the bob at Home takes it 6-7-6
        // into rounds where the plain lead end would take it down to 4ths.
        TouchEndsCase{"Grandsire Triples", "3,1.7.1.7.1.7.1", 7, "M H", 6,
                      "6ths place bell: hunt down, lead, hunt up, dodge 6-7 up",
                      "3rds place bell: make 3rds, hunt down, lead, hunt up, lie behind, "
                      "run out at the bob"},
        // The 5th comes into rounds dodging 5-6 up, and lies behind after it.
        TouchEndsCase{"Plain Bob Minor", "x16x16x16,12", 6, "sH sH", 5,
                      "5ths place bell: lie behind, hunt down, lead, hunt up, dodge 3-4 up",
                      "6ths place bell: hunt down, lead, hunt up, dodge 5-6 up"},
        // The 4th comes into rounds from 5ths, 5-4-5 and on down: a dodge 4-5 down.
        TouchEndsCase{"Grandsire Doubles", "3,1.5.1.5.1", 5, "-p", 4,
                      "4ths place bell: hunt down, lead, hunt up, make the bob",
                      "3rds place bell: make 3rds, hunt down, lead, hunt up, lie behind, "
                      "dodge 4-5 down"}));

// Grandsire Doubles -p for the 4th, worked out by hand from its places: it makes the bob in
// 3rds and goes in to 2nds, and then does the hunt bell's work for two leads (running out at
// the second bob) before it is a place bell again.
TEST(WorkInWords, ABellInTheHuntBellsPlaceOfATouchDoesTheHuntBellsWork)
{
    std::vector<PlaceSet> lead;
    std::string error;
    ASSERT_TRUE(expandPlaceNotation("3,1.5.1.5.1", 5, lead, error)) << error;
    Touch touch;
    ASSERT_TRUE(buildTouch(lead, 5, defaultCalls(lead, 5), "-p", touch, error)) << error;
    const LineDivisions divisions(touch.rows, methodShapeOf(lead, 5), 4, false);
    EXPECT_EQ(workLines(workInWords(touch.rows, divisions, false, &touch)),
              (std::vector<std::string>{
                  // From rounds as the plain course: the turn behind is the last lead's.
                  "4ths place bell: hunt down, lead, hunt up, make the bob",
                  "hunt bell: lead, hunt up, lie behind, hunt down",
                  "hunt bell: lead, hunt up, lie behind, run out at the bob",
                  "4ths place bell: snap behind, hunt down, lead, hunt up, dodge 4-5 up",
                  "5ths place bell: lie behind, hunt down, lead, hunt up",
                  "3rds place bell: make 3rds, hunt down, lead, hunt up, lie behind, dodge 4-5 "
                  "down"}));
}

TEST(WorkInWords, TheWorkDueAtARow)
{
    const Course course = plainCourse("x16x16x16,12", 6);
    const std::vector<LeadWork> work = workInWords(course.rows, course.leadLength, 4, true);
    struct Due {
        int row;
        const char* words; // null: a lone hunting step
    };
    // Bell 4 makes 2nds at the fourth lead end (places 1 2 2 1 in rows 46 to 49): the steps
    // into 2nds and out to lead are lone steps, which no piece names.
    for (const Due due :
         {Due{1, "dodge 3-4 down"}, Due{2, "hunt down"}, Due{3, "hunt down"}, Due{4, "lead"},
          Due{5, "hunt up"}, Due{10, "lie behind"}, Due{11, "dodge 5-6 down"}, Due{47, nullptr},
          Due{48, "make 2nds"}, Due{49, nullptr}, Due{60, "dodge 3-4 down"}}) {
        const WorkPiece* piece = pieceDueAt(work, due.row, course.rows.changes);
        if (due.words == nullptr) {
            EXPECT_EQ(piece, nullptr) << due.row;
            continue;
        }
        ASSERT_NE(piece, nullptr) << due.row;
        EXPECT_EQ(piece->words, due.words) << due.row;
    }
}

TEST(WorkInWords, PlaceBells)
{
    const Course course = plainCourse("x16x16x16,12", 6);
    const int expected[] = {2, 4, 6, 5, 3};
    for (int lead = 0; lead < 5; ++lead)
        EXPECT_EQ(placeBellOf(course.rows, course.leadLength, 2, lead), expected[lead]) << lead;
    EXPECT_EQ(placeBellOf(course.rows, course.leadLength, 2, 6), 0);
    EXPECT_EQ(placeBellOf(course.rows, course.leadLength, 2, -1), 0);
    const std::pair<int, const char*> names[] = {{1, "1sts"},   {2, "2nds"},   {3, "3rds"},
                                                 {4, "4ths"},   {10, "10ths"}, {11, "11ths"},
                                                 {12, "12ths"}, {16, "16ths"}};
    for (const auto& [place, name] : names)
        EXPECT_EQ(placeName(place), name);
}

TEST(WorkInWords, NothingForABellOutsideTheStage)
{
    const Course course = plainCourse("x16x16x16,12", 6);
    EXPECT_TRUE(workInWords(course.rows, course.leadLength, 0, true).empty());
    EXPECT_TRUE(workInWords(course.rows, course.leadLength, 7, true).empty());
    EXPECT_TRUE(workInWords(RowBlock{}, 12, 1, true).empty());
}

} // namespace
