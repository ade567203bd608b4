// A line's life without a window: where it comes from, building it, starting it at a place
// bell, checking moves and what the ringer is told, touches and their calls, and the attempt
// it hands back.
#include "session/LineSession.h"
#include "session/LineSource.h"
#include "session/TouchCalls.h"

#include "library/Method.h"
#include "library/MethodsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace tellaby;

Method fileMethod(const std::string& line, std::size_t lineNumber)
{
    Method m;
    EXPECT_TRUE(parseMethodLine(line, m));
    m.line = lineNumber;
    return m;
}

const Method PlainBobMinor =
    fileMethod("Plain Bob Minor^6^x/16/x/16/x/16/x/16/x/16/x/12^-1^12", 15);
const Method GrandsireDoubles = fileMethod("Grandsire Doubles^5^3/1/5/1/5/1/5/1/5/1^0^10", 12);

StoredMethod stored(MethodSource source, const QString& title, int stage, const QString& notation)
{
    StoredMethod m;
    m.ref = {source, title};
    m.stage = stage;
    m.notation = notation;
    return m;
}

const StoredMethod OwnPlainBob = stored(MethodSource::Own, "My Plain Bob Minor", 6, "x16x16x16,12");

// The working bell's cell in a row.
Cell bellCell(const LineSession& s, int row)
{
    const Trace& t = s.trace();
    for (int p = 0; p < t.bells(); ++p)
        if (t.bellAt({p, row}) == t.workingBell())
            return {p, row};
    return {};
}

// Some other bell's cell in a row.
Cell wrongCell(const LineSession& s, int row)
{
    const Cell right = bellCell(s, row);
    return {right.place == 0 ? 1 : 0, row};
}

// Rings the working bell correctly from the last correct row down to Row.
void ringTo(LineSession& s, int row)
{
    for (int r = s.trace().lastCorrect().row + 1; r <= row; ++r)
        s.check(bellCell(s, r));
}

TEST(LineSource, EachKindSaysWhereItsRulesGoAndHowLongItsLeadIs)
{
    const LineSource file = LineSource::fromMethodsFile(GrandsireDoubles);
    EXPECT_EQ(file.method, (MethodRef{MethodSource::File, "Grandsire Doubles"}));
    EXPECT_TRUE(file.isMethodsFile());
    EXPECT_EQ(file.leadLength, 10); // the elements written out, not the file's LeadLength
    EXPECT_EQ(file.leadRules.offset, 0);
    EXPECT_EQ(file.leadRules.interval, 10);
    EXPECT_EQ(file.touchNotation, "3.1.5.1.5.1.5.1.5.1");
    EXPECT_EQ(file.shownNotation, QString("3/1/5/1/5/1/5/1/5/1"));
    EXPECT_EQ(file.fileLine, 12u);

    // Library and own methods: a rule under the last row of each lead.
    const LineSource own = LineSource::fromStored(OwnPlainBob);
    EXPECT_FALSE(own.isMethodsFile());
    EXPECT_EQ(own.leadLength, 12);
    EXPECT_EQ(own.leadRules.offset, -1);
    EXPECT_EQ(own.leadRules.interval, 12);
    EXPECT_EQ(own.touchNotation, "x16x16x16,12");

    // Notation alone has no rules.
    const LineSource pn =
        LineSource::fromNotation(LineSource::Notation::Standard, "x18x18x18x18,12", 8);
    EXPECT_EQ(pn.leadLength, 16);
    EXPECT_EQ(pn.leadRules.interval, 0);
}

