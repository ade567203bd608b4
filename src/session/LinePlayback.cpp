#include "session/LinePlayback.h"

#include "engine/Cover.h"

#include <algorithm>
#include <cmath>

namespace tellaby {

namespace {

// The ringer's own bell, a little louder and a little to one side, so it can be picked out.
constexpr double WorkingGain = 1.4;
constexpr double WorkingPan = 0.35;
// A key handled later than this after it was pressed is taken as pressed when handled.
constexpr std::int64_t MaxEventDelayNs = 2'000'000'000;
// An output that has asked for no sound for this long has stopped.
constexpr std::int64_t SilentOutputNs = 1'000'000'000;

// The method's title for "Go ...": none for notation given without a method.
std::string methodName(const LineSource& source)
{
    const std::string title = source.method.title.toStdString();
    return title == source.notation ? std::string() : title;
}

} // namespace

LinePlayback::LinePlayback(LineSession& session, SoundOutputFactory makeOutput)
    : m_session(session), m_makeOutput(std::move(makeOutput)), m_clock(steadyNs),
      m_tenorHz(DefaultTenorHz)
{
}

LinePlayback::~LinePlayback()
{
    if (m_output && m_outputRunning)
        m_output->stop();
}

void LinePlayback::setPealMinutes(int minutes)
{
    m_pealMinutes = std::clamp(minutes, MinPealMinutes, MaxPealMinutes);
    if (m_playing && m_mode == PlaybackMode::Listen)
        m_player.setBlowSeconds(
            blowMilliseconds(m_player.stage(), m_pealMinutes, m_rhythm.handstrokeGap) / 1000.0);
}

double LinePlayback::blowMilliseconds(int stage, int pealMinutes, bool handstrokeGap)
{
    return Rhythm::forPealTime(stage, pealMinutes * 60.0, handstrokeGap).blowSeconds * 1000.0;
}

bool LinePlayback::start(PlaybackMode mode)
{
    stop();
    const Trace& trace = m_session.trace();
    if (!trace.hasLine()) {
        m_error = QStringLiteral("There is no line to ring.");
        return false;
    }
    if (!m_outputTried) {
        m_outputTried = true;
        m_output = m_makeOutput ? m_makeOutput() : nullptr;
        if (m_output && !m_output->open()) {
            m_error = QString::fromStdString(m_output->error());
            m_output.reset();
        } else if (!m_output) {
            m_error = QStringLiteral("no sound: no output");
        }
    }
    if (!m_output)
        return false;
    // The line left ringing from before is silenced before the player is set up again.
    if (m_outputRunning) {
        m_output->stop();
        m_outputRunning = false;
    }

    // The cover rings behind the line, and so behind the rounds the band rings around it;
    // the performance times its words by the bells heard.
    const RowBlock& line = m_cover ? (m_rows = withCover(m_session.rows())) : m_session.rows();
    std::vector<CallKind> calledAt(static_cast<std::size_t>(line.changes + 1));
    for (int r = 0; r <= line.changes; ++r)
        calledAt[static_cast<std::size_t>(r)] = m_session.callCalledAt(r);
    m_performance =
        Performance(line, trace.firstRow(), trace.lastRow(), calledAt,
                    {m_roundsPulls, m_ringingEnd, methodName(m_session.source()), handstrokeGap()});
    m_rows = m_performance.rows();
    const RowBlock& rows = m_rows;
    m_mode = mode;
    m_bell = trace.workingBell();
    m_secondBell = trace.secondBell();
    m_firstRow = m_performance.firstRow();
    m_lastRow = m_performance.lastRow();
    // Started from the line's rounds, the ringer rings the rounds before it too.
    m_ringerFrom = m_performance.lineFirst() == m_performance.bandRow(0)
                       ? m_firstRow
                       : m_performance.lineFirst();
    m_rhythm = Rhythm::forPealTime(rows.stage, m_pealMinutes * 60.0, handstrokeGap());
    BellVoicing voicing;
    voicing.tenorHz = m_tenorHz;
    voicing.ring = m_ring;
    voicing.room = m_room;
    voicing.workingBell = m_bell;
    voicing.secondWorkingBell = m_secondBell;
    voicing.handbells = m_handbells;
    voicing.workingGain = WorkingGain;
    const SoundFormat format = m_output->format();
    voicing.workingPan = format.channels > 1 ? WorkingPan : 0.0;
    m_player.prepare(rows, format, voicing, m_rhythm.blowSeconds, m_rhythm.handstrokeGap);
    m_player.setRows(m_firstRow, m_lastRow);
    m_player.setStartSlot(m_performance.startSlot());
    // Every word is said before the line starts; the player only mixes them in.
    m_player.setCues(m_spoken.prepare(m_performance, format.sampleRate));
    std::vector<float> offsets =
        strikingOffsets(rows, m_striking, m_rhythm.blowSeconds, m_strikingSeed++);
    noteBandScatter(offsets, mode == PlaybackMode::Ring ? m_bell : 0);
    m_player.setOffsets(std::move(offsets));
    m_moves.clear();
    m_moves.reserve(2 * static_cast<std::size_t>(m_lastRow - m_firstRow) + 4);
    if (mode == PlaybackMode::Ring) {
        m_player.setSilentBells(m_bell, m_secondBell, m_ringerFrom);
        m_judge.start(rows, m_bell, m_rhythm, m_ringerFrom, m_lastRow);
        if (m_secondBell != 0)
            m_secondJudge.start(rows, m_secondBell, m_rhythm, m_ringerFrom, m_lastRow);
        m_pace.start(m_rhythm.blowSeconds, 2 * rows.stage + (m_rhythm.handstrokeGap ? 1 : 0));
        m_rang = true;
    }
    m_paused = false;
    m_eventDelayNs.reset();
    m_startedNs = m_clock();
    if (!m_output->start(m_player)) {
        m_error = QString::fromStdString(m_output->error());
        return false;
    }
    m_outputRunning = true;
    m_playing = true;
    return true;
}

void LinePlayback::stop()
{
    if (!m_playing)
        return;
    m_player.stop();
    if (m_mode == PlaybackMode::Ring)
        m_session.setStriking(QString::fromStdString(striking().toText()), false);
    m_playing = false;
    m_paused = false;
}

void LinePlayback::setPaused(bool paused)
{
    if (!m_playing || m_mode != PlaybackMode::Listen)
        return;
    m_paused = paused;
    m_player.setPaused(paused);
}

double LinePlayback::positionNow() const
{
    return m_player.positionAt(m_clock());
}

std::int64_t LinePlayback::eventNs(std::uint64_t eventMs)
{
    const std::int64_t now = m_clock();
    if (eventMs == 0)
        return now;
    const std::int64_t event = static_cast<std::int64_t>(eventMs) * 1'000'000;
    const std::int64_t delay = now - event;
    if (!m_eventDelayNs || delay < *m_eventDelayNs)
        m_eventDelayNs = delay;
    // An event clock that wrapped or jumped says nothing of when the key was pressed.
    const std::int64_t at = event + *m_eventDelayNs;
    return at > now || now - at > MaxEventDelayNs ? now : at;
}

PlaybackStep LinePlayback::strike(StrikeHand hand, std::uint64_t eventMs)
{
    m_moves.clear();
    if (!m_playing || m_mode != PlaybackMode::Ring)
        return {};
    // On handbells each hand rings its own bell.
    if (m_secondBell != 0 && hand == StrikeHand::Either)
        return {};
    const bool second = m_secondBell != 0 && hand == StrikeHand::Right;
    const std::int64_t at = eventNs(eventMs);
    if (!m_player.clockRunning())
        return {};
    const double position = m_player.positionAt(at);
    const int bell = second ? m_secondBell : m_bell;
    m_player.strikeSilentBell(position, bell);
    // Measured from where the band put the blow, at the pace it was ringing.
    const RingJudge& judge = second ? m_secondJudge : m_judge;
    const std::span<const JudgedBlow> judged =
        (second ? m_secondJudge : m_judge).strikeAt(position, m_player.blowSeconds());
    appendMoves(judged, bell);
    follow(judged, judge);
    const bool ended = judgesFinished();
    if (ended)
        end(true);
    return {m_moves, ended};
}

PlaybackStep LinePlayback::poll()
{
    m_moves.clear();
    if (!m_playing) {
        // A line that has ended rings on until its bells are silent; then the output rests.
        if (m_outputRunning && m_player.isFinished()) {
            m_output->stop();
            m_outputRunning = false;
        }
        return {};
    }
    const std::int64_t now = m_clock();
    const std::int64_t heard = m_player.clockRunning() ? m_player.lastHeardNs() : m_startedNs;
    if (now - heard > SilentOutputNs) {
        stop();
        m_output->stop();
        m_outputRunning = false;
        m_error = QStringLiteral("The sound stopped: the sound device no longer plays "
                                 "(was it unplugged?).");
        PlaybackStep lost;
        lost.outputLost = true;
        return lost;
    }
    const double position = m_player.positionAt(now);
    PlaybackStep step;
    if (m_mode == PlaybackMode::Ring) {
        appendMoves(m_judge.advanceTo(position), m_bell);
        if (m_secondBell != 0)
            appendMoves(m_secondJudge.advanceTo(position), m_secondBell);
        step.ended = judgesFinished();
    } else {
        step.ended = position >= m_rhythm.rowEnds(m_lastRow) || m_player.isFinished();
    }
    if (step.ended)
        end(true);
    step.moves = m_moves;
    return step;
}

void LinePlayback::appendMoves(std::span<const JudgedBlow> blows, int bell)
{
    for (const JudgedBlow& blow : blows) {
        // Rounds around the line is judged for striking but traces nothing.
        const bool inLine = m_performance.inLine(blow.row);
        PlaybackMove move{blow, {}, bell};
        move.blow.row = m_performance.lineRow(blow.row);
        if (inLine && blow.verdict == BlowVerdict::Struck)
            move.effects = m_session.check(move.blow.cell(), bell);
        else if (inLine && blow.verdict == BlowVerdict::Missed)
            move.effects = m_session.miss(move.blow.row, bell);
        // The attempt is kept as soon as the line ends, while rounds rings on: its striking
        // goes with it (the rounds after is the chart's alone).
        if (move.effects.result.outcome == MoveOutcome::EndOfLine && m_lastRow > blow.row)
            m_session.setStriking(QString::fromStdString(striking().toText()), true);
        m_moves.push_back(move);
    }
}

void LinePlayback::follow(std::span<const JudgedBlow> blows, const RingJudge& judge)
{
    if (!m_bandFollows)
        return;
    for (const JudgedBlow& blow : blows)
        if (blow.verdict == BlowVerdict::Struck)
            m_pace.addBlow(judge.dueSlot(blow.row), blow.errorMs);
    m_player.setBlowSeconds(m_pace.blowSeconds());
}

void LinePlayback::noteBandScatter(const std::vector<float>& offsets, int ringersBell)
{
    // One a row from the first the ringer strikes, as the judge's record has its entries.
    m_bandMs.assign(static_cast<std::size_t>(m_lastRow - m_ringerFrom + 1), 0);
    if (offsets.empty())
        return;
    const int stage = m_rows.stage;
    for (int r = m_ringerFrom; r <= m_lastRow; ++r) {
        double squares = 0;
        int bells = 0;
        for (int p = 0; p < stage; ++p) {
            if (m_rows.bellAt(r, p) == ringersBell)
                continue;
            const double ms =
                offsets[static_cast<std::size_t>(r * stage + p)] * m_rhythm.blowSeconds * 1000.0;
            squares += ms * ms;
            ++bells;
        }
        m_bandMs[static_cast<std::size_t>(r - m_ringerFrom)] =
            bells > 0 ? static_cast<int>(std::lround(std::sqrt(squares / bells))) : 0;
    }
}

StrikingRecord LinePlayback::striking() const
{
    StrikingRecord record = m_judge.record();
    for (std::size_t i = 0; i < record.entries().size() && i < m_bandMs.size(); ++i)
        record.setBandMs(i, m_bandMs[i]);
    if (m_secondBell != 0)
        record.setSecondBell(m_secondJudge.record());
    return record;
}

void LinePlayback::end(bool rungToEnd)
{
    m_playing = false;
    m_paused = false;
    if (m_mode != PlaybackMode::Ring)
        return;
    if (rungToEnd)
        if (const MoveEffects over = m_session.ringOut();
            over.result.outcome != MoveOutcome::Ignored)
            m_moves.push_back({JudgedBlow{}, over, m_bell});
    m_session.setStriking(QString::fromStdString(striking().toText()), rungToEnd);
}

int LinePlayback::heardRow(double position) const
{
    // The band row in which the working bell was last heard to strike, within the line.
    const int first = m_performance.lineFirst();
    const int last = m_performance.lineLast();
    int row = std::clamp(m_rhythm.rowAt(position), first, last);
    if (row > first &&
        position < static_cast<double>(m_rhythm.slot(row, m_rows.placeOf(row, m_bell) - 1)))
        --row;
    return row;
}

std::optional<Cell> LinePlayback::heardCell() const
{
    if (!m_playing)
        return std::nullopt;
    const int row = heardRow(positionNow());
    return Cell{m_rows.placeOf(row, m_bell) - 1, m_performance.lineRow(row)};
}

QString LinePlayback::callWords() const
{
    if (!m_playing)
        return {};
    const double position = positionNow();
    if (const PerformanceCall* call = m_performance.shownAt(position))
        return QString::fromStdString(m_performance.shown(call->call));
    if (m_mode == PlaybackMode::Ring && m_ringerFrom > m_firstRow) {
        const int rows = m_ringerFrom - std::max(m_rhythm.rowAt(position), m_firstRow);
        if (rows > 0)
            return rows == 1 ? QStringLiteral("Your bell next row")
                             : QStringLiteral("Your bell in %1 rows").arg(rows);
    }
    return {};
}

} // namespace tellaby
