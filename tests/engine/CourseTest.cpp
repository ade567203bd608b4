/*
 * Tests building a method's plain course from the methods file's slash-separated notation and a
 * bell count, and the faults that building reports. The helper build runs buildMethodsFileCourse
 * and copies the resulting RowBlock into text rows. Tests then compare those rows with hand-worked
 * rows, with buildPlainCourse run on standard notation, and with buildPieces run on the same rows.
 * Faults come back through an optional CourseProblem, whose text courseProblemText and
 * inputFileErrorMessage produce, while the Status message stays the same for every fault.
 */
#include "engine/Course.h"
#include "engine/Pieces.h"
#include "engine/PlainCourse.h"
#include "library/BuiltinMethods.h"
#include "library/MethodsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

// A course as text, one row a string: "12345".
struct Course {
    // Only when this is ok are changes and rows filled; on failure they stay 0 and empty.
    Status status;
    // The course's change count; rows holds one more row than this, rounds first and last.
    int changes = 0;
    std::vector<std::string> rows;
};

// No pieces or problem pointer is passed, so only the status tells success from failure.
Course build(std::string_view notation, int bells)
{
    RowBlock rows;
    Course c;
    c.status = buildMethodsFileCourse(notation, bells, rows);
    if (c.status.ok()) {
        c.changes = rows.changes;
        // Inclusive bound: a 40-change course gives 41 rows, from rounds at row 0 back to rounds
        // at row 40.
        for (int r = 0; r <= c.changes; ++r)
            c.rows.push_back(rows.rowText(r));
    }
    return c;
}

// Ten elements make one lead of Plain Bob Doubles; four leads bring it round, hence 40 changes.
TEST(BuildCourse, PlainBobDoublesFollowsTheNotationLeadByLead)
{
    const Course c = build("5/1/5/1/5/1/5/1/5/125", 5);
    ASSERT_TRUE(c.status.ok());
    ASSERT_EQ(c.changes, 40);
    // Rounds, then the ten changes of the first lead, ending at the lead head 13524.
    const std::vector<std::string> firstLead = {"12345", "21435", "24153", "42513",
                                                "45231", "54321", "53412", "35142",
                                                "31524", "13254", "13524"};
    EXPECT_EQ(std::vector<std::string>(c.rows.begin(), c.rows.begin() + 11), firstLead);
    // Rows 20 and 30 are the second and third lead heads, ten changes apart.
    EXPECT_EQ(c.rows[20], "15432");
    EXPECT_EQ(c.rows[30], "14253");
    EXPECT_EQ(c.rows[40], "12345");
}

