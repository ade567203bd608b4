// How a line is divided, as ringers learn it: leads with place bells, a hunt bell's leads,
// sixes, or neither; the margin, the status and where a line can start.
#include "engine/Divisions.h"
#include "engine/Calls.h"
#include "engine/PlaceNotation.h"
#include "engine/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tellaby;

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

TEST(MethodShape, FindsHuntBellsAndSixes)
{
    struct Case {
        const char* notation;
        int stage;
        DivisionKind kind;
        std::uint32_t huntBells;
        int firstSixEnd;
    };
    const Case cases[] = {
        {"x16x16x16,12", 6, DivisionKind::Leads, 0b1, -1},
        {"3,1.7.1.7.1.7.1", 7, DivisionKind::Leads, 0b11, -1},        // Grandsire: treble and 2nd
        {"x16x16x16x16x16x16", 6, DivisionKind::Leads, 0b111111, -1}, // plain hunt: every bell
        {"3.1.7.3.1.3,1", 7, DivisionKind::Sixes, 0, 2},
        {"3.1.9.3.1.3,1", 9, DivisionKind::Sixes, 0, 2},
        {"3.1.5.3.1.3,1", 5, DivisionKind::Sixes, 0, 2},
        {"7,3.1.3", 7, DivisionKind::Sixes, 0, 0},
        {"-16", 6, DivisionKind::None, 0, -1}, // Original Minor
        {"-", 6, DivisionKind::None, 0, -1},   // Cross Minor
    };
    for (const Case& c : cases) {
        const Line line = plainLine(c.notation, c.stage);
        EXPECT_EQ(line.shape.kind, c.kind) << c.notation;
        EXPECT_EQ(line.shape.huntBells, c.huntBells) << c.notation;
        EXPECT_EQ(line.shape.sixes.first, c.firstSixEnd) << c.notation;
    }
    const SixEnds stedman = plainLine("3.1.7.3.1.3,1", 7).shape.sixes;
    EXPECT_EQ(stedman.kinds, (std::vector<SixKind>{SixKind::Slow, SixKind::Quick}));
    EXPECT_EQ(plainLine("7,3.1.3", 7).shape.sixes.kinds, std::vector<SixKind>{SixKind::Slow});
}

struct StatusCase {
    const char* notation;
    int stage;
    int bell;
    int row;
    const char* status;
    const char* label; // of the division the move from Row is in
};

class Status : public testing::TestWithParam<StatusCase> {};

TEST_P(Status, SpeaksOfLeadsOrSixes)
{
    const StatusCase& c = GetParam();
    const Line line = plainLine(c.notation, c.stage);
    const LineDivisions divisions(line.rows, line.shape, c.bell, true);
    EXPECT_EQ(divisions.status(c.row), c.status);
    const int index = divisions.divisionFrom(c.row);
    ASSERT_GE(index, 0);
    EXPECT_EQ(divisions.label(divisions.divisions()[static_cast<std::size_t>(index)]), c.label);
}

INSTANTIATE_TEST_SUITE_P(
    PlainCourses, Status,
    testing::Values(
        // Plain Bob Minor's 2: 2nds, 4ths, 6ths, 5ths, 3rds place bell; a lead head's move is
        // the next lead's.
        StatusCase{"x16x16x16,12", 6, 2, 0, "Lead 1 of 5, 2nds place bell", "2nds"},
        StatusCase{"x16x16x16,12", 6, 2, 24, "Lead 3 of 5, 6ths place bell", "6ths"},
        StatusCase{"x16x16x16,12", 6, 2, 59, "Lead 5 of 5, 3rds place bell", "3rds"},
        // Grandsire's 2nd and the treble are hunt bells: no place bell, no label.
        StatusCase{"3,1.5.1.5.1", 5, 2, 12, "Lead 2 of 3, hunt bell", ""},
        StatusCase{"3,1.7.1.7.1.7.1", 7, 1, 0, "Lead 1 of 5, hunt bell", ""},
        // Stedman Triples, numbered as conductors do: rounds is the fourth row of six 1, a
        // quick six, which ends at the first six end, the third change; six k ends at the
        // k-th six end, and the last rows before rounds are six 1 again.
        StatusCase{"3.1.7.3.1.3,1", 7, 2, 0, "Six 1 of 14, quick", "quick"},
        StatusCase{"3.1.7.3.1.3,1", 7, 2, 2, "Six 1 of 14, quick", "quick"},
        StatusCase{"3.1.7.3.1.3,1", 7, 2, 3, "Six 2 of 14, slow", "slow"},
        StatusCase{"3.1.7.3.1.3,1", 7, 2, 26, "Six 5 of 14, quick", "quick"},
        StatusCase{"3.1.7.3.1.3,1", 7, 2, 27, "Six 6 of 14, slow", "slow"},
        StatusCase{"3.1.7.3.1.3,1", 7, 2, 83, "Six 1 of 14, quick", "quick"},
        StatusCase{"7,3.1.3", 7, 3, 6, "Six 2 of 7, slow", "slow"},
        // Original: nothing to say.
        StatusCase{"-16", 6, 3, 5, "", ""}));