TEST(LineSession, ACourseThatCannotBeBuiltIsToldInItsSourcesWordsAndChangesNothing)
{
    LineSession s;
    ASSERT_TRUE(s.buildPlainCourse(LineSource::fromMethodsFile(PlainBobMinor)));
    s.start(2, true, false);
    s.check(bellCell(s, 1));

    Method bad = fileMethod("Bad^5^2^-1^10", 3);
    LineProblem problem;
    EXPECT_FALSE(s.buildPlainCourse(LineSource::fromMethodsFile(bad), &problem));
    EXPECT_EQ(problem.message.toStdString(),
              "Error in Input File - Methods.tby\nline 3, Bad: element 1 (2) makes place 2 with "
              "an odd number of bells in front of it, so one of them has no bell to swap with");
    EXPECT_EQ(problem.course.fault, CourseFault::WrongElement);

    EXPECT_FALSE(s.buildPlainCourse(
        LineSource::fromStored(stored(MethodSource::Library, "Broken", 6, "x17")), &problem));
    EXPECT_EQ(problem.message.toStdString(),
              "Broken cannot be traced: \"17\" names 7ths, but Minor has only 6 places");

    // The line being traced, and the one to start again, are as they were.
    EXPECT_EQ(s.source().method.title, QString("Plain Bob Minor"));
    EXPECT_EQ(s.trace().lastCorrect().row, 1);
    EXPECT_EQ(s.rows().changes, 60);
}

TEST(LineSession, StartsAtAPlaceBellForOneLeadAndTellsTheRingerWhereTheyAre)
{
    LineSession s;
    ASSERT_TRUE(s.buildPlainCourse(LineSource::fromMethodsFile(PlainBobMinor)));
    s.start(2, true, false);
    EXPECT_EQ(s.progressText(), QString("Lead 1 of 5, 2nds place bell"));
    std::vector<QString> points;
    for (const StartPoint& p : s.startOptions().points)
        points.push_back(p.text + (p.current ? "*" : ""));
    EXPECT_EQ(points,
              (std::vector<QString>{"2nds place bell*", "4ths place bell", "6ths place bell",
                                    "5ths place bell", "3rds place bell"}));

    s.chooseStart(6);
    s.setOneLeadOnly(true);
    s.start(2, true, false);
    EXPECT_EQ(s.trace().firstRow(), 24);
    EXPECT_EQ(s.trace().lastRow(), 36);
    EXPECT_EQ(s.progressText(), QString("Lead 3 of 5, 6ths place bell"));
    EXPECT_EQ(s.marginText(24), QString("6ths"));
    EXPECT_EQ(s.marginText(36), QString()); // not reached yet
    ringTo(s, 35);
    const MoveEffects end = s.check(bellCell(s, 36));
    EXPECT_EQ(end.result.outcome, MoveOutcome::EndOfLine);
    EXPECT_TRUE(end.marginChanged);
    EXPECT_EQ(s.marginText(36), QString("5ths"));
    EXPECT_EQ(s.endOfLineText(), QString("6ths place bell, no mistakes."));

    // The bell's first place bell is the line's own start.
    s.chooseStart(2);
    s.setOneLeadOnly(false);
    s.start(2, true, false);
    EXPECT_TRUE(s.trace().isWholeLine());

    // Another method starts from its start.
    s.chooseStart(4);
    ASSERT_TRUE(s.buildPlainCourse(LineSource::fromStored(OwnPlainBob)));
    s.start(2, true, false);
    EXPECT_TRUE(s.trace().isWholeLine());
}

TEST(LineSession, AMistakeIsToldWithTheWorkDueUntilTheNextGoodMove)
{
    LineSession s;
    ASSERT_TRUE(s.buildPlainCourse(LineSource::fromMethodsFile(PlainBobMinor)));
    s.start(2, true, false);
    // Bell 2 rings 2 1 1 2: it goes down to lead, then leads.
    EXPECT_EQ(s.check(wrongCell(s, 1)).result.outcome, MoveOutcome::Mistake);
    EXPECT_EQ(s.hint(), QString("Here you go down to 1sts"));
    s.check(bellCell(s, 1));
    EXPECT_EQ(s.hint(), QString());
    EXPECT_EQ(s.check(wrongCell(s, 2)).result.outcome, MoveOutcome::Mistake);
    EXPECT_EQ(s.hint(), QString("Here you lead"));
    EXPECT_EQ(s.trace().mistakes(), 2);
    // The progress is told of correct moves only.
    EXPECT_EQ(s.progressText(), QString("Lead 1 of 5, 2nds place bell"));
}

