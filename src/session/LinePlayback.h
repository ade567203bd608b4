#pragma once

#include "engine/BandPace.h"
#include "engine/BandStriking.h"
#include "engine/LinePlayer.h"
#include "engine/Performance.h"
#include "engine/RingJudge.h"
#include "engine/SoundOutput.h"
#include "engine/SpokenCalls.h"
#include "engine/StrikingRecord.h"
#include "session/LineSession.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tellaby {

enum class PlaybackMode : std::uint8_t {
    Listen, // every bell rung, the cursor following the working bell
    Ring    // every bell but the working bell, which the ringer strikes
};

// Which of the ringer's strike keys a blow came from. On tower bells every key strikes the
// one bell (the stroke follows from the row); on handbells the left hand strikes the pair's
// lower bell and the right hand the higher, and Either strikes nothing.
enum class StrikeHand : std::uint8_t { Either, Left, Right };

// One of the ringer's blows in Ring (or a row gone by without one) and the move it made on
// the line: a blow in its place traces the cell, one in another place or a missed one is a
// mistake, counted and marked as in tracing.
// The line's end, when Ring goes by a last row left untraced, comes as a move of its own: an
// EndOfLine effect with no blow.
struct PlaybackMove {
    JudgedBlow blow;
    MoveEffects effects;
    int bell = 0; // the working bell it was judged for
};

// What a strike or a poll did.
struct PlaybackStep {
    std::span<const PlaybackMove> moves;
    bool ended = false; // the line has just ended: every row rung (Ring: and judged)
    // The output stopped asking for sound (a device unplugged): the line has been stopped,
    // and error() says so.
    bool outputLost = false;
};

// Goes through the session's line by ear: rings its rows (the span being traced, of the plain
// course or the touch) on bells through a sound output, and tells where the line is being
// heard, so that the window's cursor can follow the working bell and show the calls. In
// Ring, the working bell is left to the ringer: each key press, taken at the clock's time,
// is struck on the ringer's bell and judged (RingJudge), and the judged blow is checked on
// the session; the other bells keep the rhythm, or follow the ringer's pace, and do not wait.
//
// What is played is the playback's own: start copies the rows, the working bell and the
// calls, and nothing later reads the session's line (only the judged blows are checked on
// it), so a line rebuilt or cleared while this plays cannot be read past its end.
//
// The output is opened when a line is first played, not before; when it cannot be, the
// reason is kept and it is not tried again. The window calls poll from a timer while a line
// plays. Starting allocates; strike and poll allocate nothing but the session's words.
class LinePlayback {
public:
    // Nanoseconds of the clock the output's blocks are timed on (steady_clock's).
    using Clock = std::function<std::int64_t()>;

    LinePlayback(LineSession& session, SoundOutputFactory makeOutput);
    ~LinePlayback();
    LinePlayback(const LinePlayback&) = delete;
    LinePlayback& operator=(const LinePlayback&) = delete;

    void setClock(Clock clock) { m_clock = std::move(clock); }
    // The voice the conductor's words are said in, made when first needed (none: a tone
    // marks each call). Before the first start: the words said are the player's.
    void setVoice(SpeechVoiceFactory makeVoice) { m_spoken = SpokenCalls(std::move(makeVoice)); }
    // Why the calls are tones and not words, once (then empty).
    QString takeSpeechError() { return QString::fromStdString(m_spoken.takeError()); }
    // The tenor's nominal in hertz, from the next start.
    void setTenorHz(double hz) { m_tenorHz = hz; }
    double tenorHz() const { return m_tenorHz; }
    // The ring's size and the room around it, from the next line rung.
    void setRingSize(RingSize ring) { m_ring = ring; }
    RingSize ringSize() const { return m_ring; }
    void setRoom(bool on) { m_room = on; }
    bool room() const { return m_room; }
    // How the band starts and ends, from the next start: Pulls whole pulls of rounds before
    // the line and after it (0: the line alone, from its first row traced, at once), and
    // whether it stands or stops at rounds.
    void setRounds(int pulls, RingingEnd end)
    {
        m_roundsPulls = pulls;
        m_ringingEnd = end;
    }
    int roundsPulls() const { return m_roundsPulls; }
    RingingEnd ringingEnd() const { return m_ringingEnd; }
    // Handbells, from the next line rung: every bell a handbell's voice, and no handstroke
    // gap unless HandbellGap is set.
    void setHandbells(bool on) { m_handbells = on; }
    bool handbells() const { return m_handbells; }
    void setHandbellGap(bool on) { m_handbellGap = on; }
    bool handbellGap() const { return m_handbellGap; }
    // Whether the next line rung leaves the handstroke gap.
    bool handstrokeGap() const { return !m_handbells || m_handbellGap; }
    // The speed as a peal time, clamped to MinPealMinutes..MaxPealMinutes (Rhythm's, the
    // one range of the program). A line being listened
    // to changes speed at once; Ring keeps its rhythm for the attempt, and takes the new
    // speed at its next start.
    void setPealMinutes(int minutes);
    int pealMinutes() const { return m_pealMinutes; }
    // The interval between blows at that speed on Stage bells, in milliseconds.
    static double blowMilliseconds(int stage, int pealMinutes, bool handstrokeGap = true);
    // Odd stages rung with a covering tenor (Cover), from the next start; off by default here
    // (the window's setting is on).
    void setCover(bool on) { m_cover = on; }
    bool cover() const { return m_cover; }
    // How the band strikes its own bells (BandStriking), from the next start; perfectly by
    // default here. Each start scatters the blows afresh (the seed counts on from Seed).
    void setBandStriking(BandStriking striking) { m_striking = striking; }
    BandStriking bandStriking() const { return m_striking; }
    void setStrikingSeed(std::uint64_t seed) { m_strikingSeed = seed; }
    // Ring: the band follows the ringer's pace (BandPace), within its limits, or keeps the
    // speed chosen (the default here; the window's setting is to follow). From the next start.
    void setBandFollows(bool on) { m_bandFollows = on; }
    bool bandFollows() const { return m_bandFollows; }
    // The band's interval between blows now, in seconds (Ring: as it follows the ringer).
    double bandBlowSeconds() const { return m_player.blowSeconds(); }