// The built-in methods against a source of their own: the notation the Central Council's
// methods library gives each (under its spellings: Stedman, Surprise, St Hilary, Reverse
// Canterbury Pleasure Place Doubles), written in the standard form, not element by element
// as the methods file writes it. The course the game builds from the file must be the
// course of that notation, row for row. Winchendon Place and Shipway Place are not in the
// library: their leads must at least read the same forwards and backwards to the
// half-lead, as every other Bob Doubles lead here does, so that one element mistyped shows.
TEST(BuildCourse, EveryBuiltinMethodRingsAsTheCouncilsLibraryHasIt)
{
    // One expected entry per built-in method, in the order of BuiltinMethodLines.
    struct Builtin {
        const char* name;
        int changes;
        // Null marks a method checked for symmetry instead of row by row.
        const char* council; // null: not in the library
    };
    // Names are compared exactly with what parseMethodLine reads, so each spelling here must match
    // the file's line as written.
    const Builtin expected[] = {
        {"Plain Bob Doubles", 40, "5.1.5.1.5,125"},
        {"New Bob Doubles", 40, "3.1.5.3.5,125"},
        {"Winchendon Place Bob Doubles", 40, nullptr},
        {"St Hilary's Bob Doubles", 40, "3.145.125.3.5,125"},
        {"Steadman Bob Doubles", 40, "5.1.5.3.125,1"},
        {"Union Bob Doubles", 40, "3.1.5.1.345,1"},
        {"St Martin's Bob Doubles", 40, "5.1.5.123.5,125"},
        {"Shipway Place Bob Doubles", 40, nullptr},
        {"St Simon's Bob Doubles", 40, "5.1.5.3.5,125"},
        {"Reverse Canterbury Pleasure Place Bob Doubles", 40, "345.1.5.1.5,125"},
        {"Grandsire Doubles", 30, "3,1.5.1.5.1"},
        {"Steadman Doubles", 60, "3.1.5.3.1.3,1"},
        {"Erin Doubles", 30, "5,3.1.3"},
        {"Plain Bob Minor", 60, "-16-16-16,12"},
        {"Little Bob Minor", 40, "-16-14,12"},
        {"Double Oxford Bob Minor", 60, "-14-36-56,12"},
        {"St Clement's College Bob Minor", 60, "-16-36-36,12"},
        {"Double Court Bob Minor", 60, "-14-36-16,16"},
        {"Single Oxford Bob Minor", 60, "-14-16-16,12"},
        {"Kent Treble Bob Minor", 120, "34-34.16-12-16-12-16,16"},
        {"Oxford Treble Bob Minor", 120, "-34-16-12-16-12-16,16"},
        {"Norwich Suprise Minor", 120, "-34-14-12-36-34-16,16"},
        {"Cambridge Suprise Minor", 120, "-36-14-12-36-14-56,12"},
        {"Beverley Suprise Minor", 120, "-36-14-12-36.14-34.56,12"},
        {"Surfleet Suprise Minor", 120, "-36-14-12-36.14-12.56,12"},
        {"Carlisle Suprise Minor", 120, "34-36.14-12-36-14-56,12"},
        {"London Suprise Minor", 120, "36-36.14-12-36.14-14.36,12"},
        {"Ipswich Suprise Minor", 120, "-36-14-12-36-14-16,12"},
        {"Bourne Suprise Minor", 120, "-36-14-12-36-34-36,12"}};
    ASSERT_EQ(BuiltinMethodLines.size(), std::size(expected) + 1);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Builtin& b = expected[i];
        SCOPED_TRACE(b.name);
        Method m;
        ASSERT_TRUE(parseMethodLine(BuiltinMethodLines[i + 1], m));
        EXPECT_EQ(m.name, b.name);
        const Course c = build(m.notation, m.bells);
        ASSERT_TRUE(c.status.ok());
        EXPECT_EQ(c.changes, b.changes);
        // Rounds only at the two ends.
        for (int r = 1; r < c.changes; ++r)
            EXPECT_NE(c.rows[r], c.rows[0]) << "row " << r;
        // With no second notation to compare against, the notation is split on '/' and must have
        // ten elements. Element e must equal element 8 - e for e = 0..3, so elements 1 to 9 read
        // the same both ways about element 5. Element 10, the lead end, stands outside the check.
        if (b.council == nullptr) {
            std::vector<std::string> elements;
            std::string element;
            // The appended '/' pushes the last element; a notation already ending in '/' would add
            // an empty eleventh element and fail the size check.
            for (char ch : m.notation + "/") {
                if (ch != '/') {
                    element += ch;
                    continue;
                }
                elements.push_back(element);
                element.clear();
            }
            ASSERT_EQ(elements.size(), 10u);
            for (std::size_t e = 0; e < 4; ++e)
                EXPECT_EQ(elements[e], elements[8 - e]) << "element " << e + 1;
            continue;
        }
        // The council's notation is built by the other builder, and every row, the count included,
        // must match.
        RowBlock council;
        std::string error;
        ASSERT_TRUE(buildPlainCourse(b.council, m.bells, council, error)) << error;
        std::vector<std::string> councilRows;
        for (int r = 0; r <= council.changes; ++r)
            councilRows.push_back(council.rowText(r));
        EXPECT_EQ(c.rows, councilRows);
    }
}

struct NotationCase {
    std::string_view name;
    std::string_view notation;
    int bells;
    // Checked only after the course built successfully, as every case here expects.
    int changes;                             // when it builds
    // Starts at row 1, since row 0 is always rounds; cases may give none.
    std::vector<std::string> firstRows = {}; // rows 1.. when given
};

