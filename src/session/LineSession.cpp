/*
 * Holds the line a ringer traces and everything shown beside it. A source becomes a plain course
 * (buildPlainCourse) or, through setSource and ringTouch, a touch built from a calling. start
 * hands the rows to the trace, and startAids works out the divisions, the work in words, the
 * margin labels, the span to trace and a fresh attempt. Each judged blow or miss passes through
 * checked or miss, which keep the hint, the furthest row and the progress text. takeAttempt then
 * gives out the attempt, once, for the id that start made.
 */
#include "session/LineSession.h"

#include "engine/CourseEnds.h"
#include "engine/PlaceNotation.h"
#include "engine/WorkHint.h"
#include "library/Method.h"
#include "session/TouchCalls.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace tellaby {

namespace {

QString fromUtf8(const std::string& text)
{
    // The size is passed explicitly, so the whole std::string is converted as UTF-8 rather than
    // stopping at a terminator.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void fail(LineProblem* problem, std::string reason, const QString& message)
{
    // With no problem to fill, a failure is still reported through the caller's false return.
    if (problem == nullptr)
        return;
    *problem = LineProblem{};
    problem->reason = std::move(reason);
    problem->message = message;
}

} // namespace

LineSession::LineSession()
    : m_clock([] { return static_cast<std::int64_t>(QDateTime::currentMSecsSinceEpoch()); })
{
}

// ---- Building -------------------------------------------------------------------------

bool LineSession::buildPlainCourse(const LineSource& source, LineProblem* problem)
{
    // Both branches build into m_builtRows and m_builtPieces, so a failed build leaves the plain
    // course being traced untouched.
    if (source.isMethodsFile()) {
        CourseProblem course;
        if (!buildMethodsFileCourse(source.notation, source.stage, m_builtRows, &m_builtPieces,
                                    &course, &m_workspace)
                 .ok()) {
            if (problem != nullptr) {
                // Told with the method's line in the file and the reason.
                Method method;
                method.name = source.method.title.toStdString();
                // Only the low 8 bits of the stage are kept for the method's bell count.
                method.bells = static_cast<std::uint8_t>(source.stage & 0xFF);
                method.notation = source.notation;
                method.line = source.fileLine;
                fail(problem, courseProblemText(course, source.notation, source.stage),
                     fromUtf8(inputFileErrorMessage(method, course)));
                problem->course = course;
            }
            return false;
        }
    } else {
        std::string why;
        if (!tellaby::buildPlainCourse(source.notation, source.stage, m_builtRows, why,
                                       MaxCourseChanges, nullptr, &m_builtPieces, &m_workspace)) {
            const QString message =
                QStringLiteral("%1 cannot be traced: %2").arg(source.method.title, fromUtf8(why));
            fail(problem, std::move(why), message);
            return false;
        }
    }
    // Swapped only after success; the old rows go to m_builtRows, where the next build reuses
    // them.
    std::swap(m_plainRows, m_builtRows);
    std::swap(m_plainPieces, m_builtPieces);
    // A place bell to start at belongs to the method it was chosen for.
    if (!(source.method == m_startMethod)) {
        m_start = 0;
        m_startMethod = source.method;
    }
    // takeSource drops any touch, and updateShape must follow it, because the shape is read from
    // the new source and rows.
    takeSource(source);
    updateShape();
    return true;
}

void LineSession::updateShape()
{
    // From the method's lead where its notation reads as one; else leads from the rows.
    std::vector<PlaceSet> lead;
    std::string why;
    // The notation's lead is used only if it expands for a stage in range and has exactly
    // leadLength changes. Otherwise the shape is read from the rows, treating a plain course as
    // cyclic.
    if (!m_source.touchNotation.empty() && m_source.stage >= MinStage &&
        m_source.stage <= MaxStage &&
        expandPlaceNotation(m_source.touchNotation, m_source.stage, lead, why) &&
        static_cast<int>(lead.size()) == m_source.leadLength)
        m_shape = methodShapeOf(lead, m_source.stage);
    else
        m_shape = leadShapeOf(rows(), m_source.leadLength, !m_isTouch);
}

bool LineSession::ruleUnder(int row) const
{
    // Sixes rule six ends; a line with no divisions rules nothing; otherwise lead ends follow the
    // source's rules.
    if (m_shape.sixes.any())
        return m_isTouch ? m_touch.sixes.isSixEnd(row) : m_shape.sixes.isSixEnd(row);
    if (m_shape.kind == DivisionKind::None)
        return false;
    const LeadRules& rules = m_source.leadRules;
    // A touch's leads are the method's: its lead ends fall where the source's rules do.
    if (rules.interval == 0)
        return m_isTouch &&
               std::binary_search(m_touch.leadEnds.begin(), m_touch.leadEnds.end(), row);
    // In 64 bits: the offset may be any 32-bit number.
    return (std::int64_t{row} - rules.offset) % std::int64_t{rules.interval} == 0;
}

bool LineSession::touchLead(std::vector<PlaceSet>& lead, LineProblem* problem) const
{
    // Each failure below fills problem and leaves lead as expandPlaceNotation or the caller left
    // it.
    if (!m_hasSource) {
        fail(problem, "there is no method to ring a touch of",
             QStringLiteral("There is no method to ring a touch of."));
        return false;
    }
    if (m_source.touchNotation.empty()) {
        fail(problem, "the notation cannot be read as changes",
             QStringLiteral("The method's notation cannot be rung as a touch."));
        return false;
    }
    std::string why;
    if (!expandPlaceNotation(m_source.touchNotation, m_source.stage, lead, why)) {
        const QString message = fromUtf8(why);
        fail(problem, std::move(why), message);
        return false;
    }
    return true;
}

bool LineSession::defaultCallTexts(MethodCallTexts& texts, LineProblem* problem) const
{
    std::vector<PlaceSet> lead;
    if (!touchLead(lead, problem))
        return false;
    // Each default call is written back as change text; a method with no bob or no single gets an
    // empty text there.
    const MethodCalls calls = defaultCalls(lead, m_source.stage);
    const auto text = [this](const std::optional<Call>& call) {
        return call ? QString::fromStdString(changesText(call->changes, m_source.stage))
                    : QString();
    };
    texts = {text(calls.bob), text(calls.single)};
    return true;
}

bool LineSession::buildTouch(const QString& calling, const MethodCallTexts& given,
                             const MethodCallTexts& own, LineProblem* problem)
{
    // The touch is built into m_touchLead and m_scratchTouch only, so m_touch stays as it was
    // until ringTouch swaps it in.
    std::vector<PlaceSet>& lead = m_touchLead;
    if (!touchLead(lead, problem))
        return false;
    MethodCalls calls;
    CallsProblem refused;
    if (!chooseCalls(lead, m_source.stage, given, own, calls, &refused)) {
        const QString message = fromUtf8(refused.why);
        fail(problem, std::move(refused.why), message);
        // These are set after fail, because fail clears the problem first.
        if (problem != nullptr) {
            problem->ownCall = refused.ownCall;
            problem->call = refused.call;
        }
        return false;
    }
    std::string why;
    if (!tellaby::buildTouch(lead, m_source.stage, calls, calling.toStdString(), m_scratchTouch,
                             why)) {
        const QString message = fromUtf8(why);
        fail(problem, std::move(why), message);
        return false;
    }
    return true;
}

bool LineSession::ringTouch(const QString& calling, const MethodCallTexts& given,
                            LineProblem* problem)
{
    // Built aside, so that a touch refused leaves the one being rung as it was.
    if (!buildTouch(calling, given, m_source.ownCalls, problem))
        return false;
    // The previous touch ends up in m_scratchTouch and is overwritten by the next build.
    std::swap(m_touch, m_scratchTouch);
    m_isTouch = true;
    m_calling = calling;
    // One entry for each row, counting the start row, so a touch of N changes needs N + 1 entries.
    const auto rows = static_cast<std::size_t>(m_touch.changes() + 1);
    m_callAtRow.assign(rows, 0);
    m_calledAtRow.assign(rows, 0);
    // Each call's kind is stored at the row where it takes effect and at the row where it is
    // called. Rows without a call keep 0, and of two marks on one row, the later one wins.
    for (const CallMark& mark : m_touch.calls) {
        m_callAtRow[static_cast<std::size_t>(mark.effectRow)] =
            static_cast<std::uint8_t>(mark.kind);
        m_calledAtRow[static_cast<std::size_t>(mark.calledRow)] =
            static_cast<std::uint8_t>(mark.kind);
    }
    updateShape();
    return true;
}

TouchVerdict LineSession::checkTouch(const QString& calling, const MethodCallTexts& own)
{
    // The calling is built with no given call texts and then proved. Only the scratch touch and
    // m_touchLead change; the touch being rung does not.
    TouchVerdict verdict;
    LineProblem problem;
    if (!buildTouch(calling, {}, own, &problem)) {
        verdict.problem = problem.message;
        return verdict;
    }
    verdict.ringable = true;
    verdict.changes = m_scratchTouch.changes();
    verdict.parts = m_scratchTouch.parts;
    const TouchProof proof = proveRows(m_scratchTouch.rows, m_proofRows);
    verdict.isTrue = proof.isTrue;
    verdict.truth = QString::fromStdString(proof.words());
    for (const std::string& line : conductorsLines(m_scratchTouch)) {
        // The conductor's lines are joined with newlines, with no trailing newline.
        if (!verdict.notes.isEmpty())
            verdict.notes += QLatin1Char('\n');
        verdict.notes += QString::fromStdString(line);
    }
    return verdict;
}

void LineSession::takeSource(const LineSource& source)
{
    // Any touch is forgotten, but the plain rows and pieces are left as they are.
    m_source = source;
    m_hasSource = true;
    m_isTouch = false;
    m_calling.clear();
    m_callAtRow.clear();
    m_calledAtRow.clear();
}

void LineSession::setSource(const LineSource& source)
{
    // The source is known but no course is built, so the rows, pieces and shape are emptied and
    // cannot be mistaken for the new method's.
    m_plainRows = RowBlock{};
    m_plainPieces.clear();
    m_shape = MethodShape{};
    takeSource(source);
}

void LineSession::clear()
{
    // The plain rows and the touch itself stay. With the attempt closed, takeAttempt gives nothing
    // until the next start.
    m_trace.clear();
    m_source = {};
    m_hasSource = false;
    m_isTouch = false;
    m_calling.clear();
    m_callAtRow.clear();
    m_calledAtRow.clear();
    m_attemptOpen = false;
}

CallKind LineSession::callAt(const std::vector<std::uint8_t>& calls, int row)
{
    // Rows outside the table, negative or past the end, read as Plain.
    return row >= 0 && static_cast<std::size_t>(row) < calls.size()
               ? static_cast<CallKind>(calls[static_cast<std::size_t>(row)])
               : CallKind::Plain;
}

// ---- Starting and tracing --------------------------------------------------------------

void LineSession::start(int bell, bool trebleShown, bool hideBellExit, int secondBell)
{
    // With no source, nothing starts and the previous trace stays. startAids must come last,
    // because it reads the trace's working bell and span.
    if (!m_hasSource)
        return;
    m_trace.start(rows(), pieces(), bell, trebleShown, secondBell);
    m_trace.setLeadEnds(m_source.leadRules.offset, m_source.leadRules.interval);
    m_trace.setHideBellExit(hideBellExit);
    startAids();
}

void LineSession::startAids()
{
    // The line is divided as its method is (leads, sixes or neither), counted from rounds;
    // a plain course runs round from its end into its start.
    const RowBlock& line = rows();
    const int bell = m_trace.workingBell();
    // Only a plain course wraps from its last row into its first; a touch does not.
    const bool cyclic = !m_isTouch;
    m_divisions = LineDivisions(line, m_shape, bell, cyclic);
    m_work = workInWords(line, m_divisions, cyclic, m_isTouch ? &m_touch : nullptr);
    m_secondWork.clear();
    // A handbell pair's second bell gets its own divisions and work, so workHint can speak for
    // either bell.
    if (m_trace.isPair()) {
        m_secondDivisions = LineDivisions(line, m_shape, m_trace.secondBell(), cyclic);
        m_secondWork = workInWords(line, m_secondDivisions, cyclic, m_isTouch ? &m_touch : nullptr);
    }
    m_margins.clear();
    // The margins follow the division order. The searches in checked, hear and marginText rely on
    // their rows ascending.
    for (const Division& division : m_divisions.divisions()) {
        // A six in progress at rounds has no six end of its own in the line: nothing beside it.
        const bool headed = division.firstStep > 0 || division.headRow > 0 ||
                            m_divisions.kind() != DivisionKind::Sixes;
        const std::string label = m_divisions.label(division);
        // No label is placed at the line's final row.
        if (headed && !label.empty() && division.headRow < line.changes)
            m_margins.emplace_back(division.headRow, QString::fromStdString(label));
    }

    const LineDivisions::Span span = startSpan();
    // The trace is narrowed only when the span is not the whole line. It is named "Six N" for
    // sixes, or by the lead's heading otherwise.
    if (span.firstRow != 0 || span.lastRow != line.changes) {
        m_trace.setSpan(span.firstRow, span.lastRow);
        const Division& from = m_divisions.divisions()[static_cast<std::size_t>(span.division)];
        m_trace.setSpanName(m_divisions.kind() == DivisionKind::Sixes
                                ? "Six " + std::to_string(from.number)
                                : m_divisions.heading(from));
    }
    // Progress restarts at the span's first row; -1 means no row has been heard yet.
    m_furthestRow = span.firstRow;
    m_heardRow = -1;
    m_progressDivision = -1;
    m_hint.clear();
    updateProgress(span.firstRow);

    // What the history will say of this line: a lead's place bell; a six has none.
    m_attempt = Attempt{};
    m_attempt.method = m_source.method;
    m_attempt.stage = line.stage;
    m_attempt.bell = bell;
    m_attempt.secondBell = m_trace.secondBell();
    m_attempt.touch = m_calling;
    // The lead containing the move into the span's first row after its start.
    m_attempt.startPlaceBell = placeBellAtRow(span.firstRow + 1);
    m_attempt.oneLead = m_oneLead && m_divisions.kind() != DivisionKind::None;
    // A new id for each start, so a caller holding an older id gets nothing from takeAttempt.
    ++m_attemptId;
    m_attemptOpen = true;
    // 0 until the first counted move; checked and miss set it then.
    m_attemptStarted = 0;
}

int LineSession::firstSix() const
{
    // The rows before a line's first six end belong to a six in progress at rounds.
    const std::vector<Division>& divisions = m_divisions.divisions();
    // The first division not in progress at rounds (step 0, head row 0); -1 when every one is.
    for (std::size_t i = 0; i < divisions.size(); ++i)
        if (divisions[i].firstStep > 0 || divisions[i].headRow > 0)
            return static_cast<int>(i);
    return -1;
}

LineDivisions::Span LineSession::startSpan() const
{
    const std::vector<Division>& divisions = m_divisions.divisions();
    // Division 0 covering every change: used when no lead or six applies.
    const LineDivisions::Span whole{0, 0, m_divisions.changes()};
    switch (m_divisions.kind()) {
    case DivisionKind::Leads:
        // The first lead at which the bell is that place bell.
        for (std::size_t i = 0; m_start > 0 && i < divisions.size(); ++i)
            if (divisions[i].placeBell == m_start)
                return m_divisions.span(static_cast<int>(i), m_oneLead);
        // No lead has the chosen place bell, or m_start is 0: start from the first lead.
        return m_divisions.span(0, m_oneLead);
    case DivisionKind::Sixes: {
        const int first = firstSix();
        if (first < 0)
            return whole;
        for (std::size_t i = static_cast<std::size_t>(first); m_start > 0 && i < divisions.size();
             ++i)
            if (divisions[i].number == m_start)
                return m_divisions.span(static_cast<int>(i), m_oneLead);
        // From rounds; one six from rounds is the first six.
        return m_oneLead ? m_divisions.span(first, true) : whole;
    }
    case DivisionKind::None:
        break;
    }
    return whole;
}

MoveEffects LineSession::check(Cell cell)
{
    return checked(m_trace.check(cell));
}

MoveEffects LineSession::checked(const MoveResult& moved)
{
    MoveEffects effects;
    effects.result = moved;
    const MoveResult& result = effects.result;
    // An ignored move changes nothing, not even the attempt's start time.
    if (result.outcome == MoveOutcome::Ignored)
        return effects;
    if (m_attemptStarted == 0)
        m_attemptStarted = m_clock();
    // Reaching the end marks the attempt finished, whatever happens after.
    if (result.outcome == MoveOutcome::EndOfLine)
        m_attempt.finished = true;
    const int row = result.repaint.row;
    if (result.outcome == MoveOutcome::Mistake) {
        // A mistake sets the hint and returns here, so neither the furthest row nor the progress
        // moves.
        m_hint = workHint(result.bell, row);
        return effects;
    }
    m_hint.clear();
    if (row > m_furthestRow) {
        // A division reached shows its label in the margin.
        const int before = m_furthestRow;
        m_furthestRow = row;
        // This finds the first label past the old furthest row. For example, with labels at 0, 32
        // and 64, moving from row 30 to row 33 finds 32, which is at most 33, so the margin
        // changed.
        const auto next =
            std::upper_bound(m_margins.begin(), m_margins.end(), before,
                             [](int r, const auto& margin) { return r < margin.first; });
        effects.marginChanged = next != m_margins.end() && next->first <= row;
    }
    updateProgress(m_trace.lastCorrect().row);
    return effects;
}

MoveEffects LineSession::check(Cell cell, int bell)
{
    return checked(m_trace.check(cell, bell));
}

MoveEffects LineSession::miss(int row, int bell)
{
    MoveEffects effects;
    // A miss updates the hint and the start time but not the furthest row or the progress.
    effects.result = m_trace.miss(row, bell);
    if (effects.result.outcome == MoveOutcome::Ignored)
        return effects;
    if (m_attemptStarted == 0)
        m_attemptStarted = m_clock();
    m_hint = workHint(effects.result.bell, row);
    return effects;
}

MoveEffects LineSession::ringOut() const
{
    MoveEffects effects;
    // An end is reported only while the trace stops short of its last row; otherwise the effects
    // keep their defaults.
    if (m_trace.hasLine() && m_trace.lastCorrect().row < m_trace.lastRow()) {
        effects.result.outcome = MoveOutcome::EndOfLine;
        effects.result.repaint = m_trace.lastCorrect();
    }
    return effects;
}

QString LineSession::workHint(int bell, int row) const
{
    // The second bell's work is used only for a pair and only when the blow was that bell's; any
    // other bell reads the working bell's.
    const bool second = m_trace.isPair() && bell == m_trace.secondBell();
    return QString::fromStdString(workDueAt(second ? m_secondWork : m_work, rows(),
                                            second ? bell : m_trace.workingBell(), row));
}

bool LineSession::hear(int row)
{
    if (!m_trace.hasLine())
        return false;
    const int shownBefore = std::max(m_furthestRow, m_heardRow);
    // A negative row clears what is heard; any other row is clamped to the trace's span.
    m_heardRow = row < 0 ? -1 : std::clamp(row, m_trace.firstRow(), m_trace.lastRow());
    updateProgress(m_heardRow < 0 ? m_trace.lastCorrect().row : m_heardRow);
    const int shown = std::max(m_furthestRow, m_heardRow);
    if (shown == shownBefore)
        return false;
    // A label between the two rows appears or goes.
    const auto [low, high] = std::minmax(shown, shownBefore);
    const auto next = std::upper_bound(m_margins.begin(), m_margins.end(), low,
                                       [](int r, const auto& margin) { return r < margin.first; });
    return next != m_margins.end() && next->first <= high;
}

void LineSession::setStriking(const QString& striking, bool rungToEnd)
{
    m_attempt.striking = striking;
    // A false rungToEnd never clears a finished flag that is already set.
    if (rungToEnd)
        m_attempt.finished = true;
}

void LineSession::updateProgress(int row)
{
    // A line without leads or sixes has nothing to tell.
    if (m_divisions.kind() == DivisionKind::None || m_divisions.divisions().empty()) {
        // Division 0 is stored here, so a later line with divisions recomputes its text.
        m_progressText.clear();
        m_progressDivision = 0;
        return;
    }
    // The division of the next move; at the end of the part traced, the one that ends there.
    const int from = std::max(std::min(row, m_trace.lastRow() - 1), 0);
    const int division = m_divisions.divisionFrom(from);
    // The text is rebuilt only when the division changes.
    if (division == m_progressDivision)
        return;
    m_progressDivision = division;
    m_progressText = QString::fromStdString(m_divisions.status(from));
}

const QString& LineSession::marginText(int row) const
{
    static const QString None;
    // Divisions reached, and those above a line started part way.
    if (!m_trace.hasLine() || row > std::max(m_furthestRow, m_heardRow))
        return None;
    // Only an exact head row has a label. The empty static string is returned by reference, so
    // callers never get a dangling one.
    const auto at = std::lower_bound(m_margins.begin(), m_margins.end(), row,
                                     [](const auto& margin, int r) { return margin.first < r; });
    return at != m_margins.end() && at->first == row ? at->second : None;
}

QString LineSession::endOfLineText() const
{
    // A touch's end is prefixed with the conductor's "That's all. ".
    return (m_isTouch ? QStringLiteral("That's all. ") : QString()) +
           QString::fromStdString(m_trace.endOfLineMessage());
}

// ---- The span --------------------------------------------------------------------------

void LineSession::setStart(int key, bool oneLead)
{
    // A negative key is stored as 0, the line's own start. The start is tied to the current
    // method, so buildPlainCourse can drop it for another method.
    m_start = std::max(key, 0);
    m_startMethod = m_source.method;
    m_oneLead = oneLead;
}

void LineSession::chooseStart(int key)
{
    // A start at the line's own first row is its start.
    const int saved = m_start;
    // The key is tried on startSpan and then restored. A key whose span begins at row 0 is stored
    // as 0, so it reads as the line's own start.
    m_start = key;
    const bool atStart = key > 0 && startSpan().firstRow == 0;
    m_start = saved;
    setStart(atStart ? 0 : key, m_oneLead);
}

StartOptions LineSession::startOptions() const
{
    StartOptions options;
    const StartOffer offer = m_divisions.startOffer();
    options.why = QString::fromStdString(offer.why);
    options.unit = QString::fromStdString(offer.unit);
    options.unitWhy = QString::fromStdString(offer.unitWhy);
    const std::vector<Division>& divisions = m_divisions.divisions();
    const int firstRow = m_trace.firstRow();
    switch (m_divisions.kind()) {
    case DivisionKind::Leads: {
        // The lead the line starts with; a hunt bell's one point, which offers nothing.
        const int index = m_divisions.divisionFrom(firstRow);
        const int current = index < 0 ? 0 : divisions[static_cast<std::size_t>(index)].placeBell;
        // A hunt bell has only the one point, marked current.
        if (m_divisions.huntBell() && !divisions.empty()) {
            options.points.push_back({QStringLiteral("Hunt bell"), current, true});
            break;
        }
        for (const StartChoice& choice : offer.choices) {
            const Division& d = divisions[static_cast<std::size_t>(choice.division)];
            QString text = QString::fromStdString(choice.label);
            if (!text.isEmpty())
                text[0] = text[0].toUpper();
            options.points.push_back({text, d.placeBell, d.placeBell == current});
        }
        break;
    }
    case DivisionKind::Sixes: {
        // Rounds falls inside a six: the line's start is a point of its own.
        const bool fromRounds =
            offer.choices.empty() ||
            divisions[static_cast<std::size_t>(offer.choices.front().division)].firstStep > 0;
        if (fromRounds)
            options.points.push_back({QStringLiteral("From rounds"), 0, firstRow == 0});
        // For example, a plain course of 120 changes gives 20 sixes.
        options.sixesPerCourse = m_plainRows.changes / 6;
        for (const StartChoice& choice : offer.choices) {
            const Division& d = divisions[static_cast<std::size_t>(choice.division)];
            options.points.push_back({QString::fromStdString(choice.label), d.number,
                                      d.firstStep == firstRow && (firstRow > 0 || !fromRounds)});
        }
        break;
    }
    case DivisionKind::None:
        break;
    }
    // With fewer than two points and no reason from the offer, a default reason is given.
    if (options.points.size() < 2 && options.why.isEmpty())
        options.why = QStringLiteral("The line has nowhere else to start.");
    return options;
}

// ---- The attempt -----------------------------------------------------------------------

int LineSession::placeBellAtRow(int row) const
{
    // The place bell of the lead whose changes include the move into Row: the line's own
    // divisions, not those of a line built since. A six has none.
    if (m_divisions.kind() != DivisionKind::Leads)
        return 0;
    // Row 0 and row 1 both look at change 0. A row with no division gives 0.
    const int index = m_divisions.divisionFrom(std::max(row - 1, 0));
    return index < 0 ? 0 : m_divisions.divisions()[static_cast<std::size_t>(index)].placeBell;
}

std::optional<Attempt> LineSession::takeAttempt(AttemptId id)
{
    // Only the current attempt, still open, with a line. A wrong id or an attempt already taken
    // gives nothing.
    if (id != m_attemptId || !m_attemptOpen || !m_trace.hasLine())
        return std::nullopt;
    const int traced = m_trace.tracedChanges();
    // This returns before closing, so the same attempt can still be taken once something is
    // traced.
    if (traced == 0)
        return std::nullopt; // nothing traced or rung in its place: nothing to keep
    // Closed here, so the attempt is given out only once.
    m_attemptOpen = false;
    Attempt attempt = m_attempt;
    attempt.changes = traced;
    attempt.mistakes = m_trace.mistakes();
    for (const Cell& cell : m_trace.mistakeCells())
        attempt.mistakeMarks.push_back({cell.row, placeBellAtRow(cell.row)});
    const std::int64_t now = m_clock();
    // An attempt with no counted move has a length of 0.
    attempt.milliseconds = m_attemptStarted > 0 ? now - m_attemptStarted : 0;
    attempt.when = QDateTime::fromMSecsSinceEpoch(now, Qt::UTC);
    return attempt;
}

} // namespace tellaby
