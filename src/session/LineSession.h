#pragma once

#include "engine/Course.h"
#include "engine/Divisions.h"
#include "engine/Touch.h"
#include "engine/TouchProof.h"
#include "engine/Trace.h"
#include "engine/WorkInWords.h"
#include "session/LineSource.h"
#include "store/PracticeHistory.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tellaby {

struct CallsProblem;

// Why a line could not be built: the methods file's problem (for its own messages), the
// engine's words, and the game's message.
struct LineProblem {
    CourseProblem course; // a methods-file course; CourseFault::None otherwise
    std::string reason;   // the engine's words ("not back in rounds within 130 changes")
    QString message;      // as the game tells it
    bool ownCall = false; // a touch: the call refused was the ringer's own kept for the method
    CallKind call = CallKind::Plain; // a touch: the call refused, Plain for none
};

// What a checked move changed beyond its cell, for whoever shows the line.
struct MoveEffects {
    MoveResult result;
    bool marginChanged = false; // a division of the line was reached: the margin shows more
};

// One of the places a line can be started from (Method > Start At).
struct StartPoint {
    QString text; // "4ths place bell", "Hunt bell", "Six 3, slow", "From rounds"
    int key = 0;  // what to hand to chooseStart: a place bell, a six's number, 0 the start
    bool current = false;
};

// What Method > Start At and One Lead Only offer on the line started.
struct StartOptions {
    std::vector<StartPoint> points; // more than one to choose from, or nothing to choose
    QString why;                    // why there is nothing to choose, for a tooltip
    QString unit;                   // what One Lead Only traces: "lead", "six"; empty: nothing
    QString unitWhy;                // why One Lead Only does nothing here
    int sixesPerCourse = 0;         // sixes: how many the plain course has; 0 otherwise
};

// What ringing a touch would give, before it is rung.
struct TouchVerdict {
    bool ringable = false;
    int changes = 0; // rounds not counted
    int parts = 0;
    QString problem; // why it cannot be rung
    // The proof of a ringable touch: no row rung twice. A false touch can still be rung.
    bool isTrue = true;
    QString truth; // "true", or "false: 48615732 at changes 103 and 282"
    // What a conductor writes down of it (conductorsLines), a line each: course ends and
    // coursing orders, or the lead heads of the calls, with who each call affects.
    QString notes;
};

// One line from start to end, with no widgets: where it comes from, its rows and pieces (a
// plain course or a touch), the trace, the span to trace (Start At, One Lead Only), its
// divisions (leads, a principle's sixes, or neither) and work in words, the words below the
// grid, what the margin shows, and the attempt being recorded. Whoever shows the line turns the
// ringer's actions into calls on it and paints from its queries; the game, the companion and the
// benchmarks build lines through it.
//
// Building and starting a line allocate (a line may allocate once when it is built);
// checking a move allocates nothing but the words after a mistake and at a new division.
class LineSession {
public:
    // An attempt's identity: every start opens a new one, and a late caller hands back only
    // the attempt it names.
    using AttemptId = std::uint64_t;

    LineSession();

    // ---- Building -------------------------------------------------------------------
    // Builds Source's plain course and makes it the line to start; the touch is dropped.
    // False, with Problem, leaving the line as it was when the course cannot be built.
    bool buildPlainCourse(const LineSource& source, LineProblem* problem = nullptr);
    // Rings a touch of the source's method (Given: the calls asked for; null texts leave
    // each to the ringer's own, then the default) and makes it the line to start. False,
    // with Problem, leaving the line as it was when it cannot be rung.
    bool ringTouch(const QString& calling, const MethodCallTexts& given = {},
                   LineProblem* problem = nullptr);
    // What ringing that touch would give with Own as the ringer's own calls (the Touch
    // dialog's fields), without ringing it.
    TouchVerdict checkTouch(const QString& calling, const MethodCallTexts& own);
    // The notation of the method's default calls, for touches; false, with Problem, when the
    // method cannot be rung as a touch at all.
    bool defaultCallTexts(MethodCallTexts& texts, LineProblem* problem = nullptr) const;
    // Makes Source the line's source without building its plain course: for a touch alone,
    // as the companion rings one. The line built is empty until a touch is rung.
    void setSource(const LineSource& source);
    // The ringer's own bob and single for the source's method from now on.
    void setOwnCalls(const MethodCallTexts& calls) { m_source.ownCalls = calls; }
    // No line at all, until the next build: every move is ignored.
    void clear();