class NotationTest : public testing::TestWithParam<NotationCase> {};

TEST_P(NotationTest, BuildsTheRowsTheElementsName)
{
    const NotationCase& t = GetParam();
    const Course c = build(t.notation, t.bells);
    ASSERT_TRUE(c.status.ok());
    EXPECT_EQ(c.changes, t.changes);
    // at() keeps a course shorter than firstRows from reading past the end.
    for (std::size_t i = 0; i < t.firstRows.size(); ++i)
        EXPECT_EQ(c.rows.at(i + 1), t.firstRows[i]) << "row " << i + 1;
}

// Worked cases: "123456" makes every place, so row 1 is already rounds after 1 change. An empty
// element crosses every pair (214365), and crossing again is rounds. "x" on 5 bells swaps 1-2 and
// 3-4 and leaves 5 in 5ths. "x/x/2" comes round after two crosses, before the faulty third element
// is ever read.
INSTANTIATE_TEST_SUITE_P(
    Table, NotationTest,
    testing::Values(
        NotationCase{"AllPlacesMadeIsRoundsAtOnce", "123456", 6, 1, {"123456"}},
        NotationCase{"EmptyNotationCrossesEveryPair", "", 6, 2, {"214365", "123456"}},
        NotationCase{"TwoCrossesEndTheCourseEarly", "x/x/16/16/16", 6, 2},
        // The course comes round before it reaches the element, which is never read.
        NotationCase{"AWrongElementNotReachedIsNotRead", "x/x/2", 6, 2},
        NotationCase{"DigitsInAnyOrder", "61/x", 6, 12, {"132546", "315264"}},
        NotationCase{"DigitsAmongOtherCharacters", "a6b1/x", 6, 12, {"132546", "315264"}},
        NotationCase{"TrailingSlashAddsAnEmptyElement", "16/", 6, 12, {"132546", "315264"}},
        NotationCase{"UnpairedLastPlaceIsMade", "x", 5, 2, {"21435", "12345"}},
        NotationCase{"OneBell", "", 1, 1, {"1"}},
        NotationCase{"EightBells", "x/18", 8, 16, {"21436587", "24163857"}},
        NotationCase{"NotationCyclesAsOftenAsNeeded", "5/1", 5, 10, {"21435", "24153"}}),
    [](const auto& Info) { return std::string(Info.param.name); });

struct ErrorCase {
    std::string_view name;
    std::string_view notation;
    int bells;
    CourseFault fault;
    // Compared only for WrongElement faults; 0-based here, while the message text counts from 1.
    int element; // WrongElement: 0-based
    int place;   // WrongElement
    std::string text;
};

class CourseErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(CourseErrorTest, IsAnInputFileErrorThatSaysWhichProblem)
{
    const ErrorCase& t = GetParam();
    RowBlock rows;
    // Seeded with -1 so the test sees the builder writing the fields itself.
    CourseProblem problem{CourseFault::None, -1, -1};
    const Status s = buildMethodsFileCourse(t.notation, t.bells, rows, nullptr, &problem);
    // Every fault gives this same status message; only courseProblemText tells them apart.
    EXPECT_EQ(s.message(), "Error in Input File - Methods.tby");
    EXPECT_EQ(problem.fault, t.fault);
    if (t.fault == CourseFault::WrongElement) {
        EXPECT_EQ(problem.element, t.element);
        EXPECT_EQ(problem.place, t.place);
    }
    EXPECT_EQ(courseProblemText(problem, t.notation, t.bells), t.text);
    // Without a problem pointer the status message must not change.
    EXPECT_EQ(build(t.notation, t.bells).status.message(), s.message())
        << "the same without asking";
}

