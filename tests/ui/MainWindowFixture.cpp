/*
 * Builds the program's windows over a temporary methods folder and drives the main window the way
 * a user would, with simulated keys, clicks and list choices. Messages and beeps go to callbacks
 * that record them instead of showing or sounding them. The constructor clears the stored settings
 * and the database file with its log files, can write a methods file, installs the catchers and
 * then creates the windows. The destructor tears these down in reverse and restores the previous
 * callbacks. Parts are found on the main window by object name, and a missing part ends the run.
 * The test's own database connection and practice history open lazily on first use.
 */
#include "MainWindowFixture.h"

#include "session/LineSession.h"
#include "store/MethodDatabase.h"
#include "store/PracticeHistory.h"
#include "ui/AboutDialog.h"
#include "ui/DropDownList.h"
#include "ui/EndOfLineWindow.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"
#include "ui/TellabyWindows.h"
#include "ui/WorkPanel.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

namespace tellaby::test {

Game::Game(const QByteArray& methodsText, bool writeFile, bool keepSettings)
{
    // Each game starts from no settings and no database, unless it is a restart.
    if (!keepSettings) {
        QFile::remove(settingsFile());
        // With its write-ahead log: a log left beside a new file would be read into it.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(databaseFile() + QLatin1String(suffix));
    }
    if (writeFile) {
        QFile f(m_folder.filePath(QStringLiteral("Methods.tby")));
        if (!f.open(QIODevice::WriteOnly) || f.write(methodsText) != methodsText.size())
            qFatal("cannot write the test's methods file");
    }
    // The previous callbacks are kept so the destructor can put them back. These lambdas capture
    // this, so they must not outlive the Game.
    m_oldMessage = setMessageFunction([this](const QString& text, MessageIcon icon) {
        messages << text;
        icons << icon;
    });
    m_oldBeep = setBeepFunction([this] { ++beeps; });
    m_windows = std::make_unique<TellabyWindows>(
        std::filesystem::path(QFile::encodeName(m_folder.path()).toStdString()));
}

Game::~Game()
{
    // Windows go first so that anything the main window reports while closing and writing its
    // settings still reaches the catchers. History goes before the database it was built on.
    m_windows.reset();
    m_history.reset();
    m_database.reset();
    setMessageFunction(m_oldMessage);
    setBeepFunction(m_oldBeep);
}

std::unique_ptr<Game> Game::withBuiltinMethods()
{
    auto g = std::make_unique<Game>();
    // Only this factory shows the window. A game made with a methods file stays hidden until the
    // test calls show(), so it can set things up first.
    g->show();
    return g;
}

std::unique_ptr<Game> Game::withMethodsFile(const QByteArray& text)
{
    return std::make_unique<Game>(text, true);
}

QString Game::databaseFile()
{
    // The same path the program opens by default, so the test's connection sees the game's data.
    return MethodDatabase::defaultPath();
}

QString Game::settingsFile()
{
    // fileName() gives the native path for this organisation and application scope without reading
    // or creating the file.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QStringLiteral("Quenfold Software"), QStringLiteral("Tellaby"))
        .fileName();
}

void Game::storeSettings(const QByteArray& conf)
{
    // After a cleared run the settings folder may not exist, and QFile cannot create folders.
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    QFile f(settingsFile());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conf) != conf.size())
        qFatal("cannot write the test's settings");
}