TEST(LineSession, ATouchIsRungWithItsCallsMarkedAndARefusedOneChangesNothing)
{
    LineSession s;
    ASSERT_TRUE(s.buildPlainCourse(LineSource::fromMethodsFile(PlainBobMinor)));
    const TouchVerdict homes = s.checkTouch("H H H", {});
    EXPECT_TRUE(homes.ringable);
    EXPECT_EQ(homes.changes, 180);
    EXPECT_EQ(homes.parts, 1);
    EXPECT_TRUE(homes.isTrue);
    EXPECT_EQ(homes.truth, QString("true"));
    const TouchVerdict falseTouch = s.checkTouch("p-p-s", {});
    EXPECT_TRUE(falseTouch.ringable);
    EXPECT_FALSE(falseTouch.isTrue);
    EXPECT_EQ(falseTouch.truth, QString("false: 135642 at changes 24 and 132"));
    EXPECT_FALSE(s.checkTouch("", {}).ringable);
    const TouchVerdict early = s.checkTouch("-p-p-p", {});
    EXPECT_FALSE(early.ringable);
    EXPECT_FALSE(early.problem.isEmpty());
    ASSERT_TRUE(s.ringTouch("H H H"));
    EXPECT_TRUE(s.isTouch());
    EXPECT_EQ(s.calling(), QString("H H H"));
    EXPECT_EQ(s.rows().changes, 180);
    const CallMark first = s.touch().calls.front();
    EXPECT_EQ(s.callTakingEffectAt(first.effectRow), CallKind::Bob);
    EXPECT_EQ(s.callCalledAt(first.calledRow), CallKind::Bob);
    EXPECT_EQ(s.callTakingEffectAt(first.effectRow + 1), CallKind::Plain);
    s.start(2, true, false);
    EXPECT_EQ(s.trace().changes(), 180);
    // The rules stay where the source draws them.
    EXPECT_TRUE(s.trace().isLeadEnd(11));

    LineProblem problem;
    EXPECT_FALSE(s.ringTouch("H Q", {}, &problem));
    EXPECT_TRUE(problem.message.startsWith("\"Q\" is not a calling position"))
        << problem.message.toStdString();
    EXPECT_EQ(s.calling(), QString("H H H"));
    EXPECT_EQ(s.rows().changes, 180);

    // A plain course built again drops the touch.
    ASSERT_TRUE(s.buildPlainCourse(LineSource::fromMethodsFile(PlainBobMinor)));
    EXPECT_FALSE(s.isTouch());
    EXPECT_EQ(s.calling(), QString());
    EXPECT_EQ(s.rows().changes, 60);
}

struct CallsCase {
    const char* name;
    QString givenBob; // null: none given
    QString ownBob;
    bool ok;
    std::string bob; // the bob rung, as changes
    bool ownCall;    // the refused call was the ringer's own
};

class TouchCallsTest : public testing::TestWithParam<CallsCase> {};

