/*
 * Tests turning place notation into the changes of a lead, and those changes into whole plain
 * courses. expandPlaceNotation fills a list of PlaceSet or an error text. changesText writes the
 * list back, as places joined by dots with x for a cross, so each expansion is checked as text.
 * buildPlainCourse rings the lead over and over from rounds until rounds come back, within a
 * change limit, and can also fill a CourseSummary and piece codes. summarisePlainCourse must give
 * the same result without the rows, which fixed and seeded random leads check.
 */
#include "engine/PlaceNotation.h"
#include "engine/Pieces.h"
#include "engine/PlainCourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

// One notation on one stage, and the changes it must expand to.
struct ExpandCase {
    const char* notation;
    int stage;
    const char* changes; // as changesText writes them
};

class Expand : public testing::TestWithParam<ExpandCase> {};

TEST_P(Expand, GivesTheChangesOfTheLead)
{
    std::vector<PlaceSet> lead;
    std::string error;
    ASSERT_TRUE(expandPlaceNotation(GetParam().notation, GetParam().stage, lead, error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(changesText(lead, GetParam().stage), GetParam().changes);
}

// Worked cases of the implied places: "4" on six has an even lowest place, so 1sts is added. "3"
// on six leaves three places above it, so 6ths is added, while on five it leaves two and stays
// "3". "x16x16x16,12" mirrors x16x16x16 about its last 16 into eleven changes and then adds 12,
// making the twelve-change lead.
INSTANTIATE_TEST_SUITE_P(
    Rules, Expand,
    testing::Values(
        // Implied places: an even lowest place brings 1sts, an odd count above the highest
        // brings the last place; 3 on five makes 3rds only.
        ExpandCase{"4", 6, "14"}, ExpandCase{"1", 6, "16"}, ExpandCase{"3", 5, "3"},
        ExpandCase{"5", 5, "5"}, ExpandCase{"2", 7, "127"}, ExpandCase{"3", 6, "36"},
        ExpandCase{"0", 10, "10"}, ExpandCase{"t", 12, "1T"}, ExpandCase{"E", 11, "E"},
        ExpandCase{"d", 16, "1D"}, ExpandCase{"1", 3, "1"},
        // Crosses separate themselves, in any of their three spellings.
        ExpandCase{"-36-14-", 6, "x.36.x.14.x"}, ExpandCase{"X36x14-", 6, "x.36.x.14.x"},
        ExpandCase{"x.14.x", 4, "x.14.x"},
        // A comma's halves are palindromes about their last change.
        ExpandCase{"x16x16x16,12", 6, "x.16.x.16.x.16.x.16.x.16.x.12"},
        ExpandCase{"3,1.5.1.5.1", 5, "3.1.5.1.5.1.5.1.5.1"},
        ExpandCase{"-36-14-12-36-14-56,12", 8,
                   "x.36.x.14.x.12.x.36.x.14.x.56.x.14.x.36.x.12.x.14.x.36.x.12"},
        ExpandCase{"-,38.18.38", 8, "x.38.18.38.18.38"},
        ExpandCase{"34-,18-12", 8, "34.x.34.18.x.12.x.18"},
        // Without a comma the notation is the whole lead; spaces are ignored.
        ExpandCase{"3.1.5.1.5.1.5.1.5.1", 5, "3.1.5.1.5.1.5.1.5.1"},
        ExpandCase{" x 1 6 . x ", 6, "x.16.x"}));

struct ErrorCase {
    const char* notation;
    int stage;
    const char* error;
};

class ExpandError : public testing::TestWithParam<ErrorCase> {};

TEST_P(ExpandError, SaysWhatIsWrong)
{
    std::vector<PlaceSet> lead;
    std::string error;
    EXPECT_FALSE(expandPlaceNotation(GetParam().notation, GetParam().stage, lead, error));
    EXPECT_EQ(error, GetParam().error);
}

// 1sts and 3rds leave 2nds alone between them, and a single place cannot cross. "x19" and "1T"
// name places beyond the stage. Stages must lie from 3 to 16. The escaped bytes get a message that
// quotes no character, unlike the quoted "q".
INSTANTIATE_TEST_SUITE_P(
    Rules, ExpandError,
    testing::Values(
        ErrorCase{"13", 6, "1sts and 3rds leave an odd number of places between them in \"13\""},
        ErrorCase{"x.15", 6, "1sts and 5ths leave an odd number of places between them in \"15\""},
        ErrorCase{"x19", 8, "\"19\" names 9ths, but Major has only 8 places"},
        ErrorCase{"1T", 10, "\"1T\" names 12ths, but Royal has only 10 places"},
        ErrorCase{"x.1", 5, "a cross (x) needs an even number of bells, and Doubles has 5"},
        ErrorCase{"x16q", 6, "\"q\" is not a place, a cross (x), \".\" or \",\""},
        ErrorCase{"x\xc3\xa9", 6, "a character that is not a place, a cross (x), \".\" or \",\""},
        ErrorCase{"", 6, "no changes"}, ErrorCase{" . . ", 6, "no changes"},
        ErrorCase{",12", 6, "nothing before the comma"},
        ErrorCase{"x16,", 6, "nothing after the comma"},
        ErrorCase{"x,x,12", 6, "more than one comma: a comma splits the lead into two halves"},
        ErrorCase{"12", 2, "the stage must be 3 to 16 bells, not 2"},
        ErrorCase{"12", 17, "the stage must be 3 to 16 bells, not 17"}));

TEST(PlaceSymbols, NameEveryPlaceBothWays)
{
    // Each place from 1 to MaxStage has a symbol that maps back to it, and the lower-case form of
    // the symbol maps back too.
    for (int place = 1; place <= MaxStage; ++place) {
        EXPECT_EQ(placeOfSymbol(placeSymbol(place)), place);
        EXPECT_EQ(placeOfSymbol(static_cast<char>(std::tolower(placeSymbol(place)))), place);
    }
    // Places outside 1 to 16 give '?', and a character that names no place, such as x or the null
    // character, gives 0.
    EXPECT_EQ(placeSymbol(0), '?');
    EXPECT_EQ(placeSymbol(17), '?');
    EXPECT_EQ(placeOfSymbol('x'), 0);
    EXPECT_EQ(placeOfSymbol('\0'), 0);
    EXPECT_EQ(stageName(12), "Maximus");
    // Stage names match in any case but only when whole, so the prefix "Maxi" gives 0.
    EXPECT_EQ(stageOfName("maximus"), 12);
    EXPECT_EQ(stageOfName("Maxi"), 0);
    EXPECT_EQ(stageName(2), "");
}

// Plain courses of known methods: lead lengths, lead heads and course lengths as ringers
// know them.
struct CourseCase {
    const char* title;
    const char* notation;
    int stage;
    // The length of the course is a whole number of leads here: 60 / 12 = 5 for Plain Bob Minor
    // and 30 / 10 = 3 for Grandsire Doubles.
    int leadLength;
    const char* leadHead;
    int changes;
};

class PlainCourses : public testing::TestWithParam<CourseCase> {};

TEST_P(PlainCourses, ComeRoundAsRingersKnowThem)
{
    const CourseCase& c = GetParam();
    RowBlock course;
    std::string error;
    CourseSummary summary;
    std::vector<std::uint8_t> pieces;
    // Asks for the summary and the piece codes in the same build, under the default change limit.
    ASSERT_TRUE(
        buildPlainCourse(c.notation, c.stage, course, error, MaxCourseChanges, &summary, &pieces))
        << c.title << ": " << error;
    // The pieces made from the changes are those found by comparing the rows.
    std::vector<std::uint8_t> compared;
    ASSERT_TRUE(buildPieces(course, compared).ok()) << c.title;
    // One cell per bell per row, so Plain Bob Minor compares 61 × 6 = 366 codes.
    const std::size_t cells = static_cast<std::size_t>((course.changes + 1) * c.stage);
    EXPECT_TRUE(std::equal(compared.begin(), compared.begin() + cells, pieces.begin())) << c.title;
    EXPECT_EQ(summary.leadLength, c.leadLength) << c.title;
    EXPECT_EQ(summary.leadHead, c.leadHead) << c.title;
    EXPECT_EQ(summary.changes, c.changes) << c.title;
    EXPECT_EQ(course.changes, c.changes) << c.title;
    // A plain course ends where it began, so its last row reads the same as its first.
    EXPECT_EQ(course.rowText(0), course.rowText(course.changes)) << c.title;
    // Every row is a row: each bell once.
    for (int r = 0; r <= course.changes; ++r) {
        // Bells are numbered from 1, so a full row sets bits 1 to stage. On six bells that is ((1
        // << 6) - 1) << 1 = 126; a repeated bell leaves some bit clear and the mask falls short.
        unsigned seen = 0;
        for (int p = 0; p < c.stage; ++p)
            seen |= 1u << course.bellAt(r, p);
        ASSERT_EQ(seen, ((1u << c.stage) - 1) << 1) << c.title << " row " << r;
    }
}

// Lead lengths and course lengths differ per method: Plain Bob Major has 16 changes a lead over 7
// leads, 112 changes, and Cambridge Surprise Major has 32 over 7, 224.
INSTANTIATE_TEST_SUITE_P(
    KnownMethods, PlainCourses,
    testing::Values(
        CourseCase{"Plain Bob Singles", "3.1.3.1.3.1", 3, 6, "123", 6},
        CourseCase{"Plain Bob Minimus", "x14x14,12", 4, 8, "1342", 24},
        CourseCase{"Grandsire Doubles", "3,1.5.1.5.1", 5, 10, "12534", 30},
        CourseCase{"Plain Bob Doubles", "5.1.5.1.5,125", 5, 10, "13524", 40},
        CourseCase{"Plain Bob Minor", "x16x16x16,12", 6, 12, "135264", 60},
        CourseCase{"Cambridge Surprise Minor", "x36x14x12x36x14x56,12", 6, 24, "156342", 120},
        CourseCase{"Grandsire Triples", "3,1.7.1.7.1.7.1", 7, 14, "1253746", 70},
        CourseCase{"Plain Bob Major", "x18x18x18x18,12", 8, 16, "13527486", 112},
        CourseCase{"Cambridge Surprise Major", "x38x14x1258x36x14x58x16x78,12", 8, 32, "15738264",
                   224},
        CourseCase{"Grandsire Caters", "3,1.9.1.9.1.9.1.9.1", 9, 18, "125374968", 126},
        CourseCase{"Plain Bob Royal", "x10x10x10x10x10,12", 10, 20, "1352749608", 180},
        CourseCase{"Cambridge Surprise Royal", "x30x14x1250x36x1470x58x16x70x18x90,12", 10, 40,
                   "1573920486", 360},
        CourseCase{"Plain Bob Maximus", "x1Tx1Tx1Tx1Tx1Tx1T,12", 12, 24, "13527496E8T0", 264},
        CourseCase{"Cambridge Surprise Maximus", "x3Tx14x125Tx36x147Tx58x169Tx70x18x9Tx10xET,12",
                   12, 48, "157392E4T608", 528},
        CourseCase{"Plain Bob Sixteen", "x1Dx1Dx1Dx1Dx1Dx1Dx1Dx1D,12", 16, 32, "13527496E8A0CTDB",
                   480}));

TEST(PlainCourse, EndsAtTheFirstRoundsEvenInMidLead)
{
    // Two crosses bring rounds back in the middle of the three-change lead.
    RowBlock course;
    std::string error;
    // From rounds, x gives 2143 and x again gives 1234. The course therefore stops after 2
    // changes, and 14 is never rung.
    ASSERT_TRUE(buildPlainCourse("x.x.14", 4, course, error)) << error;
    EXPECT_EQ(course.changes, 2);
    EXPECT_EQ(course.rowText(1), "2143");
}

TEST(PlainCourse, FailsWhenNotBackInRoundsWithinTheLimit)
{
    RowBlock course;
    std::string error;
    // The limit includes its own value: Plain Bob Minor needs exactly 60 changes, so 59 fails and
    // 60 passes.
    EXPECT_FALSE(buildPlainCourse("x16x16x16,12", 6, course, error, 59));
    EXPECT_EQ(error, "not back in rounds within 59 changes");
    EXPECT_TRUE(buildPlainCourse("x16x16x16,12", 6, course, error, 60)) << error;
    // A notation error comes back from the build in the same words that expandPlaceNotation uses.
    EXPECT_FALSE(buildPlainCourse("x16x17", 6, course, error));
    EXPECT_EQ(error, "\"17\" names 7ths, but Minor has only 6 places");
}

// The summary alone must say exactly what building the whole course says: success or the
// same words, the lead length, the course length and the lead head.
void expectSameSummary(const std::string& notation, int stage, int maxChanges)
{
    RowBlock course;
    std::string builtError;
    CourseSummary built;
    const bool builds =
        buildPlainCourse(notation, stage, course, builtError, maxChanges, &built, nullptr);
    // Both of the summary's outputs start as "left over", so any output that summarisePlainCourse
    // fails to set differs from the built course's.
    std::string error = "left over";
    CourseSummary summary;
    summary.leadHead = "left over";
    const bool summarises = summarisePlainCourse(notation, stage, summary, error, maxChanges);
    const std::string what =
        notation + " on " + std::to_string(stage) + " within " + std::to_string(maxChanges);
    // The two must succeed or fail together, and the error text must match either way; the summary
    // fields are compared only after a success.
    ASSERT_EQ(summarises, builds) << what << ": " << builtError;
    EXPECT_EQ(error, builtError) << what;
    if (!builds)
        return;
    EXPECT_EQ(summary.leadLength, built.leadLength) << what;
    EXPECT_EQ(summary.changes, built.changes) << what;
    EXPECT_EQ(summary.leadHead, built.leadHead) << what;
}

struct SummaryCase {
    const char* why;
    const char* notation;
    int stage;
    int maxChanges;
};

TEST(PlainCourseSummary, AgreesWithTheBuiltCourse)
{
    // The limits straddle each way a course can end: 60 and 59 sit either side of Plain Bob
    // Minor's length, and 11 is shorter than one of its leads.
    const SummaryCase cases[] = {
        {"Plain Bob Minor", "x16x16x16,12", 6, MaxCourseChanges},
        {"Cambridge Surprise Maximus", "x3Tx14x125Tx36x147Tx58x169Tx70x18x9Tx10xET,12", 12,
         MaxCourseChanges},
        {"Plain Bob Sixteen", "x1Dx1Dx1Dx1Dx1Dx1Dx1Dx1D,12", 16, MaxCourseChanges},
        {"rounds in mid-lead, in the first lead", "x.x.14", 4, MaxCourseChanges},
        {"rounds in mid-lead of the third lead", "1234.1236.123456", 6, MaxCourseChanges},
        {"rounds at the first change of the second lead", "123.12345", 5, MaxCourseChanges},
        {"rounds at the very first lead end", "x.x", 4, MaxCourseChanges},
        {"exactly at the limit", "x16x16x16,12", 6, 60},
        {"one change past the limit", "x16x16x16,12", 6, 59},
        {"a lead longer than the limit", "x16x16x16,12", 6, 11},
        {"a mid-lead rounds past the limit", "1234.1236.123456", 6, 7},
        {"a lead end past the limit", "1.x", 4, 7},
        {"a notation error", "x16x17", 6, MaxCourseChanges},
        {"no changes", ".", 6, MaxCourseChanges},
        {"a stage outside", "x", 18, MaxCourseChanges},
        {"a cross on an odd stage", "x", 5, MaxCourseChanges},
    };
    // SCOPED_TRACE tags every failure inside expectSameSummary with the description of its case.
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.why);
        expectSameSummary(c.notation, c.stage, c.maxChanges);
    }
}

