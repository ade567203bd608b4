// Going through a line by ear, on a fake output driven by the test's own clock: the cursor
// following what is heard, the calls a pull ahead, and the ringer's blows in Ring judged and
// traced on the session (early, late, in the wrong place, missed), with the striking kept.
#include "FakeSound.h"

#include "session/LinePlayback.h"
#include "session/LineSource.h"

#include "library/Method.h"
#include "library/MethodsFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace tellaby;
using tellaby::test::FakeSound;

constexpr std::int64_t Latency = 40'000'000;  // ns between rendering and hearing
constexpr std::int64_t Start = 1'000'000'000; // the clock when the line starts

Method fileMethod(const std::string& line)
{
    Method m;
    EXPECT_TRUE(parseMethodLine(line, m));
    m.line = 2;
    return m;
}

struct Rig {
    LineSession session;
    FakeSound sound{{8000, 1}, Latency, Start};
    LinePlayback playback{session, [this] { return sound.makeOutput(); }};

    explicit Rig(int bell = 3)
    {
        session.buildPlainCourse(LineSource::fromMethodsFile(
            fileMethod("Plain Bob Minor^6^x/16/x/16/x/16/x/16/x/16/x/12^-1^12")));
        session.start(bell, true, false);
        playback.setClock([this] { return sound.now(); });
        playback.setPealMinutes(180);
    }
    // When the blow in Place (0-based) of Row is heard, plus ErrorMs: the line is heard
    // from the first blow of its first row traced, from when it started being heard.
    std::int64_t heardAt(int row, int place, double errorMs = 0) const
    {
        const Rhythm rhythm = Rhythm::forPealTime(6, 180 * 60.0);
        const double first = rhythm.strikeTime(session.trace().firstRow(), 0);
        return sound.startedAt() +
               std::llround((rhythm.strikeTime(row, place) - first + errorMs / 1000) * 1e9);
    }
    int placeOf(int row) const { return session.rows().placeOf(row, 3) - 1; }
    // With rounds: when the blow in Place of the band's Row is heard, the band's ringing
    // being heard from its start (before the first blow, for the first words).
    std::int64_t bandHeardAt(int row, int place, double errorMs = 0) const
    {
        const Rhythm rhythm = Rhythm::forPealTime(6, 180 * 60.0);
        const double since =
            static_cast<double>(rhythm.slot(row, place)) - playback.performance().startSlot();
        return sound.startedAt() +
               std::llround((since * rhythm.blowSeconds + errorMs / 1000) * 1e9);
    }
    std::int64_t heardAtSlot(double slot) const
    {
        const Rhythm rhythm = Rhythm::forPealTime(6, 180 * 60.0);
        return sound.startedAt() +
               std::llround((slot - playback.performance().startSlot()) * rhythm.blowSeconds * 1e9);
    }
};

TEST(LinePlayback, TheCursorFollowsTheWorkingBellAsItIsHeard)
{
    Rig rig;
    ASSERT_TRUE(rig.playback.start(PlaybackMode::Listen));
    for (const int row : {0, 1, 2, 7, 12, 30}) {
        const int place = rig.placeOf(row);
        rig.sound.runTo(rig.heardAt(row, place, 1));
        EXPECT_EQ(rig.playback.heardCell(), (Cell{place, row})) << "just after row " << row;
        if (row > 0) {
            rig.sound.runTo(rig.heardAt(row, place, -1));
            EXPECT_EQ(rig.playback.heardCell()->row, row - 1) << "just before row " << row;
        }
    }
    // Paused, the line stands where it is however long the ringer waits.
    rig.sound.runTo(rig.heardAt(31, rig.placeOf(31), 1));
    rig.playback.setPaused(true);
    rig.sound.runTo(rig.heardAt(40, 0));
    EXPECT_EQ(rig.playback.heardCell()->row, 31);
    // Tracing is left alone: listening checks no move.
    EXPECT_EQ(rig.session.trace().mistakes(), 0);
    EXPECT_EQ(rig.session.trace().tracedChanges(), 0);
}