// Element 3 (0-based) of "5/1/5/13" shows as "element 4 (13)". An element longer than 20
// characters shows its first 20, "1abcdefghijklmnopqrs", then "...". Bell counts outside 1 to 8
// fail before any element is read, and a course not back in rounds within 130 changes fails with
// NoRounds.
INSTANTIATE_TEST_SUITE_P(
    Table, CourseErrorTest,
    testing::Values(
        ErrorCase{"PlaceTwoWithoutPlaceOne", "2", 5, CourseFault::WrongElement, 0, 2,
                  "element 1 (2) makes place 2 with an odd number of bells in front of it, so "
                  "one of them has no bell to swap with"},
        ErrorCase{"WrongElementLaterInTheNotation", "5/1/5/13", 5, CourseFault::WrongElement, 3, 3,
                  "element 4 (13) makes places 1 and 3 with an odd number of bells between "
                  "them, so one of them has no bell to swap with"},
        // Reached only after the course has gone round its first elements several times.
        ErrorCase{"WrongElementReachedAfterTheFirstOnes", "5/1/5/1/5/1/5/13", 5,
                  CourseFault::WrongElement, 7, 3,
                  "element 8 (13) makes places 1 and 3 with an odd number of bells between "
                  "them, so one of them has no bell to swap with"},
        ErrorCase{"ThreeBellsBetween", "x/15/x/16", 6, CourseFault::WrongElement, 1, 5,
                  "element 2 (15) makes places 1 and 5 with an odd number of bells between "
                  "them, so one of them has no bell to swap with"},
        ErrorCase{"DigitsInAnyOrderAndOtherCharacters", "x/3.1", 6, CourseFault::WrongElement, 1, 3,
                  "element 2 (3.1) makes places 1 and 3 with an odd number of bells between "
                  "them, so one of them has no bell to swap with"},
        ErrorCase{"SevenNamedWithoutSixOnSix", "17", 6, CourseFault::WrongElement, 0, 7,
                  "element 1 (17) names place 7, but there are only 6 bells"},
        ErrorCase{"NineNamedWithoutEightOnEight", "x/19", 8, CourseFault::WrongElement, 1, 9,
                  "element 2 (19) names place 9, but there are only 8 bells"},
        ErrorCase{"ALongElementIsShortened", "x/1abcdefghijklmnopqrstuvw9", 8,
                  CourseFault::WrongElement, 1, 9,
                  "element 2 (1abcdefghijklmnopqrs...) names place 9, but there are only 8 "
                  "bells"},
        ErrorCase{"NoBells", "5/1", 0, CourseFault::BellsOutOfRange, 0, 0,
                  "the number of bells is 0; it must be 1 to 8"},
        ErrorCase{"NineBells", "5/1", 9, CourseFault::BellsOutOfRange, 0, 0,
                  "the number of bells is 9; it must be 1 to 8"},
        ErrorCase{"NegativeBells", "5/1", -1, CourseFault::BellsOutOfRange, 0, 0,
                  "the number of bells is -1; it must be 1 to 8"},
        ErrorCase{"NotRoundsByRow130", "36/58/1238/38/36/1238/58/1238/12/38/1678/x", 8,
                  CourseFault::NoRounds, 0, 0, "not back in rounds within 130 changes"}),
    [](const auto& Info) { return std::string(Info.param.name); });

// The same CourseProblem is reused, so a later success has to reset it.
TEST(BuildCourse, ASuccessClearsAnEarlierProblem)
{
    RowBlock rows;
    CourseProblem problem;
    ASSERT_FALSE(buildMethodsFileCourse("2", 5, rows, nullptr, &problem).ok());
    ASSERT_TRUE(buildMethodsFileCourse("5/1", 5, rows, nullptr, &problem).ok());
    EXPECT_EQ(problem.fault, CourseFault::None);
    // With no fault the text is empty, so a caller can test for it.
    EXPECT_EQ(courseProblemText(problem, "5/1", 5), "");
}

