// The rules of tracing a line, without a window: what each checked move does, where the
// ringer's keys lead, Hide Bell Exit, the treble guide and the end of the line.
#include "engine/Trace.h"
#include "engine/Course.h"
#include "engine/Pieces.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

// Plain Bob Doubles: 12345 21435 24153 42513 45231 54321 53412 35142 31524 13254 13524 …
// 40 changes. Bell 2 runs in to the lead in row 1, then hunts out.
constexpr const char* PlainBobDoubles = "5/1/5/1/5/1/5/1/5/125";

// Keeps a built course together: the rows of the line and one piece code per cell, which
// Trace::start reads side by side.
struct Line {
    RowBlock rows;
    std::vector<std::uint8_t> pieces;
};

// Fills both members in one call on the given number of bells; a failed build is recorded with
// EXPECT_TRUE rather than stopping the test, so the test carries on with whatever the course
// builder left in the rows.
Line build(const char* notation, int bells)
{
    Line line;
    EXPECT_TRUE(buildMethodsFileCourse(notation, bells, line.rows, &line.pieces).ok());
    return line;
}

// Starts a fresh Trace on Plain Bob Doubles; the working bell is a bell number from 1, while every
// Cell is {place from 0, row}.
Trace startTrace(int workingBell, bool trebleShown = false)
{
    // Built once and kept for the whole run, so every trace started here reads the same course;
    // from this declaration on, the name Line means this variable, not the type.
    static const Line Line = build(PlainBobDoubles, 5);
    Trace trace;
    trace.start(Line.rows, Line.pieces, workingBell, trebleShown);
    return trace;
}

// The cell of the working bell in a row.
Cell bellCell(const Trace& trace, int row)
{
    // Scans each place of the row for the working bell; if none is found, ADD_FAILURE marks the
    // test failed without stopping it, and a default Cell is returned.
    for (int p = 0; p < trace.bells(); ++p)
        if (trace.bellAt({p, row}) == trace.workingBell())
            return {p, row};
    ADD_FAILURE() << "no working bell in row " << row;
    return {};
}

// Bell 3 rings in 3rds in rounds, so the trace starts at {2, 0}; that rounds cell is the only cell
// shown, and all 40 changes after rounds count as untraced.
TEST(Trace, StartsOnTheWorkingBellsPlaceInRounds)
{
    const Trace trace = startTrace(3);
    EXPECT_TRUE(trace.hasLine());
    EXPECT_EQ(trace.changes(), 40);
    EXPECT_EQ(trace.lastCorrect(), (Cell{2, 0}));
    EXPECT_EQ(trace.mistakes(), 0);
    // The bound is inclusive, because a line of 40 changes has 41 rows, rounds included.
    for (int r = 0; r <= trace.changes(); ++r)
        for (int p = 0; p < 5; ++p) {
            EXPECT_EQ(trace.isShown({p, r}), r == 0 && p == 2) << r << "," << p;
            EXPECT_FALSE(trace.isMistake({p, r}));
        }
    EXPECT_EQ(trace.untracedChanges(), 40);
}

// One scripted run: moves and outcomes pair up by index, and the last two fields are the expected
// mistake count and last correct cell after every move is checked.
struct MoveCase {
    const char* name;
    std::vector<Cell> moves;
    std::vector<MoveOutcome> outcomes;
    int mistakes;
    Cell lastCorrect;
};

class TraceMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(TraceMoves, EachCheckedMoveHasItsOutcome)
{
    const MoveCase& c = GetParam();
    // Bell 2 starts at {1, 0}; row 1 is 21435 and row 2 is 24153, so {0, 1} and {0, 2} are its
    // right cells and {2, 1} is a wrong one.
    Trace trace = startTrace(2);
    // A fatal check, so the loop below never indexes outcomes past its end.
    ASSERT_EQ(c.moves.size(), c.outcomes.size());
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
        const MoveResult result = trace.check(c.moves[i]);
        EXPECT_EQ(result.outcome, c.outcomes[i]) << "move " << i;
        // An ignored move repaints nothing; any other outcome repaints exactly the cell that was
        // moved to.
        if (result.outcome != MoveOutcome::Ignored) {
            EXPECT_EQ(result.repaint, c.moves[i]);
        }
        if (result.outcome == MoveOutcome::Correct || result.outcome == MoveOutcome::EndOfLine) {
            EXPECT_TRUE(trace.isShown(c.moves[i]));
        }
        if (result.outcome == MoveOutcome::Mistake) {
            EXPECT_TRUE(trace.isMistake(c.moves[i]));
        }
    }
    EXPECT_EQ(trace.mistakes(), c.mistakes);
    EXPECT_EQ(trace.lastCorrect(), c.lastCorrect);
}