    bool hasSource() const { return m_hasSource; }
    const LineSource& source() const { return m_source; }
    // The line built: the plain course's rows and pieces, or the touch's.
    const RowBlock& rows() const { return m_isTouch ? m_touch.rows : m_plainRows; }
    const std::vector<std::uint8_t>& pieces() const
    {
        return m_isTouch ? m_touch.pieces : m_plainPieces;
    }
    bool isTouch() const { return m_isTouch; }
    // What divides the line: leads (with place bells or a hunt bell), sixes, or neither.
    const MethodShape& shape() const { return m_shape; }
    // Whether a rule is drawn under Row: where the source draws them (a methods file's own
    // lines, under the last row of each lead otherwise), plain course and touch alike, else a
    // touch's lead ends; a principle's six ends; none in a principle without sixes.
    bool ruleUnder(int row) const;
    const Touch& touch() const { return m_touch; }
    // The touch's calling ("W H H"), empty for a plain course.
    const QString& calling() const { return m_calling; }
    // The call that takes effect under Row (its lead end), and the call the conductor calls
    // on Row; Plain for none.
    CallKind callTakingEffectAt(int row) const { return callAt(m_callAtRow, row); }
    CallKind callCalledAt(int row) const { return callAt(m_calledAtRow, row); }

    // ---- Starting and tracing -------------------------------------------------------
    // Starts the line built, for Bell (and SecondBell, a handbell pair; 0 for none), from the
    // start chosen: a new attempt. The attempt of the line left behind is handed back by
    // abandon() first, or is lost.
    void start(int bell, bool trebleShown, bool hideBellExit, int secondBell = 0);
    bool hasLine() const { return m_trace.hasLine(); }
    const Trace& trace() const { return m_trace; }
    // Checks the move onto a cell, as a key, a click or a blow in time makes it.
    MoveEffects check(Cell cell);
    // A blow of a pair's Bell struck with its own key: checked against that bell.
    MoveEffects check(Cell cell, int bell);
    void setTrebleShown(bool shown) { m_trace.setTrebleShown(shown); }
    void setHideBellExit(bool hide) { m_trace.setHideBellExit(hide); }
    // Ring: Row went by without the ringer's blow, a mistake as a blow in the wrong place is.
    MoveEffects miss(int row, int bell = 0);
    // Ring: every row's time has gone by. A line whose last row was not traced (its last blow
    // missed or struck in the wrong place) is over all the same: an EndOfLine move, as the
    // traced end gives; nothing when the trace reached its end.
    MoveEffects ringOut() const;
    // Ring: the striking of the attempt under way (StrikingRecord's text), kept with it.
    // RungToEnd: every row's time has gone by, and the attempt is finished whatever its
    // last blow was.
    void setStriking(const QString& striking, bool rungToEnd);

    // ---- The span -------------------------------------------------------------------
    // Where the next start begins: the place bell of a lead (the first lead at which the bell
    // is that place bell), or for a principle the number of a six; 0 the line's start. With
    // OneLead only that lead or six is traced (from the line's start: the first lead or six).
    // A start belongs to the method it was chosen for.
    void setStart(int key, bool oneLead);
    // A point of startOptions(): a point at the line's own start is its start.
    void chooseStart(int key);
    void setOneLeadOnly(bool on) { m_oneLead = on; }
    bool oneLeadOnly() const { return m_oneLead; }
    int startKey() const { return m_start; }
    // For the line started: the place bells it can start from, each once in the order the
    // bell comes to them, or its sixes; what One Lead Only traces; or why nothing.
    StartOptions startOptions() const;

