/*
 * Runs the commands for the ringer's own methods: opening a method editor for a new or existing
 * method, and deleting one after asking. openEditor wires the editor's title checks and saver to
 * the database, so the checks and the save happen while the dialog is still open. Once the dialog
 * is accepted, the saved signal reports the method under the editor's title. An empty edited title
 * means a new method throughout, and without a database none of these commands does anything.
 */
#include "ui/OwnMethodCommands.h"

#include "library/PlainHunt.h"
#include "store/MethodDatabase.h"
#include "store/PracticeHistory.h"
#include "ui/Dialogs.h"
#include "ui/MethodEditorDialog.h"

namespace tellaby {

OwnMethodCommands::OwnMethodCommands(QWidget* window) : QObject(window), m_window(window) {}

OwnMethodCommands::~OwnMethodCommands()
{
    // The QPointer is null if the dialog is already gone, and deleting null does nothing.
    delete m_editor;
}

void OwnMethodCommands::newMethod()
{
    openEditor(QString(), 0, QString());
}

void OwnMethodCommands::editMethod(const QString& title, int stage, const QString& notation)
{
    openEditor(title, stage, notation);
}

void OwnMethodCommands::openEditor(const QString& editedTitle, int stage, const QString& notation)
{
    if (m_database == nullptr)
        return;
    const bool editing = !editedTitle.isEmpty();
    // One editor at a time: any earlier one is destroyed before a new one is made.
    delete m_editor;
    m_editor = new MethodEditorDialog(editing ? MethodEditorDialog::Purpose::EditMethod
                                              : MethodEditorDialog::Purpose::NewMethod,
                                      m_window);
    if (editing)
        m_editor->setMethod(editedTitle, stage, notation);
    m_editor->setTitleTaken([this, editedTitle](const QString& title) {
        return m_database != nullptr && m_database->ownTitleTaken(title, editedTitle);
    });
    m_editor->setTitleClash([this](const QString& title) {
        // A title that plainHuntStageOf recognises clashes with a built-in method. The returned
        // text is a warning, and an empty string means no clash.
        if (plainHuntStageOf(title.toStdString()) > 0)
            return QStringLiteral("The game has a built-in method called \u201c%1\u201d too: "
                                  "the lists will show which is yours.")
                .arg(title);
        if (m_database != nullptr && m_database->libraryHasTitle(title))
            return QStringLiteral("The methods library has a method called \u201c%1\u201d too: "
                                  "the lists will show which is yours.")
                .arg(title);
        return QString();
    });
    // Saved before the editor closes: what the database refuses stays in it, with the reason.
    m_editor->setSaver(
        [this, editedTitle](const QString& title, int stage, const QString& notation) {
            QString error;
            if (m_database == nullptr)
                return QStringLiteral("The methods database is not open.");
            // The line of the method being changed is kept under the title it was traced as,
            // before a rename carries the method's history to its new title.
            if (!editedTitle.isEmpty())
                emit aboutToSave();
            const bool kept =
                editedTitle.isEmpty()
                    ? m_database->addOwnMethod(title, stage, notation, &error)
                    : m_database->updateOwnMethod(editedTitle, title, stage, notation, &error);
            // An empty string tells the editor the save succeeded. Otherwise the database's error
            // goes back for the editor to show.
            return kept ? QString() : error;
        });
    connect(m_editor, &QDialog::accepted, this, [this] {
        // The title is read from the editor once it is accepted, so a renamed method is reported
        // under its new title.
        emit saved({MethodSource::Own, m_editor->title()});
    });
    m_editor->open();
}

bool OwnMethodCommands::deleteMethod(const QString& title)
{
    if (m_database == nullptr)
        return false;
    // Its practice history goes with it.
    const std::size_t attempts =
        m_history != nullptr ? m_history->attempts({MethodSource::Own, title}).size() : 0;
    QString question = QStringLiteral("Delete your method \"%1\"").arg(title);
    // The count chooses the wording: none adds nothing, one is singular, and more give the number,
    // as in "and its 3 practice attempts".
    if (attempts == 1)
        question += QStringLiteral(" and its 1 practice attempt");
    else if (attempts > 1)
        question += QStringLiteral(" and its %1 practice attempts").arg(attempts);
    if (!askQuestion(question + QLatin1Char('?')))
        return false;
    QString error;
    if (!m_database->deleteOwnMethod(title, &error)) {
        showMessage(error, MessageIcon::Error);
        return false;
    }
    return true;
}

} // namespace tellaby
