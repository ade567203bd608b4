/*
 * Keeps one MethodFinder over the methods file's methods, the built-in plain hunts and the
 * database's stored methods, and opens a FindMethodDialog over it. rebuild fills the entries in
 * that order and gives each entry its own index as its tag, which chosen relies on to map a tag
 * back to a file method index or to an entry. open rebuilds the finder only when it is stale or
 * missing. The dialog is made on the first open and reused afterwards, with refresh running its
 * query again against the entries, which may be new.
 */
#include "ui/FindCommand.h"

#include "library/PlainHunt.h"
#include "session/LineSources.h"
#include "store/MethodDatabase.h"
#include "store/MethodFinder.h"
#include "ui/FindMethodDialog.h"

#include <QLineEdit>

namespace tellaby {

FindCommand::FindCommand(const LineSources& sources, QWidget* window)
    : QObject(window), m_sources(sources), m_window(window)
{
}

FindCommand::~FindCommand()
{
    // m_dialog is a QPointer, so if the dialog was already destroyed with its parent window it
    // reads null and this delete does nothing.
    delete m_dialog;
}

void FindCommand::setTraced(const std::vector<QString>& titles)
{
    // Before the first rebuild there is no finder; the traced titles then arrive through the
    // argument of open.
    if (m_finder)
        m_finder->setTraced(titles);
}

void FindCommand::rebuild(const std::vector<QString>& traced)
{
    if (!m_finder)
        m_finder = std::make_shared<MethodFinder>();
    // Each entry's tag is its index: the methods file's methods first, by their index in
    // the list, then the built-in ones, then the stored ones.
    const int fileCount = m_sources.fileMethodCount();
    std::vector<FindEntry> entries;
    entries.reserve(static_cast<std::size_t>(fileCount + PlainHuntLastStage));
    for (int i = 0; i < fileCount; ++i)
        entries.push_back({m_sources.fileTitle(i), m_sources.fileMethod(i).bells,
                           m_sources.fileCourseChanges(i), FindEntry::MethodsFile, i});
    for (int stage = PlainHuntFirstStage; stage <= PlainHuntLastStage; ++stage)
        entries.push_back({QString::fromStdString(plainHuntTitle(stage)), stage, 2 * stage,
                           FindEntry::BuiltIn, static_cast<int>(entries.size())});
    if (const MethodDatabase* database = m_sources.database()) {
        // Straight into the entries: no second list of some 25,000 titles.
        entries.reserve(entries.size() + static_cast<std::size_t>(database->libraryCount()) + 64);
        database->forEachMethod([&entries](MethodSummary&& s) {
            // Read before push_back, so the tag equals the index the entry is about to take.
            const int tag = static_cast<int>(entries.size());
            entries.push_back(
                {std::move(s.title), s.stage, s.changes,
                 s.ref.source == MethodSource::Own ? FindEntry::Own : FindEntry::Library, tag});
        });
    }
    m_finder->setEntries(std::move(entries));
    m_finder->setTraced(traced);
    // Cleared only after the entries are in place, so open does not rebuild again until setStale
    // is called.
    m_stale = false;
}

void FindCommand::open(int currentStage, const std::vector<QString>& traced)
{
    if (m_stale || !m_finder)
        rebuild(traced);
    m_finder->setCurrentStage(currentStage);
    // Made once and kept; later opens reuse it.
    if (m_dialog == nullptr) {
        m_dialog = new FindMethodDialog(m_finder, m_window);
        connect(m_dialog, &FindMethodDialog::methodChosen, this, &FindCommand::chosen);
    }
    m_dialog->refresh();
    m_dialog->searchBox()->selectAll();
    m_dialog->open();
}

void FindCommand::chosen(int tag)
{
    // File methods were pushed first, so any tag below their count is the index of a file method.
    if (tag >= 0 && tag < m_sources.fileMethodCount()) {
        emit fileMethodChosen(tag);
    } else if (m_finder && tag >= 0 && static_cast<std::size_t>(tag) < m_finder->entries().size()) {
        const FindEntry& entry = m_finder->entries()[static_cast<std::size_t>(tag)];
        // Built-in and stored entries map back to their MethodSource; anything not Own or BuiltIn
        // is treated as Library.
        emit storedMethodChosen({entry.source == FindEntry::Own       ? MethodSource::Own
                                 : entry.source == FindEntry::BuiltIn ? MethodSource::BuiltIn
                                                                      : MethodSource::Library,
                                 entry.title});
    }
}

} // namespace tellaby
