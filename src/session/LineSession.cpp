#include "session/LineSession.h"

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
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString placeBellText(int placeBell)
{
    return QString::fromStdString(placeName(placeBell)) + QStringLiteral(" place bell");
}

void fail(LineProblem* problem, std::string reason, const QString& message)
{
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
    if (source.isMethodsFile()) {
        CourseProblem course;
        if (!buildMethodsFileCourse(source.notation, source.stage, m_builtRows, &m_builtPieces,
                                    &course)
                 .ok()) {
            if (problem != nullptr) {
                // Told with the method's line in the file and the reason.
                Method method;
                method.name = source.method.title.toStdString();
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
                                       MaxCourseChanges, nullptr, &m_builtPieces)) {
            const QString message =
                QStringLiteral("%1 cannot be traced: %2").arg(source.method.title, fromUtf8(why));
            fail(problem, std::move(why), message);
            return false;
        }
    }
    std::swap(m_rows, m_builtRows);
    std::swap(m_pieces, m_builtPieces);
    // A place bell to start at belongs to the method it was chosen for.
    if (!(source.method == m_startMethod)) {
        m_startPlaceBell = 0;
        m_startMethod = source.method;
    }
    m_source = source;
    m_hasSource = true;
    m_isTouch = false;
    m_calling.clear();
    m_callAtRow.clear();
    m_calledAtRow.clear();
    updateShape();
    return true;
}

void LineSession::updateShape()
{
    // From the method's lead where its notation reads as one; else leads from the rows.
    std::vector<PlaceSet> lead;
    std::string why;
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
    if (m_shape.sixes.any())
        return m_isTouch ? m_touch.sixes.isSixEnd(row) : m_shape.sixes.isSixEnd(row);
    if (m_shape.kind == DivisionKind::None)
        return false;
    if (m_isTouch)
        return std::binary_search(m_touch.leadEnds.begin(), m_touch.leadEnds.end(), row);
    const LeadRules& rules = m_source.leadRules;
    // In 64 bits: the offset may be any 32-bit number.
    return rules.interval != 0 &&
           (std::int64_t{row} - rules.offset) % std::int64_t{rules.interval} == 0;
}

