/*
 * Builds the Progress dialog's widgets once, then fills them from a PracticeHistory each time
 * refresh() runs. refresh() reloads the per-method figures into m_progress and rebuilds the tree
 * in that same order, so a tree row's index is also its index in m_progress. showChosenMethod()
 * relies on that to find the chosen method, fetch its attempts for the chart, and hand the last
 * attempt whose striking parses to showStriking(), which keeps that text for the Striking button.
 * Practise, Export and Clear act on the history and on what refresh() last read; Clear reads the
 * history again afterwards. With no history, or one that is not available, the lists are emptied
 * and the notice shows.
 */
#include "ProgressDialog.h"

#include "engine/PlaceNotation.h"
#include "ui/Dialogs.h"
#include "ui/MethodWords.h"
#include "ui/MistakeChart.h"
#include "ui/StrikingChart.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tellaby {

namespace {

// "3 Dec", with the year when it is not this year's.
QString shortDate(const QDateTime& when)
{
    // The day and the year come from local time, and the year is compared with today's local year,
    // so an attempt is dated as the user saw it.
    const QDate date = when.toLocalTime().date();
    // A default QLocale gives the month names in the system's language.
    const QLocale locale;
    return date.year() == QDate::currentDate().year()
               ? locale.toString(date, QStringLiteral("d MMM"))
               : locale.toString(date, QStringLiteral("d MMM yyyy"));
}

// "2.5 per 100 over 448 changes"
QString perHundred(const Attempt& attempt)
{
    // The rate always has one decimal, so 2 shows as "2.0"; the singular is used only for exactly
    // one change, so 0 reads "0 changes".
    return QStringLiteral("%1 per 100 over %2")
        .arg(QString::number(attempt.mistakesPer100(), 'f', 1),
             attempt.changes == 1 ? QStringLiteral("1 change")
                                  : QStringLiteral("%1 changes").arg(attempt.changes));
}

QString outcome(const Attempt& attempt)
{
    return attempt.finished ? QStringLiteral("finished") : QStringLiteral("abandoned");
}

// The best: "2.5 per 100 over 448 changes (3 Dec)", of finished lines only.
QString bestFigures(const MethodProgress& progress)
{
    // An id of 0 means there is no best attempt, because best counts finished lines only; the
    // attempt count then tells "None finished" apart from a method never tried, which shows a
    // dash.
    if (progress.best.id == 0)
        return progress.attempts > 0 ? QStringLiteral("None finished") : QStringLiteral("\u2014");
    return QStringLiteral("%1 (%2)").arg(perHundred(progress.best), shortDate(progress.best.when));
}

// The latest: "0.0 per 100 over 6 changes, abandoned (3 Dec)"
QString latestFigures(const Attempt& attempt)
{
    // An id of 0 means no attempt is recorded.
    if (attempt.id == 0)
        return QStringLiteral("\u2014");
    return QStringLiteral("%1, %2 (%3)")
        .arg(perHundred(attempt), outcome(attempt), shortDate(attempt.when));
}

// Zero or below means no single place bell, so the whole course is named instead.
QString placeBellWords(int placeBell)
{
    return placeBell > 0
               ? QStringLiteral("%1 place bell").arg(QString::fromStdString(placeName(placeBell)))
               : QStringLiteral("the whole course");
}

} // namespace