// Given, then the ringer's own, then the default: one rule for the game and the companion.
TEST_P(TouchCallsTest, TheCallsOfATouch)
{
    const CallsCase& c = GetParam();
    std::vector<PlaceSet> lead;
    std::string error;
    ASSERT_TRUE(expandPlaceNotation("x16x16x16,12", 6, lead, error));
    MethodCalls calls;
    CallsProblem problem;
    const bool ok =
        chooseCalls(lead, 6, {c.givenBob, QString()}, {c.ownBob, QString()}, calls, &problem);
    ASSERT_EQ(ok, c.ok) << problem.why;
    if (ok) {
        EXPECT_EQ(changesText(calls.bob->changes, 6), c.bob);
        EXPECT_EQ(changesText(calls.single->changes, 6), "1234");
    } else {
        EXPECT_EQ(problem.call, CallKind::Bob);
        EXPECT_EQ(problem.ownCall, c.ownCall);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TouchCallsTest,
    testing::Values(CallsCase{"Default", QString(), QString(), true, "14", false},
                    CallsCase{"Own", QString(), "16", true, "16", false},
                    CallsCase{"OwnBlankIsTheDefault", QString(), "  ", true, "14", false},
                    CallsCase{"GivenBeforeOwn", "1456", "16", true, "1456", false},
                    CallsCase{"GivenEmptyIsRefused", "", "16", false, "", false},
                    CallsCase{"OwnRefused", QString(), "x17", false, "", true},
                    CallsCase{"GivenRefused", "x17", "16", false, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineSession, TheRingersOwnCallsRingUnlessOthersAreGiven)
{
    LineSession s;
    LineSource source = LineSource::fromStored(OwnPlainBob);
    source.ownCalls = {"16", QString()};
    ASSERT_TRUE(s.buildPlainCourse(source));
    MethodCallTexts defaults;
    ASSERT_TRUE(s.defaultCallTexts(defaults));
    EXPECT_EQ(defaults, (MethodCallTexts{"14", "1234"}));
    // Row 11 is 132546: a 16 bob brings rounds at once, the 14 bob makes 123564.
    ASSERT_TRUE(s.ringTouch("-"));
    EXPECT_EQ(s.rows().changes, 12);
    EXPECT_EQ(s.rows().rowText(12), "123456");
    ASSERT_TRUE(s.ringTouch("-", {"14", QString()}));
    EXPECT_EQ(s.rows().rowText(12), "123564");
    s.setOwnCalls({});
    ASSERT_TRUE(s.ringTouch("-"));
    EXPECT_EQ(s.rows().rowText(12), "123564");
    // The Touch dialog's fields are the ringer's own calls.
    EXPECT_EQ(s.checkTouch("-", {"16", QString()}).changes, 12);
}

// Stedman Triples: six ends at changes 2, 8, 14 ... 80 of its 84-change course, the sixes
// after them slow, quick, slow ... (rounds falls in the fourth row of six 1, a quick six).
// Six k ends at the k-th six end. Bell 2, worked out by hand: it comes out slow at the end
// of six 2 (row 8, 3rds to 4ths) and goes in quick at the end of six 6 (row 32, 4ths to 3rds).
const StoredMethod StedmanTriples =
    stored(MethodSource::Library, "Stedman Triples", 7, "3.1.7.3.1.3,1");

TEST(LineSession, AStedmanLineIsToldInSixesRuledUnderItsSixEndsAndQuickOrSlowBesideThem)
{
    LineSession s;
    ASSERT_TRUE(s.buildPlainCourse(LineSource::fromStored(StedmanTriples)));
    s.start(2, true, false);
    ASSERT_EQ(s.rows().changes, 84);
    EXPECT_EQ(s.divisions().kind(), DivisionKind::Sixes);
    // Rounds lies in six 1, a quick one, which ends at the first six end.
    EXPECT_EQ(s.progressText(), QString("Six 1 of 14, quick"));
    ringTo(s, 2);
    EXPECT_EQ(s.progressText(), QString("Six 1 of 14, quick"));
    ringTo(s, 3);
    EXPECT_EQ(s.progressText(), QString("Six 2 of 14, slow"));
    ringTo(s, 26);
    EXPECT_EQ(s.progressText(), QString("Six 5 of 14, quick"));

    for (int row = 0; row <= 84; ++row)
        EXPECT_EQ(s.ruleUnder(row), row >= 2 && row <= 80 && (row - 2) % 6 == 0) << row;
    // Quick or slow beside the first row of each six reached.
    EXPECT_EQ(s.marginText(3), QString("slow"));
    EXPECT_EQ(s.marginText(9), QString("quick"));
    EXPECT_EQ(s.marginText(21), QString("quick"));
    EXPECT_EQ(s.marginText(26), QString());
    EXPECT_EQ(s.marginText(0), QString());
    EXPECT_EQ(s.marginText(27), QString()); // not reached yet
    EXPECT_TRUE(s.check(bellCell(s, 27)).marginChanged);
    EXPECT_EQ(s.marginText(27), QString("slow"));
    EXPECT_FALSE(s.check(bellCell(s, 28)).marginChanged);

    // No place bells: the work goes in and comes out of the front three.
    const std::vector<std::string> lines = workLines(s.work());
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "Six 2, slow: lead, hunt up, make 3rds, comes out slow");
    EXPECT_EQ(lines[4], "Six 6, slow: double dodge 4-5 down, goes in quick");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("place bell"), std::string::npos) << line;
    ringTo(s, 32);
    EXPECT_EQ(s.check(wrongCell(s, 33)).result.outcome, MoveOutcome::Mistake);
    EXPECT_EQ(s.hint(), QString("Here you go in quick"));
}

TEST(LineSession, AStedmanLineStartsAtASixAndTracesOneSix)
{
    LineSession s;
    ASSERT_TRUE(s.buildPlainCourse(LineSource::fromStored(StedmanTriples)));
    s.start(2, true, false);
    StartOptions options = s.startOptions();
    EXPECT_EQ(options.unit, QString("six"));
    // Six 1 holds rounds: From rounds starts there.
    ASSERT_EQ(options.points.size(), 14u);
    EXPECT_EQ(options.points[0].text, QString("From rounds"));
    EXPECT_TRUE(options.points[0].current);
    EXPECT_EQ(options.points[1].text, QString("Six 2, slow"));
    EXPECT_EQ(options.points[13].text, QString("Six 14, slow"));
    EXPECT_EQ(options.sixesPerCourse, 14);

    // Six 5 alone: from the row after the fourth six end (row 21) to its own, the fifth
    // (change 26, into row 27).
    s.setOneLeadOnly(true);
    s.chooseStart(options.points[4].key);
    s.start(2, true, false);
    EXPECT_EQ(s.trace().firstRow(), 21);
    EXPECT_EQ(s.trace().lastRow(), 27);
    EXPECT_EQ(s.progressText(), QString("Six 5 of 14, quick"));
    options = s.startOptions();
    EXPECT_FALSE(options.points[0].current);
    EXPECT_TRUE(options.points[4].current);
    ringTo(s, 26);
    EXPECT_EQ(s.check(bellCell(s, 27)).result.outcome, MoveOutcome::EndOfLine);
    EXPECT_EQ(s.endOfLineText(), QString("Six 5, no mistakes."));
    std::optional<Attempt> attempt = s.abandon();
    ASSERT_TRUE(attempt.has_value());
    EXPECT_EQ(attempt->startPlaceBell, 0); // a six has no place bell
    EXPECT_TRUE(attempt->oneLead);

    // One six from rounds is the first whole six, six 2; the whole line from rounds is the
    // start.
    s.chooseStart(0);
    s.start(2, true, false);
    EXPECT_EQ(s.trace().firstRow(), 3);
    EXPECT_EQ(s.trace().lastRow(), 9);
    s.setOneLeadOnly(false);
    s.start(2, true, false);
    EXPECT_TRUE(s.trace().isWholeLine());
    s.chooseStart(5);
    s.start(2, true, false);
    EXPECT_EQ(s.trace().firstRow(), 21);
    EXPECT_EQ(s.endOfLineText().toStdString().substr(0, 4), "From");
}

// Stedman Triples "ppp-pp-s", by hand: a bob at the fourth six end (change 20, 5 for 7), the
// end of six 4, and a single at the eighth; 480 changes. At the bob bell 2, lying behind,
// runs in to 6ths.
TEST(LineSession, AStedmanTouchRingsCallsAtSixEndsAndSaysWhatTheyDo)
{
    LineSession s;
    ASSERT_TRUE(s.buildPlainCourse(LineSource::fromStored(StedmanTriples)));
    EXPECT_FALSE(s.checkTouch("H", {}).ringable);
    ASSERT_TRUE(s.ringTouch("ppp-pp-s"));
    ASSERT_EQ(s.rows().changes, 480);
    EXPECT_EQ(s.callTakingEffectAt(20), CallKind::Bob);
    EXPECT_EQ(s.callTakingEffectAt(44), CallKind::Single);
    s.start(2, true, false);
    EXPECT_TRUE(s.ruleUnder(20));
    EXPECT_FALSE(s.ruleUnder(21));
    ringTo(s, 20);
    EXPECT_EQ(s.progressText(), QString("Six 4 of 80, slow"));
    EXPECT_EQ(s.check(wrongCell(s, 21)).result.outcome, MoveOutcome::Mistake);
    EXPECT_EQ(s.hint(), QString("Here you run in at the bob"));
    const std::vector<std::string> lines = workLines(s.work());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Six 4, slow: double dodge 6-7 up, run in at the bob"),
              lines.end());
    const StartOptions options = s.startOptions();
    EXPECT_EQ(options.points.front().text, QString("From rounds"));
    // Sixes 2 to 80, a course of 14 at a time (Start At's submenus); the rows after the
    // last six end are six 1 again, where rounds lies, and From rounds is its start.
    ASSERT_EQ(options.points.size(), 80u);
    EXPECT_EQ(options.points[1].key, 2);
    EXPECT_EQ(options.points[79].key, 80);
    EXPECT_EQ(options.sixesPerCourse, 14);
}

