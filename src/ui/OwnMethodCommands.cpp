#include "ui/OwnMethodCommands.h"

#include "store/MethodDatabase.h"
#include "ui/Dialogs.h"
#include "ui/MethodEditorDialog.h"

namespace tellaby {

OwnMethodCommands::OwnMethodCommands(QWidget* window) : QObject(window), m_window(window) {}

OwnMethodCommands::~OwnMethodCommands()
{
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
    delete m_editor;
    m_editor = new MethodEditorDialog(editing ? MethodEditorDialog::Purpose::EditMethod
                                              : MethodEditorDialog::Purpose::NewMethod,
                                      m_window);
    if (editing)
        m_editor->setMethod(editedTitle, stage, notation);
    m_editor->setTitleCheck([this, editedTitle](const QString& title) {
        if (title.compare(editedTitle, Qt::CaseInsensitive) != 0 && m_database &&
            m_database->method({MethodSource::Own, title}))
            return QStringLiteral("You already have a method called \"%1\".").arg(title);
        return QString();
    });
    connect(m_editor, &QDialog::accepted, this, [this, editedTitle] {
        // The line of the method being changed is kept under the title it was traced as,
        // before a rename carries the method's history to its new title.
        if (!editedTitle.isEmpty())
            emit aboutToSave();
        QString error;
        const QString title = m_editor->title();
        const bool kept =
            editedTitle.isEmpty()
                ? m_database->addOwnMethod(title, m_editor->stage(), m_editor->notation(), &error)
                : m_database->updateOwnMethod(editedTitle, title, m_editor->stage(),
                                              m_editor->notation(), &error);
        if (!kept) {
            showMessage(error, MessageIcon::Error);
            return;
        }
        emit saved({MethodSource::Own, title});
    });
    m_editor->open();
}

bool OwnMethodCommands::deleteMethod(const QString& title)
{
    if (m_database == nullptr)
        return false;
    if (!askQuestion(QStringLiteral("Delete your method \"%1\"?").arg(title)))
        return false;
    QString error;
    if (!m_database->deleteOwnMethod(title, &error)) {
        showMessage(error, MessageIcon::Error);
        return false;
    }
    return true;
}

} // namespace tellaby
