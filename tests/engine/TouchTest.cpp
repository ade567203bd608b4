#include "engine/Touch.h"
#include "engine/Calls.h"
#include "engine/Pieces.h"
#include "engine/PlaceNotation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tellaby;

// Methods in standard notation, as the library writes them.
struct Notation {
    const char* name;
    const char* notation;
    int stage;
};

constexpr Notation PlainBobDoubles{"Plain Bob Doubles", "5.1.5.1.5,125", 5};
constexpr Notation PlainBobMinor{"Plain Bob Minor", "x16x16x16,12", 6};
constexpr Notation DoubleCourtBobMinor{"Double Court Bob Minor", "x14x36x16x36x14x16", 6};
constexpr Notation PlainBobTriples{"Plain Bob Triples", "7.1.7.1.7.1.7,127", 7};
constexpr Notation PlainBobMajor{"Plain Bob Major", "x18x18x18x18,12", 8};
constexpr Notation PlainBobCaters{"Plain Bob Caters", "9.1.9.1.9.1.9.1.9,129", 9};
constexpr Notation PlainBobSixteen{"Plain Bob Sixteen", "x1Dx1Dx1Dx1Dx1Dx1Dx1Dx1D,12", 16};
constexpr Notation GrandsireDoubles{"Grandsire Doubles", "3,1.5.1.5.1", 5};
constexpr Notation GrandsireTriples{"Grandsire Triples", "3,1.7.1.7.1.7.1", 7};
constexpr Notation CambridgeMajor{"Cambridge Surprise Major", "x38x14x1258x36x14x58x16x78,12", 8};
constexpr Notation StedmanTriples{"Stedman Triples", "3.1.7.3.1.3,1", 7};
constexpr Notation StedmanCaters{"Stedman Caters", "3.1.9.3.1.3,1", 9};
constexpr Notation StedmanDoubles{"Stedman Doubles", "3.1.5.3.1.3,1", 5};
constexpr Notation ErinDoubles{"Erin Doubles", "5.3.1.3.1.3", 5};
constexpr Notation ErinTriples{"Erin Triples", "7,3.1.3", 7};
constexpr Notation OriginalMinor{"Original Minor", "-16", 6};
constexpr Notation PlainBobMinimus{"Plain Bob Minimus", "-14-14,12", 4};
constexpr Notation ReverseBobMinimus{"Reverse Bob Minimus", "-14-14,14", 4};
constexpr Notation PlainHuntOnThree{"Plain Hunt on 3", "3.1.3.1.3.1", 3};

std::vector<PlaceSet> leadOf(const Notation& method)
{
    std::vector<PlaceSet> lead;
    std::string error;
    EXPECT_TRUE(expandPlaceNotation(method.notation, method.stage, lead, error)) << error;
    return lead;
}

// ---- Default calls -------------------------------------------------------------------

struct DefaultCase {
    Notation method;
    const char* bob; // notation, "" for none
    const char* single;
    const char* bobChanges; // as changesText writes them
    const char* singleChanges;
};

class DefaultCalls : public testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultCalls, FollowTheMethodsLeadEnd)
{
    const DefaultCase& c = GetParam();
    const MethodCalls calls = defaultCalls(leadOf(c.method), c.method.stage);
    ASSERT_EQ(calls.bob.has_value(), *c.bob != '\0');
    ASSERT_EQ(calls.single.has_value(), *c.single != '\0');
    if (calls.bob) {
        EXPECT_EQ(calls.bob->notation, c.bob);
        EXPECT_EQ(changesText(calls.bob->changes, c.method.stage), c.bobChanges);
    }
    if (calls.single) {
        EXPECT_EQ(calls.single->notation, c.single);
        EXPECT_EQ(changesText(calls.single->changes, c.method.stage), c.singleChanges);
    }
}

INSTANTIATE_TEST_SUITE_P(EachRowOfTheTable, DefaultCalls,
                         testing::Values(
                             // Even stage, lead end 12 or 1n.
                             DefaultCase{PlainBobMinor, "14", "1234", "14", "1234"},
                             DefaultCase{DoubleCourtBobMinor, "14", "1234", "14", "1234"},
                             DefaultCase{PlainBobMajor, "14", "1234", "14", "1234"},
                             DefaultCase{CambridgeMajor, "14", "1234", "14", "1234"},
                             DefaultCase{PlainBobSixteen, "14", "1234", "14", "1234"},
                             // Odd stage of seven or more, lead end 12n.
                             DefaultCase{PlainBobTriples, "147", "12347", "147", "12347"},
                             DefaultCase{PlainBobCaters, "149", "12349", "149", "12349"},
                             // Doubles, lead end 125.
                             DefaultCase{PlainBobDoubles, "145", "123", "145", "123"},
                             // Grandsire: over the last two changes.
                             DefaultCase{GrandsireDoubles, "3.1", "3.123", "3.1", "3.123"},
                             DefaultCase{GrandsireTriples, "3.1", "3.123", "3.1", "3.123"},
                             // Sixes from Triples up: n-2 for n, and n-2 n-1 n.
                             DefaultCase{StedmanTriples, "5", "567", "5", "567"},
                             DefaultCase{ErinTriples, "5", "567", "5", "567"},
                             DefaultCase{StedmanCaters, "7", "789", "7", "789"},
                             // Calls that would change nothing are none: 1234 makes every
                             // place on four; a lead end 14 is the bob itself; on three bells
                             // Grandsire's bob is the lead's own end and 123 every place.
                             DefaultCase{PlainBobMinimus, "14", "", "14", ""},
                             DefaultCase{ReverseBobMinimus, "", "", "", ""},
                             DefaultCase{PlainHuntOnThree, "", "", "", ""},
                             // A principle without sixes goes by its lead end like any other.
                             DefaultCase{OriginalMinor, "14", "1234", "14", "1234"},
                             // Anything else: none; Doubles' sixes have their calls inside a six.
                             DefaultCase{ErinDoubles, "", "", "", ""},
                             DefaultCase{StedmanDoubles, "", "", "", ""}));