// Plain Bob Minor "H H H", by hand: bobs at the lead ends into rows 60, 120 and 180. Bell 2
// is in 2nds at the first and would make 2nds: it runs out to 3rds.
TEST(LineSession, APlainBobTouchSaysWhatEachCallDoesToTheBell)
{
    LineSession s;
    ASSERT_TRUE(s.buildPlainCourse(LineSource::fromMethodsFile(PlainBobMinor)));
    ASSERT_TRUE(s.ringTouch("H H H"));
    s.start(2, true, false);
    const std::vector<std::string> lines = workLines(s.work());
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[4],
              "3rds place bell: hunt up, lie behind, hunt down, lead, run out at the bob");
    ringTo(s, 59);
    EXPECT_EQ(s.progressText(), QString("Lead 5 of 15, 3rds place bell"));
    EXPECT_EQ(s.check(wrongCell(s, 60)).result.outcome, MoveOutcome::Mistake);
    EXPECT_EQ(s.hint(), QString("Here you run out at the bob"));
}

TEST(LineSession, AHuntBellAndAPrincipleWithoutSixesOfferNothingToStartAt)
{
    const Method grandsire = GrandsireDoubles;
    LineSession s;
    ASSERT_TRUE(s.buildPlainCourse(LineSource::fromMethodsFile(grandsire)));
    s.setOneLeadOnly(true);
    s.start(2, true, false);
    EXPECT_TRUE(s.isHuntBell());
    EXPECT_EQ(s.progressText(), QString("Lead 1 of 3, hunt bell"));
    EXPECT_EQ(workLines(s.work()),
              std::vector<std::string>{"hunt bell: lead, hunt up, lie behind, hunt down"});
    StartOptions options = s.startOptions();
    ASSERT_EQ(options.points.size(), 1u);
    EXPECT_EQ(options.points[0].text, QString("Hunt bell"));
    EXPECT_FALSE(options.why.isEmpty());
    EXPECT_EQ(options.unit, QString("lead"));
    // One lead of a hunt bell is told as the hunt bell's, not as a place bell.
    ringTo(s, 10);
    EXPECT_EQ(s.endOfLineText(), QString("Hunt bell, no mistakes."));

    // Original Minor: every change 1sts or a cross; no leads, no sixes, nothing to tell.
    ASSERT_TRUE(s.buildPlainCourse(
        LineSource::fromStored(stored(MethodSource::Library, "Original Minor", 6, "x16"))));
    s.start(3, true, false);
    EXPECT_EQ(s.divisions().kind(), DivisionKind::None);
    EXPECT_EQ(s.progressText(), QString());
    EXPECT_TRUE(s.trace().isWholeLine());
    options = s.startOptions();
    EXPECT_TRUE(options.points.empty());
    EXPECT_TRUE(options.unit.isEmpty());
    EXPECT_FALSE(options.why.isEmpty());
    EXPECT_FALSE(options.unitWhy.isEmpty());
    const std::vector<std::string> lines = workLines(s.work());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("place bell"), std::string::npos);
    EXPECT_EQ(lines[0].find("Six"), std::string::npos);
    for (int row = 0; row <= s.rows().changes; ++row)
        EXPECT_FALSE(s.ruleUnder(row));
}

