/*
 * Tests DrawGrid, a scrolled grid of 32-pixel cells with 1-pixel grid lines. The test uses
 * TestGrid, whose std::function hooks stand in for the grid's overridable handlers, and
 * GridFixture, which places the grid in a window between two line edits and logs every select-cell
 * call together with where the cursor stood at that moment. Most tests show the fixture, set the
 * cursor and top row with start() (which clears the log), then drive keys, mouse, wheel, drag
 * timer, focus or painting, and compare the log, cursor, top row, scroll bar or grabbed pixels
 * with rows from the matching _data function. Drag scrolling is stepped by sending timer events to
 * the grid's child named ScrollTimer, so no test waits on the clock. PaintSpy records repaint
 * regions, and screen grabs check what the window really shows.
 */
#include "ui/DrawGrid.h"

#include "QtTestRegistry.h"

#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QtTest>
#include <functional>
#include <vector>

using tellaby::DrawGrid;
using tellaby::GridDrawState;
using tellaby::InvalidGridOperation;

namespace {

// Cell n starts at n * 33. Column 2, for example, covers x 66 to 97, and its grid line is at x 98.
constexpr int Pitch = 33; // a 32-pixel cell and its grid line

// Formats one logged select event: the target cell, then the cursor at the time of the call. For
// example, sel(4, 3, 2, 3) gives "(4,3) from (2,3)".
QString sel(int col, int row, int fromCol, int fromRow)
{
    return QStringLiteral("(%1,%2) from (%3,%4)").arg(col).arg(row).arg(fromCol).arg(fromRow);
}

// Gives the middle pixel of a cell in viewport coordinates, with TopRow scrolled off the top. For
// example, centre(1, 6) is (49, 214), and centre(2, 5, 4) is (82, 49).
QPoint centre(int col, int row, int topRow = 0)
{
    return {col * Pitch + 16, (row - topRow) * Pitch + 16};
}

// A grid whose handlers are the test's: each hook, when set, is called with what the grid
// hands its handler, and its answer is the handler's.
class TestGrid : public DrawGrid {
public:
    using DrawGrid::DrawGrid;

    // When unset, selectCell answers true, so every move goes ahead.
    std::function<bool(int col, int row)> onSelect;
    std::function<void(int col, int row, const QRect& rect, GridDrawState state, QPainter& painter)>
        onDrawCell;
    // When unset, keyDown answers false, which leaves the key to the grid's own handling.
    std::function<bool(int key)> onKeyDown;
    std::function<void(QChar character)> onKeyTyped;
    // When unset, keyUp answers false, as keyDown does.
    std::function<bool(int key)> onKeyUp;
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos)>
        onMouseUp;

protected:
    bool selectCell(int col, int row) override { return onSelect ? onSelect(col, row) : true; }
    void drawCell(QPainter& painter, int col, int row, const QRect& rect,
                  GridDrawState state) override
    {
        if (onDrawCell)
            onDrawCell(col, row, rect, state, painter);
    }
    // The modifiers are dropped, so the key hooks see only the key.
    bool keyDown(int key, Qt::KeyboardModifiers) override { return onKeyDown && onKeyDown(key); }
    void keyTyped(QChar character, Qt::KeyboardModifiers) override
    {
        if (onKeyTyped)
            onKeyTyped(character);
    }
    bool keyUp(int key, Qt::KeyboardModifiers) override { return onKeyUp && onKeyUp(key); }
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                 const QPoint& pos) override
    {
        if (onMouseUp)
            onMouseUp(button, modifiers, pos);
    }
};

// A window holding the grid between two other controls, for the focus to move to.
// The grid has no frame, so its viewport is VisibleRows rows high and ViewportWidth
// pixels wide beside the scroll bar.
struct GridFixture {
    // The window owns the three controls and the grid, as their parent.
    QWidget window;
    QLineEdit* before;
    TestGrid* grid;
    QLineEdit* after;
    QStringList selects; // every select-cell event: target and the cursor meanwhile
    // The answer onSelect gives. Set it to false to refuse moves while still logging them.
    bool allow = true;

    // The defaults are 5 columns, 41 rows, 10 visible rows and a viewport 250 pixels wide. The
    // scroll bar's width is added only when the rows do not all fit, so the viewport stays
    // ViewportWidth wide. With 10 visible rows the grid is 330 pixels high, and the second edit
    // sits 10 pixels below it.
    explicit GridFixture(int cols = 5, int rows = 41, int visibleRows = 10, int viewportWidth = 250)
        : before(new QLineEdit(&window)), grid(new TestGrid(&window)), after(new QLineEdit(&window))
    {
        grid->setFrameShape(QFrame::NoFrame);
        grid->setColCount(cols);
        grid->setRowCount(rows);
        const int bar = rows > visibleRows ? grid->verticalScrollBar()->sizeHint().width() : 0;
        before->setGeometry(0, 0, 100, 24);
        grid->setGeometry(0, 30, viewportWidth + bar, visibleRows * Pitch);
        after->setGeometry(0, 40 + visibleRows * Pitch, 100, 24);
        window.resize(viewportWidth + bar + 20, visibleRows * Pitch + 80);
        // The log records the cursor before the move, since the grid asks before it moves. Tests
        // that replace onSelect stop this log.
        grid->onSelect = [this](int col, int row) {
            selects << sel(col, row, grid->col(), grid->row());
            return allow;
        };
    }

    // Answers whether the grid really has the focus after the window was activated. Tests check
    // this, so a window that cannot be activated fails the test instead of giving wrong key
    // results. processEvents lets the focus event arrive.
    bool show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        grid->setFocus();
        QCoreApplication::processEvents();
        return grid->hasFocus();
    }

    // Put the cursor and the view somewhere, then forget the events that took it there.
    void start(int col, int row, int topRow)
    {
        // The top row is set last, as setting the row may scroll it into view. The log is cleared
        // last, because setCol and setRow raise select events of their own.
        grid->setCol(col);
        grid->setRow(row);
        grid->setTopRow(topRow);
        selects.clear();
    }

    // The grid's drag-scroll timer, found by its object name.
    QTimer* scrollTimer() const { return grid->findChild<QTimer*>(QStringLiteral("ScrollTimer")); }

    // One step of the drag timer, without waiting the 60 ms for it.
    void tick() const
    {
        // A QTimerEvent that carries the timer's own id makes the QTimer emit timeout as if its
        // interval had run out.
        QTimerEvent event(scrollTimer()->timerId());
        QCoreApplication::sendEvent(scrollTimer(), &event);
    }

    void drag(const QPoint& pos) const
    {
        // The left button is held in the buttons, though none changed. The event is sent straight
        // to the viewport, so no press comes with it, and the position may lie outside the
        // viewport.
        QMouseEvent move(QEvent::MouseMove, pos, grid->viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &move);
    }

    void wheel(int delta) const
    {
        const QPoint pos = centre(0, grid->topRow());
        // Delta is the vertical angle delta: 120 is one notch, negative scrolls down, and the grid
        // gathers partial notches.
        QWheelEvent event(pos, grid->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid->viewport(), &event);
    }
};