TEST(LinePlayback, ListeningEndsAfterTheLastRowAndSaysThatsAllAPullBefore)
{
    Rig rig;
    ASSERT_TRUE(rig.playback.start(PlaybackMode::Listen));
    const int last = rig.session.trace().lastRow();
    rig.sound.runTo(rig.heardAt(last - 3, 0));
    EXPECT_EQ(rig.playback.callWords(), QString());
    rig.sound.runTo(rig.heardAt(last - 2, 0));
    EXPECT_EQ(rig.playback.callWords(), QString("That's all"));
    EXPECT_FALSE(rig.playback.poll().ended);
    rig.sound.runTo(rig.heardAt(last + 1, 2));
    EXPECT_TRUE(rig.playback.poll().ended);
    EXPECT_FALSE(rig.playback.isPlaying());
}

TEST(LinePlayback, ACallIsShownAWholePullBeforeItTakesEffect)
{
    Rig rig;
    ASSERT_TRUE(rig.session.ringTouch("H"));
    rig.session.start(3, true, false);
    const std::vector<CallMark>& calls = rig.session.touch().calls;
    ASSERT_FALSE(calls.empty());
    ASSERT_TRUE(rig.playback.start(PlaybackMode::Listen));
    const CallMark& first = calls.front();
    ASSERT_EQ(first.kind, CallKind::Bob);
    rig.sound.runTo(rig.heardAt(first.calledRow - 1, 3));
    EXPECT_EQ(rig.playback.callWords(), QString());
    rig.sound.runTo(rig.heardAt(first.calledRow, 0));
    EXPECT_EQ(rig.playback.callWords(), QString("Bob!"));
    rig.sound.runTo(rig.heardAt(first.calledRow + 1, 5));
    EXPECT_EQ(rig.playback.callWords(), QString("Bob!"));
    // The call comes a whole pull before the change it alters.
    EXPECT_EQ(first.effectRow - first.calledRow, 2);
    rig.sound.runTo(rig.heardAt(first.effectRow, 0));
    EXPECT_EQ(rig.playback.callWords(), QString());
}

// The line played is the playback's own: the session's line rebuilt, then cleared, while a
// touch is heard leaves the cursor and the calls on the touch to its end.
TEST(LinePlayback, PlaysTheLineItStartedWithWhateverBecomesOfTheSessions)
{
    Rig rig;
    ASSERT_TRUE(rig.session.ringTouch("H"));
    rig.session.start(3, true, false);
    const RowBlock touch = rig.session.rows();
    const int last = rig.session.trace().lastRow();
    const CallMark call = rig.session.touch().calls.front();
    ASSERT_TRUE(rig.playback.start(PlaybackMode::Listen));

    const int plainLast = [&] {
        rig.session.buildPlainCourse(LineSource::fromMethodsFile(
            fileMethod("Plain Bob Minor^6^x/16/x/16/x/16/x/16/x/16/x/12^-1^12")));
        return rig.session.rows().changes;
    }();
    ASSERT_GT(last, plainLast) << "the touch reaches past the plain course";
    rig.sound.runTo(rig.heardAt(call.calledRow, 0));
    EXPECT_EQ(rig.playback.callWords(), QString("Bob!"));
    for (int row = call.effectRow; row <= last; ++row) {
        if (row == plainLast)
            rig.session.clear();
        const int place = touch.placeOf(row, 3) - 1;
        rig.sound.runTo(rig.heardAt(row, place, 1));
        EXPECT_EQ(rig.playback.heardCell(), (Cell{place, row})) << "row " << row;
        EXPECT_FALSE(rig.playback.poll().ended) << "row " << row;
    }
    rig.sound.runTo(rig.heardAt(last + 1, 2));
    EXPECT_TRUE(rig.playback.poll().ended);
}