bool LineSession::touchLead(std::vector<PlaceSet>& lead, LineProblem* problem) const
{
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
    thread_local std::vector<PlaceSet> lead;
    if (!touchLead(lead, problem))
        return false;
    MethodCalls calls;
    CallsProblem refused;
    if (!chooseCalls(lead, m_source.stage, given, own, calls, &refused)) {
        const QString message = fromUtf8(refused.why);
        fail(problem, std::move(refused.why), message);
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
    std::swap(m_touch, m_scratchTouch);
    m_isTouch = true;
    m_calling = calling;
    const auto rows = static_cast<std::size_t>(m_touch.changes() + 1);
    m_callAtRow.assign(rows, 0);
    m_calledAtRow.assign(rows, 0);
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
    TouchVerdict verdict;
    if (calling.isEmpty()) {
        verdict.text = QStringLiteral("Type a calling.");
        return verdict;
    }
    LineProblem problem;
    if (!buildTouch(calling, {}, own, &problem)) {
        verdict.text = problem.message;
        return verdict;
    }
    const QLocale locale;
    verdict.text =
        QStringLiteral("%1 changes, %2")
            .arg(locale.toString(m_scratchTouch.changes()),
                 m_scratchTouch.parts == 1 ? QStringLiteral("1 part")
                                           : QStringLiteral("%1 parts").arg(m_scratchTouch.parts));
    verdict.ringable = true;
    return verdict;
}

void LineSession::setSource(const LineSource& source)
{
    m_rows = RowBlock{};
    m_pieces.clear();
    m_shape = MethodShape{};
    m_source = source;
    m_hasSource = true;
    m_isTouch = false;
    m_calling.clear();
    m_callAtRow.clear();
    m_calledAtRow.clear();
}

void LineSession::clear()
{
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
    return row >= 0 && static_cast<std::size_t>(row) < calls.size()
               ? static_cast<CallKind>(calls[static_cast<std::size_t>(row)])
               : CallKind::Plain;
}

// ---- Starting and tracing --------------------------------------------------------------

void LineSession::start(int bell, bool trebleShown, bool hideBellExit)
{
    if (!m_hasSource)
        return;
    m_trace.start(rows(), pieces(), bell, trebleShown);
    m_trace.setLeadEnds(m_source.leadRules.offset, m_source.leadRules.interval);
    m_trace.setHideBellExit(hideBellExit);
    startAids();
}

void LineSession::startAids()
{
    // Place bells go by the lead of the plain course, or of the touch: lead heads every
    // lead length from rounds.
    const RowBlock& line = rows();
    m_leads = LineLeads(line.changes, m_isTouch ? m_touch.leadLength : m_source.leadLength);
    const int bell = m_trace.workingBell();
    m_work = m_leads.leadLength() > 0 ? workInWords(line, m_leads.leadLength(), bell, !m_isTouch)
                                      : std::vector<LeadWork>{};
    m_huntBell = tellaby::isHuntBell(m_work);
    m_leadMargins.clear();
    for (const LeadWork& lead : m_work)
        m_leadMargins.push_back(QString::fromStdString(placeName(lead.placeBell)));

    const StartSpan span = startSpan(m_work, m_leads, m_startPlaceBell, m_oneLead);
    if (span.firstRow != 0 || span.lastRow != line.changes)
        m_trace.setSpan(span.firstRow, span.lastRow);
    m_furthestRow = span.firstRow;
    m_progressLead = -1;
    m_hint.clear();
    updateProgress(span.firstRow);

    // What the history will say of this line.
    m_attempt = Attempt{};
    m_attempt.method = m_source.method;
    m_attempt.stage = line.stage;
    m_attempt.bell = bell;
    m_attempt.touch = m_calling;
    m_attempt.startPlaceBell =
        m_work.empty() ? 0 : m_work[static_cast<std::size_t>(span.lead)].placeBell;
    m_attempt.oneLead = m_oneLead && m_leads.leadLength() > 0;
    ++m_attemptId;
    m_attemptOpen = true;
    m_attemptStarted = 0;
}

MoveEffects LineSession::check(Cell cell)
{
    MoveEffects effects;
    effects.result = m_trace.check(cell);
    const MoveResult& result = effects.result;
    if (result.outcome == MoveOutcome::Ignored)
        return effects;
    if (m_attemptStarted == 0)
        m_attemptStarted = m_clock();
    if (result.outcome == MoveOutcome::EndOfLine)
        m_attempt.finished = true;
    const int row = result.repaint.row;
    if (result.outcome == MoveOutcome::Mistake) {
        m_hint = QString::fromStdString(workDueAt(m_work, rows(), m_trace.workingBell(), row));
        return effects;
    }
    m_hint.clear();
    if (row > m_furthestRow) {
        // A lead head reached shows its place bell in the margin.
        const int before = m_furthestRow;
        m_furthestRow = row;
        const int length = m_leads.leadLength();
        effects.marginChanged = length > 0 && row / length != before / length;
    }
    updateProgress(m_trace.lastCorrect().row);
    return effects;
}

MoveEffects LineSession::miss(int row)
{
    MoveEffects effects;
    effects.result = m_trace.miss(row);
    if (effects.result.outcome == MoveOutcome::Ignored)
        return effects;
    if (m_attemptStarted == 0)
        m_attemptStarted = m_clock();
    m_hint = QString::fromStdString(workDueAt(m_work, rows(), m_trace.workingBell(), row));
    return effects;
}

void LineSession::setStriking(const QString& striking, bool rungToEnd)
{
    m_attempt.striking = striking;
    if (rungToEnd)
        m_attempt.finished = true;
}

void LineSession::updateProgress(int row)
{
    // A line without leads has nothing to tell.
    if (m_work.empty()) {
        m_progressText.clear();
        m_progressLead = 0;
        return;
    }
    // The lead of the next move; at the end of the part traced, the lead that ends there.
    const int lead = m_leads.leadOfMove(std::min(row + 1, m_trace.lastRow()));
    if (lead == m_progressLead)
        return;
    m_progressLead = lead;
    const QString text = QStringLiteral("Lead %1 of %2").arg(lead + 1).arg(m_leads.count());
    m_progressText = m_huntBell
                         ? text + QStringLiteral(", hunt bell")
                         : text + QStringLiteral(", ") +
                               placeBellText(m_work[static_cast<std::size_t>(lead)].placeBell);
}

const QString& LineSession::marginText(int row) const
{
    static const QString None;
    const int length = m_leads.leadLength();
    if (length <= 0 || row % length != 0 || row >= m_leads.changes() || !m_trace.hasLine() ||
        m_huntBell)
        return None;
    // Leads reached, and those above a line started mid-course.
    if (row > m_furthestRow)
        return None;
    const auto lead = static_cast<std::size_t>(row / length);
    return lead < m_leadMargins.size() ? m_leadMargins[lead] : None;
}

QString LineSession::endOfLineText() const
{
    return (m_isTouch ? QStringLiteral("That's all. ") : QString()) +
           QString::fromStdString(m_trace.endOfLineMessage());
}

// ---- The span --------------------------------------------------------------------------

void LineSession::setStart(int placeBell, bool oneLead)
{
    m_startPlaceBell = std::max(placeBell, 0);
    m_startMethod = m_source.method;
    m_oneLead = oneLead;
}

void LineSession::chooseStart(int placeBell)
{
    // The bell's first place bell is the start of the line.
    setStart(!m_work.empty() && placeBell == m_work.front().placeBell ? 0 : placeBell, m_oneLead);
}

std::vector<StartPoint> LineSession::startPoints() const
{
    std::vector<StartPoint> points;
    const int current =
        m_work.empty()
            ? 0
            : m_work[static_cast<std::size_t>(m_leads.leadOfMove(m_trace.firstRow() + 1))]
                  .placeBell;
    for (const LeadWork& lead : m_work) {
        if (std::any_of(points.begin(), points.end(),
                        [&](const StartPoint& p) { return p.placeBell == lead.placeBell; }))
            continue;
        points.push_back({m_huntBell ? QStringLiteral("Hunt bell") : placeBellText(lead.placeBell),
                          lead.placeBell, lead.placeBell == current});
    }
    return points;
}

// ---- The attempt -----------------------------------------------------------------------

int LineSession::placeBellAtRow(int row) const
{
    // The line's own leads and work, not those of a line built since.
    const auto lead = static_cast<std::size_t>(m_leads.leadOfMove(row));
    return lead < m_work.size() ? m_work[lead].placeBell : 0;
}

std::optional<Attempt> LineSession::takeAttempt(AttemptId id)
{
    if (id != m_attemptId || !m_attemptOpen || !m_trace.hasLine())
        return std::nullopt;
    const int traced = m_trace.tracedChanges();
    if (traced == 0 && m_trace.mistakes() == 0)
        return std::nullopt; // nothing was traced: nothing to keep
    m_attemptOpen = false;
    Attempt attempt = m_attempt;
    attempt.changes = traced;
    attempt.mistakes = m_trace.mistakes();
    for (const Cell& cell : m_trace.mistakeCells())
        attempt.mistakeMarks.push_back({cell.row, placeBellAtRow(cell.row)});
    const std::int64_t now = m_clock();
    attempt.milliseconds = m_attemptStarted > 0 ? now - m_attemptStarted : 0;
    attempt.when = QDateTime::fromMSecsSinceEpoch(now, Qt::UTC);
    return attempt;
}

} // namespace tellaby
