#pragma once

#include "engine/PlainCourse.h"
#include "engine/Rhythm.h"
#include "engine/StrikingRecord.h"
#include "engine/Trace.h"

#include <span>
#include <vector>

namespace tellaby {

enum class BlowVerdict : std::uint8_t {
    Struck, // the row's blow: in its place, or in another (a mistake)
    Missed, // the row's time passed with no blow
    Extra   // a blow in a row already struck, or outside the rows judged
};

// One of the ringer's blows (or a missed one), judged against where it should fall.
struct JudgedBlow {
    BlowVerdict verdict = BlowVerdict::Struck;
    int row = 0;           // the row of the bell's due blow it was nearest
    int place = 0;         // the place it was struck in, 0-based (Missed: where it was due)
    int expectedPlace = 0; // where the bell should have struck, 0-based
    double errorMs = 0;    // from where it should fall: below 0 early, above 0 late

    Stroke stroke() const { return Rhythm::strokeOf(row); }
    bool inPlace() const { return verdict == BlowVerdict::Struck && place == expectedPlace; }
    // The move the blow makes on the line: the cell of the place it was struck in. A
    // session traces it as a checked move (the trace counts and marks a wrong place).
    Cell cell() const { return {place, row}; }
};

// Judges the ringer's blows of one bell in Ring. The player rings the other bells in the
// rhythm and does not wait: each blow is given with its time (seconds of the line, 0 being
// the first blow of rounds; the player's clock says what time a key press was heard at)
// and belongs to the working bell's nearest due blow: each due blow owns the time half-way
// to the bell's due blows on either side (the first and the last, a blow and a half or
// their row's time beyond them). Its error is measured from that due blow; its place is the one the
// blow is heard in: its own unless it is a whole blow or more off and so struck over the bell
// beside it. A bell leading or lying behind passes no bell: however early or late, its place is
// right. Rows whose time passes without a blow are missed. Blows may be given as times at the
// rhythm's own speed, or as positions on the band's clock (slots, Rhythm) with the interval
// between blows of the moment: a band that follows the ringer changes its pace as it goes,
// and each blow is measured from where the band actually put its due blow.
//
// start allocates (the record of the blows); strike and advance never do.
class RingJudge {
public:
    // Judges Bell in rows FirstRow to LastRow of Rows (clamped to the line) at Rhythm.
    // Rows is not kept.
    void start(const RowBlock& rows, int bell, const Rhythm& rhythm, int firstRow, int lastRow);

    // A blow at Time. Returns what this call judged: the rows before the blow's own that
    // passed without one (Missed), then the blow; nothing for a time that is not a number.
    std::span<const JudgedBlow> strike(double time);
    // The same for a blow at Slot on the band's clock, its error in milliseconds at
    // BlowSeconds a blow.
    std::span<const JudgedBlow> strikeAt(double slot, double blowSeconds);
    // The rows whose time has passed by Now without a blow, judged missed; each row once.
    std::span<const JudgedBlow> advance(double now);
    // The same by Slot on the band's clock.
    std::span<const JudgedBlow> advanceTo(double slot);
    // Where the working bell's blow in Row is due on the band's clock, in slots.
    double dueSlot(int row) const;

    // Every row has been judged.
    bool isFinished() const { return m_nextRow > m_lastRow; }
    int nextRow() const { return m_nextRow; }
    const Rhythm& rhythm() const { return m_rhythm; }
    // Every judgement so far, in order.
    std::span<const JudgedBlow> blows() const { return {m_blows.data(), m_blows.size()}; }

    // The striking so far, to show and to keep with the attempt (allocates).
    StrikingRecord record() const;

private:
    void closeRowsBefore(int row);
    // Where Row's own time ends for its blow, in slots: half-way to the next due blow.
    double windowEnds(int row) const;
    // The row whose due blow Slot is nearest, FirstRow - 1 before the first row's time and
    // LastRow + 1 after the last's.
    int nearestRow(double slot) const;
    JudgedBlow judged(int row, double slot, double blowSeconds, BlowVerdict verdict) const;
    void append(const JudgedBlow& blow);

    bool roomForExtra() const
    {
        return m_blows.size() + static_cast<std::size_t>(m_lastRow + 1 - m_nextRow) <
               m_blows.capacity();
    }

    std::vector<std::uint8_t> m_places; // the bell's place (0-based) in each row of the line
    Rhythm m_rhythm;
    int m_firstRow = 0;
    int m_lastRow = -1;
    int m_nextRow = 0;
    std::vector<JudgedBlow> m_blows;
    JudgedBlow m_overflow; // an extra blow beyond the room kept for the record
    int m_extras = 0;
};

} // namespace tellaby
