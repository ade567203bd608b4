#pragma once

#include "ui/Dialogs.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace tellaby {
class TfmTBY;
class TfmTBYAbout;
class TfmTBYcongrats;
struct TTellabyWindows;
} // namespace tellaby

namespace tellaby::test {

// The game's three windows over a methods folder of their own, with every message
// and beep caught instead of shown or sounded. Drives the main window as a user
// would: keys and mouse clicks on the grid, choices in the lists, menu commands.
class TGame {
public:
    // MethodsText is written as Methods.tby first; with none, the game writes its own.
    // The stored settings are cleared first unless KeepSettings is set.
    explicit TGame(const QByteArray& MethodsText = {}, bool WriteFile = false,
                   bool KeepSettings = false);
    ~TGame();

    static std::unique_ptr<TGame> WithBuiltinMethods();
    static std::unique_ptr<TGame> WithMethodsFile(const QByteArray& Text);

    // The game's settings file in the test's settings folder, and a way to fill it.
    static QString SettingsFile();
    static void StoreSettings(const QByteArray& Conf);
    static QByteArray StoredSettings();

    TfmTBY& Window() const;
    // The secondary windows, or null while the game has not needed them yet.
    TfmTBYAbout* About() const;
    TfmTBYcongrats* Congrats() const;
    // The end-of-line window is on screen.
    bool CongratsShown() const;
    QString MethodsFolder() const { return FFolder.path(); }

    // Ends the program's windows as the program does, the main window last (which
    // writes the settings); messages are still caught.
    void DestroyWindows();

    // Shows the main window, which builds the first line.
    void Show();
    void ChooseMethod(const QString& Name);
    void ChooseBell(int Bell);
    void ChooseShow(int Index);

    void Key(int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
    void Type(char Character, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
    void Click(int Col, int Row);
    QPoint Cursor() const; // (Col, Row)
    QString Caption() const;

    // Rings the working bell correctly from the cursor's row down to Row with the
    // digit keys.
    void RingTo(int Row);

    // The grid's viewport as the user sees it.
    QImage Grid() const;
    QRect CellRect(int Col, int Row) const;

    QStringList Messages;
    QList<TMsgIcon> Icons;
    int Beeps = 0;

private:
    QTemporaryDir FFolder;
    std::unique_ptr<TTellabyWindows> FWindows;
    TMessageFunction FOldMessage;
    TBeepFunction FOldBeep;
};

} // namespace tellaby::test