// A key is timed when it was pressed, by its event's timestamp, however late the window
// gets round to it; keys pressed before the output's clock runs are no blows at all.
TEST(LinePlayback, AKeyIsTimedWhenItWasPressedNotWhenItWasHandled)
{
    Rig rig;
    rig.session.chooseStart(0);
    rig.session.start(3, true, false);
    ASSERT_TRUE(rig.playback.start(PlaybackMode::Ring));
    EXPECT_TRUE(rig.playback.strike(StrikeHand::Either, 123).moves.empty());
    EXPECT_TRUE(rig.playback.strike(StrikeHand::Either).moves.empty());

    // The window system's clock counts from anywhere: here 5,000 s before the test's.
    auto eventMs = [&](std::int64_t ns) {
        return static_cast<std::uint64_t>(ns / 1'000'000 + 5'000'000);
    };
    const struct {
        int row;
        double errorMs; // when pressed
        int handledMs;  // how long after it the window handled it
    } presses[] = {{0, 0, 0}, {1, -40, 170}, {2, 30, 60}, {3, 0, 400}, {4, 15, 0}};
    for (const auto& press : presses) {
        const std::int64_t pressed = rig.heardAt(press.row, rig.placeOf(press.row), press.errorMs);
        rig.sound.runTo(pressed + std::int64_t{press.handledMs} * 1'000'000);
        const PlaybackStep step = rig.playback.strike(StrikeHand::Either, eventMs(pressed));
        ASSERT_EQ(step.moves.size(), 1u) << "row " << press.row;
        EXPECT_EQ(step.moves[0].blow.row, press.row);
        EXPECT_TRUE(step.moves[0].blow.inPlace()) << "row " << press.row;
        EXPECT_NEAR(step.moves[0].blow.errorMs, press.errorMs, 1.0) << "row " << press.row;
    }
}

// An output that stops asking for sound (a device unplugged) is noticed within a second:
// the line stops and the playback says why; a Ring's striking so far is kept.
TEST(LinePlayback, AnOutputThatFallsSilentStopsTheLineWithinASecond)
{
    for (const PlaybackMode mode : {PlaybackMode::Listen, PlaybackMode::Ring}) {
        Rig rig;
        std::int64_t stalled = 0; // how long the device has asked for nothing
        rig.playback.setClock([&] { return rig.sound.now() + stalled; });
        ASSERT_TRUE(rig.playback.start(mode));
        rig.sound.runTo(rig.heardAt(3, 0));
        stalled = 700'000'000;
        PlaybackStep step = rig.playback.poll();
        EXPECT_FALSE(step.outputLost);
        EXPECT_TRUE(rig.playback.isPlaying());
        stalled = 1'100'000'000;
        step = rig.playback.poll();
        EXPECT_TRUE(step.outputLost);
        EXPECT_FALSE(rig.playback.isPlaying());
        EXPECT_FALSE(rig.playback.isSounding());
        EXPECT_TRUE(rig.playback.error().startsWith("The sound stopped"));
        EXPECT_EQ(rig.playback.hasStriking(), mode == PlaybackMode::Ring);
    }
}