// Leads of random changes on every stage, with limits around each course's length: courses
// that come round at a lead end, in mid-lead, or not within the limit.
TEST(PlainCourseSummary, AgreesWithTheBuiltCourseForRandomLeads)
{
    // A fixed seed makes the random leads the same on every run.
    std::mt19937 random(20261217);
    for (int stage = MinStage; stage <= MaxStage; ++stage) {
        for (int method = 0; method < 300; ++method) {
            // Each random lead has from 1 to 12 changes.
            const int changes = 1 + static_cast<int>(random() % 12);
            std::string notation;
            for (int c = 0; c < changes; ++c) {
                std::string places;
                // Walks up from place 1. Each place is made with a chance of one in three, or else
                // it crosses with the next place; a top place that is reached must be made. Every
                // change is then valid: on five, 1 made, 2 and 3 crossing, 4 and 5 crossing gives
                // "1".
                for (int p = 1; p <= stage;) {
                    if (p == stage || random() % 3 == 0) {
                        places += placeSymbol(p);
                        p += 1;
                    } else {
                        p += 2; // p and p + 1 cross
                    }
                }
                if (c > 0)
                    notation += '.';
                // A change with no place made has every pair crossing. Only an even stage can
                // reach that, since on an odd stage the walk always ends on the top place.
                notation += places.empty() ? std::string("x") : places;
            }
            RowBlock course;
            std::string error;
            // A lead that does not come round within MaxCourseChanges takes that maximum as its
            // length, so its limits are all derived from it.
            const int length = buildPlainCourse(notation, stage, course, error) ? course.changes
                                                                                : MaxCourseChanges;
            // Tries the default limit, the exact length, one short of it, the lead's own change
            // count and about half the course: 1 + 60 / 2 = 31 for a 60-change course. Limits
            // below 1 are skipped, such as length - 1 when the course has one change.
            for (const int limit : {MaxCourseChanges, length, length - 1, changes, 1 + length / 2})
                if (limit >= 1)
                    expectSameSummary(notation, stage, limit);
            // Stops at the first lead that fails, so the same mismatch is not reported again for
            // later leads.
            if (HasFailure())
                return;
        }
    }
}

} // namespace