// The method line's fields are separated by '^', and the name, bells and notation are the ones
// used here. This Major notation does not come round within 130 changes, so it gives NoRounds.
TEST(InputFileErrorMessage, NamesTheLineTheMethodAndTheProblem)
{
    Method m;
    ASSERT_TRUE(parseMethodLine("Cambridge Surprise Major^8^x/38/x/14/x/1258/x/36/x/14/x/58/x/"
                                "16/x/78/x/16/x/58/x/14/x/36/x/1258/x/14/x/38/x/12^-1^32",
                                m));
    // Set by hand, because the message names the line number held in m.
    m.line = 3;
    RowBlock rows;
    CourseProblem problem;
    ASSERT_FALSE(buildMethodsFileCourse(m.notation, m.bells, rows, nullptr, &problem).ok());
    EXPECT_EQ(inputFileErrorMessage(m, problem),
              "Error in Input File - Methods.tby\n"
              "line 3, Cambridge Surprise Major: not back in rounds within 130 changes");

    // With an empty name the message gives the line number alone before the colon.
    m.name.clear();
    // The fourth element "4" makes 4ths with three bells in front of it, an odd number, so
    // building fails with WrongElement.
    m.notation = "x/14/x/4";
    m.bells = 6;
    m.line = 2;
    ASSERT_FALSE(buildMethodsFileCourse(m.notation, m.bells, rows, nullptr, &problem).ok());
    EXPECT_EQ(inputFileErrorMessage(m, problem),
              "Error in Input File - Methods.tby\n"
              "line 2: element 4 (4) makes place 4 with an odd number of bells in front of it, "
              "so one of them has no bell to swap with");
}

// The pieces come with the course, as buildPieces finds them from its rows.
TEST(BuildCourse, PiecesAreThoseOfTheRows)
{
    auto methods = std::make_unique<MethodTable>();
    const std::vector<std::string_view> lines(BuiltinMethodLines.begin(), BuiltinMethodLines.end());
    // Returns how many lines parsed into the table; those methods are then read back by index.
    const int count = parseMethodLines(lines, *methods);
    for (int i = 0; i < count; ++i) {
        const Method& m = (*methods)[static_cast<std::size_t>(i)];
        RowBlock rows;
        std::vector<std::uint8_t> pieces;
        std::vector<std::uint8_t> fromRows;
        // Passing the pieces vector makes the builder fill it alongside the rows.
        ASSERT_TRUE(buildMethodsFileCourse(m.notation, m.bells, rows, &pieces).ok()) << m.name;
        ASSERT_TRUE(buildPieces(rows, fromRows).ok()) << m.name;
        // One cell per bell per row: for 60 changes on six bells, 61 * 6 = 366 cells, and only
        // those are compared.
        const auto cells = static_cast<std::size_t>((rows.changes + 1) * rows.stage);
        EXPECT_TRUE(std::equal(fromRows.begin(), fromRows.begin() + cells, pieces.begin()))
            << m.name;
    }
}

// A methods-file method rung from its notation in standard notation (as touches are) gives
// the rows the game's own reading of the file gives, for every built-in method.
TEST(BuildCourse, EveryBuiltinMethodRingsTheSameInStandardNotation)
{
    auto methods = std::make_unique<MethodTable>();
    const std::vector<std::string_view> lines(BuiltinMethodLines.begin(), BuiltinMethodLines.end());
    const int count = parseMethodLines(lines, *methods);
    // 29 parsed methods, one for each entry of the council table above.
    ASSERT_EQ(count, 29);
    for (int i = 0; i < count; ++i) {
        const Method& m = (*methods)[static_cast<std::size_t>(i)];
        SCOPED_TRACE(m.name);
        // For every built-in, standardNotation must equal the file notation with '/' turned into
        // '.', so the two spellings differ only in their separator.
        const std::string standard = standardNotation(m.notation, m.bells);
        std::string dotted = m.notation;
        std::replace(dotted.begin(), dotted.end(), '/', '.');
        EXPECT_EQ(standard, dotted);
        const Course file = build(m.notation, m.bells);
        ASSERT_TRUE(file.status.ok());
        RowBlock course;
        std::string error;
        ASSERT_TRUE(buildPlainCourse(standard, m.bells, course, error)) << error;
        // ASSERT stops at the first differing row, so one mismatch is reported rather than every
        // row after it.
        ASSERT_EQ(course.changes, file.changes);
        for (int r = 0; r <= course.changes; ++r)
            ASSERT_EQ(course.rowText(r), file.rows[static_cast<std::size_t>(r)]) << "row " << r;
    }
}

} // namespace
