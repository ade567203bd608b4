#pragma once

#include "store/StoredMethod.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace tellaby {

class MethodDatabase;
class MethodEditorDialog;

// Method > New Method, Edit Method and Delete Method: the ringer's own methods, written
// with the method editor and kept in the database.
class OwnMethodCommands : public QObject {
    Q_OBJECT
public:
    explicit OwnMethodCommands(QWidget* window);
    ~OwnMethodCommands() override;

    // Null: no database, and no command does anything. Not owned.
    void setDatabase(MethodDatabase* database) { m_database = database; }
    // Opens the editor for a new method.
    void newMethod();
    // Opens the editor for the own method of this title, stage and notation.
    void editMethod(const QString& title, int stage, const QString& notation);
    // Asks, then deletes the own method of this title; false when it was not deleted.
    bool deleteMethod(const QString& title);

signals:
    // The method being edited is about to be saved: its line, under its old title, must be
    // recorded first.
    void aboutToSave();
    void saved(const tellaby::MethodRef& method);

private:
    void openEditor(const QString& editedTitle, int stage, const QString& notation);

    QWidget* m_window;
    MethodDatabase* m_database = nullptr;
    QPointer<MethodEditorDialog> m_editor; // its checks call back here: it goes first
};

} // namespace tellaby