TEST(LinePlayback, BlowsAreJudgedAndTracedWhileTheOtherBellsKeepTheRhythm)
{
    Rig rig;
    ASSERT_TRUE(rig.playback.start(PlaybackMode::Ring));
    struct Blow {
        int row;
        int placeOffset; // from the working bell's place
        double errorMs;
    };
    // Row 4 is missed; row 3 struck a place before the bell's own.
    const Blow blows[] = {{0, 0, 0}, {1, 0, -30}, {2, 0, 70}, {3, -1, 0}, {5, 0, 12}};
    int moves = 0;
    for (const Blow& b : blows) {
        const int place = rig.placeOf(b.row) + b.placeOffset;
        rig.sound.runTo(rig.heardAt(b.row, place, b.errorMs));
        moves += static_cast<int>(rig.playback.poll().moves.size());
        const PlaybackStep step = rig.playback.strike(StrikeHand::Either);
        moves += static_cast<int>(step.moves.size());
        ASSERT_FALSE(step.moves.empty()) << "row " << b.row;
        EXPECT_EQ(step.moves.back().blow.row, b.row);
    }
    EXPECT_EQ(moves, 6); // five blows and the missed row
    const Trace& trace = rig.session.trace();
    EXPECT_EQ(trace.mistakes(), 2);
    EXPECT_TRUE(trace.isMistake({rig.placeOf(3) - 1, 3})); // the wrong place, as in tracing
    EXPECT_TRUE(trace.isMistake({rig.placeOf(4), 4}));     // the missed blow's own cell
    EXPECT_FALSE(trace.isShown({rig.placeOf(4), 4}));
    EXPECT_TRUE(trace.isShown({rig.placeOf(5), 5}));

    const StrikingRecord record = rig.playback.striking();
    ASSERT_EQ(record.entries().size(), 6u);
    const int expected[] = {0, -30, 70};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(record.entries()[static_cast<std::size_t>(i)].errorMs, expected[i], 1);
    EXPECT_TRUE(record.entries()[3].wrongPlace);
    EXPECT_TRUE(record.entries()[4].missed);
    EXPECT_NEAR(record.entries()[5].errorMs, 12, 1);
    const StrikingFigures all = record.figures();
    EXPECT_EQ(all.blows, 4);
    EXPECT_NEAR(all.meanMs, (0 - 30 + 70 + 12) / 4.0, 0.6);
    EXPECT_DOUBLE_EQ(all.wellStruck, 0.75);
    EXPECT_EQ(record.figures(Stroke::Back).blows, 2); // rows 0 and 2 (rounds a backstroke)

    // Stopped: the striking so far goes with the attempt, which is not finished.
    rig.playback.stop();
    const std::optional<Attempt> attempt = rig.session.abandon();
    ASSERT_TRUE(attempt);
    EXPECT_FALSE(attempt->finished);
    EXPECT_EQ(attempt->mistakes, 2);
    EXPECT_EQ(StrikingRecord::fromText(attempt->striking.toStdString()), record);
}

TEST(LinePlayback, ALineRungToItsEndIsFinishedWhateverItsLastBlow)
{
    Rig rig;
    rig.session.chooseStart(4);
    rig.session.setOneLeadOnly(true);
    rig.session.start(3, true, false);
    const int first = rig.session.trace().firstRow();
    const int last = rig.session.trace().lastRow();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(rig.playback.start(PlaybackMode::Ring));
    // Every row struck on time but the last, which goes by without a blow.
    for (int row = first; row < last; ++row) {
        rig.sound.runTo(rig.heardAt(row, rig.placeOf(row), 5));
        EXPECT_FALSE(rig.playback.strike(StrikeHand::Either).ended)
            << "row " << row << " of " << first << " to " << last;
    }
    // Past the last row's time and a blow and a half after the bell's last due blow.
    rig.sound.runTo(rig.heardAt(last + 1, 1));
    const PlaybackStep step = rig.playback.poll();
    EXPECT_TRUE(step.ended);
    // The last row missed, then the line's end all the same.
    ASSERT_EQ(step.moves.size(), 2u);
    EXPECT_EQ(step.moves[0].blow.verdict, BlowVerdict::Missed);
    EXPECT_EQ(step.moves[0].effects.result.outcome, MoveOutcome::Mistake);
    EXPECT_EQ(step.moves[1].effects.result.outcome, MoveOutcome::EndOfLine);
    const std::optional<Attempt> attempt = rig.session.abandon();
    ASSERT_TRUE(attempt);
    EXPECT_TRUE(attempt->finished);
    EXPECT_EQ(attempt->mistakes, 1);
    const StrikingRecord record = *StrikingRecord::fromText(attempt->striking.toStdString());
    EXPECT_EQ(record.figures().blows, last - first);
    EXPECT_EQ(record.missed(), 1);
    EXPECT_NEAR(record.figures().meanMs, 5, 1);
}