// The constructor ends with setHistory(nullptr), so the dialog starts with the notice showing and
// Export and Clear off until the owner passes a history.
ProgressDialog::ProgressDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Progress"));
    // Not modal, so the user can go on practising while it is open and the owner can call
    // refresh() after each attempt.
    setModal(false);

    m_notice = new QLabel(this);
    m_notice->setWordWrap(true);
    // Hidden until refresh() finds no history available.
    m_notice->hide();

    m_methods = new QTreeWidget(this);
    m_methods->setColumnCount(5);
    m_methods->setHeaderLabels({QStringLiteral("Method"), QStringLiteral("Stage"),
                                QStringLiteral("Attempts"), QStringLiteral("Best"),
                                QStringLiteral("Latest")});
    // The rows are a flat list, so no branch decoration is drawn.
    m_methods->setRootIsDecorated(false);
    m_methods->setUniformRowHeights(true);
    m_methods->setAllColumnsShowFocus(true);
    m_methods->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every column as wide as its texts, so that a narrow window scrolls rather than
    // cutting titles short; the last takes what is left.
    m_methods->header()->setStretchLastSection(true);
    m_methods->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // refresh() blocks this signal while it rebuilds the rows, and then calls showChosenMethod()
    // itself once.
    connect(m_methods, &QTreeWidget::currentItemChanged, this, [this] { showChosenMethod(); });

    m_chartTitle = new QLabel(this);
    m_chart = new MistakeChart(this);
    auto* chartFrame = new QFrame(this);
    chartFrame->setFrameShape(QFrame::StyledPanel);
    auto* chartLayout = new QVBoxLayout(chartFrame);
    // A 1-pixel margin keeps the chart inside the frame's border.
    chartLayout->setContentsMargins(1, 1, 1, 1);
    chartLayout->addWidget(m_chart);
    auto* chartKey =
        new QLabel(QStringLiteral("A filled point is a line rung to its end; a hollow one, a line "
                                  "abandoned. Best counts finished lines only."),
                   this);
    chartKey->setWordWrap(true);
    // The placeholder colour dims the key so it reads as help text rather than data.
    chartKey->setForegroundRole(QPalette::PlaceholderText);

    m_strikingLabel = new QLabel(this);
    m_strikingLabel->setObjectName(QStringLiteral("strikingLabel"));
    m_strikingLabel->setWordWrap(true);
    m_strikingButton = new QPushButton(QStringLiteral("&Striking..."), this);
    m_strikingButton->setObjectName(QStringLiteral("strikingButton"));
    // Each click parses m_strikingText afresh and opens a new tool window that deletes itself on
    // close, so several charts can be open at once; text that does not parse opens nothing.
    connect(m_strikingButton, &QPushButton::clicked, this, [this] {
        const std::optional<StrikingRecord> record =
            StrikingRecord::fromText(m_strikingText.toStdString());
        if (!record)
            return;
        auto* chart = new StrikingChart(this);
        chart->setWindowFlag(Qt::Tool);
        chart->setAttribute(Qt::WA_DeleteOnClose);
        chart->setRecord(*record);
        chart->showOver(this);
    });
    auto* strikingRow = new QHBoxLayout;
    strikingRow->addWidget(m_strikingLabel, 1);
    strikingRow->addWidget(m_strikingButton);

    m_practiseLabel = new QLabel(this);
    m_practiseLabel->setWordWrap(true);
    m_practise = new QPushButton(QStringLiteral("&Practise"), this);
    connect(m_practise, &QPushButton::clicked, this, &ProgressDialog::practise);
    auto* practiseRow = new QHBoxLayout;
    practiseRow->addWidget(m_practiseLabel, 1);
    practiseRow->addWidget(m_practise);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Both extra buttons sit beside Close; Close goes through rejected to reject(), which hides
    // the dialog.
    m_export = buttons->addButton(QStringLiteral("&Export CSV..."), QDialogButtonBox::ActionRole);
    m_clear = buttons->addButton(QStringLiteral("C&lear History..."), QDialogButtonBox::ActionRole);
    connect(m_export, &QPushButton::clicked, this, &ProgressDialog::exportCsv);
    connect(m_clear, &QPushButton::clicked, this, &ProgressDialog::clearHistory);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_notice);
    layout->addWidget(m_methods, 3);
    layout->addWidget(m_chartTitle);
    layout->addWidget(chartFrame, 2);
    layout->addWidget(chartKey);
    layout->addLayout(strikingRow);
    layout->addLayout(practiseRow);
    layout->addWidget(buttons);

    setMinimumSize(480, 380);
    resize(900, 520);
    setHistory(nullptr);
}

