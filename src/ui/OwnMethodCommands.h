#pragma once

#include "store/StoredMethod.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace tellaby {

class MethodDatabase;
class MethodEditorDialog;
class PracticeHistory;

// Method > New Method, Edit Method and Delete Method: the ringer's own methods, written
// with the method editor and kept in the database.
class OwnMethodCommands : public QObject {
    Q_OBJECT
public:
    explicit OwnMethodCommands(QWidget* window);
    ~OwnMethodCommands() override;

    // Null: no database, and no command does anything. Not owned.
    void setDatabase(MethodDatabase* database) { m_database = database; }
    // The practice history the database keeps; the question before a method is deleted
    // says how many attempts go with it. Not owned.
    void setHistory(PracticeHistory* history) { m_history = history; }
    // Opens the editor for a new method.
    void newMethod();
    // Opens the editor for the own method of this title, stage and notation.
    void editMethod(const QString& title, int stage, const QString& notation);
    // Asks, saying what goes with it, then deletes the own method of this title; false when
    // it was not deleted.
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
    PracticeHistory* m_history = nullptr;
    QPointer<MethodEditorDialog> m_editor; // its checks call back here: it goes first
};

} // namespace tellaby
