/*
 * Drives the real main window as a player would, so benches can time or count its work. The
 * constructor builds the windows over a temporary folder, counts the game's messages and beeps
 * through replaced functions, counts paint events on the grid's viewport, and gives the grid the
 * focus. ready() must be checked before any other use. Moves go in as digit key presses through
 * Qt's window-system entry, and flushPaint delivers the posted events that follow them.
 */
#include "BenchGame.h"

#include "ui/DropDownList.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"
#include "ui/TellabyWindows.h"

#include <QAction>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTest>
#include <QWindow>
#include <array>
#include <filesystem>

namespace tellaby::bench {

namespace {

// Counts the paint events of the object it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets every event, paints included, go on to the viewport.
        return false;
    }
};

// The offscreen platform says, on every change of the window's fixed width, that it
// cannot pass size hints on; that says nothing about the game.
QtMessageHandler previousHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Only this exact text is dropped; every other message goes on to the handler that was there
    // before.
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (previousHandler != nullptr)
        previousHandler(type, context, message);
}

const std::array<QString, 9>& digitTexts()
{
    // Built once, for digits 0 to 8; the constructor calls this first so that building them never
    // falls inside a counted key press.
    static const std::array<QString, 9> Texts = [] {
        std::array<QString, 9> t;
        for (int d = 0; d <= 8; ++d)
            t[std::size_t(d)] = QString(QChar(u'0' + d));
        return t;
    }();
    return Texts;
}

} // namespace

BenchGame::BenchGame()
{
    // The handler is installed once, even when several games are made in turn.
    if (previousHandler == nullptr)
        previousHandler = qInstallMessageHandler(quietHandler);
    // Any message at all makes ready() fail.
    m_oldMessage = setMessageFunction([this](const QString&, MessageIcon) { ++messages; });
    m_oldBeep = setBeepFunction([this] { ++beeps; });
    m_windows = std::make_unique<TellabyWindows>(
        std::filesystem::path(QFile::encodeName(m_folder.path()).toStdString()));
    MainWindow& w = window();
    // m_paintCounter owns the filter; the viewport only holds a pointer to it.
    auto* counter = new PaintCounter;
    m_paintCounter.reset(counter);
    grid().viewport()->installEventFilter(counter);
    w.show();
    // These early returns leave the window unexposed or unfocused; ready() then says why.
    if (w.terminated())
        return;
    if (!QTest::qWaitForWindowExposed(&w))
        return;
    w.activateWindow();
    grid().setFocus();
    QCoreApplication::processEvents();
    (void)digitTexts();
}

BenchGame::~BenchGame()
{
    // The windows go first, while the counting functions that capture this object are still
    // installed.
    m_windows.reset();
    setMessageFunction(m_oldMessage);
    setBeepFunction(m_oldBeep);
}

bool BenchGame::ready(QString& why) const
{
    const MainWindow& w = window();
    // Checked in order; only the first failure is reported.
    if (!m_folder.isValid())
        why = QStringLiteral("no temporary folder for the methods file");
    else if (w.terminated() || messages > 0)
        why = QStringLiteral("the game reported an error and is ending");
    else if (!w.isVisible() || w.windowHandle() == nullptr || !w.windowHandle()->isExposed())
        why = QStringLiteral("the main window was not exposed");
    else if (!trace().hasLine())
        why = QStringLiteral("no line was built");
    else if (w.focusWidget() != &grid())
        why = QStringLiteral("the grid does not have the focus");
    else
        return true;
    return false;
}

MainWindow& BenchGame::window() const
{
    return *m_windows->mainWindow;
}

LineGrid& BenchGame::grid() const
{
    return *window().findChild<LineGrid*>(QStringLiteral("grid"));
}

const Trace& BenchGame::trace() const
{
    return window().session().trace();
}

bool BenchGame::chooseMethod(const QString& name)
{
    auto* list = window().findChild<DropDownList*>(QStringLiteral("methodList"));
    const int index = list->findText(name);
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    // setCurrentIndex only moves the list; activated is emitted as a user's choice would emit it,
    // so the window's handler runs.
    emit list->activated(index);
    grid().setFocus();
    flushPaint();
    // True only if the window's method now has that title and a line was built.
    return window().session().source().method.title == name && trace().hasLine();
}

void BenchGame::chooseBell(int bell)
{
    auto* list = window().findChild<DropDownList*>(QStringLiteral("bellList"));
    // Bells count from 1 and the list from 0: bell 2 is index 1.
    list->setCurrentIndex(bell - 1);
    emit list->activated(bell - 1);
    grid().setFocus();
    flushPaint();
}

int BenchGame::placeOf(int row) const
{
    // Gives the working bell's place from 1; for example, the working bell in column 3 gives 4.
    // Gives 0 if the bell is not in the row.
    for (int p = 0; p < trace().bells(); ++p)
        if (trace().bellAt({p, row}) == trace().workingBell())
            return p + 1;
    return 0;
}

void BenchGame::restartAt(int row)
{
    window().findChild<QAction*>(QStringLiteral("startAgainAction"))->trigger();
    flushPaint();
    // Rings the right place for each following row until the grid reaches the row asked for.
    while (grid().row() < row) {
        pressPlace(placeOf(grid().row() + 1));
        flushPaint();
    }
}

void BenchGame::pressKey(Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    QWindow* target = window().windowHandle();
    // Press and release both go in at the window, so the shortcut map and the grid's key handlers
    // run as for a real key.
    qt_handleKeyEvent(target, QEvent::KeyPress, key, modifiers, text, false, 1);
    qt_handleKeyEvent(target, QEvent::KeyRelease, key, modifiers, text, false, 1);
}

void BenchGame::pressPlace(int place)
{
    // place must lie in 0 to 8, the range of digitTexts.
    pressKey(Qt::Key(Qt::Key_0 + place), digitTexts()[std::size_t(place)]);
}

void BenchGame::flushPaint()
{
    // Delivers the events posted so far, the grid's scheduled repaint among them, without running
    // the event loop.
    QCoreApplication::sendPostedEvents();
}

int BenchGame::gridPaints() const
{
    return static_cast<const PaintCounter*>(m_paintCounter.get())->paints;
}

} // namespace tellaby::bench