void ProgressDialog::setHistory(PracticeHistory* history)
{
    // Only the pointer is stored; the dialog never deletes the history.
    m_history = history;
    refresh();
}

void ProgressDialog::refresh()
{
    // A null history and one that cannot be opened are treated the same.
    const bool available = m_history != nullptr && m_history->isAvailable();
    m_notice->setVisible(!available);
    m_notice->setText(QStringLiteral("The practice history cannot be kept: the methods database "
                                     "could not be opened for writing."));
    m_export->setEnabled(available);

    // The chosen method is read before m_progress is replaced, because a row number only means
    // something against the list the tree was built from.
    MethodRef chosen;
    if (QTreeWidgetItem* item = m_methods->currentItem()) {
        const int row = m_methods->indexOfTopLevelItem(item);
        // Guards against the tree and the list being out of step.
        if (row >= 0 && row < static_cast<int>(m_progress.size()))
            chosen = m_progress[static_cast<std::size_t>(row)].method;
    }
    m_progress = available ? m_history->progress() : std::vector<MethodProgress>{};
    m_next = available ? m_history->practiseNext() : std::nullopt;
    // Clear is offered only when there is something to clear.
    m_clear->setEnabled(available && !m_progress.empty());

    // Titles that more than one source gives say where each comes from.
    QHash<QString, int> titleCount;
    // Titles are case-folded, so "Plain Bob" from one source and "plain bob" from another both
    // count towards 2, and both rows then show their source.
    for (const MethodProgress& p : m_progress)
        ++titleCount[p.method.title.toCaseFolded()];

    // Stops clear() and setCurrentItem() from running showChosenMethod() on half-built rows; the
    // blocker lasts to the end of the function.
    const QSignalBlocker blocker(m_methods);
    m_methods->clear();
    QTreeWidgetItem* current = nullptr;
    for (const MethodProgress& p : m_progress) {
        auto* item = new QTreeWidgetItem(m_methods);
        item->setText(MethodColumn,
                      titleCount.value(p.method.title.toCaseFolded()) > 1
                          ? titleWithSource(p.method.title, sourceWords(p.method.source))
                          : p.method.title);
        item->setText(StageColumn, stageWords(p.stage));
        item->setText(AttemptsColumn, QString::number(p.attempts));
        item->setText(BestColumn, bestFigures(p));
        item->setText(LatestColumn, latestFigures(p.latest));
        item->setTextAlignment(AttemptsColumn, Qt::AlignRight | Qt::AlignVCenter);
        // Matched by source and by title, ignoring case; if several rows match, the last one wins.
        if (p.method.source == chosen.source &&
            p.method.title.compare(chosen.title, Qt::CaseInsensitive) == 0)
            current = item;
    }
    // Otherwise the first row is chosen, or none when the list is empty.
    if (current == nullptr && m_methods->topLevelItemCount() > 0)
        current = m_methods->topLevelItem(0);
    m_methods->setCurrentItem(current);
    showChosenMethod();

    if (m_next) {
        // "1 mistake" is singular; any other count takes the plural.
        m_practiseLabel->setText(
            QStringLiteral("Practise next: %1, %2 (%3 in recent attempts)")
                .arg(m_next->method.title, placeBellWords(m_next->placeBell),
                     m_next->mistakes == 1 ? QStringLiteral("1 mistake")
                                           : QStringLiteral("%1 mistakes").arg(m_next->mistakes)));
    } else {
        // The label stays empty when there is no history or nothing has been practised yet.
        m_practiseLabel->setText(available && !m_progress.empty()
                                     ? QStringLiteral("No mistakes in your recent attempts.")
                                     : QString());
    }
    // The button is hidden and disabled together, so neither the keyboard nor a click can reach
    // practise() without a suggestion.
    m_practise->setVisible(m_next.has_value());
    m_practise->setEnabled(m_next.has_value());
}

