// The main window's side of the methods library and the ringer's own methods: the
// database, the recent methods below the methods file's, Find, the import and the method
// editor. The rules live in the store and the engine; this file wires and shows.
#include "MainWindow.h"

#include "engine/Course.h"
#include "engine/PlainCourse.h"
#include "store/MethodDatabase.h"
#include "store/MethodFinder.h"
#include "ui/Dialogs.h"
#include "ui/DropDownList.h"
#include "ui/FindMethodDialog.h"
#include "ui/MethodEditorDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressDialog>

#include <algorithm>

namespace tellaby {

namespace {

QString sourceName(MethodSource source)
{
    return source == MethodSource::Own ? QStringLiteral("Own") : QStringLiteral("Library");
}

// Lead-end lines for a stored method: under the last row of each lead, as the methods
// file's methods that end their leads with a lead-end change draw them.
constexpr std::int32_t StoredLeadEndOffset = -1;

} // namespace

void MainWindow::openDatabase()
{
    auto database = std::make_unique<MethodDatabase>();
    if (!database->open()) {
        // The game goes on with the methods file; the ringer learns why the rest is missing.
        showMessage(QStringLiteral("The methods library and your own methods cannot be used: "
                                   "%1\nThe game goes on with the methods file's methods.")
                        .arg(database->errorString()),
                    MessageIcon::Error);
        importLibraryAction->setEnabled(false);
        newMethodAction->setEnabled(false);
        return;
    }
    m_database = std::move(database);
    m_history = std::make_unique<PracticeHistory>(*m_database);
    listRecentMethods();
}

void MainWindow::listRecentMethods()
{
    const int current = methodList->currentIndex();
    const MethodRef currentRef =
        current > m_fileMethodCount &&
                static_cast<std::size_t>(current - m_fileMethodCount - 1) < m_recent.size()
            ? m_recent[static_cast<std::size_t>(current - m_fileMethodCount - 1)]
            : MethodRef{};
    m_recent = m_database ? m_database->recentMethods() : std::vector<MethodRef>{};
    // Only library and own methods: the methods file's are in the list already.
    m_recent.erase(
        std::remove_if(m_recent.begin(), m_recent.end(),
                       [](const MethodRef& r) { return r.source == MethodSource::File; }),
        m_recent.end());

    while (methodList->count() > m_fileMethodCount)
        methodList->removeItem(methodList->count() - 1);
    if (!m_recent.empty()) {
        methodList->insertSeparator(m_fileMethodCount);
        for (const MethodRef& ref : m_recent)
            methodList->addItem(ref.title);
    }
    if (current >= 0 && current < m_fileMethodCount) {
        methodList->setCurrentIndex(current);
    } else if (current > m_fileMethodCount) {
        const auto at = std::find(m_recent.begin(), m_recent.end(), currentRef);
        methodList->setCurrentIndex(
            at != m_recent.end() ? m_fileMethodCount + 1 + static_cast<int>(at - m_recent.begin())
                                 : lineListIndex());
    }
}

int MainWindow::lineListIndex() const
{
    if (m_storedLine) {
        const auto at = std::find(m_recent.begin(), m_recent.end(), m_storedLine->ref);
        return at != m_recent.end()
                   ? m_fileMethodCount + 1 + static_cast<int>(at - m_recent.begin())
                   : -1;
    }
    return m_builtMethod >= 0 ? m_methodIndex : -1;
}

MethodRef MainWindow::lineMethod() const
{
    if (m_storedLine)
        return m_storedLine->ref;
    if (m_builtMethod < 0)
        return {};
    return {MethodSource::File, methodList->itemText(m_methodIndex)};
}

bool MainWindow::chooseStoredMethod(const MethodRef& ref)
{
    std::optional<StoredMethod> method = m_database ? m_database->method(ref) : std::nullopt;
    if (!method) {
        showMessage(QStringLiteral("\"%1\" is no longer in the methods library or your own "
                                   "methods.")
                        .arg(ref.title));
        listRecentMethods();
        return false;
    }
    QString error;
    if (!buildStoredLine(*method, error)) {
        showMessage(error);
        return false;
    }
    // The method just chosen heads the recent list; a failure to note it costs only that.
    m_database->noteChosen(method->ref);
    listRecentMethods();
    if (m_finder)
        m_finder->setTraced(recentTitles());
    methodList->setCurrentIndex(lineListIndex());
    return true;
}

bool MainWindow::buildStoredLine(const StoredMethod& method, QString& error)
{
    // Built aside: a method that fails leaves the line being traced (and Start Again's
    // rows) as they were.
    std::string why;
    const std::string notation = method.notation.toStdString();
    RowBlock rows;
    std::vector<std::uint8_t> pieces;
    if (!buildPlainCourse(notation, method.stage, rows, why, MaxCourseChanges, nullptr, &pieces)) {
        error = QStringLiteral("%1 cannot be traced: %2")
                    .arg(method.ref.title, QString::fromStdString(why));
        return false;
    }
    m_rows = std::move(rows);
    m_pieces = std::move(pieces);
    m_storedLine = method;
    clearTouch();
    m_leadEndOffset = StoredLeadEndOffset;
    m_leadLength = method.leadLength;
    setWindowTitle(QStringLiteral("Tellaby"));
    showLine(method.notation);
    return true;
}

QString MainWindow::chosenMethodSetting() const
{
    if (m_storedLine)
        return sourceName(m_storedLine->ref.source) + QLatin1Char(':') + m_storedLine->ref.title;
    // A methods-file line clears it; with no line built at all, or without the database
    // (which may be back next time), what was read stays.
    return m_builtMethod >= 0 && m_database ? QString() : m_restoredChosen;
}

void MainWindow::restoreChosenMethod(const QString& value)
{
    m_restoredChosen = value;
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    if (colon <= 0 || !m_database)
        return;
    const QString source = value.left(colon);
    const MethodRef ref{source == QLatin1String("Own") ? MethodSource::Own : MethodSource::Library,
                        value.mid(colon + 1)};
    if (source != sourceName(ref.source))
        return;
    // The line is built when the window is first shown, from the list's choice.
    const auto at = std::find(m_recent.begin(), m_recent.end(), ref);
    if (at != m_recent.end())
        methodList->setCurrentIndex(m_fileMethodCount + 1 +
                                    static_cast<int>(at - m_recent.begin()));
}

// ---- Find ---------------------------------------------------------------------------

// The methods the ringer has traced, for Find's ranking: the recent list.
std::vector<QString> MainWindow::recentTitles() const
{
    std::vector<QString> titles;
    titles.reserve(m_recent.size());
    for (const MethodRef& r : m_recent)
        titles.push_back(r.title);
    return titles;
}

void MainWindow::refreshFinder()
{
    if (!m_finder)
        m_finder = std::make_shared<MethodFinder>();
    // Each entry's tag is its index: the methods file's methods first, by their index in
    // the list, then the stored ones.
    std::vector<FindEntry> entries;
    entries.reserve(static_cast<std::size_t>(m_fileMethodCount));
    for (int i = 0; i < m_fileMethodCount; ++i) {
        const Method& m = m_methods[static_cast<std::size_t>(i)];
        int changes = 0;
        RowTable rows;
        if (!buildCourse(m.notation, m.bells, rows, changes).ok())
            changes = 0;
        entries.push_back({methodList->itemText(i), m.bells, changes, FindEntry::MethodsFile, i});
    }
    if (m_database) {
        // Straight into the entries: no second list of some 25,000 titles.
        entries.reserve(entries.size() + static_cast<std::size_t>(m_database->libraryCount()) + 64);
        m_database->forEachMethod([&entries](MethodSummary&& s) {
            const int tag = static_cast<int>(entries.size());
            entries.push_back(
                {std::move(s.title), s.stage, s.changes,
                 s.ref.source == MethodSource::Own ? FindEntry::Own : FindEntry::Library, tag});
        });
    }
    m_finder->setEntries(std::move(entries));
    m_finder->setTraced(recentTitles());
    m_finderStale = false;
}

void MainWindow::findMethodClicked()
{
    if (m_finderStale || !m_finder)
        refreshFinder();
    m_finder->setCurrentStage(m_trace.hasLine() ? m_trace.bells() : 0);
    if (m_findDialog == nullptr) {
        m_findDialog = new FindMethodDialog(m_finder, this);
        connect(m_findDialog, &FindMethodDialog::methodChosen, this,
                [this](int tag) { findChosen(tag); });
    }
    m_findDialog->refresh();
    m_findDialog->searchBox()->selectAll();
    m_findDialog->open();
}

void MainWindow::findChosen(int tag)
{
    if (tag >= 0 && tag < m_fileMethodCount) {
        methodList->setCurrentIndex(tag);
        methodChosen();
    } else if (m_finder && tag >= m_fileMethodCount &&
               static_cast<std::size_t>(tag) < m_finder->entries().size()) {
        const FindEntry& entry = m_finder->entries()[static_cast<std::size_t>(tag)];
        chooseStoredMethod(
            {entry.source == FindEntry::Own ? MethodSource::Own : MethodSource::Library,
             entry.title});
    }
    grid->setFocus();
}

// ---- Import -------------------------------------------------------------------------

void MainWindow::importLibraryClicked()
{
    const QString file =
        chooseOpenFile(QStringLiteral("Import Methods Library"),
                       QStringLiteral("Methods library (*.zip *.xml);;All files (*)"));
    if (!file.isEmpty())
        importLibraryFile(file);
}

ImportReport MainWindow::importLibraryFile(const QString& file)
{
    if (!m_database) {
        ImportReport report;
        report.error = QStringLiteral("The methods library cannot be used.");
        showMessage(report.error, MessageIcon::Error);
        return report;
    }
    // Shown at once: while it is up, its modality keeps every other command away from the
    // database, whose import transaction is open until the end.
    QProgressDialog progress(QStringLiteral("Importing the methods library..."),
                             QStringLiteral("Cancel"), 0, 1000, this);
    progress.setWindowTitle(QStringLiteral("Import Methods Library"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    progress.show();
    const ImportReport report =
        importLibrary(*m_database, file, [&progress](qint64 done, qint64 total) {
            if (total > 0)
                progress.setValue(static_cast<int>(std::min<qint64>(999, done * 1000 / total)));
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    progress.reset();
    progress.hide();
    // The ringer goes on where they were: the grid, in the active window.
    activateWindow();
    grid->setFocus();
    m_finderStale = true;
    listRecentMethods();
    showMessage(report.summary(),
                report.ok || report.cancelled ? MessageIcon::None : MessageIcon::Error);
    return report;
}

// ---- Own methods --------------------------------------------------------------------

void MainWindow::newMethodClicked()
{
    openMethodEditor(false);
}

void MainWindow::editMethodClicked()
{
    if (m_storedLine && m_storedLine->ref.source == MethodSource::Own)
        openMethodEditor(true);
}

void MainWindow::openMethodEditor(bool editing)
{
    if (!m_database)
        return;
    delete m_methodEditor;
    m_methodEditor = new MethodEditorDialog(editing ? MethodEditorDialog::Purpose::EditMethod
                                                    : MethodEditorDialog::Purpose::NewMethod,
                                            this);
    const QString editedTitle = editing ? m_storedLine->ref.title : QString();
    if (editing)
        m_methodEditor->setMethod(m_storedLine->ref.title, m_storedLine->stage,
                                  m_storedLine->notation);
    m_methodEditor->setTitleCheck([this, editedTitle](const QString& title) {
        if (title.compare(editedTitle, Qt::CaseInsensitive) != 0 && m_database &&
            m_database->method({MethodSource::Own, title}))
            return QStringLiteral("You already have a method called \"%1\".").arg(title);
        return QString();
    });
    connect(m_methodEditor, &QDialog::accepted, this, [this, editedTitle] {
        // The line of the method being changed is kept under the title it was traced as,
        // before a rename carries the method's history to its new title.
        if (!editedTitle.isEmpty())
            recordLine(false);
        QString error;
        const QString title = m_methodEditor->title();
        const bool saved =
            editedTitle.isEmpty()
                ? m_database->addOwnMethod(title, m_methodEditor->stage(),
                                           m_methodEditor->notation(), &error)
                : m_database->updateOwnMethod(editedTitle, title, m_methodEditor->stage(),
                                              m_methodEditor->notation(), &error);
        if (!saved) {
            showMessage(error, MessageIcon::Error);
            return;
        }
        m_finderStale = true;
        chooseStoredMethod({MethodSource::Own, title});
    });
    m_methodEditor->open();
}

void MainWindow::deleteMethodClicked()
{
    if (!m_storedLine || m_storedLine->ref.source != MethodSource::Own || !m_database)
        return;
    const QString title = m_storedLine->ref.title;
    if (!askQuestion(QStringLiteral("Delete your method \"%1\"?").arg(title)))
        return;
    QString error;
    if (!m_database->deleteOwnMethod(title, &error)) {
        showMessage(error, MessageIcon::Error);
        return;
    }
    // Its history went with it: so does the line being traced.
    m_attemptOpen = false;
    m_finderStale = true;
    // The line goes back to the methods file's method last traced, or the first.
    m_storedLine.reset();
    clearTouch();
    editMethodAction->setEnabled(false);
    deleteMethodAction->setEnabled(false);
    listRecentMethods();
    methodList->setCurrentIndex(m_builtMethod >= 0      ? m_methodIndex
                                : m_fileMethodCount > 0 ? 0
                                                        : -1);
    if (methodList->currentIndex() >= 0) {
        newLine();
    } else {
        m_trace.clear();
        grid->repaint();
    }
}

} // namespace tellaby