TEST(LineSession, AnAttemptIsHandedBackOnceAndOnlyToWhoeverNamesIt)
{
    LineSession s;
    std::int64_t now = 1'000'000;
    s.setClock([&now] { return now; });
    ASSERT_TRUE(s.buildPlainCourse(LineSource::fromMethodsFile(PlainBobMinor)));
    s.setStart(6, true);
    s.start(2, true, false);
    const LineSession::AttemptId first = s.attemptId();
    // Nothing traced: nothing to keep, even with a mistake (a Ring's first row gone by).
    EXPECT_FALSE(s.abandon().has_value());
    s.start(2, true, false);
    EXPECT_EQ(s.miss(s.trace().firstRow()).result.outcome, MoveOutcome::Mistake);
    EXPECT_EQ(s.trace().mistakes(), 1);
    EXPECT_FALSE(s.abandon().has_value());

    s.start(2, true, false);
    const LineSession::AttemptId second = s.attemptId();
    EXPECT_NE(second, first);
    s.check(wrongCell(s, 25));
    now += 4000;
    ringTo(s, 36);
    now += 1000;
    ASSERT_EQ(s.check(bellCell(s, 36)).result.outcome, MoveOutcome::EndOfLine);

    // A late caller holding another line's id gets nothing.
    EXPECT_FALSE(s.takeAttempt(first).has_value());
    const std::optional<Attempt> a = s.takeAttempt(second);
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->finished);
    EXPECT_EQ(a->method, (MethodRef{MethodSource::File, "Plain Bob Minor"}));
    EXPECT_EQ(a->stage, 6);
    EXPECT_EQ(a->bell, 2);
    EXPECT_EQ(a->startPlaceBell, 6);
    EXPECT_TRUE(a->oneLead);
    EXPECT_EQ(a->changes, 12);
    EXPECT_EQ(a->mistakes, 1);
    EXPECT_EQ(a->mistakeMarks, (std::vector<MistakeMark>{{25, 6}}));
    EXPECT_EQ(a->milliseconds, 5000);
    EXPECT_EQ(a->when.toMSecsSinceEpoch(), now);
    // Only once.
    EXPECT_FALSE(s.takeAttempt(second).has_value());
    EXPECT_FALSE(s.abandon().has_value());

    // A line started after the end is a new attempt, not finished.
    s.start(2, true, false);
    s.check(bellCell(s, 25));
    EXPECT_FALSE(s.takeAttempt(second).has_value());
    const std::optional<Attempt> third = s.abandon();
    ASSERT_TRUE(third.has_value());
    EXPECT_FALSE(third->finished);
    EXPECT_EQ(third->changes, 1);

    // A dropped attempt is never handed back.
    s.start(2, true, false);
    s.check(bellCell(s, 25));
    s.dropAttempt();
    EXPECT_FALSE(s.abandon().has_value());
}

TEST(LineSession, ClearingLeavesNoLine)
{
    LineSession s;
    ASSERT_TRUE(s.buildPlainCourse(LineSource::fromMethodsFile(PlainBobMinor)));
    s.start(1, true, false);
    s.clear();
    EXPECT_FALSE(s.hasLine());
    EXPECT_FALSE(s.hasSource());
    EXPECT_EQ(s.check({0, 1}).result.outcome, MoveOutcome::Ignored);
    LineProblem problem;
    EXPECT_FALSE(s.ringTouch("H", {}, &problem));
    EXPECT_EQ(problem.message, QString("There is no method to ring a touch of."));
}

} // namespace
