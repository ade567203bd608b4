// The learning aids: place numbers and place bells beside the grid, the lead being traced,
// the work due after a mistake, starting at a place bell, one lead at a time, and the Work
// panel.
#include "MainWindow.h"
#include "engine/PlaceNotation.h"
#include "engine/WorkHint.h"
#include "library/MethodsFile.h"
#include "ui/Dialogs.h"
#include "ui/DrawGrid.h"
#include "ui/DropDownList.h"
#include "ui/ProgressDialog.h"
#include "ui/WorkPanel.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace tellaby {

namespace {

// Milliseconds from the end of a line to its recording.
constexpr int RecordDelay = 100;
const QColor PlaceBellColour(0, 0, 128);

QString placeBellText(int placeBell)
{
    return QString::fromStdString(placeName(placeBell));
}

} // namespace

void MainWindow::buildAids()
{
    methodMenu->addSeparator();
    startAtMenu = methodMenu->addMenu(QStringLiteral("Start &At"));
    startAtMenu->setStatusTip(QStringLiteral("Start the line at one of the bell's place bells"));
    oneLeadAction = methodMenu->addAction(QStringLiteral("&One Lead Only"));
    oneLeadAction->setCheckable(true);
    oneLeadAction->setStatusTip(QStringLiteral("Trace one lead, from the place bell started at"));
    connect(oneLeadAction, &QAction::triggered, this, [this](bool on) { setOneLeadOnly(on); });

    viewMenu = new QMenu(QStringLiteral("&View"), this);
    menuBar()->insertMenu(helpMenu->menuAction(), viewMenu);
    workPanelAction = viewMenu->addAction(QStringLiteral("&Work"));
    workPanelAction->setCheckable(true);
    workPanelAction->setStatusTip(QStringLiteral("Show the bell's work in words, lead by lead"));
    connect(workPanelAction, &QAction::triggered, this, [this] { workPanelClicked(); });
    viewMenu->addSeparator();
    progressAction = viewMenu->addAction(QStringLiteral("&Progress..."));
    progressAction->setStatusTip(
        QStringLiteral("Your attempts, method by method, and what to practise next"));
    connect(progressAction, &QAction::triggered, this, [this] { progressClicked(); });
    // The panel hides the work not yet traced while Hide Bell Exit is on.
    connect(hideBellExitAction, &QAction::toggled, this,
            [this](bool on) { workPanel->setHideUntraced(on); });
}

void MainWindow::setStartPlaceBell(int placeBell)
{
    m_startPlaceBell = std::max(placeBell, 0);
    if (m_trace.hasLine())
        bellChosen();
}

void MainWindow::setOneLeadOnly(bool on)
{
    oneLeadAction->setChecked(on);
    if (m_trace.hasLine())
        bellChosen();
}

void MainWindow::startAids()
{
    // Place bells go by the lead of the plain course, or of the touch: lead heads every
    // lead length from rounds.
    const int changes = m_rows.changes;
    m_leads = LineLeads(
        changes, m_touchActive  ? m_touch.leadLength
                 : m_storedLine ? m_storedLine->leadLength
                 : m_builtMethod >= 0
                     ? leadElementCount(m_methods[static_cast<std::size_t>(m_methodIndex)].notation)
                     : 0);
    const int bell = m_trace.workingBell();
    m_work = m_leads.leadLength() > 0
                 ? workInWords(m_rows, m_leads.leadLength(), bell, !m_touchActive)
                 : std::vector<LeadWork>{};
    m_huntBell = isHuntBell(m_work);

    const StartSpan span = startSpan(m_work, m_leads, m_startPlaceBell, oneLeadAction->isChecked());
    if (span.firstRow != 0 || span.lastRow != changes)
        m_trace.setSpan(span.firstRow, span.lastRow);
    m_furthestRow = span.firstRow;
    m_statusLead = -1;

    // What the history will say of this line.
    m_attempt = Attempt{};
    m_attempt.method = lineMethod();
    m_attempt.stage = m_rows.stage;
    m_attempt.bell = bell;
    m_attempt.touch = touchCalling();
    m_attempt.startPlaceBell =
        m_work.empty() ? 0 : m_work[static_cast<std::size_t>(span.lead)].placeBell;
    m_attempt.oneLead = oneLeadAction->isChecked() && m_leads.leadLength() > 0;
    m_attemptOpen = true;
    m_attemptStarted = 0;
    // A recording of the line left behind that failed is told once, here.
    hintLabel->setText(m_pendingNotice);
    m_pendingNotice.clear();
    fillStartAtMenu();
    workPanel->setWork(m_work, changes, m_leads.leadLength());
    workPanel->setHideUntraced(hideBellExitAction->isChecked());
    workPanel->setProgress(span.firstRow, span.firstRow);
    showLeadStatus(span.firstRow);
}

