#include "engine/RingJudge.h"

#include <algorithm>
#include <cmath>

namespace tellaby {

namespace {

// Extra blows kept beside the rows' own; more are counted but not kept.
constexpr std::size_t ExtraRoom = 256;
// How far before the first due blow and after the last a blow is still theirs, in blows
// (at least the rows' own time).
constexpr double EdgeSlots = 1.5;

} // namespace

void RingJudge::start(const RowBlock& rows, int bell, const Rhythm& rhythm, int firstRow,
                      int lastRow)
{
    m_places.resize(static_cast<std::size_t>(rows.changes) + 1);
    for (int r = 0; r <= rows.changes; ++r)
        m_places[static_cast<std::size_t>(r)] =
            static_cast<std::uint8_t>(std::max(rows.placeOf(r, bell) - 1, 0));
    m_rhythm = rhythm;
    m_firstRow = std::clamp(firstRow, 0, rows.changes);
    m_lastRow = std::clamp(lastRow, m_firstRow, rows.changes);
    m_nextRow = m_firstRow;
    m_extras = 0;
    m_blows.clear();
    m_blows.reserve(static_cast<std::size_t>(m_lastRow - m_firstRow + 1) + ExtraRoom);
}

JudgedBlow RingJudge::judged(int row, double slot, double blowSeconds, BlowVerdict verdict) const
{
    JudgedBlow b;
    b.verdict = verdict;
    b.row = row;
    const bool inLine = row >= 0 && static_cast<std::size_t>(row) < m_places.size();
    b.expectedPlace = inLine ? m_places[static_cast<std::size_t>(row)] : 0;
    if (verdict == BlowVerdict::Missed || !inLine) {
        b.place = b.expectedPlace;
        return b;
    }
    // Off by a whole blow or more, it has struck over the bells it passed in its row.
    const double off = slot - dueSlot(row);
    const int passed = static_cast<int>(std::trunc(off + (off > 0 ? 1e-9 : -1e-9)));
    b.place = std::clamp(b.expectedPlace + passed, 0, m_rhythm.stage - 1);
    b.errorMs = off * blowSeconds * 1000.0;
    return b;
}

double RingJudge::dueSlot(int row) const
{
    return static_cast<double>(m_rhythm.slot(row, m_places[static_cast<std::size_t>(row)]));
}

double RingJudge::windowEnds(int row) const
{
    if (row >= m_lastRow)
        return std::max(m_rhythm.rowEnds(m_lastRow), dueSlot(m_lastRow) + EdgeSlots);
    return (dueSlot(row) + dueSlot(row + 1)) / 2.0;
}

int RingJudge::nearestRow(double slot) const
{
    if (slot < std::min(m_rhythm.rowBegins(m_firstRow), dueSlot(m_firstRow) - EdgeSlots))
        return m_firstRow - 1;
    if (slot >= windowEnds(m_lastRow))
        return m_lastRow + 1;
    // The bell's due blow in a row lies within the row's time, so the nearest is in the row
    // whose time holds Slot or one beside it.
    const int around = std::clamp(m_rhythm.rowAt(slot), m_firstRow, m_lastRow);
    int row = std::max(around - 1, m_firstRow);
    while (row < std::min(around + 1, m_lastRow) && slot >= windowEnds(row))
        ++row;
    return row;
}

void RingJudge::append(const JudgedBlow& blow)
{
    if (m_blows.size() < m_blows.capacity()) // always, for the rows' own
        m_blows.push_back(blow);
}

void RingJudge::closeRowsBefore(int row)
{
    for (; m_nextRow < row && m_nextRow <= m_lastRow; ++m_nextRow)
        append(judged(m_nextRow, 0, 0, BlowVerdict::Missed));
}

std::span<const JudgedBlow> RingJudge::strike(double time)
{
    return strikeAt(time / m_rhythm.blowSeconds, m_rhythm.blowSeconds);
}

std::span<const JudgedBlow> RingJudge::strikeAt(double slot, double blowSeconds)
{
    if (m_places.empty() || !std::isfinite(slot) || !(blowSeconds > 0))
        return {};
    const std::size_t from = m_blows.size();
    const int row = nearestRow(slot);
    closeRowsBefore(row);
    if (row < m_nextRow || row > m_lastRow) {
        ++m_extras;
        const JudgedBlow extra = judged(row, slot, blowSeconds, BlowVerdict::Extra);
        if (roomForExtra()) {
            append(extra);
        } else {
            m_overflow = extra;
            return {&m_overflow, 1};
        }
    } else {
        append(judged(row, slot, blowSeconds, BlowVerdict::Struck));
        m_nextRow = row + 1;
    }
    return {m_blows.data() + from, m_blows.size() - from};
}

std::span<const JudgedBlow> RingJudge::advance(double now)
{
    return advanceTo(now / m_rhythm.blowSeconds);
}

std::span<const JudgedBlow> RingJudge::advanceTo(double slot)
{
    if (m_places.empty() || !std::isfinite(slot))
        return {};
    const std::size_t from = m_blows.size();
    int row = m_nextRow;
    while (row <= m_lastRow && windowEnds(row) <= slot)
        ++row;
    closeRowsBefore(row);
    return {m_blows.data() + from, m_blows.size() - from};
}

StrikingRecord RingJudge::record() const
{
    StrikingRecord record(Rhythm::strokeOf(m_firstRow));
    for (const JudgedBlow& b : m_blows) {
        if (b.verdict == BlowVerdict::Missed)
            record.addMissed();
        else if (b.verdict == BlowVerdict::Struck)
            record.addBlow(static_cast<int>(std::lround(b.errorMs)), b.place != b.expectedPlace);
    }
    for (int i = 0; i < m_extras; ++i)
        record.addExtra();
    return record;
}

} // namespace tellaby