    // Whether the output has been opened, or has failed to open (then error() says why).
    bool outputTried() const { return m_outputTried; }
    bool hasOutput() const { return m_output != nullptr; }
    const QString& error() const { return m_error; }

    // Plays the session's line, as started: with rounds, as a band rings it from rounds
    // (Performance), the ringer ringing rounds too, or from the first row traced when the
    // line was started part way; without, from its first row traced. Opens the output the
    // first time; false, with error(), when there is no sound or no line.
    bool start(PlaybackMode mode);
    // Stops the line: the bells are damped. In Ring, the striking so far is kept with the
    // attempt (not finished).
    void stop();
    bool isPlaying() const { return m_playing; }
    // The output is still playing: a line, or the last bells of one dying away.
    bool isSounding() const { return m_outputRunning; }
    PlaybackMode mode() const { return m_mode; }
    // Listen only: the line stands where it is while paused.
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }

    // Ring: the ringer's key, struck when it was pressed: at EventMs, the key event's own
    // timestamp (milliseconds on the window system's clock, mapped onto the output's), or
    // now when it has none (0). A key before the output's clock runs is not a blow.
    PlaybackStep strike(StrikeHand hand = StrikeHand::Either, std::uint64_t eventMs = 0);
    // From the window's timer: in Ring the rows gone by without a blow; the end of the line;
    // an output that has asked for nothing for a second, which stops the line.
    PlaybackStep poll();

    // Where the line is heard now: the working bell's cell in the last row in which it has
    // been heard to strike (from the first row traced); nothing when no line plays.
    std::optional<Cell> heardCell() const;
    // The conductor's words being heard: "Look to" and the words that start the ringing,
    // "Bob!" or "Single!" from the row a call is called on (a whole pull before it) until it
    // takes effect, "That's all" a pull before the method comes round, "Stand"; else in Ring,
    // while the band rings before the ringer's bell is theirs, "Your bell in 12 rows".
    QString callWords() const;
    // The band's rows and words of the line playing (or last played).
    const Performance& performance() const { return m_performance; }

    // Ring: the striking of the last attempt, from its start (allocates); a pair's both bells.
    // With the band's own scatter in each row beside the ringer's errors.
    StrikingRecord striking() const;
    bool hasStriking() const { return m_rang; }

private:
    double positionNow() const;
    // EventMs on the clock: the events' clock is taken to be the clock less the least delay
    // seen between an event and its being handled, as events are never handled early.
    std::int64_t eventNs(std::uint64_t eventMs);
    int heardRow(double position) const;
    void appendMoves(std::span<const JudgedBlow> blows, int bell);
    bool judgesFinished() const
    {
        return m_judge.isFinished() && (m_secondBell == 0 || m_secondJudge.isFinished());
    }
    // The band hears the ringer's blows just judged and takes up the pace they ask for.
    void follow(std::span<const JudgedBlow> blows, const RingJudge& judge);
    void end(bool rungToEnd);
    // Each row's band scatter (m_bandMs) from the blows' Offsets, the ringer's bell apart.
    void noteBandScatter(const std::vector<float>& offsets, int ringersBell);

    LineSession& m_session;
    SoundOutputFactory m_makeOutput;
    Clock m_clock;
    std::unique_ptr<SoundOutput> m_output;
    bool m_outputTried = false;
    bool m_outputRunning = false;
    QString m_error;

    double m_tenorHz = 0;
    RingSize m_ring = RingSize::Medium;
    bool m_room = true;
    bool m_handbells = false;
    bool m_handbellGap = false;
    int m_pealMinutes = DefaultPealMinutes;
    bool m_bandFollows = false;
    bool m_cover = false;
    BandStriking m_striking = BandStriking::Perfect;
    std::uint64_t m_strikingSeed = 1;
    int m_roundsPulls = 0;
    RingingEnd m_ringingEnd = RingingEnd::Stand;

    LinePlayer m_player;
    RingJudge m_judge;
    BandPace m_pace;
    RingJudge m_secondJudge; // a handbell pair's higher bell
    Rhythm m_rhythm;
    PlaybackMode m_mode = PlaybackMode::Listen;
    bool m_playing = false;
    bool m_paused = false;
    bool m_rang = false; // a Ring attempt has been started: striking() is its
    int m_bell = 0;
    int m_secondBell = 0;
    // Band rows (Performance): those rung, and the first the ringer strikes in Ring.
    int m_firstRow = 0;
    int m_lastRow = 0;
    int m_ringerFrom = 0;
    // The line as started: the band's rows and words, the line's within them.
    Performance m_performance;
    RowBlock m_rows;
    SpokenCalls m_spoken;
    std::vector<PlaybackMove> m_moves;
    std::vector<int> m_bandMs; // the band's scatter in each row from the first traced
    std::optional<std::int64_t> m_eventDelayNs; // since start: the least seen
    std::int64_t m_startedNs = 0;
};

} // namespace tellaby
