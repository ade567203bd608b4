#include "engine/Pieces.h"
#include "engine/Course.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

struct TLine {
    TRowTable Rows{};
    TPieceTable Pieces{};
    int Changes = 0;
};

std::unique_ptr<TLine> Build(std::string_view Notation, int Bells)
{
    auto L = std::make_unique<TLine>();
    EXPECT_TRUE(BuildCourse(Notation, Bells, L->Rows, L->Changes).Ok());
    EXPECT_TRUE(BuildPieces(L->Rows, Bells, L->Changes, L->Pieces).Ok());
    return L;
}

std::vector<int> PieceRow(const TLine& L, int Row, int Bells)
{
    return std::vector<int>(L.Pieces[Row].begin(), L.Pieces[Row].begin() + Bells);
}

struct TRowCase {
    std::string_view Method;
    std::string_view Notation;
    int Bells;
    int Row; // -1: the last row
    std::vector<int> Codes;
};

class PieceRowTest : public testing::TestWithParam<TRowCase> {};

TEST_P(PieceRowTest, CodesFollowTheBellsIntoAndOutOfTheRow)
{
    const TRowCase& C = GetParam();
    const auto L = Build(C.Notation, C.Bells);
    const int Row = C.Row < 0 ? L->Changes : C.Row;
    EXPECT_EQ(PieceRow(*L, Row, C.Bells), C.Codes) << C.Method << " row " << Row;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PieceRowTest,
    testing::Values(
        TRowCase{"Plain Bob Doubles", "5/1/5/1/5/1/5/1/5/125", 5, 0, {3, 1, 3, 1, 2}},
        TRowCase{"Plain Bob Doubles", "5/1/5/1/5/1/5/1/5/125", 5, 1, {14, 7, 13, 7, 9}},
        TRowCase{"Plain Bob Doubles", "5/1/5/1/5/1/5/1/5/125", 5, 9, {14, 6, 15, 5, 10}},
        TRowCase{"Plain Bob Doubles", "5/1/5/1/5/1/5/1/5/125", 5, -1, {8, 8, 12, 4, 8}},
        TRowCase{"Grandsire Doubles", "3/1/5/1/5/1/5/1/5/1", 5, 0, {3, 1, 2, 3, 1}},
        TRowCase{"Grandsire Doubles", "3/1/5/1/5/1/5/1/5/1", 5, -1, {8, 12, 4, 12, 4}},
        TRowCase{"Plain Bob Minor", "x/16/x/16/x/16/x/16/x/16/x/12", 6, 0, {3, 1, 3, 1, 3, 1}},
        TRowCase{"Plain Bob Minor", "x/16/x/16/x/16/x/16/x/16/x/12", 6, -1, {8, 8, 12, 4, 12, 4}}));

TEST(BuildPieces, FirstRowHasNoEntryAndLastRowNoExit)
{
    const auto L = Build("x/36/x/14/x/12/x/36/x/14/x/56/x/14/x/36/x/12/x/14/x/36/x/12", 6);
    for (int P = 0; P < 6; ++P) {
        EXPECT_EQ(L->Pieces[0][P] / 4, 0) << "place " << P + 1;
        EXPECT_NE(L->Pieces[0][P] % 4, 0);
        EXPECT_EQ(L->Pieces[L->Changes][P] % 4, 0) << "place " << P + 1;
        EXPECT_NE(L->Pieces[L->Changes][P] / 4, 0);
    }
}

struct TCodeCase {
    int Entry;
    int Exit;
    int Code;
    std::string_view Error;
};

class PieceCodeTest : public testing::TestWithParam<TCodeCase> {};

TEST_P(PieceCodeTest, PacksEntryAndExitOrFails)
{
    const TCodeCase& C = GetParam();
    TStatus Status;
    EXPECT_EQ(PieceCode(C.Entry, C.Exit, Status), C.Code);
    EXPECT_EQ(Status.Message(), C.Error);
}

INSTANTIATE_TEST_SUITE_P(Table, PieceCodeTest,
                         testing::Values(TCodeCase{0, 0, 0, ""}, TCodeCase{0, 3, 3, ""},
                                         TCodeCase{1, 0, 4, ""}, TCodeCase{2, 2, 10, ""},
                                         TCodeCase{3, 1, 13, ""}, TCodeCase{3, 3, 15, ""},
                                         TCodeCase{4, 1, 0, "Error in LineIn"},
                                         TCodeCase{-1, 9, 0, "Error in LineIn"},
                                         TCodeCase{1, 4, 0, "Error in LineOut"},
                                         TCodeCase{0, -1, 0, "Error in LineOut"}));

TEST(PieceCode, KeepsTheFirstFailure)
{
    TStatus Status;
    PieceCode(1, 7, Status);
    PieceCode(7, 1, Status);
    EXPECT_EQ(Status.Message(), "Error in LineOut");
}

TEST(EntryOnlyCode, DropsTheExitOfEveryCodeThatHasAnEntry)
{
    const int Expected[16] = {0, 1, 2, 3, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12};
    for (int Code = 0; Code < 16; ++Code)
        EXPECT_EQ(EntryOnlyCode(Code), Expected[Code]) << "code " << Code;
}

TEST(BuildPieces, ReportsRowsThatJumpMoreThanOnePlaceAndGoesOn)
{
    auto L = std::make_unique<TLine>();
    L->Rows[0] = {1, 2, 3};
    L->Rows[1] = {3, 2, 1}; // bells 1 and 3 jump two places
    L->Rows[2] = {1, 2, 3};
    for (auto& Row : L->Pieces)
        Row.fill(99);
    const TStatus S = BuildPieces(L->Rows, 3, 2, L->Pieces);
    EXPECT_EQ(S.Message(), "Error in LineOut");
    EXPECT_EQ(L->Pieces[0][0], 0) << "a failed cell gets code 0";
    EXPECT_EQ(L->Pieces[0][1], 2) << "bell 2 makes its place";
    EXPECT_EQ(L->Pieces[1][1], 10);
    EXPECT_EQ(L->Pieces[2][1], 8);
    EXPECT_EQ(L->Pieces[0][3], 99) << "nothing beyond the stage is touched";
}

TEST(BuildPieces, ABellMissingFromTheRowAboveIsALineInError)
{
    auto L = std::make_unique<TLine>();
    L->Rows[0] = {1, 2, 2}; // every bell here is found in the row below
    L->Rows[1] = {1, 2, 3}; // bell 3 is not in the row above
    EXPECT_EQ(BuildPieces(L->Rows, 3, 1, L->Pieces).Message(), "Error in LineIn");
    EXPECT_EQ(L->Pieces[1][2], 0);
    EXPECT_EQ(L->Pieces[1][0], 8);
}

TEST(BuildPieces, RefusesTablesOutsideItsLimits)
{
    auto L = std::make_unique<TLine>();
    EXPECT_FALSE(BuildPieces(L->Rows, 9, 2, L->Pieces).Ok());
    EXPECT_FALSE(BuildPieces(L->Rows, 5, MaxRows, L->Pieces).Ok());
    EXPECT_FALSE(BuildPieces(L->Rows, 0, 2, L->Pieces).Ok());
}

TEST(BuildPieces, ThreeBlowsInOnePlaceDrawAFullBar)
{
    const auto L = Build("5/1/5/1/5/1/5/1/5/125", 5);
    EXPECT_EQ(L->Rows[9][4], 4);
    EXPECT_EQ(L->Pieces[9][4], 10);
}

} // namespace