// Records the region of every paint event the viewport receives.
class PaintSpy : public QObject {
public:
    std::vector<QRegion> regions;
    bool eventFilter(QObject* /*Watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        // Returns false, so the paint event still reaches its widget.
        return false;
    }
};

// Where the style puts the handle of a vertical scroll bar at Value.
QRect handleRect(const QScrollBar& bar, int value)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.sliderPosition = value;
    option.sliderValue = value;
    option.subControls = QStyle::SC_All;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                       &bar);
}

// One recorded call of onDrawCell: its cell, rectangle and state.
struct DrawCall {
    int col;
    int row;
    QRect rect;
    GridDrawState state;
};

} // namespace

// Each name ending in _data supplies the rows for the test of the same name without it, as QtTest
// pairs them.
class DrawGridTest : public QObject {
    Q_OBJECT

private slots:
    void settingTheCursorRaisesTheEventFirst_data();
    void settingTheCursorRaisesTheEventFirst();
    void cursorOutsideTheGridThrowsBeforeAnyEvent_data();
    void cursorOutsideTheGridThrowsBeforeAnyEvent();
    void countChanges_data();
    void countChanges();
    void handlersMayChangeTheGrid();
    void ownKeys_data();
    void ownKeys();
    void keyEvents_data();
    void keyEvents();
    void keyPressReceivesTypedDigits_data();
    void keyPressReceivesTypedDigits();
    void autoRepeatReleaseIsNoKeyUp();
    void tabMovesTheFocus_data();
    void tabMovesTheFocus();
    void mouseClick_data();
    void mouseClick();
    void dragSelectsEveryCellEntered();
    void dragPastTheCellsStepsOnTheTimer_data();
    void dragPastTheCellsStepsOnTheTimer();
    void doubleClickSecondPressSelectsNothing();
    void wheel_data();
    void wheel();
    void topRowAndVisibleRows_data();
    void topRowAndVisibleRows();
    void viewportChangesKeepTheTopRowValid();
    void scrollBarThumbScrollsWithoutMovingTheCursor();
    void scrollBarLooksAsQtPaintsIt_data();
    void scrollBarLooksAsQtPaintsIt();
    void scrollingLeavesTheScrollBarAsIfPaintedWhole_data();
    void scrollingLeavesTheScrollBarAsIfPaintedWhole();
    void scrollingRepaintsTheScrollBarOnlyAroundItsHandle();
    void cellGeometry_data();
    void cellGeometry();
    void sizeHintFollowsTheCounts();
    void paintsGridLinesThenEveryCell_data();
    void paintsGridLinesThenEveryCell();
    void moveRepaintsOnlyTheTwoCells();
    void focusChangeRepaintsTheCurrentCell();
};

// The cursor starts at (2,3) with 10 rows in view. Row 20 scrolls so that it becomes the last
// visible row, giving a top row of 20 - 10 + 1 = 11. Row 0 is already in view. Setting the cursor
// to where it already is raises no event. A refused move is still asked about, but leaves the
// cursor and the view as they were.
void DrawGridTest::settingTheCursorRaisesTheEventFirst_data()
{
    QTest::addColumn<bool>("isCol");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<int>("topRow");

    QTest::newRow("column") << true << 4 << true << QStringList{sel(4, 3, 2, 3)} << QPoint(4, 3)
                            << 0;
    QTest::newRow("row, scrolled into view")
        << false << 20 << true << QStringList{sel(2, 20, 2, 3)} << QPoint(2, 20) << 11;
    QTest::newRow("row above the view")
        << false << 0 << true << QStringList{sel(2, 0, 2, 3)} << QPoint(2, 0) << 0;
    QTest::newRow("present column") << true << 2 << true << QStringList{} << QPoint(2, 3) << 0;
    QTest::newRow("present row") << false << 3 << true << QStringList{} << QPoint(2, 3) << 0;
    QTest::newRow("refused") << false << 20 << false << QStringList{sel(2, 20, 2, 3)}
                             << QPoint(2, 3) << 0;
}

void DrawGridTest::settingTheCursorRaisesTheEventFirst()
{
    QFETCH(bool, isCol);
    QFETCH(int, value);
    QFETCH(bool, allow);
    QFETCH(QStringList, events);
    QFETCH(QPoint, cursor);
    QFETCH(int, topRow);

    GridFixture f;
    QVERIFY(f.show());
    f.start(2, 3, 0);
    f.allow = allow;
    if (isCol)
        f.grid->setCol(value);
    else
        f.grid->setRow(value);
    QCOMPARE(f.selects, events);
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), cursor);
    QCOMPARE(f.grid->topRow(), topRow);
}

// The invalid values are -1 and the count itself: 5 columns and 41 rows.
void DrawGridTest::cursorOutsideTheGridThrowsBeforeAnyEvent_data()
{
    QTest::addColumn<bool>("isCol");
    QTest::addColumn<int>("value");
    QTest::newRow("column -1") << true << -1;
    QTest::newRow("column = ColCount") << true << 5;
    QTest::newRow("row -1") << false << -1;
    QTest::newRow("row = RowCount") << false << 41;
}

// The grid is not shown, since the check happens before any select event or drawing. The throw
// must leave the cursor at (2,3).
void DrawGridTest::cursorOutsideTheGridThrowsBeforeAnyEvent()
{
    QFETCH(bool, isCol);
    QFETCH(int, value);

    GridFixture f;
    f.start(2, 3, 0);
    QString message;
    try {
        if (isCol)
            f.grid->setCol(value);
        else
            f.grid->setRow(value);
    } catch (const InvalidGridOperation& e) {
        message = QString::fromUtf8(e.what());
    }
    QCOMPARE(message, QStringLiteral("Grid index out of range"));
    QCOMPARE(f.selects, QStringList{});
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), QPoint(2, 3));
}

// A count at or below the cursor's column moves the cursor to the new last column and raises a
// select event: from column 4 or 3 to column 2. With 20 rows, a cursor on row 30 moves to row 19
// and the top row becomes 20 - 10 = 10. A top row of 31 is clamped to 10 with no event, since row
// 3 still exists. With 6 rows the top row is 0. A count of 0 is kept at 1, so the cursor moves to
// row 0.
void DrawGridTest::countChanges_data()
{
    QTest::addColumn<bool>("isCol");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("topRow");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<int>("newTopRow");

    QTest::newRow("columns below the cursor")
        << true << QPoint(4, 3) << 0 << 3 << QStringList{sel(2, 3, 4, 3)} << QPoint(2, 3) << 0;
    QTest::newRow("columns down to the cursor's")
        << true << QPoint(3, 3) << 0 << 3 << QStringList{sel(2, 3, 3, 3)} << QPoint(2, 3) << 0;
    QTest::newRow("columns fewer, cursor still inside")
        << true << QPoint(1, 3) << 0 << 3 << QStringList{} << QPoint(1, 3) << 0;
    QTest::newRow("columns more") << true << QPoint(4, 3) << 0 << 8 << QStringList{} << QPoint(4, 3)
                                  << 0;
    QTest::newRow("columns unchanged")
        << true << QPoint(4, 3) << 0 << 5 << QStringList{} << QPoint(4, 3) << 0;
    QTest::newRow("rows below the cursor") << false << QPoint(2, 30) << 25 << 20
                                           << QStringList{sel(2, 19, 2, 30)} << QPoint(2, 19) << 10;
    QTest::newRow("rows fewer, top row beyond the new end")
        << false << QPoint(2, 3) << 31 << 20 << QStringList{} << QPoint(2, 3) << 10;
    QTest::newRow("rows fewer than fit")
        << false << QPoint(2, 3) << 0 << 6 << QStringList{} << QPoint(2, 3) << 0;
    QTest::newRow("rows more") << false << QPoint(2, 30) << 25 << 60 << QStringList{}
                               << QPoint(2, 30) << 25;
    QTest::newRow("rows unchanged")
        << false << QPoint(2, 30) << 25 << 41 << QStringList{} << QPoint(2, 30) << 25;
    QTest::newRow("rows 0 kept at 1")
        << false << QPoint(2, 30) << 25 << 0 << QStringList{sel(2, 0, 2, 30)} << QPoint(2, 0) << 0;
}

void DrawGridTest::countChanges()
{
    QFETCH(bool, isCol);
    QFETCH(QPoint, start);
    QFETCH(int, topRow);
    QFETCH(int, count);
    QFETCH(QStringList, events);
    QFETCH(QPoint, cursor);
    QFETCH(int, newTopRow);

    GridFixture f;
    QVERIFY(f.show());
    f.start(start.x(), start.y(), topRow);
    if (isCol)
        f.grid->setColCount(count);
    else
        f.grid->setRowCount(count);
    QCOMPARE(f.selects, events);
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), cursor);
    QCOMPARE(f.grid->topRow(), newTopRow);
    // Asks for at least one column or row, as the last data row checks.
    QCOMPARE(isCol ? f.grid->colCount() : f.grid->rowCount(), std::max(count, 1));
}

void DrawGridTest::handlersMayChangeTheGrid()
{
    GridFixture f;
    QVERIFY(f.show());

    // A key-down handler that moves the cursor itself and leaves the key to the grid:
    // the grid moves on from where the handler put the cursor.
    f.start(0, 2, 0);
    // The hook's setCol(3) raises sel(3,2,0,2) first. The grid's own Down then starts from (3,2)
    // and raises sel(3,3,3,2).
    f.grid->onKeyDown = [&f](int key) {
        if (key == Qt::Key_Down)
            f.grid->setCol(3);
        return false;
    };
    QTest::keyClick(f.grid, Qt::Key_Down);
    QCOMPARE(f.selects, (QStringList{sel(3, 2, 0, 2), sel(3, 3, 3, 2)}));
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), QPoint(3, 3));
    // The hook is cleared, so the later parts of the test see plain keys.
    f.grid->onKeyDown = nullptr;

    // A select handler that cuts the rows so that its own target is gone: the cursor
    // stays a cell of the grid.
    f.start(1, 5, 0);
    // Replacing onSelect stops the fixture's log. From here the test checks only the cursor, the
    // counts and the top row.
    f.grid->onSelect = [&f](int, int row) {
        if (row == 30)
            f.grid->setRowCount(10);
        return true;
    };
    f.grid->setRow(30);
    QCOMPARE(f.grid->rowCount(), 10);
    QVERIFY(f.grid->row() < 10);
    QVERIFY(f.grid->topRow() <= f.grid->row());

    // A select handler that moves the cursor elsewhere: the move it was asked about
    // still ends on its target.
    f.grid->setRowCount(41);
    f.start(0, 0, 0);
    f.grid->onSelect = [&f](int col, int) {
        if (col == 1)
            f.grid->setRow(6);
        return true;
    };
    f.grid->setCol(1);
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), QPoint(1, 0));
}

void DrawGridTest::ownKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("topRow");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<int>("newTopRow");
    QTest::addColumn<bool>("raised");

    // 8 columns, 5 of them fit; 41 rows, 10 of them fit, so the top row goes up to 31.
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const auto row = [](const char* name, int key, Qt::KeyboardModifiers mods, QPoint start,
                        int top, QPoint cursor, int newTop) {
        QTest::newRow(name) << key << mods << start << top << cursor << newTop << (start != cursor);
    };
    row("Down", Qt::Key_Down, none, {2, 4}, 0, {2, 5}, 0);
    row("Down out of the view", Qt::Key_Down, none, {2, 9}, 0, {2, 10}, 1);
    row("Down in the last row", Qt::Key_Down, none, {2, 40}, 31, {2, 40}, 31);
    row("Up", Qt::Key_Up, none, {2, 4}, 0, {2, 3}, 0);
    row("Up out of the view", Qt::Key_Up, none, {2, 10}, 10, {2, 9}, 9);
    row("Up in row 0", Qt::Key_Up, none, {2, 0}, 0, {2, 0}, 0);
    row("Left", Qt::Key_Left, none, {2, 4}, 0, {1, 4}, 0);
    row("Left in the first column", Qt::Key_Left, none, {0, 4}, 0, {0, 4}, 0);
    row("Right", Qt::Key_Right, none, {2, 4}, 0, {3, 4}, 0);
    row("Right in the last column", Qt::Key_Right, none, {7, 4}, 0, {7, 4}, 0);
    row("Home", Qt::Key_Home, none, {3, 7}, 0, {0, 7}, 0);
    row("Home in the first column", Qt::Key_Home, none, {0, 7}, 0, {0, 7}, 0);
    row("End", Qt::Key_End, none, {1, 7}, 0, {7, 7}, 0);
    row("Page Down", Qt::Key_PageDown, none, {2, 3}, 0, {2, 13}, 10);
    row("Page Down near the end", Qt::Key_PageDown, none, {2, 28}, 25, {2, 38}, 31);
    row("Page Down to the last row", Qt::Key_PageDown, none, {2, 35}, 31, {2, 40}, 31);
    row("Page Down in the last row", Qt::Key_PageDown, none, {2, 40}, 31, {2, 40}, 31);
    row("Page Up", Qt::Key_PageUp, none, {2, 15}, 10, {2, 5}, 0);
    row("Page Up to row 0", Qt::Key_PageUp, none, {2, 3}, 0, {2, 0}, 0);
    row("Shift+Down", Qt::Key_Down, shift, {2, 4}, 0, {2, 5}, 0);
    row("Shift+Right", Qt::Key_Right, shift, {2, 4}, 0, {3, 4}, 0);
    row("Shift+Page Down", Qt::Key_PageDown, shift, {2, 3}, 0, {2, 13}, 10);
    row("Ctrl+Home", Qt::Key_Home, ctrl, {3, 17}, 10, {0, 0}, 0);
    row("Ctrl+End", Qt::Key_End, ctrl, {1, 7}, 0, {7, 40}, 31);
    row("Ctrl+Shift+End", Qt::Key_End, ctrl | shift, {1, 7}, 0, {7, 40}, 31);
    row("Ctrl+Page Up", Qt::Key_PageUp, ctrl, {2, 15}, 10, {2, 10}, 10);
    row("Ctrl+Page Down", Qt::Key_PageDown, ctrl, {2, 12}, 10, {2, 19}, 10);
    row("Ctrl+Page Down in the last visible row", Qt::Key_PageDown, ctrl, {2, 19}, 10, {2, 19}, 10);
    row("Ctrl+Right", Qt::Key_Right, ctrl, {1, 7}, 0, {6, 7}, 0);
    row("Ctrl+Right near the edge", Qt::Key_Right, ctrl, {4, 7}, 0, {7, 7}, 0);
    row("Ctrl+Left", Qt::Key_Left, ctrl, {6, 7}, 0, {1, 7}, 0);
    row("Ctrl+Left near the edge", Qt::Key_Left, ctrl, {3, 7}, 0, {0, 7}, 0);
    row("Ctrl+Down", Qt::Key_Down, ctrl, {2, 12}, 10, {2, 12}, 11);
    row("Ctrl+Down at the end", Qt::Key_Down, ctrl, {2, 35}, 31, {2, 35}, 31);
    row("Ctrl+Up", Qt::Key_Up, ctrl, {2, 12}, 10, {2, 12}, 9);
    row("Ctrl+Up at the top", Qt::Key_Up, ctrl, {2, 3}, 0, {2, 3}, 0);
}

void DrawGridTest::ownKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, start);
    QFETCH(int, topRow);
    QFETCH(QPoint, cursor);
    QFETCH(int, newTopRow);
    QFETCH(bool, raised);

    // The viewport is 165 pixels wide, so exactly 5 of the 8 columns fit. It is checked first,
    // since the data rows rely on it.
    GridFixture f(8, 41, 10, 5 * Pitch);
    QVERIFY(f.show());
    QCOMPARE(f.grid->viewport()->size(), QSize(5 * Pitch, 10 * Pitch));
    f.start(start.x(), start.y(), topRow);
    QCOMPARE(f.grid->topRow(), topRow);

    QTest::keyClick(f.grid, static_cast<Qt::Key>(key), modifiers);
    QCOMPARE(f.selects, raised ? QStringList{sel(cursor.x(), cursor.y(), start.x(), start.y())}
                               : QStringList{});
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), cursor);
    QCOMPARE(f.grid->topRow(), newTopRow);
}

void DrawGridTest::keyEvents_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("used"); // the handler takes the key
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QPoint>("cursor");

    const QString down = QString::number(Qt::Key_Down);
    const QString five = QString::number(Qt::Key_5);
    const QString end = QString::number(Qt::Key_End);
    QTest::newRow("Down") << int(Qt::Key_Down) << false
                          << QStringList{"down " + down, "select (2,6)", "up " + down}
                          << QPoint(2, 6);
    QTest::newRow("Down, used") << int(Qt::Key_Down) << true
                                << QStringList{"down " + down, "up " + down} << QPoint(2, 5);
    QTest::newRow("End, used") << int(Qt::Key_End) << true
                               << QStringList{"down " + end, "up " + end} << QPoint(2, 5);
    QTest::newRow("5") << int(Qt::Key_5) << false
                       << QStringList{"down " + five, "press 5", "up " + five} << QPoint(2, 5);
    QTest::newRow("5, used") << int(Qt::Key_5) << true
                             << QStringList{"down " + five, "press 5", "up " + five}
                             << QPoint(2, 5);
}

void DrawGridTest::keyEvents()
{
    QFETCH(int, key);
    QFETCH(bool, used);
    QFETCH(QStringList, log);
    QFETCH(QPoint, cursor);

    GridFixture f;
    QVERIFY(f.show());
    f.start(2, 5, 0);
    QStringList events;
    // Replacing onSelect puts the select events into the same log as the key events, in the order
    // they happen.
    f.grid->onSelect = [&events](int col, int row) {
        events << QStringLiteral("select (%1,%2)").arg(col).arg(row);
        return true;
    };
    f.grid->onKeyDown = [&events, used](int key) {
        events << QStringLiteral("down %1").arg(key);
        return used;
    };
    f.grid->onKeyTyped = [&events](QChar key) { events << QStringLiteral("press ") + key; };
    f.grid->onKeyUp = [&events](int key) {
        events << QStringLiteral("up %1").arg(key);
        return false;
    };

    QTest::keyClick(f.grid, static_cast<Qt::Key>(key));
    QCOMPARE(events, log);
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), cursor);
    QCOMPARE(f.grid->topRow(), 0);
}

void DrawGridTest::keyPressReceivesTypedDigits_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QChar>("typed");
    for (char digit = '0'; digit <= '9'; ++digit)
        QTest::addRow("%c", digit)
            << int(Qt::Key_0 + (digit - '0')) << Qt::KeyboardModifiers() << QChar(digit);
    QTest::newRow("keypad 7") << int(Qt::Key_7) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                              << QChar('7');
}

void DrawGridTest::keyPressReceivesTypedDigits()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QChar, typed);

    GridFixture f;
    QVERIFY(f.show());
    QString received;
    f.grid->onKeyTyped = [&received](QChar key) { received += key; };
    QTest::keyClick(f.grid, static_cast<Qt::Key>(key), modifiers);
    QCOMPARE(received, QString(typed));
    QCOMPARE(f.selects, QStringList{});
}

void DrawGridTest::autoRepeatReleaseIsNoKeyUp()
{
    GridFixture f;
    QVERIFY(f.show());
    int ups = 0;
    f.grid->onKeyUp = [&ups](int) {
        ++ups;
        return false;
    };
    // The fifth argument marks the release as an auto-repeat. Such a release must not reach keyUp;
    // only the plain release does.
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(f.grid, &repeated);
    QCOMPARE(ups, 0);
    QKeyEvent released(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(f.grid, &released);
    QCOMPARE(ups, 1);
}

void DrawGridTest::tabMovesTheFocus_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("forward");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << true;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << false;
}

void DrawGridTest::tabMovesTheFocus()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, forward);

    GridFixture f;
    QVERIFY(f.show());
    f.start(2, 5, 0);
    QTest::keyClick(f.grid, static_cast<Qt::Key>(key), modifiers);
    QVERIFY((forward ? f.after : f.before)->hasFocus());
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), QPoint(2, 5));
    QCOMPARE(f.selects, QStringList{});
}

void DrawGridTest::mouseClick_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QPoint>("cursor");

    // 5 columns and 8 rows in a viewport 250 wide and 10 rows high, cursor on (2,3).
    QTest::newRow("another cell") << int(Qt::LeftButton) << centre(1, 6)
                                  << QStringList{sel(1, 6, 2, 3)} << QPoint(1, 6);
    QTest::newRow("the current cell")
        << int(Qt::LeftButton) << centre(2, 3) << QStringList{sel(2, 3, 2, 3)} << QPoint(2, 3);
    QTest::newRow("the grid line right of a cell")
        << int(Qt::LeftButton) << QPoint(32, 40) << QStringList{sel(0, 1, 2, 3)} << QPoint(0, 1);
    QTest::newRow("the last column's grid line") << int(Qt::LeftButton) << QPoint(5 * Pitch - 1, 40)
                                                 << QStringList{sel(4, 1, 2, 3)} << QPoint(4, 1);
    QTest::newRow("beyond the last column")
        << int(Qt::LeftButton) << QPoint(5 * Pitch + 2, 40) << QStringList{} << QPoint(2, 3);
    QTest::newRow("below the last row")
        << int(Qt::LeftButton) << QPoint(40, 8 * Pitch + 2) << QStringList{} << QPoint(2, 3);
    QTest::newRow("right button") << int(Qt::RightButton) << centre(1, 6) << QStringList{}
                                  << QPoint(2, 3);
}

void DrawGridTest::mouseClick()
{
    QFETCH(int, button);
    QFETCH(QPoint, pos);
    QFETCH(QStringList, events);
    QFETCH(QPoint, cursor);

    GridFixture f(5, 8, 10, 250);
    QVERIFY(f.show());
    f.start(2, 3, 0);
    // The focus is moved away first, so a left click must bring it back to the grid.
    f.after->setFocus();
    QStringList ups;
    f.grid->onMouseUp = [&ups](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) {
        ups << QStringLiteral("%1 %2 %3,%4").arg(button).arg(shift).arg(pos.x()).arg(pos.y());
    };

    QTest::mouseClick(f.grid->viewport(), static_cast<Qt::MouseButton>(button), Qt::ShiftModifier,
                      pos);
    QCOMPARE(f.selects, events);
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), cursor);
    // Every click reports its button, Shift and position to mouseUp, whether or not it hit a cell.
    QCOMPARE(ups, QStringList{QStringLiteral("%1 %2 %3,%4")
                                  .arg(button)
                                  .arg(int(Qt::ShiftModifier))
                                  .arg(pos.x())
                                  .arg(pos.y())});
    if (button == Qt::LeftButton)
        QVERIFY(f.grid->hasFocus());
}

void DrawGridTest::dragSelectsEveryCellEntered()
{
    GridFixture f;
    QVERIFY(f.show());
    f.start(2, 5, 0);
    // The press selects (0,1). Moves within a cell raise nothing, and each new cell raises one
    // event whose "from" is the previous cell.
    QTest::mousePress(f.grid->viewport(), Qt::LeftButton, {}, centre(0, 1));
    f.drag(centre(0, 1) + QPoint(5, 5)); // still the same cell
    f.drag(centre(0, 2));
    f.drag(centre(1, 2));
    f.drag(centre(1, 2) - QPoint(5, 5));
    f.drag(centre(1, 3));
    QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {}, centre(1, 3));
    QCOMPARE(f.selects,
             (QStringList{sel(0, 1, 2, 5), sel(0, 2, 0, 1), sel(1, 2, 0, 2), sel(1, 3, 1, 2)}));

    // Without the button the pointer selects nothing.
    f.selects.clear();
    QMouseEvent hover(QEvent::MouseMove, centre(3, 4),
                      f.grid->viewport()->mapToGlobal(centre(3, 4)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(f.grid->viewport(), &hover);
    QCOMPARE(f.selects, QStringList{});

    // A refused cell is asked about once while the pointer stays in it.
    f.allow = false;
    // The press on refused (3,4) is asked about once, and the cursor stays at (1,3). Moving on to
    // (3,5) is asked about, still from (1,3).
    QTest::mousePress(f.grid->viewport(), Qt::LeftButton, {}, centre(3, 4));
    f.drag(centre(3, 4) + QPoint(3, 3));
    f.drag(centre(3, 4) - QPoint(3, 3));
    f.drag(centre(3, 5));
    QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {}, centre(3, 5));
    QCOMPARE(f.selects, (QStringList{sel(3, 4, 1, 3), sel(3, 5, 1, 3)}));
}

void DrawGridTest::dragPastTheCellsStepsOnTheTimer_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<int>("topRow");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("newTopRow");

    // 5 columns of 41 rows in a viewport 250 wide and 10 rows (330 pixels) high; three steps.
    QTest::newRow("below the view")
        << QPoint(2, 8) << 0 << QPoint(80, 350)
        << QStringList{sel(2, 9, 2, 8), sel(2, 10, 2, 9), sel(2, 11, 2, 10)} << 2;
    QTest::newRow("above and left of the view")
        << QPoint(2, 5) << 4 << QPoint(-20, -20)
        << QStringList{sel(1, 4, 2, 5), sel(0, 3, 1, 4), sel(0, 2, 0, 3)} << 2;
    QTest::newRow("right of the last column") << QPoint(2, 3) << 0 << QPoint(200, 3 * Pitch + 10)
                                              << QStringList{sel(3, 3, 2, 3), sel(4, 3, 3, 3)} << 0;
    QTest::newRow("below the view at the last row")
        << QPoint(2, 39) << 31 << QPoint(80, 350) << QStringList{sel(2, 40, 2, 39)} << 31;
}

void DrawGridTest::dragPastTheCellsStepsOnTheTimer()
{
    QFETCH(QPoint, start);
    QFETCH(int, topRow);
    QFETCH(QPoint, pointer);
    QFETCH(QStringList, events);
    QFETCH(int, newTopRow);

    GridFixture f;
    QVERIFY(f.show());
    f.start(start.x(), start.y(), topRow);
    // The press lands on the start cell and raises a select event of its own, so the log is
    // cleared after it.
    QTest::mousePress(f.grid->viewport(), Qt::LeftButton, {}, centre(start.x(), start.y(), topRow));
    f.selects.clear();

    f.drag(pointer);
    QCOMPARE(f.selects, QStringList{}); // leaving the cells selects nothing by itself
    QVERIFY(f.scrollTimer()->isActive());
    QCOMPARE(f.scrollTimer()->interval(), 60);
    for (int step = 0; step < 3; ++step)
        f.tick();
    QCOMPARE(f.selects, events);
    QCOMPARE(f.grid->topRow(), newTopRow);

    // Back on a cell the pointer selects it and the timer rests; the release stops it.
    f.selects.clear();
    // The pointer goes to column 0 of the second visible row.
    f.drag(centre(0, newTopRow + 1, newTopRow));
    QCOMPARE(f.selects.size(), 1);
    QVERIFY(f.selects.front().startsWith(QStringLiteral("(0,%1) ").arg(newTopRow + 1)));
    QVERIFY(!f.scrollTimer()->isActive());
    f.drag(pointer);
    QVERIFY(f.scrollTimer()->isActive());
    QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {}, pointer);
    QVERIFY(!f.scrollTimer()->isActive());
}

void DrawGridTest::doubleClickSecondPressSelectsNothing()
{
    GridFixture f;
    QVERIFY(f.show());
    f.start(2, 5, 0);
    int ups = 0;
    f.grid->onMouseUp = [&ups](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { ++ups; };
    // Whatever the double click sends, only the first click's select is logged, while mouseUp is
    // reported twice.
    const QPoint pos = centre(1, 2);
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(f.grid->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {}, pos);
    QCOMPARE(f.selects, QStringList{sel(1, 2, 2, 5)});
    QCOMPARE(ups, 2);
}

void DrawGridTest::wheel_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("topRow");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("newTopRow");

    QTest::newRow("a notch down") << 5 << 0 << QList<int>{-120} << QStringList{sel(2, 6, 2, 5)}
                                  << 0;
    QTest::newRow("a notch up") << 5 << 0 << QList<int>{120} << QStringList{sel(2, 4, 2, 5)} << 0;
    QTest::newRow("two notches at once")
        << 5 << 0 << QList<int>{-240} << QStringList{sel(2, 6, 2, 5), sel(2, 7, 2, 6)} << 0;
    QTest::newRow("half a notch") << 5 << 0 << QList<int>{-60} << QStringList{} << 0;
    QTest::newRow("two halves") << 5 << 0 << QList<int>{-60, -60} << QStringList{sel(2, 6, 2, 5)}
                                << 0;
    QTest::newRow("up in row 0") << 0 << 0 << QList<int>{120} << QStringList{} << 0;
    QTest::newRow("up in row 0, then down")
        << 0 << 0 << QList<int>{120, -120} << QStringList{sel(2, 1, 2, 0)} << 0;
    QTest::newRow("down in the last row") << 40 << 31 << QList<int>{-120} << QStringList{} << 31;
    QTest::newRow("down out of the view")
        << 9 << 0 << QList<int>{-120} << QStringList{sel(2, 10, 2, 9)} << 1;
}

void DrawGridTest::wheel()
{
    QFETCH(int, row);
    QFETCH(int, topRow);
    QFETCH(QList<int>, deltas);
    QFETCH(QStringList, events);
    QFETCH(int, newTopRow);

    GridFixture f;
    QVERIFY(f.show());
    f.start(2, row, topRow);
    for (int delta : deltas)
        f.wheel(delta);
    QCOMPARE(f.selects, events);
    QCOMPARE(f.grid->topRow(), newTopRow);
}

void DrawGridTest::topRowAndVisibleRows_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("topRow");
    QTest::addColumn<int>("newTopRow");
    QTest::addColumn<int>("visible");
    QTest::addColumn<int>("fit"); // rows of the viewport: the scroll bar's page

    QTest::newRow("inside") << 330 << 41 << 5 << 5 << 10 << 10;
    QTest::newRow("past the end") << 330 << 41 << 100 << 31 << 10 << 10;
    QTest::newRow("negative") << 330 << 41 << -3 << 0 << 10 << 10;
    QTest::newRow("a part row below") << 350 << 41 << 40 << 31 << 10 << 10;
    QTest::newRow("last grid line cut off") << 329 << 41 << 40 << 31 << 10 << 10;
    QTest::newRow("last cell cut off") << 328 << 41 << 40 << 32 << 9 << 9;
    QTest::newRow("fewer rows than fit") << 330 << 4 << 2 << 0 << 4 << 10;
}

void DrawGridTest::topRowAndVisibleRows()
{
    QFETCH(int, height);
    QFETCH(int, rows);
    QFETCH(int, topRow);
    QFETCH(int, newTopRow);
    QFETCH(int, visible);
    QFETCH(int, fit);

    GridFixture f(5, rows);
    // The grid is resized before it is shown; the fixture reserved the scroll bar's width from its
    // default 10 visible rows.
    f.grid->resize(f.grid->width(), height);
    QVERIFY(f.show());
    QCOMPARE(f.grid->viewport()->height(), height);
    f.start(2, 0, 0);
    f.grid->setTopRow(topRow);
    QCOMPARE(f.grid->topRow(), newTopRow);
    QCOMPARE(f.grid->visibleRowCount(), visible);
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), QPoint(2, 0));
    QCOMPARE(f.selects, QStringList{});

    const QScrollBar* bar = f.grid->verticalScrollBar();
    QCOMPARE(bar->value(), newTopRow);
    // The bar's range ends where the last row becomes the last visible row, and the bar is shown
    // only when some rows do not fit.
    QCOMPARE(bar->maximum(), std::max(0, rows - fit));
    QCOMPARE(bar->pageStep(), fit);
    QCOMPARE(bar->singleStep(), 1);
    QCOMPARE(bar->isVisible(), rows > fit);
    QVERIFY(!f.grid->horizontalScrollBar()->isVisible());
}

void DrawGridTest::viewportChangesKeepTheTopRowValid()
{
    GridFixture f;
    QVERIFY(f.show());
    f.start(2, 35, 31);
    // With 20 rows in view, a top row of 31 becomes 41 - 20 = 21. With 50 rows, all 41 fit, so the
    // top row is 0. Neither resize moves the cursor.
    f.grid->resize(f.grid->width(), 20 * Pitch);
    QCOMPARE(f.grid->topRow(), 21);
    QCOMPARE(f.grid->visibleRowCount(), 20);
    f.grid->resize(f.grid->width(), 50 * Pitch);
    QCOMPARE(f.grid->topRow(), 0);
    QCOMPARE(f.grid->visibleRowCount(), 41);
    QTRY_VERIFY(!f.grid->verticalScrollBar()->isVisible());
    QCOMPARE(f.selects, QStringList{});
}

void DrawGridTest::scrollBarThumbScrollsWithoutMovingTheCursor()
{
    GridFixture f;
    QVERIFY(f.show());
    f.start(2, 5, 0);
    QScrollBar* bar = f.grid->verticalScrollBar();
    QVERIFY(bar->hasTracking());
    // With tracking on, the top row follows the thumb while it is still held. The cursor stays,
    // and row 7 is now drawn at the top of the viewport.
    bar->setSliderDown(true);
    bar->setSliderPosition(7); // the thumb dragged, not yet let go
    QCOMPARE(f.grid->topRow(), 7);
    bar->setSliderDown(false);
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), QPoint(2, 5));
    QCOMPARE(f.selects, QStringList{});
    QCOMPARE(f.grid->cellRect(1, 7), QRect(Pitch, 0, 32, 32));
}

void DrawGridTest::scrollBarLooksAsQtPaintsIt_data()
{
    QTest::addColumn<int>("Rows");
    QTest::addColumn<int>("VisibleRows");
    QTest::addColumn<int>("TopRow");
    QTest::newRow("at the top") << 41 << 10 << 0;
    QTest::newRow("one row down") << 41 << 10 << 1;
    QTest::newRow("mid-course") << 41 << 10 << 15;
    QTest::newRow("at the bottom") << 41 << 10 << 31;
    QTest::newRow("long course") << 121 << 14 << 50;
    QTest::newRow("handle taller than a band") << 25 << 20 << 3;
}

// The grid paints its scroll bar itself; it looks exactly as a plain QScrollBar of the
// same size and values painted by Qt in the same window.
void DrawGridTest::scrollBarLooksAsQtPaintsIt()
{
    QFETCH(int, Rows);
    QFETCH(int, VisibleRows);
    QFETCH(int, TopRow);
    GridFixture f(5, Rows, VisibleRows);
    QVERIFY(f.show());
    f.grid->setTopRow(TopRow);
    QCOMPARE(f.grid->topRow(), TopRow);
    QScrollBar* bar = f.grid->verticalScrollBar();
    // A plain QScrollBar with the grid bar's range, steps, value and size, placed at the window's
    // right edge, is the reference. The two grabs must match pixel for pixel.
    QScrollBar plain(Qt::Vertical, &f.window);
    plain.setRange(bar->minimum(), bar->maximum());
    plain.setPageStep(bar->pageStep());
    plain.setSingleStep(bar->singleStep());
    plain.setValue(bar->value());
    plain.setGeometry(QRect(QPoint(f.window.width() - bar->width(), 0), bar->size()));
    plain.show();
    QCoreApplication::processEvents();
    QCOMPARE(bar->grab().toImage(), plain.grab().toImage());
}

void DrawGridTest::scrollingLeavesTheScrollBarAsIfPaintedWhole_data()
{
    QTest::addColumn<int>("Rows");
    QTest::addColumn<int>("VisibleRows");
    QTest::newRow("short course") << 41 << 10;
    QTest::newRow("long course") << 121 << 14;
    QTest::newRow("handle taller than a band") << 25 << 20;
}

// However the view scrolls, row by row or in jumps, to the ends and back, what the
// window shows of the scroll bar is what a repaint of the whole bar gives.
void DrawGridTest::scrollingLeavesTheScrollBarAsIfPaintedWhole()
{
    QFETCH(int, Rows);
    QFETCH(int, VisibleRows);
    GridFixture f(5, Rows, VisibleRows);
    QVERIFY(f.show());
    QScrollBar* bar = f.grid->verticalScrollBar();
    const int last = bar->maximum();
    std::vector<int> tops;
    // Every top row from 1 to the last, in order, and then jumps across the range and back to both
    // ends. For 41 rows and 10 visible rows this is 1 to 31, then 30, 15, 18, 1, 0, 2 and 31.
    for (int top = 1; top <= last; ++top)
        tops.push_back(top);
    for (int top : {last - 1, last / 2, last / 2 + 3, 1, 0, 2, last})
        tops.push_back(top);
    for (int top : tops) {
        f.grid->setTopRow(top);
        QCoreApplication::processEvents();
        // The grab is taken from the screen, so it shows what was really painted. grab() on the
        // bar repaints it whole, which is the expected image.
        const QImage window =
            QGuiApplication::primaryScreen()->grabWindow(f.window.winId()).toImage();
        // In device pixels: the window may be scaled.
        const qreal ratio = qreal(window.width()) / f.window.width();
        const QRect area(bar->mapTo(&f.window, QPoint(0, 0)) * ratio, bar->size() * ratio);
        const QImage shown = window.copy(area).convertToFormat(QImage::Format_RGB32);
        const QImage whole = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(shown == whole, qPrintable(QStringLiteral("top row %1").arg(top)));
    }
}

// A move of the view repaints the scroll bar around the handle's old and new places
// only, not the whole bar (which cost most of a move that re-centres the view).
void DrawGridTest::scrollingRepaintsTheScrollBarOnlyAroundItsHandle()
{
    GridFixture f(5, 41, 10);
    QVERIFY(f.show());
    f.grid->setTopRow(14);
    QCoreApplication::processEvents();
    QScrollBar* bar = f.grid->verticalScrollBar();
    PaintSpy spy;
    bar->installEventFilter(&spy);
    f.grid->setTopRow(15);
    QTRY_VERIFY(!spy.regions.empty());
    bar->removeEventFilter(&spy);
    // This is the union of the handle's places at the old top row (14) and the new one (15). The
    // first repaint must cover it and be less than 10 pixels taller. The handle is under half the
    // bar's height, so a repaint of the whole bar would fail this bound.
    const QRect handles = handleRect(*bar, 14) | handleRect(*bar, 15);
    QVERIFY(spy.regions.front().boundingRect().contains(handles));
    QVERIFY(spy.regions.front().boundingRect().height() < handles.height() + 10);
    QVERIFY(handles.height() < bar->height() / 2);
}

void DrawGridTest::cellGeometry_data()
{
    QTest::addColumn<int>("topRow");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPoint>("cell"); // (-1,-1): on no cell

    const QPoint none(-1, -1);
    QTest::newRow("origin") << 0 << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("last pixel of a cell") << 0 << QPoint(31, 31) << QPoint(0, 0);
    QTest::newRow("grid line corner") << 0 << QPoint(32, 32) << QPoint(0, 0);
    QTest::newRow("next column") << 0 << QPoint(33, 0) << QPoint(1, 0);
    QTest::newRow("last column's grid line") << 0 << QPoint(164, 300) << QPoint(4, 9);
    QTest::newRow("beyond the last column") << 0 << QPoint(165, 0) << none;
    QTest::newRow("left of the viewport") << 0 << QPoint(-1, 5) << none;
    QTest::newRow("below the viewport") << 0 << QPoint(5, 330) << none;
    QTest::newRow("scrolled") << 7 << QPoint(40, 70) << QPoint(1, 9);
    QTest::newRow("scrolled to the end") << 31 << QPoint(100, 329) << QPoint(3, 40);
}

void DrawGridTest::cellGeometry()
{
    QFETCH(int, topRow);
    QFETCH(QPoint, pos);
    QFETCH(QPoint, cell);

    GridFixture f;
    QVERIFY(f.show());
    f.grid->setTopRow(topRow);
    int col = -1;
    int row = -1;
    const bool onCell = f.grid->mouseToCell(pos, col, row);
    QCOMPARE(onCell, cell != QPoint(-1, -1));
    if (!onCell)
        return;
    QCOMPARE(QPoint(col, row), cell);
    const QRect rect = f.grid->cellRect(col, row);
    QCOMPARE(rect, QRect(col * Pitch, (row - topRow) * Pitch, 32, 32));
    // The point is in the cell or on the grid line to its right or below it.
    QVERIFY(rect.adjusted(0, 0, 1, 1).contains(pos));
    // Column 5 and row 41 equal the counts, so they have no rectangle.
    QVERIFY(f.grid->cellRect(5, row).isNull());
    QVERIFY(f.grid->cellRect(col, 41).isNull());
}

void DrawGridTest::sizeHintFollowsTheCounts()
{
    DrawGrid grid;
    grid.setColCount(6);
    grid.setRowCount(61);
    const int frame = 2 * grid.frameWidth();
    // Every column and row at the pitch, plus the frame on both sides: here 6 * 33 by 61 * 33,
    // plus twice the frame width.
    QCOMPARE(grid.sizeHint(), QSize(6 * Pitch + frame, 61 * Pitch + frame));
    grid.setColCount(8);
    QCOMPARE(grid.sizeHint().width(), 8 * Pitch + frame);
}

void DrawGridTest::paintsGridLinesThenEveryCell_data()
{
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("topRow");
    QTest::newRow("focused") << true << 0;
    QTest::newRow("not focused") << false << 0;
    QTest::newRow("scrolled") << true << 7;
}

void DrawGridTest::paintsGridLinesThenEveryCell()
{
    QFETCH(bool, focused);
    QFETCH(int, topRow);

    GridFixture F;
    QVERIFY(F.show());
    F.start(2, 8, topRow);
    if (!focused)
        F.after->setFocus();
    std::vector<DrawCall> calls;
    const QColor Fill(20, 40, 200);
    F.grid->onDrawCell = [&](int col, int row, const QRect& rect, GridDrawState state,
                             QPainter& painter) {
        calls.push_back({col, row, rect, state});
        painter.fillRect(rect, Fill);
    };
    // grab() paints the viewport at once, which calls onDrawCell for every cell in view.
    const QImage image = F.grid->viewport()->grab().toImage();

    // Every cell in view, row by row from the top, each with its rectangle and flags.
    QCOMPARE(int(calls.size()), 5 * 10);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const DrawCall& call = calls[i];
        const int col = int(i) % 5;
        const int row = topRow + int(i) / 5;
        QCOMPARE(QPoint(call.col, call.row), QPoint(col, row));
        QCOMPARE(call.rect, QRect(col * Pitch, (row - topRow) * Pitch, 32, 32));
        const bool current = col == 2 && row == 8;
        // The current cell is flagged as selected whether or not the grid has the focus; it is
        // flagged as focused only when the grid has the focus.
        QCOMPARE(call.state.selected, current);
        QCOMPARE(call.state.focused, current && focused);
        QVERIFY(!call.state.fixed);
    }

    // Silver lines on each cell's right and bottom edge, the handler's paint inside,
    // and the window colour beyond the last column.
    const QColor silver(192, 192, 192);
    for (int col = 0; col < 5; ++col) {
        QCOMPARE(image.pixelColor(col * Pitch + 32, 10), silver);
        QCOMPARE(image.pixelColor(col * Pitch + 31, 10), Fill);
        QCOMPARE(image.pixelColor(col * Pitch, 10), Fill);
    }
    for (int row = 0; row < 10; ++row) {
        QCOMPARE(image.pixelColor(10, row * Pitch + 32), silver);
        QCOMPARE(image.pixelColor(10, row * Pitch + 31), Fill);
    }
    const QColor base = F.grid->viewport()->palette().color(QPalette::Base);
    // x 165 is past the last column's grid line, so it shows the viewport's base colour, as does
    // the pixel at (240, 300).
    QCOMPARE(image.pixelColor(5 * Pitch, 10), base);
    QCOMPARE(image.pixelColor(240, 300), base);
}

void DrawGridTest::moveRepaintsOnlyTheTwoCells()
{
    GridFixture f;
    QVERIFY(f.show());
    f.start(1, 2, 0);
    // Each cell is filled with the colour of its paint generation and underlined,
    // over the grid line below it, in black.
    QColor Fill(0, 0, 255);
    std::vector<QPoint> drawn;
    f.grid->onDrawCell = [&](int col, int row, const QRect& rect, GridDrawState,
                             QPainter& painter) {
        drawn.emplace_back(col, row);
        painter.fillRect(rect, Fill);
        // The underline covers the cell's bottom pixel row and the grid line below it, one pixel
        // wider than the cell, so it also covers the corner of the grid lines.
        painter.fillRect(rect.left(), rect.bottom(), rect.width() + 1, 2, Qt::black);
    };
    // repaint() paints all 50 cells in blue, the first generation.
    f.grid->repaint();
    QCOMPARE(int(drawn.size()), 50);

    PaintSpy spy;
    f.grid->viewport()->installEventFilter(&spy);
    drawn.clear();
    Fill = QColor(0, 255, 0);
    f.grid->setCol(3);
    QTRY_VERIFY(!spy.regions.empty());
    f.grid->viewport()->removeEventFilter(&spy);

    QCOMPARE(spy.regions.size(), std::size_t(1));
    // The one paint event must cover exactly the old cell and the new cell, without their grid
    // lines.
    QCOMPARE(spy.regions.front(), QRegion(f.grid->cellRect(1, 2)) + f.grid->cellRect(3, 2));
    QCOMPARE(drawn, (std::vector<QPoint>{{1, 2}, {3, 2}}));

    // What the window shows: the two cells anew, the one between them and every
    // underline on the grid lines as they were.
    const QImage Shown = QGuiApplication::primaryScreen()->grabWindow(f.window.winId()).toImage();
    const QPoint origin = f.grid->viewport()->mapTo(&f.window, QPoint(0, 0));
    const auto at = [&](int x, int y) { return Shown.pixelColor(origin + QPoint(x, y)); };
    QCOMPARE(at(1 * Pitch + 10, 2 * Pitch + 10), QColor(0, 255, 0));
    QCOMPARE(at(3 * Pitch + 10, 2 * Pitch + 10), QColor(0, 255, 0));
    // The cell between the two is not repainted, so it stays blue.
    QCOMPARE(at(2 * Pitch + 10, 2 * Pitch + 10), QColor(0, 0, 255));
    // The grid lines below row 2 still show the black underlines of the first generation, so the
    // move painted nothing over them.
    for (int col = 0; col < 5; ++col)
        QCOMPARE(at(col * Pitch + 10, 2 * Pitch + 32), QColor(Qt::black));
    QCOMPARE(at(1 * Pitch + 32, 2 * Pitch + 32), QColor(Qt::black));
}

void DrawGridTest::focusChangeRepaintsTheCurrentCell()
{
    GridFixture f;
    QVERIFY(f.show());
    f.start(2, 4, 0);
    std::vector<DrawCall> calls;
    f.grid->onDrawCell = [&](int col, int row, const QRect& rect, GridDrawState state, QPainter&) {
        calls.push_back({col, row, rect, state});
    };
    // The cells are first drawn once and those calls are let through before the log starts.
    QCoreApplication::processEvents();

    for (const bool toGrid : {false, true}) {
        calls.clear();
        if (toGrid)
            f.grid->setFocus();
        else
            f.after->setFocus();
        // Each change of focus must repaint only the current cell, flagged as selected and as
        // focused exactly when the grid has the focus.
        QTRY_VERIFY(!calls.empty());
        QCOMPARE(int(calls.size()), 1);
        QCOMPARE(QPoint(calls.front().col, calls.front().row), QPoint(2, 4));
        QVERIFY(calls.front().state.selected);
        QCOMPARE(calls.front().state.focused, toGrid);
    }
}

TELLABY_REGISTER_TEST(DrawGridTest);

#include "DrawGridTest.moc"
