#pragma once

#include "engine/Pieces.h"
#include "engine/PlainCourse.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tellaby {

// A cell of the line: a place (0-based, the grid's column) in a row.
struct Cell {
    int place = 0;
    int row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

enum class MoveOutcome {
    Ignored,  // no line, or a cell outside it: nothing changed
    Correct,  // the working bell's cell: its piece is now shown
    Mistake,  // another bell's cell: counted and marked
    EndOfLine // the working bell's cell in the last row
};

// What a checked move did, and the one cell whose look it changed.
struct MoveResult {
    MoveOutcome outcome = MoveOutcome::Ignored;
    Cell repaint;
    int bell = 0; // the working bell the move was checked against (0: none)
};

// The state of one line being traced and the rules of the game about it: which cells
// are shown, the mistakes, the last correct place, Hide Bell Exit, and the outcome of
// each checked move. It knows nothing of keys or pixels: the window turns the ringer's
// actions into calls on it and paints from what it holds.
//
// On handbells the ringer traces a pair of working bells at once. In each row the bell of
// the pair in the lower place strikes first: a move is checked against the bell whose blow
// comes next, and the keys lead within the row from the first blow to the second.
//
// Starting a line may allocate (once, for its tables); checking a move never does.
class Trace {
public:
    // Starts a line on built rows (a course or a touch) and their pieces, row-major as the
    // builders give them: nothing traced yet but the working bell's place in rounds, the
    // treble's path shown or not, no mistakes. A second working bell (0: none) makes a pair.
    void start(const RowBlock& rows, const std::vector<std::uint8_t>& pieces, int workingBell,
               bool trebleShown, int secondBell = 0);
    // Forgets the line: every move is ignored until the next start.
    void clear() { m_hasLine = false; }

    // Traces only rows FirstRow to LastRow of the line just started (a lead, or from a lead
    // head to the end): the ringer starts on the working bell's place in FirstRow, the
    // working bell's line above it is shown as context, and LastRow ends the line. Moves
    // into rows outside the span are ignored. The values are clamped to the line; a span
    // of the whole line is the plain start. Call it before the first move.
    void setSpan(int firstRow, int lastRow);
    // What the end-of-line words call the span: "4ths place bell", "hunt bell", "Six 3". Without
    // one, the working bell's place bell at the span's first row.
    void setSpanName(std::string name) { m_spanName = std::move(name); }
    int firstRow() const { return m_firstRow; }
    int lastRow() const { return m_lastRow; }
    // Outside the span: shown greyed, never checked.
    bool isContext(int row) const { return row < m_firstRow || row > m_lastRow; }
    bool isWholeLine() const { return m_firstRow == 0 && m_lastRow == m_changes; }

    bool hasLine() const { return m_hasLine; }
    int bells() const { return m_bells; }
    int changes() const { return m_changes; }
    int workingBell() const { return m_workingBell; }
    // The pair's other bell; 0 when one bell is traced.
    int secondBell() const { return m_secondBell; }
    bool isPair() const { return m_secondBell != 0; }
    bool isWorkingBell(int bell) const
    {
        return bell != 0 && (bell == m_workingBell || bell == m_secondBell);
    }
    // The working bell whose blow comes next in Row: the pair's bell in the lower place,
    // then, once that is traced, the other.
    int dueBell(int row) const;
    int mistakes() const { return m_mistakes; }
    Cell lastCorrect() const { return m_lastCorrect; }
    bool contains(Cell cell) const
    {
        return m_hasLine && cell.row >= 0 && cell.row <= m_changes && cell.place >= 0 &&
               cell.place < m_bells;
    }
    // Inside the span, where moves are checked.
    bool isTraceable(Cell cell) const { return contains(cell) && !isContext(cell.row); }

    // What the cell holds. Each requires contains(cell).
    int bellAt(Cell cell) const { return m_rows[index(cell)]; }
    // The path piece code, its exit dropped where Hide Bell Exit was on when it was traced.
    int pieceAt(Cell cell) const { return m_pieces[index(cell)]; }
    bool isShown(Cell cell) const { return (m_flags[index(cell)] & Shown) != 0; }
    bool isMistake(Cell cell) const { return (m_flags[index(cell)] & Marked) != 0; }
    // A working bell is there: the ringer is on the line.
    bool isOnLine(Cell cell) const { return contains(cell) && isWorkingBell(bellAt(cell)); }