using O = MoveOutcome;
// A mistake leaves the last correct cell where it was, {1, 0} in rounds. A move need not follow
// from the last row: rounds straight to row 40, which is rounds again with bell 2 in 2nds, still
// ends the line. Place 5 on five bells, place -1, row 41 and row -1 all fall outside the line and
// are ignored uncounted. Going back to rounds is checked as a correct move and becomes the last
// correct cell.
INSTANTIATE_TEST_SUITE_P(
    Rules, TraceMoves,
    testing::Values(
        MoveCase{"RightCell", {{0, 1}}, {O::Correct}, 0, {0, 1}},
        MoveCase{"WrongCell", {{2, 1}}, {O::Mistake}, 1, {1, 0}},
        MoveCase{
            "TheSameWrongCellCountsAgain", {{2, 1}, {2, 1}}, {O::Mistake, O::Mistake}, 2, {1, 0}},
        MoveCase{"OnFromAWrongCell", {{2, 1}, {0, 2}}, {O::Mistake, O::Correct}, 1, {0, 2}},
        MoveCase{"GoingBackIsAMoveToo", {{0, 1}, {1, 0}}, {O::Correct, O::Correct}, 0, {1, 0}},
        MoveCase{"OutsideTheLine",
                 {{5, 1}, {-1, 1}, {0, 41}, {0, -1}},
                 {O::Ignored, O::Ignored, O::Ignored, O::Ignored},
                 0,
                 {1, 0}},
        MoveCase{"TheLastRow", {{1, 40}}, {O::EndOfLine}, 0, {1, 40}},
        MoveCase{"AWrongCellInTheLastRow", {{0, 40}}, {O::Mistake}, 1, {1, 0}}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// A default-constructed trace has no line, and clear() drops the line along with its mistake
// count; with no line, checks are ignored and no key leads anywhere.
TEST(Trace, NothingIsCheckedWithoutALine)
{
    Trace never;
    EXPECT_EQ(never.check({0, 0}).outcome, MoveOutcome::Ignored);
    EXPECT_FALSE(never.runIn({1, 0}));
    EXPECT_FALSE(never.typedMove({1, 0}, '1'));

    Trace cleared = startTrace(2);
    cleared.clear();
    EXPECT_EQ(cleared.check({0, 1}).outcome, MoveOutcome::Ignored);
    EXPECT_EQ(cleared.mistakes(), 0);
}

// An empty `to` means the key leads nowhere.
struct KeyCase {
    const char* name;
    Cell from;
    char key; // L R U, or a typed character
    std::optional<Cell> to;
};

class TraceKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(TraceKeys, LeadWhereTheRulesSay)
{
    const KeyCase& c = GetParam();
    Trace trace = startTrace(2);
    // This is the cell that U and 0 return to in the cases below.
    trace.check({0, 1}); // the last correct place is now 1sts in row 1
    std::optional<Cell> to;
    switch (c.key) {
    case 'L':
        to = trace.runIn(c.from);
        break;
    case 'R':
        to = trace.runOut(c.from);
        break;
    case 'U':
        to = trace.backToLastCorrect(c.from);
        break;
    default:
        to = trace.typedMove(c.from, c.key);
    }
    EXPECT_EQ(to, c.to);
}

// L and R lead one place down or up in the next row, and lead nowhere from the front, the back or
// the last row. U returns to the last correct cell {0, 1} from any row but rounds, including the
// last row. 0 does the same from rounds but not from the last row. A digit gives a place in the
// next row ('1' is place 0, '5' is place 4); '6' is past five bells, and '9' and letters give
// nothing.
INSTANTIATE_TEST_SUITE_P(Rules, TraceKeys,
                         testing::Values(KeyCase{"LeftRunsIn", {2, 3}, 'L', Cell{1, 4}},
                                         KeyCase{"LeftAtTheFront", {0, 3}, 'L', std::nullopt},
                                         KeyCase{"LeftInTheLastRow", {2, 40}, 'L', std::nullopt},
                                         KeyCase{"RightRunsOut", {2, 3}, 'R', Cell{3, 4}},
                                         KeyCase{"RightAtTheBack", {4, 3}, 'R', std::nullopt},
                                         KeyCase{"RightInTheLastRow", {2, 40}, 'R', std::nullopt},
                                         KeyCase{"UpGoesBack", {3, 7}, 'U', Cell{0, 1}},
                                         KeyCase{"UpInTheLastRow", {3, 40}, 'U', Cell{0, 1}},
                                         KeyCase{"UpInRounds", {3, 0}, 'U', std::nullopt},
                                         KeyCase{"ZeroGoesBack", {3, 7}, '0', Cell{0, 1}},
                                         KeyCase{"ZeroInRounds", {3, 0}, '0', Cell{0, 1}},
                                         KeyCase{"ZeroInTheLastRow", {3, 40}, '0', std::nullopt},
                                         KeyCase{"OneToTheLead", {3, 7}, '1', Cell{0, 8}},
                                         KeyCase{"FiveBehind", {3, 7}, '5', Cell{4, 8}},
                                         KeyCase{"BeyondTheStage", {3, 7}, '6', std::nullopt},
                                         KeyCase{"Nine", {3, 7}, '9', std::nullopt},
                                         KeyCase{"ALetter", {3, 7}, 'a', std::nullopt},
                                         KeyCase{"DigitInTheLastRow", {3, 40}, '1', std::nullopt}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return info.param.name;
                         });

// Each traced cell keeps the piece code it got when it was traced. While Hide Bell Exit is on, a
// traced cell becomes entryOnlyCode of its full code; switching the option off later does not
// restore cells traced while it was on.
TEST(Trace, HideBellExitDropsTheExitOfCellsTracedWhileItIsOn)
{
    Trace trace = startTrace(2);
    const int before = trace.pieceAt({0, 1});
    trace.check({0, 1});
    EXPECT_EQ(trace.pieceAt({0, 1}), before); // traced with the exit shown

    trace.setHideBellExit(true);
    // The working bell's right cell in row 2, which follows on from the correct move into row 1.
    const Cell next = bellCell(trace, 2);
    const int full = trace.pieceAt(next);
    trace.check(next);
    EXPECT_EQ(trace.pieceAt(next), entryOnlyCode(full));
    EXPECT_NE(trace.pieceAt(next), full);
    EXPECT_EQ(trace.pieceAt({0, 1}), before); // cells already traced keep their look

    trace.setHideBellExit(false);
    EXPECT_EQ(trace.pieceAt(next), entryOnlyCode(full));
    const Cell third = bellCell(trace, 3);
    const int thirdFull = trace.pieceAt(third);
    trace.check(third);
    EXPECT_EQ(trace.pieceAt(third), thirdFull);
}

// With the guide on, every cell of bell 1 is shown as well as the working bell's rounds cell. When
// bell 1 is the working bell, those two overlap, so hiding the guide also hides its rounds cell,
// as the second loop checks.
TEST(Trace, TheTrebleGuideIsShownAndHidden)
{
    for (const int workingBell : {1, 3}) {
        Trace trace = startTrace(workingBell, true);
        for (int r = 0; r <= trace.changes(); ++r)
            for (int p = 0; p < 5; ++p)
                EXPECT_EQ(trace.isShown({p, r}),
                          trace.bellAt({p, r}) == 1 || (r == 0 && p == workingBell - 1));
        trace.setTrebleShown(false);
        for (int r = 0; r <= trace.changes(); ++r)
            for (int p = 0; p < 5; ++p)
                if (trace.bellAt({p, r}) == 1) {
                    EXPECT_FALSE(trace.isShown({p, r}));
                }
    }
}

// setLeadEnds takes an offset and a period: (-1, 10) marks rows 9, 19, 29 and 39. A period of 0
// marks no lead end at row 5, and (INT_MIN, -1) must mark every row without overflowing.
TEST(Trace, LeadEnds)
{
    Trace trace = startTrace(2);
    trace.setLeadEnds(-1, 10);
    for (int r = 0; r <= 40; ++r)
        EXPECT_EQ(trace.isLeadEnd(r), r % 10 == 9) << r;
    trace.setLeadEnds(5, 0);
    EXPECT_FALSE(trace.isLeadEnd(5));
    trace.setLeadEnds(INT_MIN, -1); // no overflow, every row
    EXPECT_TRUE(trace.isLeadEnd(7));
}

// Mistakes are made first, in rows 1 to mistakesFirst, and the rows are then traced again
// correctly from row 1.
struct EndCase {
    const char* name;
    int mistakesFirst; // wrong cells in rows 1 .. n before tracing
    int rowsTraced;    // rows 1 .. rowsTraced traced by the working bell, then the last row
    bool hideBellExit;
    const char* message;
};

class TraceEnd : public testing::TestWithParam<EndCase> {};

TEST_P(TraceEnd, TheEndOfTheLineSaysWhatHappened)
{
    const EndCase& c = GetParam();
    Trace trace = startTrace(2);
    trace.setHideBellExit(c.hideBellExit);
    // The wrong cell is one place to the right of the right one, wrapping from place 4 back to
    // place 0.
    for (int r = 1; r <= c.mistakesFirst; ++r) {
        const Cell right = bellCell(trace, r);
        EXPECT_EQ(trace.check({(right.place + 1) % 5, r}).outcome, MoveOutcome::Mistake);
    }
    for (int r = 1; r <= c.rowsTraced; ++r)
        EXPECT_EQ(trace.check(bellCell(trace, r)).outcome, MoveOutcome::Correct);
    // Row 40 is always checked last; a correct move into it ends the line whatever was left out
    // before it.
    EXPECT_EQ(trace.check(bellCell(trace, 40)).outcome, MoveOutcome::EndOfLine);
    EXPECT_EQ(trace.endOfLineMessage(), c.message);
}

// Rows 1 to 39 need tracing, since the move into row 40 itself counts as traced. So tracing none
// leaves 39 untraced, tracing 38 leaves 1 (singular "change"), and one mistake in row 1 plus rows
// 1 to 20 traced leaves rows 21 to 39, which is 19. Thirty-nine mistakes and nothing traced gives
// only the mistakes message, because each mistake counts as tracing its row. A clean run suggests
// Hide Bell Exit only when the option was off.
INSTANTIATE_TEST_SUITE_P(
    Rules, TraceEnd,
    testing::Values(
        EndCase{"Clean", 0, 39, false,
                "Congratulations you have made it to the end without any mistakes ... now try it "
                "the hard way ... with the Hide Bell Exit option"},
        EndCase{"CleanTheHardWay", 0, 39, true,
                "Congratulations you have made it to the end without any mistakes"},
        EndCase{"WithMistakes", 2, 39, false, "You made 2 mistakes ... Better luck next time"},
        // A mistake counts as having traced its row.
        EndCase{"MistakesInTheUntracedRows", 39, 0, false,
                "You made 39 mistakes ... Better luck next time"},
        EndCase{"NothingTraced", 0, 0, false,
                "You reached the end, but 39 changes were not traced."},
        EndCase{"OneRowLeftOut", 0, 38, true, "You reached the end, but 1 change was not traced."},
        EndCase{"LeftOutAndWrong", 1, 20, false,
                "You reached the end, but 19 changes were not traced, and you made 1 mistake."}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// Starting a new line resets the count, the marks and the shown cells: bell 6 on six bells starts
// at {5, 0}, with all 60 changes untraced.
TEST(Trace, StartingAgainForgetsTheLastLine)
{
    Trace trace = startTrace(2);
    trace.check({3, 1});
    trace.check({0, 1});
    const Line six = build("x/16/x/16/x/16/x/16/x/16/x/12", 6);
    trace.start(six.rows, six.pieces, 6, false);
    EXPECT_EQ(trace.bells(), 6);
    EXPECT_EQ(trace.changes(), 60);
    EXPECT_EQ(trace.mistakes(), 0);
    EXPECT_EQ(trace.lastCorrect(), (Cell{5, 0}));
    EXPECT_FALSE(trace.isMistake({3, 1}));
    EXPECT_FALSE(trace.isShown({0, 1}));
    EXPECT_EQ(trace.untracedChanges(), 60);
}

// ---- Part of the line: a lead, or from a lead head to the end --------------------------

// Bell 2 of Plain Bob Doubles is 4ths place bell in the second lead (row 10 is 13524) and
// 3rds place bell in the fourth (row 30 is 14253).
TEST(TraceSpan, StartsAtTheLeadHeadWithTheLineAboveAsContext)
{
    // Row 10 is the lead head, so the trace starts on bell 2's cell there, {3, 10}. Rows outside
    // 10 to 20 are context; the working bell's path is shown down to the lead head and hidden
    // after it, leaving rows 11 to 20 as the 10 changes still to trace.
    Trace trace = startTrace(2);
    trace.setSpan(10, 20);
    EXPECT_EQ(trace.lastCorrect(), (Cell{3, 10}));
    for (int r = 0; r <= trace.changes(); ++r) {
        EXPECT_EQ(trace.isContext(r), r < 10 || r > 20) << r;
        EXPECT_EQ(trace.isShown(bellCell(trace, r)), r <= 10) << r;
    }
    EXPECT_EQ(trace.untracedChanges(), 10);
    EXPECT_EQ(trace.tracedChanges(), 0);
}

// Moves above or below the span are ignored, and U from the lead head leads nowhere, just as it
// does from rounds for the whole line. One mistake in row 11 followed by rows 11 to 19 traced
// gives 10 traced changes, counting row 20. The message names the place bell from the lead head,
// where bell 2 is in 4ths.
TEST(TraceSpan, OnlyTheSpanIsCheckedAndItsLastRowEndsTheLine)
{
    Trace trace = startTrace(2);
    trace.setSpan(10, 20);
    // Above and below the span nothing is checked, right or wrong.
    EXPECT_EQ(trace.check(bellCell(trace, 5)).outcome, MoveOutcome::Ignored);
    EXPECT_EQ(trace.check({0, 9}).outcome, MoveOutcome::Ignored);
    EXPECT_EQ(trace.check(bellCell(trace, 21)).outcome, MoveOutcome::Ignored);
    EXPECT_EQ(trace.mistakes(), 0);
    // The first checked move is into the row after the lead head.
    EXPECT_FALSE(trace.backToLastCorrect({4, 10}));
    const Cell wrong{(bellCell(trace, 11).place + 1) % 5, 11};
    EXPECT_EQ(trace.check(wrong).outcome, MoveOutcome::Mistake);
    for (int r = 11; r < 20; ++r)
        EXPECT_EQ(trace.check(bellCell(trace, r)).outcome, MoveOutcome::Correct) << r;
    // No key leads on from the span's last row.
    const Cell last = bellCell(trace, 20);
    EXPECT_FALSE(trace.runIn(last));
    EXPECT_FALSE(trace.runOut(last));
    EXPECT_FALSE(trace.typedMove(last, '3'));
    EXPECT_EQ(trace.check(last).outcome, MoveOutcome::EndOfLine);
    EXPECT_EQ(trace.tracedChanges(), 10);
    EXPECT_EQ(trace.mistakeCells(), std::vector<Cell>{wrong});
    EXPECT_EQ(trace.endOfLineMessage(), "4ths place bell, 1 mistake.");
}

// Rows to trace start after the lead head at `first`; `last` is the row that ends the line.
struct SpanEndCase {
    const char* name;
    int first;
    int last;
    int mistakes;   // wrong cells in the span's first rows
    int rowsTraced; // rows after the first traced, then the last
    const char* message;
};

class TraceSpanEnd : public testing::TestWithParam<SpanEndCase> {};

TEST_P(TraceSpanEnd, TheEndSaysWhatWasTraced)
{
    const SpanEndCase& c = GetParam();
    Trace trace = startTrace(2);
    trace.setSpan(c.first, c.last);
    // Each wrong cell is one place to the right of the right cell, wrapping at the back, in rows
    // first+1 to first+mistakes.
    for (int r = c.first + 1; r <= c.first + c.mistakes; ++r)
        trace.check({(bellCell(trace, r).place + 1) % 5, r});
    // Then rows first+1 to first+rowsTraced are traced correctly, which covers the rows already
    // marked as mistakes.
    for (int r = c.first + 1; r <= c.first + c.rowsTraced; ++r)
        trace.check(bellCell(trace, r));
    EXPECT_EQ(trace.check(bellCell(trace, c.last)).outcome, MoveOutcome::EndOfLine);
    EXPECT_EQ(trace.endOfLineMessage(), c.message);
}

// NotAllTraced: a mistake in row 11 and rows 11 to 13 traced, then row 20, leaves rows 14 to 19,
// which is 6 changes. A span from rounds names bell 2's place there, 2nds. A span that ends on the
// line's last row says "to the end". A span of 0 to 40 gets the whole-line words.
INSTANTIATE_TEST_SUITE_P(
    Spans, TraceSpanEnd,
    testing::Values(
        SpanEndCase{"OneLeadClean", 10, 20, 0, 9, "4ths place bell, no mistakes."},
        SpanEndCase{"FirstLeadOnly", 0, 10, 2, 9, "2nds place bell, 2 mistakes."},
        SpanEndCase{"ToTheEnd", 30, 40, 0, 9, "From 3rds place bell to the end, no mistakes."},
        SpanEndCase{"NotAllTraced", 10, 20, 1, 3,
                    "4ths place bell, 1 mistake; 6 changes were not traced."},
        // The whole line keeps the words of a whole line.
        SpanEndCase{"WholeLine", 0, 40, 0, 39,
                    "Congratulations you have made it to the end without any mistakes ... now "
                    "try it the hard way ... with the Hide Bell Exit option"}),
    [](const testing::TestParamInfo<SpanEndCase>& info) { return std::string(info.param.name); });

// Ends past the line are clamped to it, (35, 99) gives 35 to 40, and a span wholly below row 0
// becomes 0 to 0. Assigning a freshly started trace brings back the whole line with all 40 changes
// untraced.
TEST(TraceSpan, IsClampedToTheLineAndForgottenByTheNextStart)
{
    Trace trace = startTrace(2);
    trace.setSpan(35, 99);
    EXPECT_EQ(trace.firstRow(), 35);
    EXPECT_EQ(trace.lastRow(), 40);
    trace.setSpan(-5, -9);
    EXPECT_EQ(trace.firstRow(), 0);
    EXPECT_EQ(trace.lastRow(), 0);
    trace = startTrace(2);
    EXPECT_TRUE(trace.isWholeLine());
    EXPECT_EQ(trace.untracedChanges(), 40);
}

} // namespace

namespace {

// Cambridge Surprise Maximus: 528 changes on twelve, traced from a flat block.
struct BigLine {
    // Filled in two steps, rows by buildPlainCourse and then pieces by buildPieces from those
    // rows.
    RowBlock rows;
    std::vector<std::uint8_t> pieces;
};

const BigLine& cambridgeMaximus()
{
    // The lambda runs once, on the first call, and any failure is recorded there; later calls
    // return the same course.
    static const BigLine line = [] {
        BigLine l;
        std::string error;
        EXPECT_TRUE(
            buildPlainCourse("x3Tx14x125Tx36x147Tx58x169Tx70x18x9Tx10xET,12", 12, l.rows, error))
            << error;
        EXPECT_TRUE(buildPieces(l.rows, l.pieces).ok());
        return l;
    }();
    return line;
}

// Holds a typed key and where it should lead on twelve bells.
struct BigKeyCase {
    char key;
    int place; // 1-based place in the next row, 0 for no move
};

class TwelveBellKeys : public testing::TestWithParam<BigKeyCase> {};

TEST_P(TwelveBellKeys, TypedPlacesReachElevenAndTwelve)
{
    Trace trace;
    trace.start(cambridgeMaximus().rows, cambridgeMaximus().pieces, 2, false);
    // From row 7, a typed place leads into row 8.
    const std::optional<Cell> to = trace.typedMove({3, 7}, GetParam().key);
    if (GetParam().place == 0) {
        EXPECT_FALSE(to.has_value()) << GetParam().key;
    } else {
        ASSERT_TRUE(to.has_value()) << GetParam().key;
        EXPECT_EQ(*to, (Cell{GetParam().place - 1, 8})) << GetParam().key;
    }
}

// E and T, in either case, give 11ths and 12ths on twelve; A and D are past the stage here, and x
// and - are not places at all.
INSTANTIATE_TEST_SUITE_P(Rules, TwelveBellKeys,
                         testing::Values(BigKeyCase{'1', 1}, BigKeyCase{'9', 9},
                                         BigKeyCase{'E', 11}, BigKeyCase{'e', 11},
                                         BigKeyCase{'T', 12}, BigKeyCase{'t', 12},
                                         BigKeyCase{'A', 0}, BigKeyCase{'D', 0}, BigKeyCase{'x', 0},
                                         BigKeyCase{'-', 0}));

// On sixteen, A to D give 13ths to 16ths. There is no key for 10ths because '0' is the key that
// goes back to the last correct cell.
TEST(Trace, SixteenBellsTakeEveryLetter)
{
    RowBlock rows;
    std::vector<std::uint8_t> pieces;
    std::string error;
    ASSERT_TRUE(buildPlainCourse("x1Dx1Dx1Dx1Dx1Dx1Dx1Dx1D,12", 16, rows, error)) << error;
    ASSERT_TRUE(buildPieces(rows, pieces).ok());
    Trace trace;
    trace.start(rows, pieces, 16, false);
    // The loop is bounded by the count of places, so the string's closing null is never typed.
    const char keys[] = "123456789ETABCD";
    const int places[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16};
    for (std::size_t i = 0; i < std::size(places); ++i) {
        const std::optional<Cell> to = trace.typedMove({0, 0}, keys[i]);
        ASSERT_TRUE(to.has_value()) << keys[i];
        EXPECT_EQ(to->place, places[i] - 1) << keys[i];
    }
    // Nothing is typed from the last row.
    EXPECT_FALSE(trace.typedMove({0, rows.changes}, 'D').has_value());
}

// Bell 12 is checked correctly in every row from 1 to 528, in order, with the treble guide on.
TEST(Trace, ALongCourseIsTracedToItsEnd)
{
    const BigLine& line = cambridgeMaximus();
    Trace trace;
    trace.start(line.rows, line.pieces, 12, true);
    ASSERT_EQ(trace.changes(), 528);
    ASSERT_EQ(trace.bells(), 12);
    MoveResult last;
    for (int r = 1; r <= trace.changes(); ++r)
        for (int p = 0; p < 12; ++p)
            if (trace.bellAt({p, r}) == 12)
                last = trace.check({p, r});
    EXPECT_EQ(last.outcome, MoveOutcome::EndOfLine);
    EXPECT_EQ(trace.mistakes(), 0);
    EXPECT_EQ(trace.untracedChanges(), 0);
    // The treble's guide is shown along the whole course.
    for (int r = 0; r <= trace.changes(); ++r)
        for (int p = 0; p < 12; ++p) {
            if (trace.bellAt({p, r}) == 1) {
                ASSERT_TRUE(trace.isShown({p, r})) << r;
            }
        }
}

// The two rows are 123 and 321 laid out flat; buildPieces reports the jump of two places as a
// failed status with this message.
TEST(Pieces, RowsThatAreNotACourseAreCodedByLookingEachBellUp)
{
    // A bell that jumps two places is an error (bell 1 leaves from 1sts for 3rds).
    std::vector<std::uint8_t> pieces;
    RowBlock jump{3, 1, {1, 2, 3, 3, 2, 1}};
    EXPECT_EQ(buildPieces(jump, pieces).message(), "Error in LineOut");
}

} // namespace

// ---- A pair of working bells (handbells) --------------------------------------------------
// Plain Bob Doubles for 3-4: rounds 12345 (3 in 3rds, 4 in 4ths), 21435 (4 strikes first, in
// 3rds), 24153 (4 in 2nds, 3 in 5ths), 42513 (4 leads, 3 in 5ths).

Trace startPair(int first, int second, bool trebleShown = false)
{
    // The second working bell is passed as a final argument to start.
    static const Line Line = build(PlainBobDoubles, 5);
    Trace trace;
    trace.start(Line.rows, Line.pieces, first, trebleShown, second);
    return trace;
}

// Both rounds cells are shown, and the cursor starts on bell 4 in 4ths, the blow struck after bell
// 3's. Only the working bells' cells count as on the line.
TEST(PairTrace, StartsWithBothBellsInRoundsAndTheCursorOnTheSecondBlow)
{
    const Trace trace = startPair(3, 4);
    EXPECT_TRUE(trace.isPair());
    EXPECT_TRUE(trace.isShown({2, 0}));
    EXPECT_TRUE(trace.isShown({3, 0}));
    EXPECT_EQ(trace.lastCorrect(), (Cell{3, 0}));
    EXPECT_TRUE(trace.isOnLine({2, 0}));
    EXPECT_FALSE(trace.isOnLine({1, 0}));
}

// In row 1, 21435, bell 4 is in 3rds and bell 3 in 4ths, so bell 4 is due first. Once it is
// traced, bell 3 is due, and a typed place leads within the same row. After both blows of a row
// are traced, the next key leads into the row after.
TEST(PairTrace, TheBellInTheLowerPlaceIsDueFirstThenTheOther)
{
    Trace trace = startPair(3, 4);
    EXPECT_EQ(trace.dueBell(1), 4);
    // From rounds to the next row, then within it from the first blow to the second.
    const std::optional<Cell> first = trace.typedMove({3, 0}, '3');
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (Cell{2, 1}));
    const MoveResult a = trace.check(*first);
    EXPECT_EQ(a.outcome, MoveOutcome::Correct);
    EXPECT_EQ(a.bell, 4);
    EXPECT_EQ(trace.dueBell(1), 3);
    const std::optional<Cell> second = trace.typedMove(*first, '4');
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, (Cell{3, 1}));
    const MoveResult b = trace.check(*second);
    EXPECT_EQ(b.outcome, MoveOutcome::Correct);
    EXPECT_EQ(b.bell, 3);
    // Both blows traced: the keys lead on to the next row.
    EXPECT_EQ(trace.typedMove(*second, '2'), (Cell{1, 2}));
    EXPECT_EQ(trace.mistakes(), 0);
}

// In row 2, 24153, bell 4 is due in 2nds, so a move onto bell 3's cell in 5ths first is a mistake
// charged to bell 4. When a bell is named, the move is checked against that bell: row 3, 42513,
// has bell 3 in 5ths and bell 4 in 1sts.
TEST(PairTrace, TheSecondBellFirstIsAMistakeButItsOwnKeyIsNot)
{
    Trace trace = startPair(3, 4);
    // Row 2 is 24153: 4 strikes in 2nds before 3 in 5ths.
    const MoveResult early = trace.check({4, 2});
    EXPECT_EQ(early.outcome, MoveOutcome::Mistake);
    EXPECT_EQ(early.bell, 4);
    EXPECT_TRUE(trace.isMistake({4, 2}));
    EXPECT_EQ(trace.mistakes(), 1);
    // A blow struck with the bell's own key (Ring) is checked against that bell.
    EXPECT_EQ(trace.check({4, 3}, 3).outcome, MoveOutcome::Correct);
    EXPECT_EQ(trace.check({0, 3}, 3).outcome, MoveOutcome::Mistake);
    EXPECT_EQ(trace.mistakes(), 2);
}

// miss(row, bell): in row 3, 42513, bell 4 leads, so the miss repaints {0, 3} and counts as one
// mistake.
TEST(PairTrace, AMissMarksTheBellMissed)
{
    Trace trace = startPair(3, 4);
    const MoveResult missed = trace.miss(3, 4);
    EXPECT_EQ(missed.outcome, MoveOutcome::Mistake);
    EXPECT_EQ(missed.repaint, (Cell{0, 3}));
    EXPECT_EQ(trace.mistakes(), 1);
}

// In row 1, 21435, bell 2 strikes first. The treble's cell already shown by the guide does not
// count as bell 1's blow, so bell 1 stays due after bell 2 is traced.
TEST(PairTrace, TheTrebleShownDoesNotCountAsTraced)
{
    // Pair 1-2 with the treble's path shown: 21435 has 2 first, then 1.
    Trace trace = startPair(1, 2, true);
    EXPECT_EQ(trace.dueBell(1), 2);
    EXPECT_EQ(trace.check({1, 1}).outcome, MoveOutcome::Mistake);
    EXPECT_EQ(trace.check({0, 1}).outcome, MoveOutcome::Correct);
    EXPECT_EQ(trace.dueBell(1), 1);
}

// A span of only the last change. The two working bells' cells in the last row are collected in
// place order, and the line ends only on the second of them.
TEST(PairTrace, TheLineEndsWhenBothLastBlowsAreTraced)
{
    Trace trace = startPair(3, 4);
    const int last = trace.changes();
    trace.setSpan(last - 1, last);
    const auto [first, second] = [&] {
        std::pair<Cell, Cell> cells;
        bool found = false;
        for (int p = 0; p < trace.bells(); ++p)
            if (trace.isWorkingBell(trace.bellAt({p, last}))) {
                (found ? cells.second : cells.first) = {p, last};
                found = true;
            }
        return cells;
    }();
    EXPECT_EQ(trace.check(first).outcome, MoveOutcome::Correct);
    EXPECT_EQ(trace.check(second).outcome, MoveOutcome::EndOfLine);
}

// With one bell, dueBell gives the working bell for any row, and typed keys always lead into the
// next row.
TEST(PairTrace, OneBellTracesAsBefore)
{
    Trace trace = startTrace(2);
    EXPECT_FALSE(trace.isPair());
    EXPECT_EQ(trace.dueBell(5), 2);
    // From rounds the keys lead to the next row, never within a row.
    EXPECT_EQ(trace.typedMove({1, 0}, '1'), (Cell{0, 1}));
    EXPECT_EQ(trace.check({0, 1}).outcome, MoveOutcome::Correct);
    EXPECT_EQ(trace.typedMove({0, 1}, '2'), (Cell{1, 2}));
}

// Checking a blow again in a row already traced counts as correct in either order and adds no
// mistake.
TEST(PairTrace, GoingBackToABlowAlreadyTracedIsNoMistake)
{
    Trace trace = startPair(3, 4);
    EXPECT_EQ(trace.check({2, 1}).outcome, MoveOutcome::Correct); // 4, first in row 1
    EXPECT_EQ(trace.check({3, 1}).outcome, MoveOutcome::Correct); // 3, second
    EXPECT_EQ(trace.check({3, 1}).outcome, MoveOutcome::Correct);
    EXPECT_EQ(trace.check({2, 1}).outcome, MoveOutcome::Correct);
    EXPECT_EQ(trace.mistakes(), 0);
}
