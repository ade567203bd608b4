#include "engine/Course.h"
#include "library/BuiltinMethods.h"
#include "library/MethodsFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

// A course as text, one row a string: "12345".
struct TCourse {
    TStatus Status;
    int Changes = 0;
    std::vector<std::string> Rows;
};

TCourse Build(std::string_view Notation, int Bells)
{
    auto Rows = std::make_unique<TRowTable>();
    TCourse C;
    C.Status = BuildCourse(Notation, Bells, *Rows, C.Changes);
    if (C.Status.Ok())
        for (int R = 0; R <= C.Changes; ++R) {
            std::string Row;
            for (int P = 0; P < Bells; ++P)
                Row += static_cast<char>('0' + (*Rows)[R][P]);
            C.Rows.push_back(Row);
        }
    return C;
}

TEST(BuildCourse, PlainBobDoublesFollowsTheNotationLeadByLead)
{
    const TCourse C = Build("5/1/5/1/5/1/5/1/5/125", 5);
    ASSERT_TRUE(C.Status.Ok());
    ASSERT_EQ(C.Changes, 40);
    const std::vector<std::string> FirstLead = {"12345", "21435", "24153", "42513",
                                                "45231", "54321", "53412", "35142",
                                                "31524", "13254", "13524"};
    EXPECT_EQ(std::vector<std::string>(C.Rows.begin(), C.Rows.begin() + 11), FirstLead);
    EXPECT_EQ(C.Rows[20], "15432");
    EXPECT_EQ(C.Rows[30], "14253");
    EXPECT_EQ(C.Rows[40], "12345");
}

TEST(BuildCourse, EveryBuiltinMethodHasItsNumberOfChanges)
{
    const std::vector<std::pair<std::string, int>> Expected = {
        {"Plain Bob Doubles", 40},
        {"New Bob Doubles", 40},
        {"Winchendon Place Bob Doubles", 40},
        {"St Hilary's Bob Doubles", 40},
        {"Steadman Bob Doubles", 40},
        {"Union Bob Doubles", 40},
        {"St Martin's Bob Doubles", 40},
        {"Shipway Place Bob Doubles", 40},
        {"St Simon's Bob Doubles", 40},
        {"Reverse Canterbury Pleasure Place Bob Doubles", 40},
        {"Grandsire Doubles", 30},
        {"Steadman Doubles", 60},
        {"Erin Doubles", 30},
        {"Plain Bob Minor", 60},
        {"Little Bob Minor", 40},
        {"Double Oxford Bob Minor", 60},
        {"St Clement's College Bob Minor", 60},
        {"Double Court Bob Minor", 60},
        {"Single Oxford Bob Minor", 60},
        {"Kent Treble Bob Minor", 120},
        {"Oxford Treble Bob Minor", 120},
        {"Norwich Suprise Minor", 120},
        {"Cambridge Suprise Minor", 120},
        {"Beverley Suprise Minor", 120},
        {"Surfleet Suprise Minor", 120},
        {"Carlisle Suprise Minor", 120},
        {"London Suprise Minor", 120},
        {"Ipswich Suprise Minor", 120},
        {"Bourne Suprise Minor", 120}};
    ASSERT_EQ(BuiltinMethodLines.size(), Expected.size() + 1);
    for (std::size_t I = 0; I < Expected.size(); ++I) {
        TMethod M;
        ASSERT_TRUE(ParseMethodLine(BuiltinMethodLines[I + 1], M));
        EXPECT_EQ(M.Name, Expected[I].first);
        const TCourse C = Build(M.Notation, M.Bells);
        EXPECT_TRUE(C.Status.Ok()) << M.Name;
        EXPECT_EQ(C.Changes, Expected[I].second) << M.Name;
        // Rounds only at the two ends.
        for (int R = 1; R < C.Changes; ++R)
            EXPECT_NE(C.Rows[R], C.Rows[0]) << M.Name << " row " << R;
    }
}

struct TNotationCase {
    std::string_view Name;
    std::string_view Notation;
    int Bells;
    int Changes;                             // when it builds
    std::vector<std::string> FirstRows = {}; // rows 1.. when given
};