    // Lead-end lines: under every row r where r - offset is a multiple of length (none
    // when length is 0).
    void setLeadEnds(std::int32_t offset, std::int32_t length);
    bool isLeadEnd(int row) const;

    // Shows or hides the treble's whole path; the caller repaints the grid.
    void setTrebleShown(bool shown);

    // With Hide Bell Exit on, each cell traced from then on shows only where the bell
    // came from. The cells already traced keep their look.
    bool hideBellExit() const { return m_hideBellExit; }
    void setHideBellExit(bool hide) { m_hideBellExit = hide; }

    // The move check: the cursor arrives at a cell by a checked move, checked against the
    // bell due there (dueBell); a blow already traced (going back to it) is its own bell's.
    MoveResult check(Cell cell);
    // The same against a working bell of the ringer's choice: a blow struck with that
    // bell's own key in Ring.
    MoveResult check(Cell cell, int bell);
    // Row went by without the working bell (or Bell of the pair) being struck (Ring): a
    // mistake, counted and marked on the bell's cell, which stays unshown. Ignored outside
    // the span.
    MoveResult miss(int row, int bell = 0);

    // Where the ringer's keys lead from a cell; none where the key makes no move there
    // (the window then leaves the key to the grid). The next row, or on a pair the same row
    // from the first blow of the row traced.
    std::optional<Cell> runIn(Cell from) const;             // one place towards the front, next row
    std::optional<Cell> runOut(Cell from) const;            // one place towards the back, next row
    std::optional<Cell> backToLastCorrect(Cell from) const; // the Up key
    // A typed character: '0' back to the last correct place; '1' to '9' and, on eleven bells
    // and more, 'E' 'T' 'A' 'B' 'C' 'D' (either case) that place in the next row. Nothing is
    // typed in the last row.
    std::optional<Cell> typedMove(Cell from, char key) const;

    // Changes of the span (its rows after the first) in which nothing was traced: neither
    // the working bell's cell reached nor a mistake made.
    int untracedChanges() const;
    // Changes of the span in which something was traced.
    int tracedChanges() const;
    // The cells marked as mistakes, row by row (allocates: for the record of a finished line).
    std::vector<Cell> mistakeCells() const;
    // The words of the end-of-line window for the line as it stands.
    std::string endOfLineMessage() const;

private:
    enum : std::uint8_t { Shown = 1, Marked = 2, Traced = 4 };

    // Sizes the flags for a line whose rows and pieces are set.
    void resize(int bells, int changes);
    void begin(int workingBell, bool trebleShown);
    // The working bells' cells in Row, the first to strike first (second place -1 alone).
    std::pair<int, int> workingPlaces(int row) const;
    // Shows the working bells' cells in Row and leaves the last correct on its last blow.
    void showRowTraced(int row);
    // The row a move from From goes to; none past the span's end.
    std::optional<int> moveRow(Cell from) const;

    std::size_t index(Cell cell) const
    {
        return static_cast<std::size_t>(cell.row) * static_cast<std::size_t>(m_bells) +
               static_cast<std::size_t>(cell.place);
    }

    bool m_hasLine = false;
    int m_bells = 0;
    int m_changes = 0;
    int m_workingBell = 0;
    int m_secondBell = 0;
    int m_mistakes = 0;
    Cell m_lastCorrect;
    bool m_hideBellExit = false;
    int m_firstRow = 0;
    int m_lastRow = 0;
    std::string m_spanName;
    std::int32_t m_leadEndOffset = 0;
    std::int32_t m_leadLength = 0;
    // Row-major, bells cells a row.
    std::vector<std::uint8_t> m_rows;
    std::vector<std::uint8_t> m_pieces;
    std::vector<std::uint8_t> m_flags;
    std::vector<std::uint8_t> m_traced; // per row: something was traced in it
};

} // namespace tellaby