// A ringer a tenth slower than the speed chosen, on a metronome of their own: a band that
// follows slows to them and each blow is measured from where the band, at its pace of the
// moment, put it, so the errors die away; a band that keeps time leaves them further behind.
TEST(LinePlayback, ABandThatFollowsIsMeasuredAtItsOwnPace)
{
    struct Result {
        std::vector<double> errors;
        double blowSeconds = 0;
    };
    auto ring = [](bool follows) {
        Rig rig;
        rig.playback.setBandFollows(follows);
        EXPECT_TRUE(rig.playback.start(PlaybackMode::Ring));
        const std::int64_t first = rig.heardAt(0, 0);
        Result result;
        for (int row = 0; row <= 40; ++row) {
            const std::int64_t chosen = rig.heardAt(row, rig.placeOf(row));
            rig.sound.runTo(first + std::llround(static_cast<double>(chosen - first) * 1.1));
            for (const PlaybackMove& move : rig.playback.poll().moves)
                result.errors.push_back(move.blow.verdict == BlowVerdict::Struck ? move.blow.errorMs
                                                                                 : 1e9);
            for (const PlaybackMove& move : rig.playback.strike().moves)
                result.errors.push_back(move.blow.verdict == BlowVerdict::Struck ? move.blow.errorMs
                                                                                 : 1e9);
        }
        result.blowSeconds = rig.playback.bandBlowSeconds();
        return result;
    };
    const double chosen = LinePlayback::blowMilliseconds(6, 180) / 1000;
    const Result followed = ring(true);
    ASSERT_GE(followed.errors.size(), 20u);
    EXPECT_NEAR(followed.blowSeconds / chosen, 1.1, 0.01);
    for (std::size_t i = followed.errors.size() - 10; i < followed.errors.size(); ++i)
        EXPECT_LT(std::abs(followed.errors[i]), 20) << "blow " << i;
    const Result kept = ring(false);
    EXPECT_DOUBLE_EQ(kept.blowSeconds, chosen);
    EXPECT_GT(std::abs(kept.errors[5]), 250);
}

// Doubles rung covered: six bells heard, the speed counting the cover, and the ringer's
// blows judged in the rows with the cover behind, their places unchanged.
TEST(LinePlayback, DoublesAreRungWithACoverThatCountsInTheSpeed)
{
    for (const bool cover : {true, false}) {
        LineSession session;
        FakeSound sound{{8000, 1}, Latency, Start};
        LinePlayback playback{session, [&] { return sound.makeOutput(); }};
        session.buildPlainCourse(LineSource::fromMethodsFile(
            fileMethod("Grandsire Doubles^5^3/1/5/1/5/1/5/1/5/1^0^10")));
        session.start(2, true, false);
        playback.setClock([&] { return sound.now(); });
        playback.setPealMinutes(180);
        playback.setCover(cover);
        ASSERT_TRUE(playback.start(PlaybackMode::Ring));
        const int heard = cover ? 6 : 5;
        EXPECT_DOUBLE_EQ(playback.bandBlowSeconds() * 1000,
                         LinePlayback::blowMilliseconds(heard, 180));
        const Rhythm rhythm = Rhythm::forPealTime(heard, 180 * 60.0);
        for (int row = 0; row < 6; ++row) {
            const int place = session.rows().placeOf(row, 2) - 1;
            sound.runTo(sound.startedAt() + std::llround(rhythm.strikeTime(row, place) * 1e9));
            const PlaybackStep step = playback.strike();
            ASSERT_EQ(step.moves.size(), 1u) << "row " << row;
            EXPECT_TRUE(step.moves[0].blow.inPlace()) << "row " << row;
            EXPECT_NEAR(step.moves[0].blow.errorMs, 0, 2) << "row " << row;
        }
        EXPECT_EQ(session.trace().mistakes(), 0);
    }
}