void ProgressDialog::showChosenMethod()
{
    QTreeWidgetItem* item = m_methods->currentItem();
    // No current item gives -1, which takes the empty branch below.
    const int row = item != nullptr ? m_methods->indexOfTopLevelItem(item) : -1;
    // With nothing to show, the chart's empty text says why: no history is kept, or nothing has
    // been practised yet.
    if (row < 0 || row >= static_cast<int>(m_progress.size()) || m_history == nullptr) {
        m_chartTitle->setText(QStringLiteral("Mistakes per 100 changes"));
        m_chart->setEmptyText(m_history == nullptr || !m_history->isAvailable()
                                  ? QStringLiteral("No history is kept")
                                  : QStringLiteral("No lines practised yet. Each line you "
                                                   "finish or abandon is recorded here."));
        m_chart->setPoints({});
        showStriking(nullptr);
        return;
    }
    const MethodProgress& p = m_progress[static_cast<std::size_t>(row)];
    m_chartTitle->setText(
        QStringLiteral("Mistakes per 100 changes: %1").arg(item->text(MethodColumn)));
    std::vector<MistakeChart::Point> points;
    // Attempts are fetched from the history each time the choice changes; m_progress holds only
    // the summary.
    const std::vector<Attempt> attempts = m_history->attempts(p.method);
    const Attempt* rung = nullptr;
    for (const Attempt& a : attempts) {
        QString tip =
            QStringLiteral("%1: %2, %3").arg(shortDate(a.when), perHundred(a), outcome(a));
        // Every attempt whose striking parses adds its summary to the tip, and rung ends up as the
        // last such attempt in the order attempts() returns.
        if (const auto record = StrikingRecord::fromText(a.striking.toStdString())) {
            tip += QStringLiteral("; rung, %1").arg(StrikingChart::summary(record->figures()));
            rung = &a;
        }
        // The point is filled only when the line was finished, matching the key under the chart.
        points.push_back({a.mistakesPer100(), shortDate(a.when), a.finished, tip});
    }
    m_chart->setPoints(std::move(points));
    showStriking(rung);
}

void ProgressDialog::showStriking(const Attempt* rung)
{
    const std::optional<StrikingRecord> record =
        rung != nullptr ? StrikingRecord::fromText(rung->striking.toStdString()) : std::nullopt;
    m_strikingText = record ? rung->striking : QString();
    m_strikingButton->setEnabled(record.has_value());
    m_strikingLabel->setText(
        record ? QStringLiteral("Striking, latest rung (%1): %2")
                     .arg(shortDate(rung->when), StrikingChart::summary(record->figures()))
               : QStringLiteral("Striking: none yet. Method > Ring keeps it here."));
}

void ProgressDialog::practise()
{
    // Does nothing without a suggestion or without a handler set by the owner.
    if (m_next && onPractise)
        onPractise(*m_next);
}

void ProgressDialog::exportCsv()
{
    if (m_history == nullptr)
        return;
    const QString path =
        chooseSaveFile(QStringLiteral("Export History"), QStringLiteral("tellaby-history.csv"),
                       QStringLiteral("CSV files (*.csv);;All files (*)"));
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return;
    QString error;
    // exportCsv() fills error only on failure.
    if (!m_history->exportCsv(path, &error))
        showMessage(error, MessageIcon::Error);
}

void ProgressDialog::clearHistory()
{
    // Declining the question leaves the history untouched.
    if (m_history == nullptr ||
        !askQuestion(QStringLiteral("Clear the whole practice history? This cannot be undone.")))
        return;
    QString error;
    if (!m_history->clear(&error))
        showMessage(error, MessageIcon::Error);
    // Refreshes even after a failed clear, so the view shows whatever the history now holds.
    refresh();
}

} // namespace tellaby