QByteArray Game::storedSettings()
{
    QFile f(settingsFile());
    // An absent settings file reads as an empty array rather than failing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Game::destroyWindows()
{
    m_windows.reset();
}

MainWindow& Game::window() const
{
    return *m_windows->mainWindow;
}

QObject& Game::windowObject() const
{
    return window();
}

QAction* Game::action(const char* name) const
{
    return part<QAction>(name);
}

QMenu* Game::menu(const char* name) const
{
    return part<QMenu>(name);
}

DropDownList* Game::methodList() const
{
    return part<DropDownList>("methodList");
}

DropDownList* Game::bellList() const
{
    return part<DropDownList>("bellList");
}

DropDownList* Game::showList() const
{
    return part<DropDownList>("showList");
}

LineGrid* Game::gridWidget() const
{
    return part<LineGrid>("grid");
}

QLabel* Game::leadLabel() const
{
    return part<QLabel>("leadLabel");
}

QLabel* Game::hintLabel() const
{
    return part<QLabel>("hintLabel");
}

QWidget* Game::formulaPanel() const
{
    return part<QWidget>("formulaPanel");
}

QLineEdit* Game::formulaEdit() const
{
    return part<QLineEdit>("formulaEdit");
}

WorkPanel* Game::workPanel() const
{
    return part<WorkPanel>("workPanel");
}

const Trace& Game::trace() const
{
    return window().session().trace();
}

MethodRef Game::lineMethod() const
{
    return window().session().source().method;
}

void Game::setClock(std::function<qint64()> clock)
{
    // The window hands its session out read-only; the clock is the one thing a test sets
    // on it, and the session itself is not const.
    const_cast<LineSession&>(window().session()).setClock(std::move(clock));
}

MethodDatabase& Game::database()
{
    // The connection is opened once, on first use. A failure aborts the whole run, because no
    // later check could be trusted.
    if (!m_database) {
        m_database = std::make_unique<MethodDatabase>(databaseFile());
        if (!m_database->open())
            qFatal("the test cannot open the game's database: %s",
                   qPrintable(m_database->errorString()));
    }
    return *m_database;
}

PracticeHistory& Game::history()
{
    // Asking for the history also opens the database it lives in.
    if (!m_history)
        m_history = std::make_unique<PracticeHistory>(database());
    return *m_history;
}

AboutDialog* Game::about() const
{
    return m_windows->aboutDialog.get();
}

EndOfLineWindow* Game::congrats() const
{
    return m_windows->endOfLineWindow.get();
}

bool Game::congratsShown() const
{
    // The end-of-line window does not exist until the game first needs it, so null counts as not
    // shown.
    return congrats() != nullptr && congrats()->isVisible();
}

namespace {

// Counts the paint events that reach the watched window.
class PaintWatch : public QObject {
public:
    int painted = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++painted;
        // Returning false lets every event through unchanged, so watching never alters painting.
        return false;
    }
};

} // namespace

void Game::show()
{
    PaintWatch watch;
    // A window that was already visible may not repaint, so the wait for a first paint applies
    // only to a window being shown for the first time.
    const bool shown = window().isVisible();
    window().installEventFilter(&watch);
    window().show();
    if (window().terminated())
        return; // it is closing again: there is nothing to wait for
    if (!QTest::qWaitForWindowExposed(&window()))
        qWarning("the main window was not exposed");
    // As the ringer's game goes on at once: its first frame, then what waits for that
    // frame (the database).
    if (!shown && !QTest::qWaitFor([&] { return watch.painted > 0; }))
        qWarning("the main window was not painted");
    window().removeEventFilter(&watch);
    // Delivers events queued while showing, such as the database work waiting on the first frame,
    // before the test goes on.
    QCoreApplication::sendPostedEvents();
    window().activateWindow();
    // Focus starts on the grid, as it does for the user.
    gridWidget()->setFocus();
}

void Game::chooseMethod(const QString& name)
{
    const int index = methodList()->findText(name);
    if (index < 0)
        qFatal("no method %s in the list", qPrintable(name));
    methodList()->setCurrentIndex(index);
    // Setting the index from code is not a user activation, so the signal is emitted by hand to
    // run the same handlers a real choice would.
    emit methodList()->activated(index);
}

void Game::chooseBell(int bell)
{
    // Bells are numbered from 1 and list entries from 0, so bell 3 selects index 2.
    bellList()->setCurrentIndex(bell - 1);
    emit bellList()->activated(bell - 1);
}

void Game::chooseShow(int index)
{
    showList()->setCurrentIndex(index);
    emit showList()->activated(index);
}

void Game::key(int k, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(gridWidget(), static_cast<Qt::Key>(k), modifiers);
}

void Game::type(char character, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(gridWidget(), character, modifiers);
}

void Game::click(int col, int row)
{
    QTest::mouseClick(gridWidget()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      cellRect(col, row).center());
}

QPoint Game::cursor() const
{
    return {gridWidget()->col(), gridWidget()->row()};
}

QString Game::caption() const
{
    return window().windowTitle();
}

void Game::ringTo(int row)
{
    // For each next row, finds the place of the working bell, counted from 1, and types that
    // digit. If the bell stands in position 2 of the row, the key typed is '3'. The loop ends once
    // the grid's own row reaches the target.
    while (gridWidget()->row() < row) {
        const int next = gridWidget()->row() + 1;
        int place = 0;
        for (int p = 0; p < trace().bells(); ++p)
            if (trace().bellAt({p, next}) == trace().workingBell())
                place = p + 1;
        type(static_cast<char>('0' + place));
    }
}

QImage Game::grid() const
{
    // Converting to one pixel format lets grabs be compared pixel by pixel whatever format the
    // grab returned.
    return gridWidget()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect Game::cellRect(int col, int row) const
{
    return gridWidget()->cellRect(col, row);
}

void chooseStartAt(Game& g, const QString& text)
{
    // The first item whose caption matches exactly is triggered. QFAIL returns from this function
    // after recording the failure.
    for (QAction* a : g.menu("startAtMenu")->actions())
        if (a->text() == text) {
            a->trigger();
            return;
        }
    QFAIL(qPrintable("no Start At item " + text));
}

} // namespace tellaby::test