// With rounds the band starts as a tower does: the words before the first blow, rounds, "Go",
// the line, "That's all", rounds again and "Stand"; the cursor waits on the line's first row
// and listening ends with the last backstroke.
TEST(LinePlayback, ListeningWithRoundsStartsAndStandsAsABandDoes)
{
    Rig rig;
    rig.playback.setRounds(2, RingingEnd::Stand);
    ASSERT_TRUE(rig.playback.start(PlaybackMode::Listen));
    const Performance& band = rig.playback.performance();
    ASSERT_EQ(band.lineOffset(), 4);
    const int last = band.lastRow();
    ASSERT_EQ(last, 68); // 60 changes and two pulls of rounds each side
    const std::pair<SpokenCall, const char*> words[] = {
        {SpokenCall::LookTo, "Look to"},      {SpokenCall::TreblesGoing, "Treble's going"},
        {SpokenCall::ShesGone, "She's gone"}, {SpokenCall::Go, "Go Plain Bob"},
        {SpokenCall::ThatsAll, "That's all"}, {SpokenCall::Stand, "Stand"}};
    std::size_t said = 0;
    for (const PerformanceCall& call : band.calls()) {
        ASSERT_LT(said, std::size(words));
        ASSERT_EQ(call.call, words[said].first);
        rig.sound.runTo(rig.heardAtSlot(call.slot + 0.3));
        EXPECT_EQ(rig.playback.callWords(), QString(words[said].second));
        if (call.call == SpokenCall::Go) { // during rounds: the line's first row
            EXPECT_EQ(rig.playback.heardCell(), (Cell{rig.placeOf(0), 0}));
        }
        EXPECT_FALSE(rig.playback.poll().ended);
        ++said;
    }
    EXPECT_EQ(said, std::size(words));
    rig.sound.runTo(rig.bandHeardAt(last, 5, 1));
    EXPECT_FALSE(rig.playback.poll().ended);
    EXPECT_EQ(rig.playback.heardCell(), (Cell{rig.placeOf(60), 60})); // rounds after: the end
    rig.sound.runTo(rig.heardAtSlot(band.endSlot() + 0.1));
    EXPECT_TRUE(rig.playback.poll().ended);
}

// The ringer rings the rounds too: judged for striking, never a mistake on the line.
TEST(LinePlayback, RoundsIsJudgedForStrikingButTracesNothing)
{
    Rig rig;
    rig.playback.setRounds(2, RingingEnd::Stand);
    ASSERT_TRUE(rig.playback.start(PlaybackMode::Ring));
    // Band row 1 struck in place, 2 a place early, 3 missed; then the line's rows 0 and 1.
    const struct {
        int bandRow;
        int placeOffset;
        double errorMs;
    } blows[] = {{1, 0, 3}, {2, -1, -30}, {4, 0, 3}, {5, 0, 3}};
    std::vector<PlaybackMove> moves;
    for (const auto& b : blows) {
        const int inLine = b.bandRow - 4;
        const int at = (inLine >= 0 ? rig.placeOf(inLine) : 2) + b.placeOffset; // rounds: 3rds
        rig.sound.runTo(rig.bandHeardAt(b.bandRow, at, b.errorMs));
        for (const PlaybackMove& m : rig.playback.poll().moves)
            moves.push_back(m);
        for (const PlaybackMove& m : rig.playback.strike().moves)
            moves.push_back(m);
    }
    // The blows' rows are the line's: the rounds before it below 0.
    ASSERT_EQ(moves.size(), 5u);
    const int rows[] = {-3, -2, -1, 0, 1};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(moves[i].blow.row, rows[i]) << i;
        EXPECT_EQ(moves[i].effects.result.outcome == MoveOutcome::Ignored, rows[i] < 0) << i;
    }
    EXPECT_EQ(moves[2].blow.verdict, BlowVerdict::Missed);
    EXPECT_EQ(rig.session.trace().mistakes(), 0);
    EXPECT_EQ(rig.session.trace().tracedChanges(), 1);
    const StrikingRecord record = rig.playback.striking();
    ASSERT_EQ(record.entries().size(), 5u);
    EXPECT_TRUE(record.entries()[1].wrongPlace);
    EXPECT_TRUE(record.entries()[2].missed);
    EXPECT_EQ(record.missed(), 1);
}