void MainWindow::fillStartAtMenu()
{
    startAtMenu->clear();
    auto* group = new QActionGroup(startAtMenu);
    const int current =
        m_work.empty()
            ? 0
            : m_work[static_cast<std::size_t>(m_leads.leadOfMove(m_trace.firstRow() + 1))]
                  .placeBell;
    // Each place bell once, in the order the bell comes to them.
    std::vector<int> listed;
    for (const LeadWork& lead : m_work) {
        if (std::find(listed.begin(), listed.end(), lead.placeBell) != listed.end())
            continue;
        listed.push_back(lead.placeBell);
        QAction* action = startAtMenu->addAction(m_huntBell ? QStringLiteral("Hunt bell")
                                                            : placeBellText(lead.placeBell) +
                                                                  QStringLiteral(" place bell"));
        action->setCheckable(true);
        action->setChecked(lead.placeBell == current);
        action->setData(lead.placeBell);
        group->addAction(action);
        const int placeBell = lead.placeBell;
        // The bell's first place bell is the start of the line.
        connect(action, &QAction::triggered, this, [this, placeBell] {
            setStartPlaceBell(placeBell == m_work.front().placeBell ? 0 : placeBell);
        });
    }
    startAtMenu->setEnabled(listed.size() > 1);
}

void MainWindow::followMove(const MoveResult& result)
{
    if (result.outcome == MoveOutcome::Ignored)
        return;
    if (m_attemptStarted == 0)
        m_attemptStarted = QDateTime::currentMSecsSinceEpoch();
    const int row = result.repaint.row;
    if (result.outcome == MoveOutcome::EndOfLine && m_attemptOpen) {
        // Kept once the move and the end window are on the screen: the ringer never waits for
        // the database. Starting again or closing before then still records it, finished.
        m_attempt.finished = true;
        QTimer::singleShot(RecordDelay, this, [this] { recordLine(true); });
    }
    if (result.outcome == MoveOutcome::Mistake) {
        hintLabel->setText(
            QString::fromStdString(workDueAt(m_work, m_rows, m_trace.workingBell(), row)));
        return;
    }
    hintLabel->clear();
    if (row > m_furthestRow) {
        // A lead head reached shows its place bell in the margin.
        const int before = m_furthestRow;
        m_furthestRow = row;
        const int length = m_leads.leadLength();
        if (length > 0 && row / length != before / length)
            grid->updateMargin();
    }
    showLeadStatus(m_trace.lastCorrect().row);
    if (workPanel->isVisible())
        workPanel->setProgress(m_trace.lastCorrect().row, m_furthestRow);
}

void MainWindow::showLeadStatus(int row)
{
    // A line without leads has nothing to tell.
    if (m_work.empty()) {
        leadLabel->clear();
        m_statusLead = 0;
        return;
    }
    // The lead of the next move; at the end of the part traced, the lead that ends there.
    const int lead = m_leads.leadOfMove(std::min(row + 1, m_trace.lastRow()));
    if (lead == m_statusLead)
        return;
    m_statusLead = lead;
    const QString text = QStringLiteral("Lead %1 of %2").arg(lead + 1).arg(m_leads.count());
    leadLabel->setText(
        m_huntBell
            ? text + QStringLiteral(", hunt bell")
            : text + QStringLiteral(", %1 place bell")
                         .arg(placeBellText(m_work[static_cast<std::size_t>(lead)].placeBell)));
}

void MainWindow::workPanelClicked()
{
    workPanel->setVisible(workPanelAction->isChecked());
    if (workPanel->isVisible())
        workPanel->setProgress(m_trace.lastCorrect().row, m_furthestRow);
    fitToLine();
    grid->setFocus();
}

