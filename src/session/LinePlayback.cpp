#include "session/LinePlayback.h"

#include <algorithm>

namespace tellaby {

namespace {

// The ringer's own bell, a little louder and a little to one side, so it can be picked out.
constexpr double WorkingGain = 1.4;
constexpr double WorkingPan = 0.35;
// A key handled later than this after it was pressed is taken as pressed when handled.
constexpr std::int64_t MaxEventDelayNs = 2'000'000'000;
// An output that has asked for no sound for this long has stopped.
constexpr std::int64_t SilentOutputNs = 1'000'000'000;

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

    m_rows = m_session.rows();
    const RowBlock& rows = m_rows;
    m_mode = mode;
    m_bell = trace.workingBell();
    m_secondBell = trace.secondBell();
    m_firstRow = std::clamp(trace.firstRow(), 0, rows.changes);
    m_lastRow = std::clamp(trace.lastRow(), m_firstRow, rows.changes);
    m_calledAt.assign(static_cast<std::size_t>(m_lastRow - m_firstRow + 1), CallKind::Plain);
    for (int r = m_firstRow; r <= m_lastRow; ++r)
        m_calledAt[static_cast<std::size_t>(r - m_firstRow)] = m_session.callCalledAt(r);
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
    m_moves.clear();
    m_moves.reserve(2 * static_cast<std::size_t>(m_lastRow - m_firstRow) + 4);
    if (mode == PlaybackMode::Ring) {
        m_player.setSilentBells(m_bell, m_secondBell, m_firstRow);
        m_judge.start(rows, m_bell, m_rhythm, m_firstRow, m_lastRow);
        if (m_secondBell != 0)
            m_secondJudge.start(rows, m_secondBell, m_rhythm, m_firstRow, m_lastRow);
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

StrikingRecord LinePlayback::striking() const
{
    StrikingRecord record = m_judge.record();
    if (m_secondBell != 0)
        record.setSecondBell(m_secondJudge.record());
    return record;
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
    appendMoves((second ? m_secondJudge : m_judge).strike(position * m_rhythm.blowSeconds), bell);
    PlaybackStep step{m_moves, false};
    if (judgesFinished()) {
        end(true);
        step.ended = true;
    }
    return step;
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
        appendMoves(m_judge.advance(position * m_rhythm.blowSeconds), m_bell);
        if (m_secondBell != 0)
            appendMoves(m_secondJudge.advance(position * m_rhythm.blowSeconds), m_secondBell);
        step.ended = judgesFinished();
    } else {
        step.ended = position >= m_rhythm.rowEnds(m_lastRow) || m_player.isFinished();
    }
    step.moves = m_moves;
    if (step.ended)
        end(true);
    return step;
}

void LinePlayback::appendMoves(std::span<const JudgedBlow> blows, int bell)
{
    for (const JudgedBlow& blow : blows) {
        PlaybackMove move{blow, {}, bell};
        if (blow.verdict == BlowVerdict::Struck)
            move.effects = m_session.check(blow.cell(), bell);
        else if (blow.verdict == BlowVerdict::Missed)
            move.effects = m_session.miss(blow.row, bell);
        m_moves.push_back(move);
    }
}

void LinePlayback::end(bool rungToEnd)
{
    m_playing = false;
    m_paused = false;
    if (m_mode == PlaybackMode::Ring)
        m_session.setStriking(QString::fromStdString(striking().toText()), rungToEnd);
}

int LinePlayback::heardRow(double position) const
{
    // The row in which the working bell was last heard to strike.
    int row = std::clamp(m_rhythm.rowAt(position), m_firstRow, m_lastRow);
    if (row > m_firstRow &&
        position < static_cast<double>(m_rhythm.slot(row, m_rows.placeOf(row, m_bell) - 1)))
        --row;
    return row;
}

std::optional<Cell> LinePlayback::heardCell() const
{
    if (!m_playing)
        return std::nullopt;
    const int row = heardRow(positionNow());
    return Cell{m_rows.placeOf(row, m_bell) - 1, row};
}

QString LinePlayback::callWords() const
{
    if (!m_playing)
        return {};
    const int row = std::clamp(m_rhythm.rowAt(positionNow()), m_firstRow, m_lastRow);
    // Each call is heard for a pull: the row it is called on and the next.
    for (const int r : {row, row - 1}) {
        if (r < m_firstRow)
            continue;
        const CallKind call = m_calledAt[static_cast<std::size_t>(r - m_firstRow)];
        if (call != CallKind::Plain)
            return call == CallKind::Single ? QStringLiteral("Single!") : QStringLiteral("Bob!");
    }
    if (m_lastRow > m_firstRow && row >= std::max(rowCalledOn(m_lastRow), m_firstRow))
        return QStringLiteral("That's all");
    return {};
}

} // namespace tellaby