// The line ends with its own rounds while the band rings on to "Stand": the attempt, kept as
// soon as the line ends, has its striking then, finished; the rounds after are judged too.
TEST(LinePlayback, TheAttemptKeepsItsStrikingWhenTheLineEndsBeforeTheRoundsAfter)
{
    Rig rig;
    rig.playback.setRounds(2, RingingEnd::Stand);
    ASSERT_TRUE(rig.playback.start(PlaybackMode::Ring));
    const Performance& band = rig.playback.performance();
    const int lineLast = band.lineLast();
    for (int row = band.firstRow(); row <= band.lastRow(); ++row) {
        const int line = band.lineRow(row);
        const int place = band.inLine(row) ? rig.placeOf(line) : 2;
        rig.sound.runTo(rig.bandHeardAt(row, place, 4));
        const PlaybackStep step = rig.playback.strike();
        ASSERT_EQ(step.moves.size(), 1u) << "band row " << row;
        EXPECT_TRUE(step.moves[0].blow.inPlace()) << "band row " << row;
        EXPECT_EQ(step.ended, row == band.lastRow()) << "band row " << row;
        if (row == lineLast) {
            EXPECT_EQ(step.moves[0].effects.result.outcome, MoveOutcome::EndOfLine);
            const std::optional<Attempt> kept = rig.session.abandon();
            ASSERT_TRUE(kept);
            EXPECT_TRUE(kept->finished);
            EXPECT_EQ(kept->mistakes, 0);
            const std::optional<StrikingRecord> striking =
                StrikingRecord::fromText(kept->striking.toStdString());
            ASSERT_TRUE(striking);
            EXPECT_EQ(striking->figures().blows, lineLast) << "rounds before and the line";
        }
    }
    EXPECT_EQ(rig.playback.striking().figures().blows, band.lastRow());
    EXPECT_FALSE(rig.playback.isPlaying());
}

// Started at a lead: the band rings from rounds and the line from its start, the ringer's bell
// with it, and counts down to where the ringer takes over; nothing before it is judged.
TEST(LinePlayback, StartedPartWayTheRingerTakesOverWhereTheLineStarts)
{
    Rig rig;
    rig.session.chooseStart(4);
    rig.session.start(3, true, false);
    const int first = rig.session.trace().firstRow();
    ASSERT_GT(first, 8);
    rig.playback.setRounds(2, RingingEnd::Stand);
    ASSERT_TRUE(rig.playback.start(PlaybackMode::Ring));
    const Performance& band = rig.playback.performance();
    EXPECT_EQ(band.lineFirst(), band.bandRow(first));
    rig.sound.runTo(rig.bandHeardAt(band.bandRow(first - 5), 1));
    EXPECT_TRUE(rig.playback.poll().moves.empty());
    EXPECT_EQ(rig.playback.callWords(), QString("Your bell in 5 rows"));
    rig.sound.runTo(rig.bandHeardAt(band.bandRow(first), rig.placeOf(first), -4));
    const PlaybackStep step = rig.playback.strike();
    ASSERT_EQ(step.moves.size(), 1u);
    EXPECT_EQ(step.moves[0].blow.row, first);
    EXPECT_TRUE(step.moves[0].blow.inPlace());
    EXPECT_EQ(step.moves[0].effects.result.outcome, MoveOutcome::Correct);
    EXPECT_EQ(rig.playback.striking().entries().size(), 1u);
}

TEST(LinePlayback, NoSoundIsToldOnceAndTheOutputIsNotTriedAgain)
{
    LineSession session;
    FakeSound sound({8000, 1}, Latency, Start);
    sound.setOpens(false, "no sound device: none here");
    LinePlayback playback(session, [&] { return sound.makeOutput(); });
    EXPECT_FALSE(playback.start(PlaybackMode::Listen)); // no line yet: not even tried
    EXPECT_EQ(sound.outputsMade(), 0);
    session.buildPlainCourse(LineSource::fromMethodsFile(
        fileMethod("Plain Bob Minor^6^x/16/x/16/x/16/x/16/x/16/x/12^-1^12")));
    session.start(2, true, false);
    EXPECT_FALSE(playback.start(PlaybackMode::Ring));
    EXPECT_EQ(playback.error(), QString("no sound device: none here"));
    EXPECT_FALSE(playback.start(PlaybackMode::Listen));
    EXPECT_EQ(sound.outputsMade(), 1);
    EXPECT_TRUE(playback.outputTried());
    EXPECT_FALSE(playback.hasOutput());
}

} // namespace