class NotationTest : public testing::TestWithParam<TNotationCase> {};

TEST_P(NotationTest, BuildsTheRowsTheElementsName)
{
    const TNotationCase& T = GetParam();
    const TCourse C = Build(T.Notation, T.Bells);
    ASSERT_TRUE(C.Status.Ok());
    EXPECT_EQ(C.Changes, T.Changes);
    for (std::size_t I = 0; I < T.FirstRows.size(); ++I)
        EXPECT_EQ(C.Rows.at(I + 1), T.FirstRows[I]) << "row " << I + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NotationTest,
    testing::Values(
        TNotationCase{"AllPlacesMadeIsRoundsAtOnce", "123456", 6, 1, {"123456"}},
        TNotationCase{"EmptyNotationCrossesEveryPair", "", 6, 2, {"214365", "123456"}},
        TNotationCase{"TwoCrossesEndTheCourseEarly", "x/x/16/16/16", 6, 2},
        TNotationCase{"DigitsInAnyOrder", "61/x", 6, 12, {"132546", "315264"}},
        TNotationCase{"DigitsAmongOtherCharacters", "a6b1/x", 6, 12, {"132546", "315264"}},
        TNotationCase{"TrailingSlashAddsAnEmptyElement", "16/", 6, 12, {"132546", "315264"}},
        TNotationCase{"UnpairedLastPlaceIsMade", "x", 5, 2, {"21435", "12345"}},
        TNotationCase{"OneBell", "", 1, 1, {"1"}},
        TNotationCase{"EightBells", "x/18", 8, 16, {"21436587", "24163857"}},
        TNotationCase{"NotationCyclesAsOftenAsNeeded", "5/1", 5, 10, {"21435", "24153"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TErrorCase {
    std::string_view Name;
    std::string_view Notation;
    int Bells;
    TCourseFault Fault;
    int Element; // WrongElement: 0-based
    int Place;   // WrongElement
    std::string Text;
};

class CourseErrorTest : public testing::TestWithParam<TErrorCase> {};

TEST_P(CourseErrorTest, IsAnInputFileErrorThatSaysWhichProblem)
{
    const TErrorCase& T = GetParam();
    auto Rows = std::make_unique<TRowTable>();
    int Changes = 0;
    TCourseProblem Problem{TCourseFault::None, -1, -1};
    const TStatus S = BuildCourse(T.Notation, T.Bells, *Rows, Changes, &Problem);
    EXPECT_EQ(S.Message(), "Error in Input File - Methods.tby");
    EXPECT_EQ(Problem.Fault, T.Fault);
    if (T.Fault == TCourseFault::WrongElement) {
        EXPECT_EQ(Problem.Element, T.Element);
        EXPECT_EQ(Problem.Place, T.Place);
    }
    EXPECT_EQ(CourseProblemText(Problem, T.Notation, T.Bells), T.Text);
    EXPECT_EQ(Build(T.Notation, T.Bells).Status.Message(), S.Message())
        << "the same without asking";
}

INSTANTIATE_TEST_SUITE_P(
    Table, CourseErrorTest,
    testing::Values(
        TErrorCase{"PlaceTwoWithoutPlaceOne", "2", 5, TCourseFault::WrongElement, 0, 2,
                   "element 1 (2) makes place 2 with an odd number of bells in front of it, so "
                   "one of them has no bell to swap with"},
        TErrorCase{"WrongElementLaterInTheNotation", "5/1/5/13", 5, TCourseFault::WrongElement, 3,
                   3,
                   "element 4 (13) makes places 1 and 3 with an odd number of bells between "
                   "them, so one of them has no bell to swap with"},
        TErrorCase{"ThreeBellsBetween", "x/15/x/16", 6, TCourseFault::WrongElement, 1, 5,
                   "element 2 (15) makes places 1 and 5 with an odd number of bells between "
                   "them, so one of them has no bell to swap with"},
        TErrorCase{"DigitsInAnyOrderAndOtherCharacters", "x/3.1", 6, TCourseFault::WrongElement, 1,
                   3,
                   "element 2 (3.1) makes places 1 and 3 with an odd number of bells between "
                   "them, so one of them has no bell to swap with"},
        TErrorCase{"SevenNamedWithoutSixOnSix", "17", 6, TCourseFault::WrongElement, 0, 7,
                   "element 1 (17) names place 7, but there are only 6 bells"},
        TErrorCase{"NineNamedWithoutEightOnEight", "x/19", 8, TCourseFault::WrongElement, 1, 9,
                   "element 2 (19) names place 9, but there are only 8 bells"},
        TErrorCase{"ALongElementIsShortened", "x/1abcdefghijklmnopqrstuvw9", 8,
                   TCourseFault::WrongElement, 1, 9,
                   "element 2 (1abcdefghijklmnopqrs...) names place 9, but there are only 8 "
                   "bells"},
        TErrorCase{"NoBells", "5/1", 0, TCourseFault::BellsOutOfRange, 0, 0,
                   "the number of bells is 0; it must be 1 to 8"},
        TErrorCase{"NineBells", "5/1", 9, TCourseFault::BellsOutOfRange, 0, 0,
                   "the number of bells is 9; it must be 1 to 8"},
        TErrorCase{"NegativeBells", "5/1", -1, TCourseFault::BellsOutOfRange, 0, 0,
                   "the number of bells is -1; it must be 1 to 8"},
        TErrorCase{"NotRoundsByRow130", "36/58/1238/38/36/1238/58/1238/12/38/1678/x", 8,
                   TCourseFault::NoRounds, 0, 0, "not back in rounds within 130 changes"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(BuildCourse, ASuccessClearsAnEarlierProblem)
{
    auto Rows = std::make_unique<TRowTable>();
    int Changes = 0;
    TCourseProblem Problem;
    ASSERT_FALSE(BuildCourse("2", 5, *Rows, Changes, &Problem).Ok());
    ASSERT_TRUE(BuildCourse("5/1", 5, *Rows, Changes, &Problem).Ok());
    EXPECT_EQ(Problem.Fault, TCourseFault::None);
    EXPECT_EQ(CourseProblemText(Problem, "5/1", 5), "");
}

TEST(InputFileErrorMessage, NamesTheLineTheMethodAndTheProblem)
{
    TMethod M;
    ASSERT_TRUE(ParseMethodLine("Cambridge Surprise Major^8^x/38/x/14/x/1258/x/36/x/14/x/58/x/"
                                "16/x/78/x/16/x/58/x/14/x/36/x/1258/x/14/x/38/x/12^-1^32",
                                M));
    auto Rows = std::make_unique<TRowTable>();
    int Changes = 0;
    TCourseProblem Problem;
    ASSERT_FALSE(BuildCourse(M.Notation, M.Bells, *Rows, Changes, &Problem).Ok());
    EXPECT_EQ(InputFileErrorMessage(1, M, Problem),
              "Error in Input File - Methods.tby\n"
              "line 3, Cambridge Surprise Major: not back in rounds within 130 changes");

    M.Name.clear();
    M.Notation = "x/14/x/4";
    M.Bells = 6;
    ASSERT_FALSE(BuildCourse(M.Notation, M.Bells, *Rows, Changes, &Problem).Ok());
    EXPECT_EQ(InputFileErrorMessage(0, M, Problem),
              "Error in Input File - Methods.tby\n"
              "line 2: element 4 (4) makes place 4 with an odd number of bells in front of it, "
              "so one of them has no bell to swap with");
}

TEST(BuildCourse, LeavesOtherEntriesOfTheTableAlone)
{
    auto Rows = std::make_unique<TRowTable>();
    for (auto& Row : *Rows)
        Row.fill(77);
    int Changes = 0;
    ASSERT_TRUE(BuildCourse("5/1/5/1/5/1/5/1/5/125", 5, *Rows, Changes).Ok());
    EXPECT_EQ((*Rows)[3][5], 77) << "places beyond the stage";
    EXPECT_EQ((*Rows)[41][0], 77) << "rows beyond the course";
}

} // namespace
