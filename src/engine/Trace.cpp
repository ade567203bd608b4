/*
 * Holds one traced line as row-major byte tables: the bells and piece codes copied at start, and
 * per-cell Shown, Marked and Traced flags, plus a per-row traced mark. It also applies the game's
 * rules to moves. start copies the rows, resize clears the flags and begin puts the ringer on row
 * 0. setSpan, when used, must follow start and come before the first move, because it resets the
 * per-row marks. Navigation (runIn, runOut, typedMove) goes through moveRow, check and miss mark
 * cells and count mistakes, and untracedChanges and endOfLineMessage read the tallies back.
 */
#include "Trace.h"

#include "engine/PlaceNotation.h"

#include <algorithm>
#include <cctype>

namespace tellaby {

void Trace::start(const RowBlock& rows, const std::vector<std::uint8_t>& pieces, int workingBell,
                  bool trebleShown, int secondBell)
{
    // A second bell equal to the working bell is kept as 0, so the line is not treated as a pair.
    m_secondBell = secondBell == workingBell ? 0 : secondBell;
    // Rows 0 to changes inclusive, stage cells each: for example 8 bells and 32 changes give 33 ×
    // 8 = 264 cells. Only that prefix of the builders' vectors is copied, so they must hold at
    // least that many entries.
    const std::size_t cells =
        static_cast<std::size_t>(rows.changes + 1) * static_cast<std::size_t>(rows.stage);
    m_rows.assign(rows.bells.begin(), rows.bells.begin() + static_cast<std::ptrdiff_t>(cells));
    m_pieces.assign(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(cells));
    // resize must come after the copies and before begin, which reads m_rows through
    // setTrebleShown and workingPlaces.
    resize(rows.stage, rows.changes);
    begin(workingBell, trebleShown);
}

void Trace::resize(int bells, int changes)
{
    m_bells = bells;
    m_changes = changes;
    m_mistakes = 0;
    const std::size_t count =
        static_cast<std::size_t>(changes + 1) * static_cast<std::size_t>(bells);
    // assign() keeps the capacity of an earlier line: a line no longer than the last
    // allocates nothing.
    m_flags.assign(count, 0);
    m_traced.assign(static_cast<std::size_t>(changes + 1), 0);
}

void Trace::begin(int workingBell, bool trebleShown)
{
    m_workingBell = workingBell;
    // Set before setTrebleShown, which does nothing without a line.
    m_hasLine = true;
    m_firstRow = 0;
    m_lastRow = m_changes;
    m_spanName.clear();
    setTrebleShown(trebleShown);

    // The ringer starts on the working bell's place in rounds (a pair: its second blow).
    showRowTraced(0);
    // setSpan later clears this mark and marks its own first row instead.
    m_traced[0] = 1;
}

std::pair<int, int> Trace::workingPlaces(int row) const
{
    // Places are scanned from the front, so the first found is the lower place, the first blow.
    // With one working bell the second stays -1; with none, both do.
    std::pair<int, int> places{-1, -1};
    for (int p = 0; p < m_bells; ++p)
        if (isWorkingBell(bellAt({p, row}))) {
            if (places.first < 0)
                places.first = p;
            else
                places.second = p;
        }
    return places;
}

void Trace::showRowTraced(int row)
{
    const auto [first, second] = workingPlaces(row);
    for (const int p : {first, second})
        if (p >= 0) {
            m_lastCorrect = {p, row};
            // After the loop m_lastCorrect is the later cell of a pair, so the Up key returns to
            // the pair's second blow.
            m_flags[index(m_lastCorrect)] |= Shown | Traced;
        }
}

int Trace::dueBell(int row) const
{
    // With no line, a single bell or a row outside the line, the answer is the working bell
    // itself.
    if (!m_hasLine || m_secondBell == 0 || row < 0 || row > m_changes)
        return m_workingBell;
    const auto [first, second] = workingPlaces(row);
    if (first < 0 || second < 0)
        return m_workingBell;
    const bool firstTraced = (m_flags[index({first, row})] & Traced) != 0;
    const bool secondTraced = (m_flags[index({second, row})] & Traced) != 0;
    // Example: pair 3 and 4 with the 4 in 2nds and the 3 in 5ths. Until 2nds is traced the 4 is
    // due; once it is, and 5ths is not, the 3. Any other state falls back to the bell in the first
    // place.
    return bellAt({firstTraced && !secondTraced ? second : first, row});
}

std::optional<int> Trace::moveRow(Cell from) const
{
    if (!m_hasLine)
        return std::nullopt;
    // contains guards index, since From may be any cell.
    if (m_secondBell != 0 && contains(from)) {
        // From the row's first blow traced to its second, in the same row.
        const auto [first, second] = workingPlaces(from.row);
        if (from.place == first && second >= 0 && (m_flags[index(from)] & Traced) != 0 &&
            (m_flags[index({second, from.row})] & Traced) == 0)
            return from.row;
    }
    // Moves never lead past the span's last row; rows above the span can still move down.
    if (from.row >= m_lastRow)
        return std::nullopt;
    return from.row + 1;
}

void Trace::setSpan(int firstRow, int lastRow)
{
    if (!m_hasLine)
        return;
    // lastRow is clamped no lower than firstRow, so a reversed span collapses to one row.
    m_firstRow = std::clamp(firstRow, 0, m_changes);
    m_lastRow = std::clamp(lastRow, m_firstRow, m_changes);
    // The working bells' lines down to the first row are context.
    for (int r = 0; r <= m_firstRow; ++r)
        showRowTraced(r);
    // Context rows are shown traced, then all per-row marks are cleared so that rows above the
    // span do not count.
    std::fill(m_traced.begin(), m_traced.end(), 0);
    m_traced[static_cast<std::size_t>(m_firstRow)] = 1;
}

void Trace::setLeadEnds(std::int32_t offset, std::int32_t length)
{
    m_leadEndOffset = offset;
    m_leadLength = length;
}

bool Trace::isLeadEnd(int row) const
{
    // In 64 bits: the offset may be any 32-bit number.
    return m_leadLength != 0 &&
           (std::int64_t{row} - m_leadEndOffset) % std::int64_t{m_leadLength} == 0;
}

void Trace::setTrebleShown(bool shown)
{
    if (!m_hasLine)
        return;
    // Without a branch, so that the loop over a long course vectorises.
    // Local pointers, so that the stores cannot alias the vectors' own.
    const std::uint8_t set = shown ? Shown : 0;
    const std::size_t cells = m_rows.size();
    const std::uint8_t* const rows = m_rows.data();
    std::uint8_t* const flags = m_flags.data();
    for (std::size_t i = 0; i < cells; ++i) {
        // Only cells holding bell 1 change: their Shown bit is cleared, then set from Set.
        // Elsewhere Treble is 0 and the flags are left as they were.
        const std::uint8_t treble = rows[i] == 1 ? Shown : 0;
        flags[i] = static_cast<std::uint8_t>((flags[i] & ~treble) | (treble & set));
    }
}

MoveResult Trace::check(Cell cell)
{
    if (!contains(cell))
        return {};
    const bool traced = (m_flags[index(cell)] & Traced) != 0;
    // A cell already traced is checked against its own bell, so going back over it is correct
    // rather than a mistake.
    return check(cell, traced ? bellAt(cell) : dueBell(cell.row));
}

MoveResult Trace::check(Cell cell, int bell)
{
    if (!isTraceable(cell))
        return {};
    // A bell that is not a working bell, 0 included, is replaced by the one due in the row.
    if (!isWorkingBell(bell))
        bell = dueBell(cell.row);
    const std::size_t i = index(cell);
    // The row counts as traced whether the move is right or wrong.
    m_traced[static_cast<std::size_t>(cell.row)] = 1;
    if (m_rows[i] == bell) {
        m_lastCorrect = cell;
        if (m_hideBellExit)
            m_pieces[i] = static_cast<std::uint8_t>(entryOnlyCode(m_pieces[i]));
        m_flags[i] |= Shown | Traced;
        // The line ends with the last row's blows all traced.
        const auto [first, second] = workingPlaces(cell.row);
        // First is at least 0 here, since Cell itself holds a working bell.
        const bool rowDone = (m_flags[index({first, cell.row})] & Traced) != 0 &&
                             (second < 0 || (m_flags[index({second, cell.row})] & Traced) != 0);
        // EndOfLine needs every blow of the last row traced; the first blow of a pair alone there
        // is Correct.
        return {cell.row == m_lastRow && rowDone ? MoveOutcome::EndOfLine : MoveOutcome::Correct,
                cell, bell};
    }
    // Each wrong move adds one, even on a cell already marked.
    ++m_mistakes;
    m_flags[i] |= Marked;
    return {MoveOutcome::Mistake, cell, bell};
}

MoveResult Trace::miss(int row, int bell)
{
    // Rows outside the span are ignored here, as check ignores them.
    if (!m_hasLine || row < m_firstRow || row > m_lastRow)
        return {};
    if (!isWorkingBell(bell))
        bell = m_workingBell;
    for (int p = 0; p < m_bells; ++p) {
        const Cell cell{p, row};
        // If no place in the row holds the bell, nothing is counted and Ignored is returned.
        if (bellAt(cell) != bell)
            continue;
        m_traced[static_cast<std::size_t>(row)] = 1;
        ++m_mistakes;
        m_flags[index(cell)] |= Marked;
        return {MoveOutcome::Mistake, cell, bell};
    }
    return {};
}

std::optional<Cell> Trace::runIn(Cell from) const
{
    const std::optional<int> row = moveRow(from);
    // Place 0 is the front, so no place lies further in.
    if (!row || from.place <= 0)
        return std::nullopt;
    return Cell{from.place - 1, *row};
}

std::optional<Cell> Trace::runOut(Cell from) const
{
    const std::optional<int> row = moveRow(from);
    if (!row || from.place >= m_bells - 1)
        return std::nullopt;
    return Cell{from.place + 1, *row};
}

std::optional<Cell> Trace::backToLastCorrect(Cell from) const
{
    if (!m_hasLine || from.row <= m_firstRow)
        return std::nullopt;
    return m_lastCorrect;
}

std::optional<Cell> Trace::typedMove(Cell from, char key) const
{
    const std::optional<int> row = moveRow(from);
    if (!row)
        return std::nullopt;
    // Like every key, '0' works only where moveRow allows a move, so not from the span's last row.
    if (key == '0')
        return m_lastCorrect;
    // 10ths has no key of its own: '0' already means going back.
    const int place = placeOfSymbol(key);
    // Places are 1-based here; 10 is refused, since '0' already has a meaning.
    if (place >= 1 && place <= m_bells && place != 10)
        return Cell{place - 1, *row};
    return std::nullopt;
}

int Trace::untracedChanges() const
{
    if (!m_hasLine)
        return 0;
    // A span of rows 32 to 64 has 32 changes, its rows after the first.
    return m_lastRow - m_firstRow - tracedChanges();
}

int Trace::tracedChanges() const
{
    if (!m_hasLine)
        return 0;
    // Counts marks from firstRow + 1 to lastRow inclusive, so the first row's own mark never
    // counts.
    return static_cast<int>(
        std::count(m_traced.begin() + m_firstRow + 1, m_traced.begin() + m_lastRow + 1, 1));
}

std::vector<Cell> Trace::mistakeCells() const
{
    std::vector<Cell> cells;
    if (!m_hasLine)
        return cells;
    // Row by row, front to back, so the cells come out in row-major order.
    for (int r = 0; r <= m_changes; ++r)
        for (int p = 0; p < m_bells; ++p)
            if (m_flags[index({p, r})] & Marked)
                cells.push_back({p, r});
    return cells;
}

std::string Trace::endOfLineMessage() const
{
    const int untraced = untracedChanges();
    // A part of the line is named, and ends in a sentence of its own with a full stop.
    if (m_hasLine && !isWholeLine()) {
        // Part of the line: say which, by its name or the place bell it started at.
        std::string message = m_spanName;
        if (message.empty()) {
            int place = 0;
            for (int p = 0; p < m_bells; ++p)
                if (bellAt({p, m_firstRow}) == m_workingBell)
                    place = p + 1;
            message = placeName(place) + " place bell";
        }
        // Cast through unsigned char, so toupper and tolower get a value they accept for any char.
        const int initial = static_cast<unsigned char>(message[0]);
        // A span ending before the end reads as "4ths place bell, no mistakes." One running to the
        // end reads as "From six 3 to the end, 2 mistakes."
        if (m_lastRow < m_changes) {
            message[0] = static_cast<char>(std::toupper(initial));
        } else {
            message[0] = static_cast<char>(std::tolower(initial));
            message = "From " + message + " to the end";
        }
        message += m_mistakes == 0 ? std::string(", no mistakes")
                                   : ", " + std::to_string(m_mistakes) +
                                         (m_mistakes == 1 ? " mistake" : " mistakes");
        if (untraced > 0)
            message += "; " + std::to_string(untraced) +
                       (untraced == 1 ? " change was" : " changes were") + " not traced";
        return message + ".";
    }
    // The whole line with rows left untraced reports them before any mistakes.
    if (untraced > 0) {
        std::string message = "You reached the end, but " + std::to_string(untraced) +
                              (untraced == 1 ? " change was" : " changes were") + " not traced";
        if (m_mistakes > 0)
            message += ", and you made " + std::to_string(m_mistakes) +
                       (m_mistakes == 1 ? " mistake" : " mistakes");
        return message + ".";
    }
    if (m_mistakes == 0) {
        std::string message = "Congratulations you have made it to the end without any mistakes";
        if (!m_hideBellExit)
            message += " ... now try it the hard way ... with the Hide Bell Exit option";
        return message;
    }
    // Reached only with every change traced and at least one mistake.
    return "You made " + std::to_string(m_mistakes) + " mistakes ... Better luck next time";
}

} // namespace tellaby