void MainWindow::fitToLine()
{
    fitWidth(m_gridWidth + (workPanelAction->isChecked() ? workPanel->width() : 0));
}

void MainWindow::drawHeader(int col, const QRect& rect, QPainter& painter) const
{
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect, Qt::AlignCenter, QString::number(col + 1));
}

void MainWindow::drawMargin(int row, const QRect& rect, QPainter& painter) const
{
    const int length = m_leads.leadLength();
    if (length <= 0 || row % length != 0 || row >= m_leads.changes() || !m_trace.hasLine() ||
        m_huntBell)
        return;
    // Leads reached, and those above a line started mid-course.
    if (row > m_furthestRow)
        return;
    const auto lead = static_cast<std::size_t>(row / length);
    if (lead >= m_work.size())
        return;
    painter.setPen(PlaceBellColour);
    painter.drawText(rect.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                     placeBellText(m_work[lead].placeBell));
}

int MainWindow::placeBellAtRow(int row) const
{
    // The line's own leads and work, not those of a line already being built.
    const auto lead = static_cast<std::size_t>(m_leads.leadOfMove(row));
    return lead < m_work.size() ? m_work[lead].placeBell : 0;
}

void MainWindow::recordLine(bool finished)
{
    if (!m_attemptOpen || !m_trace.hasLine())
        return;
    const int traced = m_trace.tracedChanges();
    if (traced == 0 && m_trace.mistakes() == 0)
        return; // nothing was traced: nothing to keep
    m_attemptOpen = false;
    m_attempt.finished = finished || m_attempt.finished;
    m_attempt.changes = traced;
    m_attempt.mistakes = m_trace.mistakes();
    m_attempt.mistakeMarks.clear();
    for (const Cell& cell : m_trace.mistakeCells())
        m_attempt.mistakeMarks.push_back({cell.row, placeBellAtRow(cell.row)});
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_attempt.milliseconds = m_attemptStarted > 0 ? now - m_attemptStarted : 0;
    m_attempt.when = QDateTime::fromMSecsSinceEpoch(now, Qt::UTC);
    QString error = QStringLiteral("There is no database to keep your progress in.");
    if (!m_history || !m_history->record(m_attempt, &error)) {
        // The game goes on: the ringer is told below the grid, not stopped; for a line left
        // behind, below the next.
        m_historyError = error;
        const QString notice = QStringLiteral("Progress not saved: %1").arg(error);
        if (finished)
            hintLabel->setText(notice);
        else
            m_pendingNotice = notice;
        return;
    }
    m_historyError.clear();
    if (m_progressDialog != nullptr && m_progressDialog->isVisible())
        m_progressDialog->refresh();
}

void MainWindow::progressClicked()
{
    if (m_progressDialog == nullptr) {
        m_progressDialog = new ProgressDialog(this);
        m_progressDialog->onPractise = [this](const PractiseNext& next) { practise(next); };
    }
    m_progressDialog->setHistory(m_history.get());
    m_progressDialog->refresh();
    m_progressDialog->show();
    m_progressDialog->raise();
    m_progressDialog->activateWindow();
}

void MainWindow::practise(const PractiseNext& next)
{
    bool chosen = false;
    if (next.method.source == MethodSource::File) {
        const int index = methodList->findText(next.method.title);
        if (index >= 0 && index < m_fileMethodCount) {
            methodList->setCurrentIndex(index);
            methodChosen();
            chosen = lineMethod() == next.method;
        }
    } else {
        chosen = chooseStoredMethod(next.method);
    }
    if (!chosen) {
        if (next.method.source == MethodSource::File)
            showMessage(
                QStringLiteral("%1 is no longer in the methods file.").arg(next.method.title));
        return;
    }
    if (next.bell >= 1 && next.bell <= bellList->count())
        bellList->setCurrentIndex(next.bell - 1);
    m_startPlaceBell = next.placeBell;
    m_startMethod = lineMethod();
    oneLeadAction->setChecked(next.placeBell > 0);
    bellChosen();
    activateWindow();
    grid->setFocus();
}

} // namespace tellaby
