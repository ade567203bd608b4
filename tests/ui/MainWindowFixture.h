#pragma once

#include "ui/Dialogs.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace tellaby {
class MainWindow;
class AboutDialog;
class EndOfLineWindow;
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
    QTemporaryDir m_folder;
    std::unique_ptr<TellabyWindows> m_windows;
    MessageFunction m_oldMessage;
    BeepFunction m_oldBeep;
};

} // namespace tellaby::test