// ---- Calls that change nothing, and calls at six ends ---------------------------------

struct LeadCallCase {
    Notation method;
    const char* notation;
    CallKind kind;
    const char* error; // "" when the call is taken
};

class CallsOfALead : public testing::TestWithParam<LeadCallCase> {};

TEST_P(CallsOfALead, AreRefusedWhenTheyChangeNothingOrCannotBeRung)
{
    const LeadCallCase& c = GetParam();
    const std::vector<PlaceSet> lead = leadOf(c.method);
    Call call;
    std::string error;
    EXPECT_EQ(parseCall(c.notation, c.kind, c.method.stage, lead, call, error), *c.error == '\0')
        << c.method.name << " " << c.notation;
    EXPECT_EQ(error, c.error) << c.method.name << " " << c.notation;
    // The touch builder refuses the same calls in the same words.
    MethodCalls calls;
    (c.kind == CallKind::Bob ? calls.bob : calls.single) =
        Call{[&] {
                 std::vector<PlaceSet> changes;
                 std::string ignored;
                 expandPlaceNotation(c.notation, c.method.stage, changes, ignored);
                 return changes;
             }(),
             c.notation};
    Touch touch;
    if (*c.error != '\0') {
        EXPECT_FALSE(buildTouch(lead, c.method.stage, calls, c.kind == CallKind::Bob ? "-" : "s",
                                touch, error));
        EXPECT_EQ(error, c.error) << c.method.name << " " << c.notation;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refused, CallsOfALead,
    testing::Values(
        LeadCallCase{PlainBobMinor, "12", CallKind::Bob, "the bob changes nothing here"},
        LeadCallCase{PlainBobMinor, "x.12", CallKind::Single, "the single changes nothing here"},
        LeadCallCase{PlainBobMinor, "123456", CallKind::Single, "the single changes nothing here"},
        LeadCallCase{PlainBobMinimus, "1234", CallKind::Single, "the single changes nothing here"},
        LeadCallCase{ReverseBobMinimus, "14", CallKind::Bob, "the bob changes nothing here"},
        LeadCallCase{GrandsireTriples, "7.1", CallKind::Bob, "the bob changes nothing here"},
        LeadCallCase{PlainHuntOnThree, "3.123", CallKind::Single,
                     "the single changes nothing here"},
        LeadCallCase{StedmanTriples, "7", CallKind::Bob, "the bob changes nothing here"},
        LeadCallCase{StedmanTriples, "3.5", CallKind::Bob, "the bob at a six end is one change"},
        LeadCallCase{StedmanDoubles, "3", CallKind::Single, DoublesSixesError.data()},
        // Taken: another bob, a far bob, Stedman's own.
        LeadCallCase{PlainBobMinor, "16", CallKind::Bob, ""},
        LeadCallCase{PlainBobMinimus, "14", CallKind::Bob, ""},
        LeadCallCase{StedmanTriples, "5", CallKind::Bob, ""},
        LeadCallCase{StedmanCaters, "789", CallKind::Single, ""}));

// ---- The ringer's own calls ----------------------------------------------------------

struct CallCase {
    const char* notation;
    CallKind kind;
    int stage;
    int leadLength;
    const char* result; // the changes, or the error
};

class OwnCall : public testing::TestWithParam<CallCase> {};

TEST_P(OwnCall, IsReadOrRefusedInARingersWords)
{
    const CallCase& c = GetParam();
    Call call;
    std::string error;
    const bool read = parseCall(c.notation, c.kind, c.stage, c.leadLength, call, error);
    if (read) {
        EXPECT_EQ(error, "");
        EXPECT_EQ(call.notation, c.notation);
        EXPECT_EQ(changesText(call.changes, c.stage), c.result);
    } else {
        EXPECT_EQ(error, c.result);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Notation, OwnCall,
    testing::Values(
        CallCase{"14", CallKind::Bob, 6, 12, "14"}, CallCase{"16", CallKind::Bob, 6, 12, "16"},
        CallCase{"18", CallKind::Bob, 10, 20, "18"},
        CallCase{"1890", CallKind::Single, 10, 20, "1890"},
        CallCase{"3.123", CallKind::Single, 7, 14, "3.123"},
        // As long as the lead: allowed.
        CallCase{"x.14", CallKind::Bob, 4, 2, "x.14"},
        CallCase{"x.14.x", CallKind::Bob, 4, 2,
                 "the bob is 3 changes, longer than the lead (2 changes)"},
        CallCase{"3.1", CallKind::Single, 3, 1,
                 "the single is 2 changes, longer than the lead (1 change)"},
        CallCase{"13", CallKind::Single, 6, 12,
                 "the single: 1sts and 3rds leave an odd number of places between them in \"13\""},
        CallCase{"", CallKind::Bob, 6, 12, "the bob: no changes"},
        CallCase{"x", CallKind::Bob, 5, 10,
                 "the bob: a cross (x) needs an even number of bells, and Doubles has 5"},
        CallCase{"19", CallKind::Bob, 8, 16,
                 "the bob: \"19\" names 9ths, but Major has only 8 places"}));

// ---- Reading a calling ---------------------------------------------------------------

struct FormCase {
    const char* calling;
    CallingForm form;
    const char* steps; // each step: p b s for lead by lead; call and place, as "-6 s6"
};

std::string stepsText(const Calling& calling)
{
    std::string text;
    for (const CallingStep& step : calling.steps) {
        if (calling.form == CallingForm::LeadByLead) {
            text += step.call == CallKind::Plain ? 'p' : step.call == CallKind::Bob ? 'b' : 's';
            continue;
        }
        if (!text.empty())
            text += ' ';
        text += step.call == CallKind::Single ? 's' : '-';
        text += std::to_string(step.place);
        text += step.letter;
    }
    return text;
}

class CallingForms : public testing::TestWithParam<FormCase> {};

TEST_P(CallingForms, AreToldApart)
{
    const Notation method = PlainBobMajor;
    const std::vector<PlaceSet> lead = leadOf(method);
    Calling calling;
    std::string error;
    ASSERT_TRUE(parseCalling(GetParam().calling, lead, method.stage,
                             defaultCalls(lead, method.stage), calling, error))
        << error;
    EXPECT_EQ(calling.form, GetParam().form);
    EXPECT_EQ(stepsText(calling), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    OnPlainBobMajor, CallingForms,
    testing::Values(FormCase{"-p-p-p", CallingForm::LeadByLead, "bpbpbp"},
                    FormCase{" - . b P s ", CallingForm::LeadByLead, "bpbps"},
                    // Lower-case b and s, and - alone, are lead-by-lead symbols.
                    FormCase{"b", CallingForm::LeadByLead, "b"},
                    FormCase{"s", CallingForm::LeadByLead, "s"},
                    FormCase{"-", CallingForm::LeadByLead, "b"},
                    FormCase{"ss b", CallingForm::LeadByLead, "ssb"},
                    // Any other position letter, or a capital B or S, makes it positions.
                    FormCase{"H H H", CallingForm::Positions, "-8H -8H -8H"},
                    FormCase{"h\tw\nm", CallingForm::Positions, "-8H -7W -6M"},
                    FormCase{"sH -H SH", CallingForm::Positions, "s8H -8H s8H"},
                    FormCase{"B", CallingForm::Positions, "-2B"},
                    FormCase{"S", CallingForm::Positions, "-7S"},
                    FormCase{"sS", CallingForm::Positions, "s7S"},
                    // In positions, a lone s or b is the position S or B.
                    FormCase{"b s H", CallingForm::Positions, "-2B -7S -8H"},
                    FormCase{"I O T F V X", CallingForm::Positions, "-2I -3O -3T -4F -5V -6X"}));

TEST(CallingPositions, DependOnTheStageAndTheLeadEnd)
{
    struct Case {
        Notation method;
        const char* calling;
        const char* steps;
    };
    const Case cases[] = {
        // W and M: n-1 and n-2 on even stages, n-2 and n-1 on odd ones.
        {PlainBobMajor, "W M H", "-7W -6M -8H"},
        {PlainBobTriples, "W M H", "-5W -6M -7H"},
        {GrandsireDoubles, "W M H", "-3W -4M -5H"},
        // B: 2nds after a lead end 12 (or 125, 12n), 3rds after 1n (or Grandsire's 1).
        {PlainBobDoubles, "B", "-2B"},
        {PlainBobTriples, "B", "-2B"},
        {DoubleCourtBobMinor, "B", "-3B"},
        {GrandsireTriples, "B", "-3B"},
        {PlainBobSixteen, "E N", "-8E -9N"},
    };
    for (const Case& c : cases) {
        const std::vector<PlaceSet> lead = leadOf(c.method);
        Calling calling;
        std::string error;
        ASSERT_TRUE(parseCalling(c.calling, lead, c.method.stage,
                                 defaultCalls(lead, c.method.stage), calling, error))
            << c.method.name << ": " << error;
        EXPECT_EQ(stepsText(calling), c.steps) << c.method.name;
    }
}

// ---- Touches -------------------------------------------------------------------------

struct TouchCase {
    Notation method;
    const char* calling;
    int changes;
    int parts;
};

// Each row's rule: rounds to rounds, rounds nowhere else, each change swaps neighbours only.
void expectRingable(const Touch& touch)
{
    const RowBlock& rows = touch.rows;
    const int stage = rows.stage;
    auto isRounds = [&](int r) {
        for (int p = 0; p < stage; ++p)
            if (rows.bellAt(r, p) != p + 1)
                return false;
        return true;
    };
    ASSERT_TRUE(isRounds(0));
    ASSERT_TRUE(isRounds(touch.changes()));
    for (int r = 1; r < touch.changes(); ++r)
        ASSERT_FALSE(isRounds(r)) << "rounds at row " << r;
    for (int r = 1; r <= touch.changes(); ++r)
        for (int p = 0; p < stage;) {
            if (rows.bellAt(r, p) == rows.bellAt(r - 1, p)) {
                ++p;
                continue;
            }
            ASSERT_TRUE(p + 1 < stage && rows.bellAt(r, p) == rows.bellAt(r - 1, p + 1) &&
                        rows.bellAt(r, p + 1) == rows.bellAt(r - 1, p))
                << "row " << r << " place " << p + 1;
            p += 2;
        }
    // The pieces are what buildPieces reads from the rows.
    std::vector<std::uint8_t> pieces;
    ASSERT_TRUE(buildPieces(rows, pieces).ok());
    const std::size_t cells =
        static_cast<std::size_t>(touch.changes() + 1) * static_cast<std::size_t>(stage);
    for (std::size_t i = 0; i < cells; ++i)
        ASSERT_EQ(touch.pieces[i], pieces[i]) << "cell " << i;
}

class Touches : public testing::TestWithParam<TouchCase> {};

TEST_P(Touches, ComeRoundAtTheLengthRingersKnow)
{
    const TouchCase& c = GetParam();
    const std::vector<PlaceSet> lead = leadOf(c.method);
    Touch touch;
    std::string error;
    ASSERT_TRUE(buildTouch(lead, c.method.stage, defaultCalls(lead, c.method.stage), c.calling,
                           touch, error))
        << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(touch.changes(), c.changes);
    EXPECT_EQ(touch.parts, c.parts);
    EXPECT_EQ(touch.leadLength, static_cast<int>(lead.size()));
    expectRingable(touch);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, Touches,
    testing::Values(
        // A bob at Home turns the course head by a three-bell cycle, a single swaps two
        // bells: three courses and two courses.
        TouchCase{PlainBobMinor, "H H H", 180, 1}, TouchCase{PlainBobMinor, "sH sH", 120, 1},
        TouchCase{PlainBobMinor, "H", 180, 3}, TouchCase{PlainBobMinor, "sH", 120, 2},
        // The tenor is home again after the fifth lead: the same, lead by lead.
        TouchCase{PlainBobMinor, "pppp- pppp- pppp-", 180, 1},
        TouchCase{PlainBobMinor, "pppp-", 180, 3}, TouchCase{PlainBobMinor, "pppps", 120, 2},
        // A bobbed lead fixes 1, 2, 3 and turns 4, 5, 6; a single also swaps 2 and 3 (order 6).
        TouchCase{PlainBobMinor, "-", 36, 3}, TouchCase{PlainBobMinor, "s", 72, 6},
        // A plain lead as the part: the plain course, a part a lead.
        TouchCase{PlainBobMinor, "p", 60, 5}, TouchCase{PlainBobMajor, "H H H", 336, 1},
        TouchCase{PlainBobMajor, "H", 336, 3},
        // W at the first lead end (the tenor becomes 7ths place bell), H six leads later: 7
        // leads ending 14523678, which swaps two pairs: two parts.
        TouchCase{PlainBobMajor, "W H", 224, 2}, TouchCase{PlainBobMajor, "-ppppp-", 224, 2},
        // Five parts of nine courses, each part's calls found by position: 5,040 changes.
        TouchCase{PlainBobMajor, "sH H M M sM sM W sH H H", 5040, 5},
        TouchCase{CambridgeMajor, "H", 672, 3}, TouchCase{CambridgeMajor, "sH", 448, 2},
        TouchCase{DoubleCourtBobMinor, "H", 72, 3}, TouchCase{DoubleCourtBobMinor, "sH", 48, 2},
        // A bobbed lead of Grandsire Triples ends 1752634: two three-bell cycles.
        TouchCase{GrandsireTriples, "-", 42, 3}, TouchCase{GrandsireTriples, "H", 168, 3},
        TouchCase{GrandsireTriples, "sH", 112, 2},
        // Of Grandsire Doubles, 14523: two swaps.
        TouchCase{GrandsireDoubles, "-", 20, 2}, TouchCase{GrandsireDoubles, "H", 60, 3},
        TouchCase{GrandsireDoubles, "sH", 40, 2}, TouchCase{PlainBobDoubles, "H", 120, 3},
        TouchCase{PlainBobDoubles, "sH", 20, 2},
        // A part runs on to where the next part's first call comes up, and rounds in its
        // plain leads ends the touch (lengths from a simulation of the rows kept apart from
        // this code). W on Plain Bob Major is -pppppp, M is ppppp-p.
        TouchCase{PlainBobMajor, "W", 336, 3}, TouchCase{PlainBobMajor, "M", 336, 3},
        TouchCase{CambridgeMajor, "W", 672, 3}, TouchCase{CambridgeMajor, "sW", 448, 2},
        TouchCase{CambridgeMajor, "M W", 1120, 5}, TouchCase{PlainBobMinor, "W W W", 180, 1},
        TouchCase{PlainBobMinor, "W", 180, 3}, TouchCase{GrandsireTriples, "M", 168, 3},
        // Sixes, one symbol per six end from the first after rounds: the plain course is 14
        // sixes (18 on Caters), and rounds comes after a part's last six end.
        TouchCase{StedmanTriples, "pppppppppppppp", 84, 1}, TouchCase{StedmanTriples, "-", 60, 10},
        TouchCase{StedmanTriples, "s", 60, 10}, TouchCase{StedmanTriples, "pp-", 180, 10},
        TouchCase{StedmanTriples, "ppppppp-", 336, 7}, TouchCase{StedmanTriples, "pppppps", 252, 6},
        TouchCase{StedmanTriples, "-p-pp", 120, 4},
        TouchCase{StedmanCaters, "pppppppppppppppppp", 108, 1},
        TouchCase{StedmanCaters, "--", 84, 7}, TouchCase{StedmanCaters, "ps", 96, 8},
        TouchCase{StedmanCaters, "-spp", 144, 6}, TouchCase{ErinTriples, "-", 30, 5},
        TouchCase{ErinTriples, "p", 42, 7},
        // The parts are as many as it takes within the changes: fourteen (eighteen on Caters)
        // parts of a plain six end are the plain course; --p and - come round after fourteen.
        TouchCase{StedmanTriples, "p", 84, 14}, TouchCase{StedmanTriples, "--p", 252, 14},
        TouchCase{StedmanCaters, "p", 108, 18}, TouchCase{StedmanCaters, "-", 84, 14},
        // Plain Bob Sixteen: the plain course is 15 leads; a single every lead swaps 2 and 3
        // and turns the other thirteen, 26 parts.
        TouchCase{PlainBobSixteen, "p", 480, 15}, TouchCase{PlainBobSixteen, "s", 832, 26}));

// The rows a six-end call gives, worked out by hand from rounds: 3 then 1 make 2314567, and
// the six end's change becomes 5 (12 34 67 cross) or 567 (12 34 cross).
TEST(Touches, SixEndCallsChangeTheSixEnd)
{
    struct Case {
        Notation method;
        const char* calling;
        int row;
        const char* text;
        std::vector<int> marks; // effect rows, each its six end
    };
    const Case cases[] = {
        {StedmanTriples, "-", 3, "3241576", {2, 8, 14, 20, 26, 32, 38, 44, 50, 56}},
        {StedmanTriples, "s", 3, "3241567", {2, 8, 14, 20, 26, 32, 38, 44, 50, 56}},
        {StedmanTriples, "pppppps", 39, "1762435", {38, 80, 122, 164, 206, 248}},
        {StedmanCaters,
         "--",
         3,
         "324165798",
         {2, 8, 14, 20, 26, 32, 38, 44, 50, 56, 62, 68, 74, 80}},
        {StedmanCaters, "ps", 21, "845376291", {8, 20, 32, 44, 56, 68, 80, 92}},
    };
    for (const Case& c : cases) {
        const std::vector<PlaceSet> lead = leadOf(c.method);
        Touch touch;
        std::string error;
        ASSERT_TRUE(buildTouch(lead, c.method.stage, defaultCalls(lead, c.method.stage), c.calling,
                               touch, error))
            << c.method.name << " " << c.calling << ": " << error;
        EXPECT_EQ(touch.rows.rowText(c.row), c.text) << c.method.name << " " << c.calling;
        std::vector<int> marks;
        for (const CallMark& mark : touch.calls) {
            marks.push_back(mark.effectRow);
            EXPECT_EQ(mark.lastRow, mark.effectRow);
            EXPECT_TRUE(touch.sixes.isSixEnd(mark.effectRow));
        }
        EXPECT_EQ(marks, c.marks) << c.method.name << " " << c.calling;
    }
}

struct ErrorCase {
    Notation method;
    const char* calling;
    const char* error;
};

class TouchErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(TouchErrors, SayWhatIsWrong)
{
    const ErrorCase& c = GetParam();
    const std::vector<PlaceSet> lead = leadOf(c.method);
    Touch touch;
    std::string error;
    EXPECT_FALSE(buildTouch(lead, c.method.stage, defaultCalls(lead, c.method.stage), c.calling,
                            touch, error));
    EXPECT_EQ(error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, TouchErrors,
    testing::Values(
        // Rounds after the tenth lead, in the middle of the second part.
        ErrorCase{PlainBobMinor, "-p-p-p", "comes round before the calling is complete"},
        ErrorCase{PlainBobMinor, "pppppp", "comes round before the calling is complete"},
        ErrorCase{PlainBobMinor, "H H", "comes round before the calling is complete"},
        ErrorCase{PlainBobMinor, "", "the calling is empty"},
        ErrorCase{PlainBobMinor, " \t\n ", "the calling is empty"},
        ErrorCase{PlainBobMinor, "H Q",
                  "\"Q\" is not a calling position: write a position letter (H W M I B O T F V X S "
                  "E N), with s before it for a single"},
        ErrorCase{PlainBobMinor, "HH W",
                  "\"HH\" is not a calling position: write a position letter (H W M I B O T F V "
                  "X S E N), with s before it for a single"},
        ErrorCase{PlainBobMinor, "- H",
                  "\"-\" is not a calling position: write a position letter (H W M I B O T F V X "
                  "S E N), with s before it for a single"},
        ErrorCase{PlainBobMinor, "sHHHHHHHHHHHHHHHHHH",
                  "\"sHHHHHHHHHHH...\" is not a calling position: write a position letter (H W M "
                  "I B O T F V X S E N), with s before it for a single"},
        ErrorCase{PlainBobMinor, "H \xC3\xA9",
                  "a token is not a calling position: write a position letter (H W M I B O T F V "
                  "X S E N), with s before it for a single"},
        ErrorCase{PlainBobMinor, "-p-q",
                  "\"q\" is not a lead's call: write p or . for a plain lead, - or b for a bob, s "
                  "for a single"},
        ErrorCase{PlainBobMinor, "-p\x01",
                  "a character that is not a lead's call: write p or . for a plain lead, - or b "
                  "for a bob, s for a single"},
        ErrorCase{PlainBobMinor, "S", "position S is 7ths place, and Minor has only 6 places"},
        ErrorCase{PlainBobMajor, "W n", "position N is 9ths place, and Major has only 8 places"},
        // Principles: Doubles' calls fall inside a six; positions need a hunt bell.
        ErrorCase{ErinDoubles, "-", DoublesSixesError.data()},
        ErrorCase{StedmanDoubles, "pps", DoublesSixesError.data()},
        ErrorCase{ErinDoubles, "sH", PrinciplePositionsError.data()},
        ErrorCase{StedmanTriples, "H", PrinciplePositionsError.data()},
        ErrorCase{OriginalMinor, "W", PrinciplePositionsError.data()},
        ErrorCase{StedmanTriples, "p-p-", "comes round before the calling is complete"},
        // Grandsire's 2nd is a hunt bell, so a bob never leaves the 5th in 2nds.
        ErrorCase{GrandsireDoubles, "I", "position I does not come up"},
        ErrorCase{GrandsireDoubles, "sI", "position I does not come up"},
        ErrorCase{GrandsireTriples, "H F", "position F does not come up"},
        // A bob at I never brings rounds: refused at the extent (720 changes on six), or at
        // the longest touch from eight bells up.
        ErrorCase{PlainBobMinor, "I", "does not come round within the extent, 720 changes"},
        ErrorCase{PlainBobTriples, "I", "does not come round within the extent, 5,040 changes"},
        ErrorCase{PlainBobMajor, "I", "does not come round within 10,080 changes"}));

TEST(TouchErrors, ALongPartStopsAtTheLongestTouch)
{
    const std::vector<PlaceSet> lead = leadOf(PlainBobMinor);
    std::string calling;
    for (int i = 0; i < 1000; ++i)
        calling += "I ";
    Touch touch;
    std::string error;
    EXPECT_FALSE(buildTouch(lead, 6, defaultCalls(lead, 6), calling, touch, error));
    EXPECT_EQ(error, notRoundError(6));
    EXPECT_EQ(touch.changes(), 720);
}

TEST(TouchErrors, AMegabyteCallingIsRefusedWithoutHarm)
{
    const std::vector<PlaceSet> lead = leadOf(PlainBobMinor);
    const MethodCalls calls = defaultCalls(lead, 6);
    struct Case {
        std::string calling;
        std::string_view error;
    };
    const std::size_t megabyte = 1 << 20;
    const Case cases[] = {
        {std::string(megabyte, '-'), ComesRoundEarlyError},
        {std::string(megabyte, 'H'), "\"HHHHHHHHHHHH...\" is not a calling position: write a "
                                     "position letter (H W M I B O T F V X S E N), with s before "
                                     "it for a single"},
        {std::string(megabyte - 1, ' ') + "q", "\"q\" is not a lead's call: write p or . for a "
                                               "plain lead, - or b for a bob, s for a single"},
        {[&] {
             std::string text;
             while (text.size() < megabyte)
                 text += "I ";
             return text;
         }(),
         "does not come round within the extent, 720 changes"},
    };
    for (const Case& c : cases) {
        Touch touch;
        std::string error;
        EXPECT_FALSE(buildTouch(lead, 6, calls, c.calling, touch, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(TouchErrors, CallsThatDoNotFitTheLeadAreRefused)
{
    const std::vector<PlaceSet> lead = leadOf(PlainBobMinor);
    MethodCalls calls = defaultCalls(lead, 6);
    calls.bob->changes.assign(13, PlaceSet{0});
    Touch touch;
    std::string error;
    EXPECT_FALSE(buildTouch(lead, 6, calls, "H", touch, error));
    EXPECT_EQ(error, "the bob is longer than the lead");
    calls.bob.reset();
    EXPECT_FALSE(buildTouch(lead, 6, calls, "p-", touch, error));
    EXPECT_EQ(error, "this method has no bob");
    EXPECT_TRUE(buildTouch(lead, 6, calls, "sH sH", touch, error)) << error;
    EXPECT_EQ(touch.changes(), 120);
}

// ---- Both forms, call marks, lead ends -----------------------------------------------

TEST(TouchForms, GiveTheSameRows)
{
    struct Case {
        Notation method;
        const char* positions;
        const char* leadByLead;
    };
    const Case cases[] = {
        {PlainBobMinor, "H H H", "pppp-pppp-pppp-"},
        {PlainBobMinor, "sH sH", "pppps pppps"},
        {PlainBobMajor, "W H W H", "-ppppp--ppppp-"},
        {GrandsireTriples, "H H H", "ppp-ppp-ppp-"},
    };
    for (const Case& c : cases) {
        const std::vector<PlaceSet> lead = leadOf(c.method);
        const MethodCalls calls = defaultCalls(lead, c.method.stage);
        Touch positions;
        Touch leads;
        std::string error;
        ASSERT_TRUE(buildTouch(lead, c.method.stage, calls, c.positions, positions, error))
            << c.method.name << ": " << error;
        ASSERT_TRUE(buildTouch(lead, c.method.stage, calls, c.leadByLead, leads, error))
            << c.method.name << ": " << error;
        ASSERT_EQ(positions.changes(), leads.changes()) << c.method.name;
        const std::size_t cells = static_cast<std::size_t>(leads.changes() + 1) *
                                  static_cast<std::size_t>(c.method.stage);
        EXPECT_TRUE(std::equal(positions.rows.bells.begin(),
                               positions.rows.bells.begin() + static_cast<long>(cells),
                               leads.rows.bells.begin()))
            << c.method.name;
        ASSERT_EQ(positions.calls.size(), leads.calls.size());
        for (std::size_t i = 0; i < leads.calls.size(); ++i) {
            EXPECT_EQ(positions.calls[i].effectRow, leads.calls[i].effectRow);
            EXPECT_EQ(positions.calls[i].kind, leads.calls[i].kind);
        }
    }
}

TEST(CallMarks, AreAtTheLeadEndAndAWholePullBefore)
{
    struct Mark {
        CallKind kind;
        int effect;
        int called;
    };
    struct Case {
        Notation method;
        const char* calling;
        std::vector<Mark> marks;
    };
    const Case cases[] = {
        // The bob's 14 is the twelfth change of the lead: it starts from row 11 of the lead.
        {PlainBobMinor,
         "H H H",
         {{CallKind::Bob, 59, 57}, {CallKind::Bob, 119, 117}, {CallKind::Bob, 179, 177}}},
        {PlainBobMinor, "sH sH", {{CallKind::Single, 59, 57}, {CallKind::Single, 119, 117}}},
        {PlainBobMinor,
         "s-p",
         {{CallKind::Single, 11, 9},
          {CallKind::Bob, 23, 21},
          {CallKind::Single, 47, 45},
          {CallKind::Bob, 59, 57}}},
        // Grandsire's call is the last two changes, the first (3 for 7) already different.
        {GrandsireTriples,
         "-",
         {{CallKind::Bob, 12, 10}, {CallKind::Bob, 26, 24}, {CallKind::Bob, 40, 38}}},
        {GrandsireDoubles,
         "s",
         {{CallKind::Single, 8, 6},
          {CallKind::Single, 18, 16},
          {CallKind::Single, 28, 26},
          {CallKind::Single, 38, 36}}},
    };
    for (const Case& c : cases) {
        const std::vector<PlaceSet> lead = leadOf(c.method);
        Touch touch;
        std::string error;
        ASSERT_TRUE(buildTouch(lead, c.method.stage, defaultCalls(lead, c.method.stage), c.calling,
                               touch, error))
            << c.method.name << " " << c.calling << ": " << error;
        ASSERT_EQ(touch.calls.size(), c.marks.size()) << c.method.name << " " << c.calling;
        for (std::size_t i = 0; i < c.marks.size(); ++i) {
            EXPECT_EQ(touch.calls[i].kind, c.marks[i].kind) << c.calling << " call " << i;
            EXPECT_EQ(touch.calls[i].effectRow, c.marks[i].effect) << c.calling << " call " << i;
            EXPECT_EQ(touch.calls[i].calledRow, c.marks[i].called) << c.calling << " call " << i;
        }
    }
}

TEST(CallMarks, StartAtTheFirstChangeThatDiffers)
{
    // A bob written over the last two changes whose first is the plain lead's own.
    const std::vector<PlaceSet> lead = leadOf(PlainBobMinor);
    MethodCalls calls = defaultCalls(lead, 6);
    std::string error;
    ASSERT_TRUE(parseCall("x.14", CallKind::Bob, 6, 12, *calls.bob, error)) << error;
    Touch touch;
    ASSERT_TRUE(buildTouch(lead, 6, calls, "H H H", touch, error)) << error;
    ASSERT_EQ(touch.changes(), 180);
    ASSERT_EQ(touch.calls.size(), 3u);
    EXPECT_EQ(touch.calls[0].effectRow, 59);
    // Called in the first lead, two changes from the start: the conductor calls at rounds.
    ASSERT_TRUE(buildTouch(lead, 6, calls, "-", touch, error)) << error;
    EXPECT_EQ(touch.calls[0].effectRow, 11);
    const std::vector<PlaceSet> shortLead = {0, PlaceSet{1} | PlaceSet{2}};
    MethodCalls shortCalls = defaultCalls(shortLead, 4);
    ASSERT_TRUE(shortCalls.bob.has_value());
    ASSERT_TRUE(buildTouch(shortLead, 4, shortCalls, "-", touch, error)) << error;
    EXPECT_EQ(touch.calls[0].effectRow, 1);
    EXPECT_EQ(touch.calls[0].calledRow, 0);
}

// Calls, and "That's all" before the last row, are called a whole pull ahead, never before
// rounds.
TEST(Calls, AreCalledAWholePullBeforeTheirRow)
{
    EXPECT_EQ(rowCalledOn(60), 58);
    EXPECT_EQ(rowCalledOn(2), 0);
    EXPECT_EQ(rowCalledOn(1), 0);
    EXPECT_EQ(rowCalledOn(0), 0);
}

TEST(LeadEnds, AreTheLastRowOfEachLead)
{
    const std::vector<PlaceSet> lead = leadOf(PlainBobMinor);
    Touch touch;
    std::string error;
    ASSERT_TRUE(buildTouch(lead, 6, defaultCalls(lead, 6), "sH sH", touch, error)) << error;
    ASSERT_EQ(touch.leadEnds.size(), 10u);
    for (std::size_t i = 0; i < touch.leadEnds.size(); ++i)
        EXPECT_EQ(touch.leadEnds[i], 12 * static_cast<int>(i + 1) - 1);
}

TEST(Touches, ReuseTheirStorageAndForgetTheLastTouch)
{
    const std::vector<PlaceSet> lead = leadOf(PlainBobMinor);
    const MethodCalls calls = defaultCalls(lead, 6);
    Touch touch;
    std::string error;
    ASSERT_TRUE(buildTouch(lead, 6, calls, "H H H", touch, error)) << error;
    const std::uint8_t* bells = touch.rows.bells.data();
    EXPECT_FALSE(buildTouch(lead, 6, calls, "-p-p-p", touch, error));
    EXPECT_EQ(touch.changes(), 120); // rounds after the tenth lead, in the second part
    EXPECT_FALSE(buildTouch(lead, 6, calls, "H Q", touch, error));
    EXPECT_EQ(touch.changes(), 0);
    ASSERT_TRUE(buildTouch(lead, 6, calls, "sH sH", touch, error)) << error;
    EXPECT_EQ(touch.rows.bells.data(), bells);
    EXPECT_EQ(touch.changes(), 120);
    EXPECT_EQ(touch.parts, 1);
    EXPECT_EQ(touch.calls.size(), 2u);
    EXPECT_EQ(touch.leadEnds.size(), 10u);
    expectRingable(touch);

    // Another method and stage into the same touch.
    const std::vector<PlaceSet> triples = leadOf(GrandsireTriples);
    ASSERT_TRUE(buildTouch(triples, 7, defaultCalls(triples, 7), "-", touch, error)) << error;
    EXPECT_EQ(touch.rows.stage, 7);
    EXPECT_EQ(touch.changes(), 42);
    EXPECT_EQ(touch.rows.rowText(14), "1752634");
    expectRingable(touch);
}

TEST(Touches, RefuseALeadOrStageThatCannotBeRung)
{
    Touch touch;
    std::string error;
    EXPECT_FALSE(buildTouch({}, 6, MethodCalls{}, "p", touch, error));
    EXPECT_EQ(error, "no changes");
    EXPECT_FALSE(buildTouch({0}, 17, MethodCalls{}, "p", touch, error));
    EXPECT_EQ(error, "the stage must be 3 to 16 bells");
}

} // namespace
