/*
 * Tests the piece codes that say, for each bell in each row, where its line comes in from the row
 * above and where it goes to the row below. Each code is four times the entry plus the exit, and
 * both run from 0 to 3. Courses built from notation, and hand-written blocks, are passed to
 * buildPieces, which writes one code per cell at row × stage + place and reports errors through a
 * Status. pieceCode packs a single pair and keeps the first failure, and entryOnlyCode drops the
 * exit half.
 */
#include "engine/Pieces.h"
#include "engine/Course.h"
#include "engine/PlainCourse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

// Keeps a course's rows and the codes built from them together, so piece() can index a cell with
// the block's own stage.
struct Line {
    RowBlock rows;
    std::vector<std::uint8_t> pieces;
    int changes = 0;

    int piece(int row, int place) const
    {
        return pieces[static_cast<std::size_t>(row * rows.stage + place)];
    }
};

// A methods-file course, and its pieces found from its rows.
std::unique_ptr<Line> build(std::string_view notation, int bells)
{
    auto l = std::make_unique<Line>();
    EXPECT_TRUE(buildMethodsFileCourse(notation, bells, l->rows).ok());
    l->changes = l->rows.changes;
    EXPECT_TRUE(buildPieces(l->rows, l->pieces).ok());
    return l;
}

// Rows written out, one string of bells a row.
RowBlock block(const std::vector<std::vector<std::uint8_t>>& rows)
{
    RowBlock b;
    b.stage = static_cast<int>(rows.front().size());
    // A block of n rows holds n - 1 changes, because row 0 is the row the changes start from.
    b.changes = static_cast<int>(rows.size()) - 1;
    for (const auto& row : rows)
        b.bells.insert(b.bells.end(), row.begin(), row.end());
    return b;
}

std::vector<int> pieceRow(const Line& l, int row, int bells)
{
    std::vector<int> codes;
    for (int p = 0; p < bells; ++p)
        codes.push_back(l.piece(row, p));
    return codes;
}

struct RowCase {
    std::string_view method;
    std::string_view notation;
    int bells;
    int row; // -1: the last row
    std::vector<int> codes;
};

class PieceRowTest : public testing::TestWithParam<RowCase> {};

TEST_P(PieceRowTest, CodesFollowTheBellsIntoAndOutOfTheRow)
{
    const RowCase& c = GetParam();
    const auto l = build(c.notation, c.bells);
    // A row of -1 stands for the final row, whose index equals the number of changes.
    const int row = c.row < 0 ? l->changes : c.row;
    EXPECT_EQ(pieceRow(*l, row, c.bells), c.codes) << c.method << " row " << row;
}

// In row 0 of Plain Bob Doubles the change 5 sends the bell in 1sts up to 2nds, giving exit 3,
// while 5ths stays, giving 2. In row 1 the bell in 1sts came down from 2nds and stays for the
// change 1, so its code is 4 × 3 + 2 = 14.
INSTANTIATE_TEST_SUITE_P(
    Table, PieceRowTest,
    testing::Values(
        RowCase{"Plain Bob Doubles", "5/1/5/1/5/1/5/1/5/125", 5, 0, {3, 1, 3, 1, 2}},
        RowCase{"Plain Bob Doubles", "5/1/5/1/5/1/5/1/5/125", 5, 1, {14, 7, 13, 7, 9}},
        RowCase{"Plain Bob Doubles", "5/1/5/1/5/1/5/1/5/125", 5, 9, {14, 6, 15, 5, 10}},
        RowCase{"Plain Bob Doubles", "5/1/5/1/5/1/5/1/5/125", 5, -1, {8, 8, 12, 4, 8}},
        RowCase{"Grandsire Doubles", "3/1/5/1/5/1/5/1/5/1", 5, 0, {3, 1, 2, 3, 1}},
        RowCase{"Grandsire Doubles", "3/1/5/1/5/1/5/1/5/1", 5, -1, {8, 12, 4, 12, 4}},
        RowCase{"Plain Bob Minor", "x/16/x/16/x/16/x/16/x/16/x/12", 6, 0, {3, 1, 3, 1, 3, 1}},
        RowCase{"Plain Bob Minor", "x/16/x/16/x/16/x/16/x/16/x/12", 6, -1, {8, 8, 12, 4, 12, 4}}));

TEST(BuildPieces, FirstRowHasNoEntryAndLastRowNoExit)
{
    const auto l = build("x/36/x/14/x/12/x/36/x/14/x/56/x/14/x/36/x/12/x/14/x/36/x/12", 6);
    for (int p = 0; p < 6; ++p) {
        // Row 0 has no row above it, so its entry half is 0 and its exit is not; the last row has
        // no row below, so the halves are the other way round.
        EXPECT_EQ(l->piece(0, p) / 4, 0) << "place " << p + 1;
        EXPECT_NE(l->piece(0, p) % 4, 0);
        EXPECT_EQ(l->piece(l->changes, p) % 4, 0) << "place " << p + 1;
        EXPECT_NE(l->piece(l->changes, p) / 4, 0);
    }
}