TEST(LineDivisions, OfferWhatTheLineCanStartAt)
{
    // Plain Bob Minor's 2: each place bell once, in the order met; one lead at a time.
    const Line bob = plainLine("x16x16x16,12", 6);
    const StartOffer leads = LineDivisions(bob.rows, bob.shape, 2, true).startOffer();
    std::vector<std::string> labels;
    for (const StartChoice& choice : leads.choices)
        labels.push_back(choice.label);
    EXPECT_EQ(labels,
              (std::vector<std::string>{"2nds place bell", "4ths place bell", "6ths place bell",
                                        "5ths place bell", "3rds place bell"}));
    EXPECT_EQ(leads.unit, "lead");

    // A hunt bell: nothing to start at, and why; one lead is still a lead.
    const StartOffer hunt = LineDivisions(bob.rows, bob.shape, 1, true).startOffer();
    EXPECT_TRUE(hunt.choices.empty());
    EXPECT_FALSE(hunt.why.empty());
    EXPECT_EQ(hunt.unit, "lead");

    // Stedman: a six; six 5 (quick) starts after the fourth six end, change 20, at row 21
    // and ends at the fifth, change 26.
    const Line stedman = plainLine("3.1.7.3.1.3,1", 7);
    const LineDivisions sixes(stedman.rows, stedman.shape, 2, true);
    const StartOffer offer = sixes.startOffer();
    // Six 1 holds rounds: starting there is From rounds, not a choice of its own.
    ASSERT_EQ(offer.choices.size(), 13u);
    EXPECT_EQ(offer.choices[0].label, "Six 2, slow");
    EXPECT_EQ(offer.choices[3].label, "Six 5, quick");
    EXPECT_EQ(offer.choices[12].label, "Six 14, slow");
    EXPECT_EQ(offer.unit, "six");
    const LineDivisions::Span one = sixes.span(offer.choices[3].division, true);
    EXPECT_EQ(one.firstRow, 21);
    EXPECT_EQ(one.lastRow, 27);
    EXPECT_EQ(sixes.span(offer.choices[3].division, false).lastRow, 84);
    // Six 1 runs on over the end: one six from it stops at the end of the line.
    const int wrapped = static_cast<int>(sixes.divisions().size()) - 1;
    EXPECT_EQ(sixes.divisions().back().number, 1);
    EXPECT_EQ(sixes.span(wrapped, true).firstRow, 81);
    EXPECT_EQ(sixes.span(wrapped, true).lastRow, 84);

    // Original: nothing, and why.
    const Line original = plainLine("-16", 6);
    const StartOffer none = LineDivisions(original.rows, original.shape, 3, true).startOffer();
    EXPECT_TRUE(none.choices.empty());
    EXPECT_TRUE(none.unit.empty());
    EXPECT_FALSE(none.why.empty());
    EXPECT_FALSE(none.unitWhy.empty());
}