// Handbells: a lead of Plain Bob Minor rung on 3-4, the left hand (F) ringing 3 and the right
// (J) ringing 4, each blow judged for its own bell whichever strikes first in the row.
TEST(LinePlayback, APairIsRungWithAHandForEachBellAndBothAreJudged)
{
    Rig rig;
    rig.session.start(3, true, false, 4);
    ASSERT_TRUE(rig.playback.start(PlaybackMode::Ring));
    auto placeOfBell = [&](int row, int bell) { return rig.session.rows().placeOf(row, bell) - 1; };
    int mistakes = 0;
    for (int row = 0; row <= 12; ++row) {
        // Row 5: the right hand misses 4's blow; row 9: 3 is struck 20 ms late.
        struct Blow {
            int bell;
            StrikeHand hand;
        };
        std::vector<Blow> blows{{3, StrikeHand::Left}, {4, StrikeHand::Right}};
        if (placeOfBell(row, 4) < placeOfBell(row, 3))
            std::swap(blows[0], blows[1]);
        for (const Blow& b : blows) {
            if (row == 5 && b.bell == 4)
                continue;
            const double error = row == 9 && b.bell == 3 ? 20 : 0;
            rig.sound.runTo(rig.heardAt(row, placeOfBell(row, b.bell), error));
            for (const PlaybackMove& m : rig.playback.poll().moves)
                mistakes += m.effects.result.outcome == MoveOutcome::Mistake;
            // Space names no hand: on handbells it strikes nothing.
            EXPECT_TRUE(rig.playback.strike(StrikeHand::Either).moves.empty());
            const PlaybackStep step = rig.playback.strike(b.hand);
            ASSERT_FALSE(step.moves.empty()) << "row " << row << " bell " << b.bell;
            const PlaybackMove& move = step.moves.back();
            EXPECT_EQ(move.bell, b.bell);
            EXPECT_EQ(move.blow.row, row);
            EXPECT_TRUE(move.blow.inPlace()) << "row " << row << " bell " << b.bell;
            EXPECT_NE(move.effects.result.outcome, MoveOutcome::Mistake)
                << "row " << row << " bell " << b.bell;
            for (const PlaybackMove& m : step.moves)
                mistakes += m.effects.result.outcome == MoveOutcome::Mistake;
        }
    }
    // The missed blow is the one mistake, marked on 4's cell.
    EXPECT_EQ(mistakes, 1);
    const Trace& trace = rig.session.trace();
    EXPECT_EQ(trace.mistakes(), 1);
    EXPECT_TRUE(trace.isMistake({placeOfBell(5, 4), 5}));
    for (int row = 1; row <= 12; ++row)
        EXPECT_TRUE(trace.isShown({placeOfBell(row, 3), row})) << "row " << row;

    const StrikingRecord record = rig.playback.striking();
    ASSERT_TRUE(record.isPair());
    EXPECT_EQ(record.entries().size(), 13u);
    EXPECT_EQ(record.secondEntries().size(), 13u);
    EXPECT_NEAR(record.entries()[9].errorMs, 20, 1);
    EXPECT_TRUE(record.secondEntries()[5].missed);
    EXPECT_EQ(record.bellFigures(0).blows, 13);
    EXPECT_EQ(record.bellFigures(1).blows, 12);
    EXPECT_EQ(record.missed(), 1);

    rig.playback.stop();
    const std::optional<Attempt> attempt = rig.session.abandon();
    ASSERT_TRUE(attempt);
    EXPECT_EQ(StrikingRecord::fromText(attempt->striking.toStdString()), record);
}