struct CodeCase {
    int entry;
    int exit;
    int code;
    std::string_view error;
};

class PieceCodeTest : public testing::TestWithParam<CodeCase> {};

TEST_P(PieceCodeTest, PacksEntryAndExitOrFails)
{
    const CodeCase& c = GetParam();
    Status status;
    EXPECT_EQ(pieceCode(c.entry, c.exit, status), c.code);
    EXPECT_EQ(status.message(), c.error);
}

// Entry and exit must each lie in 0 to 3, and a bad value gives code 0. When both are bad, as with
// -1 and 9, the entry is reported.
INSTANTIATE_TEST_SUITE_P(
    Table, PieceCodeTest,
    testing::Values(CodeCase{0, 0, 0, ""}, CodeCase{0, 3, 3, ""}, CodeCase{1, 0, 4, ""},
                    CodeCase{2, 2, 10, ""}, CodeCase{3, 1, 13, ""}, CodeCase{3, 3, 15, ""},
                    CodeCase{4, 1, 0, "Error in LineIn"}, CodeCase{-1, 9, 0, "Error in LineIn"},
                    CodeCase{1, 4, 0, "Error in LineOut"}, CodeCase{0, -1, 0, "Error in LineOut"}));

TEST(PieceCode, KeepsTheFirstFailure)
{
    Status status;
    // The first call fails on its exit. The second would fail on its entry, but the message
    // already in the Status must stay.
    pieceCode(1, 7, status);
    pieceCode(7, 1, status);
    EXPECT_EQ(status.message(), "Error in LineOut");
}

TEST(EntryOnlyCode, DropsTheExitOfEveryCodeThatHasAnEntry)
{
    // Codes 0 to 3 have no entry and are returned unchanged. Every other code keeps only four
    // times its entry, so 6 becomes 4 and 13 becomes 12.
    const int expected[16] = {0, 1, 2, 3, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12};
    for (int code = 0; code < 16; ++code)
        EXPECT_EQ(entryOnlyCode(code), expected[code]) << "code " << code;
}

TEST(BuildPieces, ReportsRowsThatJumpMoreThanOnePlaceAndGoesOn)
{
    // Bells 1 and 3 jump two places.
    const RowBlock rows = block({{1, 2, 3}, {3, 2, 1}, {1, 2, 3}});
    // Twelve cells preset to 99 for a block of only nine, so any cell left unwritten still shows
    // 99.
    std::vector<std::uint8_t> pieces(12, 99);
    // The rows are 123, 321, 123. The error is reported, but every other cell is still filled.
    // Cell 4, bell 2 in 2nds between two rows, is the full bar 10; cell 7, in the last row, has
    // entry 2 and no exit, giving 8.
    const Status s = buildPieces(rows, pieces);
    EXPECT_EQ(s.message(), "Error in LineOut");
    EXPECT_EQ(pieces[0], 0) << "a failed cell gets code 0";
    EXPECT_EQ(pieces[1], 2) << "bell 2 makes its place";
    EXPECT_EQ(pieces[4], 10);
    EXPECT_EQ(pieces[7], 8);
    EXPECT_EQ(pieces[9], 99) << "nothing beyond the rows is touched";
}

TEST(BuildPieces, ABellMissingFromTheRowAboveIsALineInError)
{
    // Every bell of the first row is found in the second; bell 3 is not in the first.
    const RowBlock rows = block({{1, 2, 2}, {1, 2, 3}});
    std::vector<std::uint8_t> pieces;
    // Bell 3 of the second row, cell 5, has no row-above position and so gets 0. Bell 1 in that
    // row, cell 3, still gets entry 2 and no exit, giving 8.
    EXPECT_EQ(buildPieces(rows, pieces).message(), "Error in LineIn");
    EXPECT_EQ(pieces[5], 0);
    EXPECT_EQ(pieces[3], 8);
}

TEST(BuildPieces, RefusesBlocksWithoutTheirRows)
{
    std::vector<std::uint8_t> pieces;
    RowBlock none = block({{1, 2, 3}});
    // A zero stage is refused, and so is a change count larger than the rows the block holds, here
    // 5 against two rows.
    none.stage = 0;
    EXPECT_FALSE(buildPieces(none, pieces).ok());
    RowBlock short_ = block({{1, 2, 3}, {2, 1, 3}});
    short_.changes = 5;
    EXPECT_FALSE(buildPieces(short_, pieces).ok());
}

TEST(BuildPieces, ThreeBlowsInOnePlaceDrawAFullBar)
{
    const auto l = build("5/1/5/1/5/1/5/1/5/125", 5);
    // Bell 4 stays in 5ths at rows 8, 9 and 10 through the changes 5 and 125, so row 9's cell has
    // entry and exit both 2.
    EXPECT_EQ(l->rows.bellAt(9, 4), 4);
    EXPECT_EQ(l->piece(9, 4), 10);
}

} // namespace
