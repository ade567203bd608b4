#pragma once

#include "store/StoredMethod.h"
#include "ui/Dialogs.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

namespace tellaby {
class MainWindow;
class AboutDialog;
class DropDownList;
class EndOfLineWindow;
class LineGrid;
class MethodDatabase;
class PracticeHistory;
class Trace;
class WorkPanel;
struct TellabyWindows;
} // namespace tellaby

namespace tellaby::test {

// The game's three windows over a methods folder of their own, with every message
// and beep caught instead of shown or sounded. Drives the main window as a user
// would: keys and mouse clicks on the grid, choices in the lists, menu commands.
class Game {
public:
    // MethodsText is written as Methods.tby first; with none, the game writes its own.
    // The stored settings are cleared first unless KeepSettings is set.
    explicit Game(const QByteArray& methodsText = {}, bool writeFile = false,
                  bool keepSettings = false);
    ~Game();

    static std::unique_ptr<Game> withBuiltinMethods();
    static std::unique_ptr<Game> withMethodsFile(const QByteArray& text);

    // The game's settings file in the test's settings folder, and a way to fill it.
    static QString settingsFile();
    // The game's database of the library and own methods, in the test's data folder.
    static QString databaseFile();
    static void storeSettings(const QByteArray& conf);
    static QByteArray storedSettings();

    MainWindow& window() const;
    // The main window's parts, found as a user finds them: by what they are.
    template <typename T> T* part(const char* name) const { return partNamed<T>(name); }
    QAction* action(const char* name) const; // "touchAction", "startAgainAction" ...
    QMenu* menu(const char* name) const;     // "fileMenu", "startAtMenu" ...
    DropDownList* methodList() const;
    DropDownList* bellList() const;
    DropDownList* showList() const;
    LineGrid* gridWidget() const;
    QLabel* leadLabel() const;
    QLabel* hintLabel() const;
    QWidget* formulaPanel() const;
    QLineEdit* formulaEdit() const;
    WorkPanel* workPanel() const;
    // The dialog of this kind the main window made last, or null.
    template <typename T> T* dialog() const
    {
        const QList<T*> all = windowChildren<T>();
        return all.isEmpty() ? nullptr : all.back();
    }
    // The line being traced, and the method it is of.
    const Trace& trace() const;
    MethodRef lineMethod() const;
    // The clock the game's line session times attempts by, in milliseconds.
    void setClock(std::function<qint64()> clock);
    // The game's database through a connection of the test's own, as another program would
    // open it, and the practice history in it.
    MethodDatabase& database();
    PracticeHistory& history();

    // The secondary windows, or null while the game has not needed them yet.
    AboutDialog* about() const;
    EndOfLineWindow* congrats() const;
    // The end-of-line window is on screen.
    bool congratsShown() const;
    QString methodsFolder() const { return m_folder.path(); }

    // Ends the program's windows as the program does, the main window last (which
    // writes the settings); messages are still caught.
    void destroyWindows();

    // Shows the main window, which builds the first line.
    void show();
    void chooseMethod(const QString& name);
    void chooseBell(int bell);
    void chooseShow(int index);

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(char character, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void click(int col, int row);
    QPoint cursor() const; // (Col, Row)
    QString caption() const;

    // Rings the working bell correctly from the cursor's row down to Row with the
    // digit keys.
    void ringTo(int row);

    // The grid's viewport as the user sees it.
    QImage grid() const;
    QRect cellRect(int col, int row) const;

    QStringList messages;
    QList<MessageIcon> icons;
    int beeps = 0;

private:
    template <typename T> T* partNamed(const char* name) const;
    template <typename T> QList<T*> windowChildren() const;
    QObject& windowObject() const;

    QTemporaryDir m_folder;
    std::unique_ptr<TellabyWindows> m_windows;
    MessageFunction m_oldMessage;
    BeepFunction m_oldBeep;
    std::unique_ptr<MethodDatabase> m_database;
    std::unique_ptr<PracticeHistory> m_history;
};

template <typename T> QList<T*> Game::windowChildren() const
{
    return windowObject().findChildren<T*>();
}

template <typename T> T* Game::partNamed(const char* name) const
{
    T* found = windowObject().findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("the main window has no %s", name);
    return found;
}

// Triggers the Start At item captioned Text; fails the test when there is none.
void chooseStartAt(Game& g, const QString& text);

} // namespace tellaby::test