// In a touch of Grandsire a call moves bells into and out of the hunt bell's place: the lead
// a bell starts in 2nds is the hunt bell's work, whichever bell it is, and the 2nd that a bob
// has moved is a place bell. Grandsire Doubles -p, lead heads worked out by hand: the 2nd
// leads 2 4 5 3 4 2, the 4th 4 2 2 4 5 3; the treble stays a hunt bell throughout.
TEST(LineDivisions, InATouchTheHuntBellIsTheBellInAHuntBellsPlace)
{
    std::vector<PlaceSet> lead;
    std::string error;
    ASSERT_TRUE(expandPlaceNotation("3,1.5.1.5.1", 5, lead, error)) << error;
    Touch touch;
    ASSERT_TRUE(buildTouch(lead, 5, defaultCalls(lead, 5), "-p", touch, error)) << error;
    const MethodShape shape = methodShapeOf(lead, 5);
    const auto headings = [&](int bell) {
        const LineDivisions divisions(touch.rows, shape, bell, false);
        std::vector<std::string> texts;
        for (const Division& d : divisions.divisions())
            texts.push_back(divisions.heading(d));
        return texts;
    };
    const std::string hunt = "hunt bell";
    EXPECT_EQ(headings(2), (std::vector<std::string>{hunt, "4ths place bell", "5ths place bell",
                                                     "3rds place bell", "4ths place bell", hunt}));
    EXPECT_EQ(headings(4),
              (std::vector<std::string>{"4ths place bell", hunt, hunt, "4ths place bell",
                                        "5ths place bell", "3rds place bell"}));
    EXPECT_EQ(headings(1), std::vector<std::string>(6, hunt));

    const LineDivisions second(touch.rows, shape, 2, false);
    EXPECT_FALSE(second.huntBell());
    EXPECT_EQ(second.status(12), "Lead 2 of 6, 4ths place bell");
    EXPECT_EQ(second.label(second.divisions()[1]), "4ths");
    EXPECT_EQ(second.label(second.divisions()[0]), "");

    // Start At offers the hunt bell's lead once, with the place bells, in the order met.
    const StartOffer offer = LineDivisions(touch.rows, shape, 4, false).startOffer();
    std::vector<std::string> labels;
    for (const StartChoice& choice : offer.choices)
        labels.push_back(choice.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"4ths place bell", hunt, "5ths place bell",
                                                "3rds place bell"}));
    EXPECT_TRUE(LineDivisions(touch.rows, shape, 1, false).huntBell());
}

// A touch of Stedman: rounds lies in six 1 at both ends, the rows up to the first six end and
// those after the last; six k ends at the k-th six end, the k-th symbol of the calling.
TEST(LineDivisions, ATouchOfSixesCountsItsSixEnds)
{
    std::vector<PlaceSet> lead;
    std::string error;
    ASSERT_TRUE(expandPlaceNotation("3.1.7.3.1.3,1", 7, lead, error)) << error;
    Touch touch;
    ASSERT_TRUE(buildTouch(lead, 7, defaultCalls(lead, 7), "-", touch, error)) << error;
    const LineDivisions divisions(touch.rows, methodShapeOf(lead, 7), 2, false);
    ASSERT_EQ(divisions.count(), 10);
    ASSERT_EQ(divisions.divisions().size(), 11u);
    EXPECT_EQ(divisions.status(0), "Six 1 of 10, quick");
    EXPECT_EQ(divisions.status(2), "Six 1 of 10, quick");
    EXPECT_EQ(divisions.status(3), "Six 2 of 10, slow");
    EXPECT_EQ(divisions.status(56), "Six 10 of 10, slow");
    EXPECT_EQ(divisions.status(59), "Six 1 of 10, quick");
    // The bob at the seventh six end, change 38, ends six 7.
    EXPECT_EQ(touch.calls[6].effectRow, 38);
    EXPECT_EQ(divisions.divisions()[static_cast<std::size_t>(divisions.divisionFrom(38))].number,
              7);
    const Division& first = divisions.divisions().front();
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.endStep, 3);
    EXPECT_EQ(first.sixEnd, 2);
    const Division& last = divisions.divisions().back();
    EXPECT_EQ(last.number, 1);
    EXPECT_EQ(last.firstStep, 57);
    EXPECT_EQ(last.endStep, 60);
    EXPECT_EQ(last.headRow, 57);
    EXPECT_EQ(last.sixEnd, -1);
}

} // namespace