    // ---- What the ringer is told ----------------------------------------------------
    // The line's divisions for the working bell, from the last start.
    const LineDivisions& divisions() const { return m_divisions; }
    const std::vector<LeadWork>& work() const { return m_work; }
    // A pair's second bell: its divisions and work (empty for one bell).
    const LineDivisions& secondDivisions() const { return m_secondDivisions; }
    const std::vector<LeadWork>& secondWork() const { return m_secondWork; }
    bool isHuntBell() const { return m_divisions.huntBell(); }
    // The furthest row the ringer has reached.
    int furthestRow() const { return m_furthestRow; }
    // Below the grid: where the ringer is ("Lead 3 of 5, 4ths place bell", "Six 5 of 14,
    // slow"), and after a mistake the work that was due ("Here you make 3rds", "Here you run
    // out at the bob"), empty otherwise.
    const QString& progressText() const { return m_progressText; }
    const QString& hint() const { return m_hint; }
    // Beside Row: the place bell of a lead head reached, or "quick" or "slow" beside the
    // first row of a six reached; empty for most rows.
    const QString& marginText(int row) const;
    // The words at the end of the line.
    QString endOfLineText() const;
    // Listen is heard at Row (-1: it has stopped): the progress below the grid and the margin
    // follow what is heard as they follow tracing, and go back to the trace's when it stops.
    // Nothing is traced. True when the margin's labels changed.
    bool hear(int row);

    // ---- The attempt ----------------------------------------------------------------
    // The attempt of the line under way; 0 before the first start.
    AttemptId attemptId() const { return m_attemptId; }
    // Hands back the attempt Id names, closing it, when it is the one under way, still open
    // and something was traced; finished when the line reached its end. Nothing otherwise:
    // a late caller cannot record one line as another.
    std::optional<Attempt> takeAttempt(AttemptId id);
    // The same for the line under way, whatever its id: before another starts, at the end.
    std::optional<Attempt> abandon() { return takeAttempt(m_attemptId); }
    // Forgets the attempt under way without handing it back (its method is gone).
    void dropAttempt() { m_attemptOpen = false; }
    // Milliseconds since the epoch; replaced in tests.
    void setClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }

private:
    static CallKind callAt(const std::vector<std::uint8_t>& calls, int row);
    bool touchLead(std::vector<PlaceSet>& lead, LineProblem* problem) const;
    bool buildTouch(const QString& calling, const MethodCallTexts& given,
                    const MethodCallTexts& own, LineProblem* problem);
    // Source becomes the line's, as a plain course, without calls.
    void takeSource(const LineSource& source);
    void updateShape();
    void startAids();
    LineDivisions::Span startSpan() const;
    int firstSix() const;
    void updateProgress(int row);
    MoveEffects checked(const MoveResult& moved);
    // After a mistake: the work that was due of Bell at Row.
    QString workHint(int bell, int row) const;
    int placeBellAtRow(int row) const;

    LineSource m_source;
    bool m_hasSource = false;
    RowBlock m_plainRows; // the plain course last built, kept for starting again
    std::vector<std::uint8_t> m_plainPieces;
    RowBlock m_builtRows; // built aside: a course refused leaves the line as it was
    std::vector<std::uint8_t> m_builtPieces;
    BuildWorkspace m_workspace;        // the builders' scratch, kept between lines
    std::vector<PlaceSet> m_touchLead; // the lead a touch is built from
    Touch m_touch;
    Touch m_scratchTouch; // built aside, and the Touch dialog's checks
    RowSet m_proofRows;   // the Touch dialog's proofs, reused as the ringer types
    bool m_isTouch = false;
    MethodShape m_shape;
    QString m_calling;
    std::vector<std::uint8_t> m_callAtRow; // a CallKind a row
    std::vector<std::uint8_t> m_calledAtRow;
    Trace m_trace;

    MethodRef m_startMethod; // the method m_start was chosen for
    int m_start = 0;         // a place bell or a six's number; 0 the line's start
    bool m_oneLead = false;
    LineDivisions m_divisions;
    std::vector<LeadWork> m_work;
    LineDivisions m_secondDivisions;
    std::vector<LeadWork> m_secondWork;
    std::vector<std::pair<int, QString>> m_margins; // a division's head row and label, in order
    int m_furthestRow = 0;
    int m_heardRow = -1; // Listen's furthest row heard, -1 when not listening
    int m_progressDivision = -1; // the division the progress text tells
    QString m_progressText;
    QString m_hint;

    Attempt m_attempt;
    AttemptId m_attemptId = 0;
    bool m_attemptOpen = false;
    std::int64_t m_attemptStarted = 0; // of its first checked move, 0 before
    std::function<std::int64_t()> m_clock;
};

} // namespace tellaby
