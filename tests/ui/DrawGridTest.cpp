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
#include <vector>

using tellaby::EInvalidGridOperation;
using tellaby::TDrawGrid;
using tellaby::TGridDrawState;

namespace {

constexpr int Pitch = 33; // a 32-pixel cell and its grid line

QString Sel(int Col, int Row, int FromCol, int FromRow)
{
    return QStringLiteral("(%1,%2) from (%3,%4)").arg(Col).arg(Row).arg(FromCol).arg(FromRow);
}

QPoint Centre(int Col, int Row, int TopRow = 0)
{
    return {Col * Pitch + 16, (Row - TopRow) * Pitch + 16};
}

// A window holding the grid between two other controls, for the focus to move to.
// The grid has no frame, so its viewport is VisibleRows rows high and ViewportWidth
// pixels wide beside the scroll bar.
struct TGridFixture {
    QWidget Window;
    QLineEdit* Before;
    TDrawGrid* Grid;
    QLineEdit* After;
    QStringList Selects; // every select-cell event: target and the cursor meanwhile
    bool Allow = true;

    explicit TGridFixture(int Cols = 5, int Rows = 41, int VisibleRows = 10,
                          int ViewportWidth = 250)
        : Before(new QLineEdit(&Window)), Grid(new TDrawGrid(&Window)),
          After(new QLineEdit(&Window))
    {
        Grid->setFrameShape(QFrame::NoFrame);
        Grid->SetColCount(Cols);
        Grid->SetRowCount(Rows);
        const int Bar = Rows > VisibleRows ? Grid->verticalScrollBar()->sizeHint().width() : 0;
        Before->setGeometry(0, 0, 100, 24);
        Grid->setGeometry(0, 30, ViewportWidth + Bar, VisibleRows * Pitch);
        After->setGeometry(0, 40 + VisibleRows * Pitch, 100, 24);
        Window.resize(ViewportWidth + Bar + 20, VisibleRows * Pitch + 80);
        Grid->OnSelectCell = [this](TDrawGrid* Sender, int ACol, int ARow, bool& CanSelect) {
            Selects << Sel(ACol, ARow, Sender->Col(), Sender->Row());
            CanSelect = Allow;
        };
    }

    bool Show()
    {
        Window.show();
        Window.activateWindow();
        if (!QTest::qWaitForWindowActive(&Window))
            return false;
        Grid->setFocus();
        QCoreApplication::processEvents();
        return Grid->hasFocus();
    }

    // Put the cursor and the view somewhere, then forget the events that took it there.
    void Start(int Col, int Row, int TopRow)
    {
        Grid->SetCol(Col);
        Grid->SetRow(Row);
        Grid->SetTopRow(TopRow);
        Selects.clear();
    }

    QTimer* ScrollTimer() const { return Grid->findChild<QTimer*>(QStringLiteral("ScrollTimer")); }

    // One step of the drag timer, without waiting the 60 ms for it.
    void Tick() const
    {
        QTimerEvent Event(ScrollTimer()->timerId());
        QCoreApplication::sendEvent(ScrollTimer(), &Event);
    }

    void Drag(const QPoint& Pos) const
    {
        QMouseEvent Move(QEvent::MouseMove, Pos, Grid->viewport()->mapToGlobal(Pos), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Grid->viewport(), &Move);
    }

    void Wheel(int Delta) const
    {
        const QPoint Pos = Centre(0, Grid->TopRow());
        QWheelEvent Event(Pos, Grid->viewport()->mapToGlobal(Pos), QPoint(), QPoint(0, Delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Grid->viewport(), &Event);
    }
};

// Records the region of every paint event the viewport receives.
class TPaintSpy : public QObject {
public:
    std::vector<QRegion> Regions;
    bool eventFilter(QObject* /*Watched*/, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            Regions.push_back(static_cast<QPaintEvent*>(Event)->region());
        return false;
    }
};

// Where the style puts the handle of a vertical scroll bar at Value.
QRect HandleRect(const QScrollBar& Bar, int Value)
{
    QStyleOptionSlider Option;
    Option.initFrom(&Bar);
    Option.orientation = Qt::Vertical;
    Option.minimum = Bar.minimum();
    Option.maximum = Bar.maximum();
    Option.singleStep = Bar.singleStep();
    Option.pageStep = Bar.pageStep();
    Option.sliderPosition = Value;
    Option.sliderValue = Value;
    Option.subControls = QStyle::SC_All;
    return Bar.style()->subControlRect(QStyle::CC_ScrollBar, &Option, QStyle::SC_ScrollBarSlider,
                                       &Bar);
}

struct TDrawCall {
    int Col;
    int Row;
    QRect Rect;
    TGridDrawState State;
};

} // namespace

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

void DrawGridTest::settingTheCursorRaisesTheEventFirst_data()
{
    QTest::addColumn<bool>("isCol");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<int>("topRow");

    QTest::newRow("column") << true << 4 << true << QStringList{Sel(4, 3, 2, 3)} << QPoint(4, 3)
                            << 0;
    QTest::newRow("row, scrolled into view")
        << false << 20 << true << QStringList{Sel(2, 20, 2, 3)} << QPoint(2, 20) << 11;
    QTest::newRow("row above the view")
        << false << 0 << true << QStringList{Sel(2, 0, 2, 3)} << QPoint(2, 0) << 0;
    QTest::newRow("present column") << true << 2 << true << QStringList{} << QPoint(2, 3) << 0;
    QTest::newRow("present row") << false << 3 << true << QStringList{} << QPoint(2, 3) << 0;
    QTest::newRow("refused") << false << 20 << false << QStringList{Sel(2, 20, 2, 3)}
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

    TGridFixture F;
    QVERIFY(F.Show());
    F.Start(2, 3, 0);
    F.Allow = allow;
    if (isCol)
        F.Grid->SetCol(value);
    else
        F.Grid->SetRow(value);
    QCOMPARE(F.Selects, events);
    QCOMPARE(QPoint(F.Grid->Col(), F.Grid->Row()), cursor);
    QCOMPARE(F.Grid->TopRow(), topRow);
}

void DrawGridTest::cursorOutsideTheGridThrowsBeforeAnyEvent_data()
{
    QTest::addColumn<bool>("isCol");
    QTest::addColumn<int>("value");
    QTest::newRow("column -1") << true << -1;
    QTest::newRow("column = ColCount") << true << 5;
    QTest::newRow("row -1") << false << -1;
    QTest::newRow("row = RowCount") << false << 41;
}

void DrawGridTest::cursorOutsideTheGridThrowsBeforeAnyEvent()
{
    QFETCH(bool, isCol);
    QFETCH(int, value);

    TGridFixture F;
    F.Start(2, 3, 0);
    QString Message;
    try {
        if (isCol)
            F.Grid->SetCol(value);
        else
            F.Grid->SetRow(value);
    } catch (const EInvalidGridOperation& E) {
        Message = QString::fromUtf8(E.what());
    }
    QCOMPARE(Message, QStringLiteral("Grid index out of range"));
    QCOMPARE(F.Selects, QStringList{});
    QCOMPARE(QPoint(F.Grid->Col(), F.Grid->Row()), QPoint(2, 3));
}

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
        << true << QPoint(4, 3) << 0 << 3 << QStringList{Sel(2, 3, 4, 3)} << QPoint(2, 3) << 0;
    QTest::newRow("columns down to the cursor's")
        << true << QPoint(3, 3) << 0 << 3 << QStringList{Sel(2, 3, 3, 3)} << QPoint(2, 3) << 0;
    QTest::newRow("columns fewer, cursor still inside")
        << true << QPoint(1, 3) << 0 << 3 << QStringList{} << QPoint(1, 3) << 0;
    QTest::newRow("columns more") << true << QPoint(4, 3) << 0 << 8 << QStringList{} << QPoint(4, 3)
                                  << 0;
    QTest::newRow("columns unchanged")
        << true << QPoint(4, 3) << 0 << 5 << QStringList{} << QPoint(4, 3) << 0;
    QTest::newRow("rows below the cursor") << false << QPoint(2, 30) << 25 << 20
                                           << QStringList{Sel(2, 19, 2, 30)} << QPoint(2, 19) << 10;
    QTest::newRow("rows fewer, top row beyond the new end")
        << false << QPoint(2, 3) << 31 << 20 << QStringList{} << QPoint(2, 3) << 10;
    QTest::newRow("rows fewer than fit")
        << false << QPoint(2, 3) << 0 << 6 << QStringList{} << QPoint(2, 3) << 0;
    QTest::newRow("rows more") << false << QPoint(2, 30) << 25 << 60 << QStringList{}
                               << QPoint(2, 30) << 25;
    QTest::newRow("rows unchanged")
        << false << QPoint(2, 30) << 25 << 41 << QStringList{} << QPoint(2, 30) << 25;
    QTest::newRow("rows 0 kept at 1")
        << false << QPoint(2, 30) << 25 << 0 << QStringList{Sel(2, 0, 2, 30)} << QPoint(2, 0) << 0;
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

    TGridFixture F;
    QVERIFY(F.Show());
    F.Start(start.x(), start.y(), topRow);
    if (isCol)
        F.Grid->SetColCount(count);
    else
        F.Grid->SetRowCount(count);
    QCOMPARE(F.Selects, events);
    QCOMPARE(QPoint(F.Grid->Col(), F.Grid->Row()), cursor);
    QCOMPARE(F.Grid->TopRow(), newTopRow);
    QCOMPARE(isCol ? F.Grid->ColCount() : F.Grid->RowCount(), std::max(count, 1));
}

void DrawGridTest::handlersMayChangeTheGrid()
{
    TGridFixture F;
    QVERIFY(F.Show());

    // A key-down handler that moves the cursor itself and leaves the key to the grid:
    // the grid moves on from where the handler put the cursor.
    F.Start(0, 2, 0);
    F.Grid->OnKeyDown = [](TDrawGrid* Sender, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Down)
            Sender->SetCol(3);
    };
    QTest::keyClick(F.Grid, Qt::Key_Down);
    QCOMPARE(F.Selects, (QStringList{Sel(3, 2, 0, 2), Sel(3, 3, 3, 2)}));
    QCOMPARE(QPoint(F.Grid->Col(), F.Grid->Row()), QPoint(3, 3));
    F.Grid->OnKeyDown = nullptr;

    // A select handler that cuts the rows so that its own target is gone: the cursor
    // stays a cell of the grid.
    F.Start(1, 5, 0);
    F.Grid->OnSelectCell = [](TDrawGrid* Sender, int, int ARow, bool&) {
        if (ARow == 30)
            Sender->SetRowCount(10);
    };
    F.Grid->SetRow(30);
    QCOMPARE(F.Grid->RowCount(), 10);
    QVERIFY(F.Grid->Row() < 10);
    QVERIFY(F.Grid->TopRow() <= F.Grid->Row());

    // A select handler that moves the cursor elsewhere: the move it was asked about
    // still ends on its target.
    F.Grid->SetRowCount(41);
    F.Start(0, 0, 0);
    F.Grid->OnSelectCell = [](TDrawGrid* Sender, int ACol, int, bool&) {
        if (ACol == 1)
            Sender->SetRow(6);
    };
    F.Grid->SetCol(1);
    QCOMPARE(QPoint(F.Grid->Col(), F.Grid->Row()), QPoint(1, 0));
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
    const Qt::KeyboardModifiers None;
    const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
    const auto Row = [](const char* Name, int Key, Qt::KeyboardModifiers Mods, QPoint Start,
                        int Top, QPoint Cursor, int NewTop) {
        QTest::newRow(Name) << Key << Mods << Start << Top << Cursor << NewTop << (Start != Cursor);
    };
    Row("Down", Qt::Key_Down, None, {2, 4}, 0, {2, 5}, 0);
    Row("Down out of the view", Qt::Key_Down, None, {2, 9}, 0, {2, 10}, 1);
    Row("Down in the last row", Qt::Key_Down, None, {2, 40}, 31, {2, 40}, 31);
    Row("Up", Qt::Key_Up, None, {2, 4}, 0, {2, 3}, 0);
    Row("Up out of the view", Qt::Key_Up, None, {2, 10}, 10, {2, 9}, 9);
    Row("Up in row 0", Qt::Key_Up, None, {2, 0}, 0, {2, 0}, 0);
    Row("Left", Qt::Key_Left, None, {2, 4}, 0, {1, 4}, 0);
    Row("Left in the first column", Qt::Key_Left, None, {0, 4}, 0, {0, 4}, 0);
    Row("Right", Qt::Key_Right, None, {2, 4}, 0, {3, 4}, 0);
    Row("Right in the last column", Qt::Key_Right, None, {7, 4}, 0, {7, 4}, 0);
    Row("Home", Qt::Key_Home, None, {3, 7}, 0, {0, 7}, 0);
    Row("Home in the first column", Qt::Key_Home, None, {0, 7}, 0, {0, 7}, 0);
    Row("End", Qt::Key_End, None, {1, 7}, 0, {7, 7}, 0);
    Row("Page Down", Qt::Key_PageDown, None, {2, 3}, 0, {2, 13}, 10);
    Row("Page Down near the end", Qt::Key_PageDown, None, {2, 28}, 25, {2, 38}, 31);
    Row("Page Down to the last row", Qt::Key_PageDown, None, {2, 35}, 31, {2, 40}, 31);
    Row("Page Down in the last row", Qt::Key_PageDown, None, {2, 40}, 31, {2, 40}, 31);
    Row("Page Up", Qt::Key_PageUp, None, {2, 15}, 10, {2, 5}, 0);
    Row("Page Up to row 0", Qt::Key_PageUp, None, {2, 3}, 0, {2, 0}, 0);
    Row("Shift+Down", Qt::Key_Down, Shift, {2, 4}, 0, {2, 5}, 0);
    Row("Shift+Right", Qt::Key_Right, Shift, {2, 4}, 0, {3, 4}, 0);
    Row("Shift+Page Down", Qt::Key_PageDown, Shift, {2, 3}, 0, {2, 13}, 10);
    Row("Ctrl+Home", Qt::Key_Home, Ctrl, {3, 17}, 10, {0, 0}, 0);
    Row("Ctrl+End", Qt::Key_End, Ctrl, {1, 7}, 0, {7, 40}, 31);
    Row("Ctrl+Shift+End", Qt::Key_End, Ctrl | Shift, {1, 7}, 0, {7, 40}, 31);
    Row("Ctrl+Page Up", Qt::Key_PageUp, Ctrl, {2, 15}, 10, {2, 10}, 10);
    Row("Ctrl+Page Down", Qt::Key_PageDown, Ctrl, {2, 12}, 10, {2, 19}, 10);
    Row("Ctrl+Page Down in the last visible row", Qt::Key_PageDown, Ctrl, {2, 19}, 10, {2, 19}, 10);
    Row("Ctrl+Right", Qt::Key_Right, Ctrl, {1, 7}, 0, {6, 7}, 0);
    Row("Ctrl+Right near the edge", Qt::Key_Right, Ctrl, {4, 7}, 0, {7, 7}, 0);
    Row("Ctrl+Left", Qt::Key_Left, Ctrl, {6, 7}, 0, {1, 7}, 0);
    Row("Ctrl+Left near the edge", Qt::Key_Left, Ctrl, {3, 7}, 0, {0, 7}, 0);
    Row("Ctrl+Down", Qt::Key_Down, Ctrl, {2, 12}, 10, {2, 12}, 11);
    Row("Ctrl+Down at the end", Qt::Key_Down, Ctrl, {2, 35}, 31, {2, 35}, 31);
    Row("Ctrl+Up", Qt::Key_Up, Ctrl, {2, 12}, 10, {2, 12}, 9);
    Row("Ctrl+Up at the top", Qt::Key_Up, Ctrl, {2, 3}, 0, {2, 3}, 0);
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

    TGridFixture F(8, 41, 10, 5 * Pitch);
    QVERIFY(F.Show());
    QCOMPARE(F.Grid->viewport()->size(), QSize(5 * Pitch, 10 * Pitch));
    F.Start(start.x(), start.y(), topRow);
    QCOMPARE(F.Grid->TopRow(), topRow);

    QTest::keyClick(F.Grid, static_cast<Qt::Key>(key), modifiers);
    QCOMPARE(F.Selects, raised ? QStringList{Sel(cursor.x(), cursor.y(), start.x(), start.y())}
                               : QStringList{});
    QCOMPARE(QPoint(F.Grid->Col(), F.Grid->Row()), cursor);
    QCOMPARE(F.Grid->TopRow(), newTopRow);
}

void DrawGridTest::keyEvents_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("zero");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QPoint>("cursor");

    const QString Down = QString::number(Qt::Key_Down);
    const QString Five = QString::number(Qt::Key_5);
    const QString End = QString::number(Qt::Key_End);
    QTest::newRow("Down") << int(Qt::Key_Down) << false
                          << QStringList{"down " + Down, "select (2,6)", "up " + Down}
                          << QPoint(2, 6);
    QTest::newRow("Down, zeroed") << int(Qt::Key_Down) << true
                                  << QStringList{"down " + Down, "up " + Down} << QPoint(2, 5);
    QTest::newRow("End, zeroed") << int(Qt::Key_End) << true
                                 << QStringList{"down " + End, "up " + End} << QPoint(2, 5);
    QTest::newRow("5") << int(Qt::Key_5) << false
                       << QStringList{"down " + Five, "press 5", "up " + Five} << QPoint(2, 5);
    QTest::newRow("5, zeroed") << int(Qt::Key_5) << true
                               << QStringList{"down " + Five, "press 5", "up " + Five}
                               << QPoint(2, 5);
}

void DrawGridTest::keyEvents()
{
    QFETCH(int, key);
    QFETCH(bool, zero);
    QFETCH(QStringList, log);
    QFETCH(QPoint, cursor);

    TGridFixture F;
    QVERIFY(F.Show());
    F.Start(2, 5, 0);
    QStringList Log;
    F.Grid->OnSelectCell = [&Log](TDrawGrid*, int ACol, int ARow, bool&) {
        Log << QStringLiteral("select (%1,%2)").arg(ACol).arg(ARow);
    };
    F.Grid->OnKeyDown = [&Log, zero](TDrawGrid*, int& Key, Qt::KeyboardModifiers) {
        Log << QStringLiteral("down %1").arg(Key);
        if (zero)
            Key = 0;
    };
    F.Grid->OnKeyPress = [&Log](TDrawGrid*, QChar& Key, Qt::KeyboardModifiers) {
        Log << QStringLiteral("press ") + Key;
    };
    F.Grid->OnKeyUp = [&Log](TDrawGrid*, int& Key, Qt::KeyboardModifiers) {
        Log << QStringLiteral("up %1").arg(Key);
    };

    QTest::keyClick(F.Grid, static_cast<Qt::Key>(key));
    QCOMPARE(Log, log);
    QCOMPARE(QPoint(F.Grid->Col(), F.Grid->Row()), cursor);
    QCOMPARE(F.Grid->TopRow(), 0);
}

void DrawGridTest::keyPressReceivesTypedDigits_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QChar>("typed");
    for (char Digit = '0'; Digit <= '9'; ++Digit)
        QTest::addRow("%c", Digit)
            << int(Qt::Key_0 + (Digit - '0')) << Qt::KeyboardModifiers() << QChar(Digit);
    QTest::newRow("keypad 7") << int(Qt::Key_7) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                              << QChar('7');
}

void DrawGridTest::keyPressReceivesTypedDigits()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QChar, typed);

    TGridFixture F;
    QVERIFY(F.Show());
    QString Typed;
    F.Grid->OnKeyPress = [&Typed](TDrawGrid* Sender, QChar& Key, Qt::KeyboardModifiers) {
        QVERIFY(Sender != nullptr);
        Typed += Key;
    };
    QTest::keyClick(F.Grid, static_cast<Qt::Key>(key), modifiers);
    QCOMPARE(Typed, QString(typed));
    QCOMPARE(F.Selects, QStringList{});
}

void DrawGridTest::autoRepeatReleaseIsNoKeyUp()
{
    TGridFixture F;
    QVERIFY(F.Show());
    int Ups = 0;
    F.Grid->OnKeyUp = [&Ups](TDrawGrid*, int&, Qt::KeyboardModifiers) { ++Ups; };
    QKeyEvent Repeated(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(F.Grid, &Repeated);
    QCOMPARE(Ups, 0);
    QKeyEvent Released(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(F.Grid, &Released);
    QCOMPARE(Ups, 1);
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

    TGridFixture F;
    QVERIFY(F.Show());
    F.Start(2, 5, 0);
    QTest::keyClick(F.Grid, static_cast<Qt::Key>(key), modifiers);
    QVERIFY((forward ? F.After : F.Before)->hasFocus());
    QCOMPARE(QPoint(F.Grid->Col(), F.Grid->Row()), QPoint(2, 5));
    QCOMPARE(F.Selects, QStringList{});
}

void DrawGridTest::mouseClick_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QPoint>("cursor");

    // 5 columns and 8 rows in a viewport 250 wide and 10 rows high, cursor on (2,3).
    QTest::newRow("another cell") << int(Qt::LeftButton) << Centre(1, 6)
                                  << QStringList{Sel(1, 6, 2, 3)} << QPoint(1, 6);
    QTest::newRow("the current cell")
        << int(Qt::LeftButton) << Centre(2, 3) << QStringList{Sel(2, 3, 2, 3)} << QPoint(2, 3);
    QTest::newRow("the grid line right of a cell")
        << int(Qt::LeftButton) << QPoint(32, 40) << QStringList{Sel(0, 1, 2, 3)} << QPoint(0, 1);
    QTest::newRow("the last column's grid line") << int(Qt::LeftButton) << QPoint(5 * Pitch - 1, 40)
                                                 << QStringList{Sel(4, 1, 2, 3)} << QPoint(4, 1);
    QTest::newRow("beyond the last column")
        << int(Qt::LeftButton) << QPoint(5 * Pitch + 2, 40) << QStringList{} << QPoint(2, 3);
    QTest::newRow("below the last row")
        << int(Qt::LeftButton) << QPoint(40, 8 * Pitch + 2) << QStringList{} << QPoint(2, 3);
    QTest::newRow("right button") << int(Qt::RightButton) << Centre(1, 6) << QStringList{}
                                  << QPoint(2, 3);
}

void DrawGridTest::mouseClick()
{
    QFETCH(int, button);
    QFETCH(QPoint, pos);
    QFETCH(QStringList, events);
    QFETCH(QPoint, cursor);

    TGridFixture F(5, 8, 10, 250);
    QVERIFY(F.Show());
    F.Start(2, 3, 0);
    F.After->setFocus();
    QStringList Ups;
    F.Grid->OnMouseUp = [&Ups](TDrawGrid*, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                               int X, int Y) {
        Ups << QStringLiteral("%1 %2 %3,%4").arg(Button).arg(Shift).arg(X).arg(Y);
    };

    QTest::mouseClick(F.Grid->viewport(), static_cast<Qt::MouseButton>(button), Qt::ShiftModifier,
                      pos);
    QCOMPARE(F.Selects, events);
    QCOMPARE(QPoint(F.Grid->Col(), F.Grid->Row()), cursor);
    QCOMPARE(Ups, QStringList{QStringLiteral("%1 %2 %3,%4")
                                  .arg(button)
                                  .arg(int(Qt::ShiftModifier))
                                  .arg(pos.x())
                                  .arg(pos.y())});
    if (button == Qt::LeftButton)
        QVERIFY(F.Grid->hasFocus());
}

void DrawGridTest::dragSelectsEveryCellEntered()
{
    TGridFixture F;
    QVERIFY(F.Show());
    F.Start(2, 5, 0);
    QTest::mousePress(F.Grid->viewport(), Qt::LeftButton, {}, Centre(0, 1));
    F.Drag(Centre(0, 1) + QPoint(5, 5)); // still the same cell
    F.Drag(Centre(0, 2));
    F.Drag(Centre(1, 2));
    F.Drag(Centre(1, 2) - QPoint(5, 5));
    F.Drag(Centre(1, 3));
    QTest::mouseRelease(F.Grid->viewport(), Qt::LeftButton, {}, Centre(1, 3));
    QCOMPARE(F.Selects,
             (QStringList{Sel(0, 1, 2, 5), Sel(0, 2, 0, 1), Sel(1, 2, 0, 2), Sel(1, 3, 1, 2)}));

    // Without the button the pointer selects nothing.
    F.Selects.clear();
    QMouseEvent Hover(QEvent::MouseMove, Centre(3, 4),
                      F.Grid->viewport()->mapToGlobal(Centre(3, 4)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(F.Grid->viewport(), &Hover);
    QCOMPARE(F.Selects, QStringList{});

    // A refused cell is asked about once while the pointer stays in it.
    F.Allow = false;
    QTest::mousePress(F.Grid->viewport(), Qt::LeftButton, {}, Centre(3, 4));
    F.Drag(Centre(3, 4) + QPoint(3, 3));
    F.Drag(Centre(3, 4) - QPoint(3, 3));
    F.Drag(Centre(3, 5));
    QTest::mouseRelease(F.Grid->viewport(), Qt::LeftButton, {}, Centre(3, 5));
    QCOMPARE(F.Selects, (QStringList{Sel(3, 4, 1, 3), Sel(3, 5, 1, 3)}));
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
        << QStringList{Sel(2, 9, 2, 8), Sel(2, 10, 2, 9), Sel(2, 11, 2, 10)} << 2;
    QTest::newRow("above and left of the view")
        << QPoint(2, 5) << 4 << QPoint(-20, -20)
        << QStringList{Sel(1, 4, 2, 5), Sel(0, 3, 1, 4), Sel(0, 2, 0, 3)} << 2;
    QTest::newRow("right of the last column") << QPoint(2, 3) << 0 << QPoint(200, 3 * Pitch + 10)
                                              << QStringList{Sel(3, 3, 2, 3), Sel(4, 3, 3, 3)} << 0;
    QTest::newRow("below the view at the last row")
        << QPoint(2, 39) << 31 << QPoint(80, 350) << QStringList{Sel(2, 40, 2, 39)} << 31;
}

void DrawGridTest::dragPastTheCellsStepsOnTheTimer()
{
    QFETCH(QPoint, start);
    QFETCH(int, topRow);
    QFETCH(QPoint, pointer);
    QFETCH(QStringList, events);
    QFETCH(int, newTopRow);

    TGridFixture F;
    QVERIFY(F.Show());
    F.Start(start.x(), start.y(), topRow);
    QTest::mousePress(F.Grid->viewport(), Qt::LeftButton, {}, Centre(start.x(), start.y(), topRow));
    F.Selects.clear();

    F.Drag(pointer);
    QCOMPARE(F.Selects, QStringList{}); // leaving the cells selects nothing by itself
    QVERIFY(F.ScrollTimer()->isActive());
    QCOMPARE(F.ScrollTimer()->interval(), 60);
    for (int Step = 0; Step < 3; ++Step)
        F.Tick();
    QCOMPARE(F.Selects, events);
    QCOMPARE(F.Grid->TopRow(), newTopRow);

    // Back on a cell the pointer selects it and the timer rests; the release stops it.
    F.Selects.clear();
    F.Drag(Centre(0, newTopRow + 1, newTopRow));
    QCOMPARE(F.Selects.size(), 1);
    QVERIFY(F.Selects.front().startsWith(QStringLiteral("(0,%1) ").arg(newTopRow + 1)));
    QVERIFY(!F.ScrollTimer()->isActive());
    F.Drag(pointer);
    QVERIFY(F.ScrollTimer()->isActive());
    QTest::mouseRelease(F.Grid->viewport(), Qt::LeftButton, {}, pointer);
    QVERIFY(!F.ScrollTimer()->isActive());
}

void DrawGridTest::doubleClickSecondPressSelectsNothing()
{
    TGridFixture F;
    QVERIFY(F.Show());
    F.Start(2, 5, 0);
    int Ups = 0;
    F.Grid->OnMouseUp = [&Ups](TDrawGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        ++Ups;
    };
    const QPoint Pos = Centre(1, 2);
    QTest::mouseClick(F.Grid->viewport(), Qt::LeftButton, {}, Pos);
    QTest::mouseDClick(F.Grid->viewport(), Qt::LeftButton, {}, Pos);
    QTest::mouseRelease(F.Grid->viewport(), Qt::LeftButton, {}, Pos);
    QCOMPARE(F.Selects, QStringList{Sel(1, 2, 2, 5)});
    QCOMPARE(Ups, 2);
}

void DrawGridTest::wheel_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("topRow");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("newTopRow");

    QTest::newRow("a notch down") << 5 << 0 << QList<int>{-120} << QStringList{Sel(2, 6, 2, 5)}
                                  << 0;
    QTest::newRow("a notch up") << 5 << 0 << QList<int>{120} << QStringList{Sel(2, 4, 2, 5)} << 0;
    QTest::newRow("two notches at once")
        << 5 << 0 << QList<int>{-240} << QStringList{Sel(2, 6, 2, 5), Sel(2, 7, 2, 6)} << 0;
    QTest::newRow("half a notch") << 5 << 0 << QList<int>{-60} << QStringList{} << 0;
    QTest::newRow("two halves") << 5 << 0 << QList<int>{-60, -60} << QStringList{Sel(2, 6, 2, 5)}
                                << 0;
    QTest::newRow("up in row 0") << 0 << 0 << QList<int>{120} << QStringList{} << 0;
    QTest::newRow("up in row 0, then down")
        << 0 << 0 << QList<int>{120, -120} << QStringList{Sel(2, 1, 2, 0)} << 0;
    QTest::newRow("down in the last row") << 40 << 31 << QList<int>{-120} << QStringList{} << 31;
    QTest::newRow("down out of the view")
        << 9 << 0 << QList<int>{-120} << QStringList{Sel(2, 10, 2, 9)} << 1;
}

void DrawGridTest::wheel()
{
    QFETCH(int, row);
    QFETCH(int, topRow);
    QFETCH(QList<int>, deltas);
    QFETCH(QStringList, events);
    QFETCH(int, newTopRow);

    TGridFixture F;
    QVERIFY(F.Show());
    F.Start(2, row, topRow);
    for (int Delta : deltas)
        F.Wheel(Delta);
    QCOMPARE(F.Selects, events);
    QCOMPARE(F.Grid->TopRow(), newTopRow);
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

    TGridFixture F(5, rows);
    F.Grid->resize(F.Grid->width(), height);
    QVERIFY(F.Show());
    QCOMPARE(F.Grid->viewport()->height(), height);
    F.Start(2, 0, 0);
    F.Grid->SetTopRow(topRow);
    QCOMPARE(F.Grid->TopRow(), newTopRow);
    QCOMPARE(F.Grid->VisibleRowCount(), visible);
    QCOMPARE(QPoint(F.Grid->Col(), F.Grid->Row()), QPoint(2, 0));
    QCOMPARE(F.Selects, QStringList{});

    const QScrollBar* Bar = F.Grid->verticalScrollBar();
    QCOMPARE(Bar->value(), newTopRow);
    QCOMPARE(Bar->maximum(), std::max(0, rows - fit));
    QCOMPARE(Bar->pageStep(), fit);
    QCOMPARE(Bar->singleStep(), 1);
    QCOMPARE(Bar->isVisible(), rows > fit);
    QVERIFY(!F.Grid->horizontalScrollBar()->isVisible());
}

void DrawGridTest::viewportChangesKeepTheTopRowValid()
{
    TGridFixture F;
    QVERIFY(F.Show());
    F.Start(2, 35, 31);
    F.Grid->resize(F.Grid->width(), 20 * Pitch);
    QCOMPARE(F.Grid->TopRow(), 21);
    QCOMPARE(F.Grid->VisibleRowCount(), 20);
    F.Grid->resize(F.Grid->width(), 50 * Pitch);
    QCOMPARE(F.Grid->TopRow(), 0);
    QCOMPARE(F.Grid->VisibleRowCount(), 41);
    QTRY_VERIFY(!F.Grid->verticalScrollBar()->isVisible());
    QCOMPARE(F.Selects, QStringList{});
}

void DrawGridTest::scrollBarThumbScrollsWithoutMovingTheCursor()
{
    TGridFixture F;
    QVERIFY(F.Show());
    F.Start(2, 5, 0);
    QScrollBar* Bar = F.Grid->verticalScrollBar();
    QVERIFY(Bar->hasTracking());
    Bar->setSliderDown(true);
    Bar->setSliderPosition(7); // the thumb dragged, not yet let go
    QCOMPARE(F.Grid->TopRow(), 7);
    Bar->setSliderDown(false);
    QCOMPARE(QPoint(F.Grid->Col(), F.Grid->Row()), QPoint(2, 5));
    QCOMPARE(F.Selects, QStringList{});
    QCOMPARE(F.Grid->CellRect(1, 7), QRect(Pitch, 0, 32, 32));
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
    TGridFixture F(5, Rows, VisibleRows);
    QVERIFY(F.Show());
    F.Grid->SetTopRow(TopRow);
    QCOMPARE(F.Grid->TopRow(), TopRow);
    QScrollBar* Bar = F.Grid->verticalScrollBar();
    QScrollBar Plain(Qt::Vertical, &F.Window);
    Plain.setRange(Bar->minimum(), Bar->maximum());
    Plain.setPageStep(Bar->pageStep());
    Plain.setSingleStep(Bar->singleStep());
    Plain.setValue(Bar->value());
    Plain.setGeometry(QRect(QPoint(F.Window.width() - Bar->width(), 0), Bar->size()));
    Plain.show();
    QCoreApplication::processEvents();
    QCOMPARE(Bar->grab().toImage(), Plain.grab().toImage());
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
    TGridFixture F(5, Rows, VisibleRows);
    QVERIFY(F.Show());
    QScrollBar* Bar = F.Grid->verticalScrollBar();
    const int Last = Bar->maximum();
    std::vector<int> Tops;
    for (int Top = 1; Top <= Last; ++Top)
        Tops.push_back(Top);
    for (int Top : {Last - 1, Last / 2, Last / 2 + 3, 1, 0, 2, Last})
        Tops.push_back(Top);
    for (int Top : Tops) {
        F.Grid->SetTopRow(Top);
        QCoreApplication::processEvents();
        const QImage Window =
            QGuiApplication::primaryScreen()->grabWindow(F.Window.winId()).toImage();
        // In device pixels: the window may be scaled.
        const qreal Ratio = qreal(Window.width()) / F.Window.width();
        const QRect Area(Bar->mapTo(&F.Window, QPoint(0, 0)) * Ratio, Bar->size() * Ratio);
        const QImage Shown = Window.copy(Area).convertToFormat(QImage::Format_RGB32);
        const QImage Whole = Bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(Shown == Whole, qPrintable(QStringLiteral("top row %1").arg(Top)));
    }
}

// A move of the view repaints the scroll bar around the handle's old and new places
// only, not the whole bar (which cost most of a move that re-centres the view).
void DrawGridTest::scrollingRepaintsTheScrollBarOnlyAroundItsHandle()
{
    TGridFixture F(5, 41, 10);
    QVERIFY(F.Show());
    F.Grid->SetTopRow(14);
    QCoreApplication::processEvents();
    QScrollBar* Bar = F.Grid->verticalScrollBar();
    TPaintSpy Spy;
    Bar->installEventFilter(&Spy);
    F.Grid->SetTopRow(15);
    QTRY_VERIFY(!Spy.Regions.empty());
    Bar->removeEventFilter(&Spy);
    const QRect Handles = HandleRect(*Bar, 14) | HandleRect(*Bar, 15);
    QVERIFY(Spy.Regions.front().boundingRect().contains(Handles));
    QVERIFY(Spy.Regions.front().boundingRect().height() < Handles.height() + 10);
    QVERIFY(Handles.height() < Bar->height() / 2);
}

void DrawGridTest::cellGeometry_data()
{
    QTest::addColumn<int>("topRow");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPoint>("cell"); // (-1,-1): on no cell

    const QPoint None(-1, -1);
    QTest::newRow("origin") << 0 << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("last pixel of a cell") << 0 << QPoint(31, 31) << QPoint(0, 0);
    QTest::newRow("grid line corner") << 0 << QPoint(32, 32) << QPoint(0, 0);
    QTest::newRow("next column") << 0 << QPoint(33, 0) << QPoint(1, 0);
    QTest::newRow("last column's grid line") << 0 << QPoint(164, 300) << QPoint(4, 9);
    QTest::newRow("beyond the last column") << 0 << QPoint(165, 0) << None;
    QTest::newRow("left of the viewport") << 0 << QPoint(-1, 5) << None;
    QTest::newRow("below the viewport") << 0 << QPoint(5, 330) << None;
    QTest::newRow("scrolled") << 7 << QPoint(40, 70) << QPoint(1, 9);
    QTest::newRow("scrolled to the end") << 31 << QPoint(100, 329) << QPoint(3, 40);
}

void DrawGridTest::cellGeometry()
{
    QFETCH(int, topRow);
    QFETCH(QPoint, pos);
    QFETCH(QPoint, cell);

    TGridFixture F;
    QVERIFY(F.Show());
    F.Grid->SetTopRow(topRow);
    int Col = -1;
    int Row = -1;
    const bool OnCell = F.Grid->MouseToCell(pos, Col, Row);
    QCOMPARE(OnCell, cell != QPoint(-1, -1));
    if (!OnCell)
        return;
    QCOMPARE(QPoint(Col, Row), cell);
    const QRect Rect = F.Grid->CellRect(Col, Row);
    QCOMPARE(Rect, QRect(Col * Pitch, (Row - topRow) * Pitch, 32, 32));
    // The point is in the cell or on the grid line to its right or below it.
    QVERIFY(Rect.adjusted(0, 0, 1, 1).contains(pos));
    QVERIFY(F.Grid->CellRect(5, Row).isNull());
    QVERIFY(F.Grid->CellRect(Col, 41).isNull());
}

void DrawGridTest::sizeHintFollowsTheCounts()
{
    TDrawGrid Grid;
    Grid.SetColCount(6);
    Grid.SetRowCount(61);
    const int Frame = 2 * Grid.frameWidth();
    QCOMPARE(Grid.sizeHint(), QSize(6 * Pitch + Frame, 61 * Pitch + Frame));
    Grid.SetColCount(8);
    QCOMPARE(Grid.sizeHint().width(), 8 * Pitch + Frame);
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

    TGridFixture F;
    QVERIFY(F.Show());
    F.Start(2, 8, topRow);
    if (!focused)
        F.After->setFocus();
    std::vector<TDrawCall> Calls;
    const QColor Fill(20, 40, 200);
    F.Grid->OnDrawCell = [&](TDrawGrid* Sender, int ACol, int ARow, const QRect& Rect,
                             TGridDrawState State, QPainter& Canvas) {
        QCOMPARE(Sender, F.Grid);
        Calls.push_back({ACol, ARow, Rect, State});
        Canvas.fillRect(Rect, Fill);
    };
    const QImage Image = F.Grid->viewport()->grab().toImage();

    // Every cell in view, row by row from the top, each with its rectangle and flags.
    QCOMPARE(int(Calls.size()), 5 * 10);
    for (std::size_t I = 0; I < Calls.size(); ++I) {
        const TDrawCall& Call = Calls[I];
        const int Col = int(I) % 5;
        const int Row = topRow + int(I) / 5;
        QCOMPARE(QPoint(Call.Col, Call.Row), QPoint(Col, Row));
        QCOMPARE(Call.Rect, QRect(Col * Pitch, (Row - topRow) * Pitch, 32, 32));
        const bool Current = Col == 2 && Row == 8;
        QCOMPARE(Call.State.Selected, Current);
        QCOMPARE(Call.State.Focused, Current && focused);
        QVERIFY(!Call.State.Fixed);
    }

    // Silver lines on each cell's right and bottom edge, the handler's paint inside,
    // and the window colour beyond the last column.
    const QColor Silver(192, 192, 192);
    for (int Col = 0; Col < 5; ++Col) {
        QCOMPARE(Image.pixelColor(Col * Pitch + 32, 10), Silver);
        QCOMPARE(Image.pixelColor(Col * Pitch + 31, 10), Fill);
        QCOMPARE(Image.pixelColor(Col * Pitch, 10), Fill);
    }
    for (int Row = 0; Row < 10; ++Row) {
        QCOMPARE(Image.pixelColor(10, Row * Pitch + 32), Silver);
        QCOMPARE(Image.pixelColor(10, Row * Pitch + 31), Fill);
    }
    const QColor Base = F.Grid->viewport()->palette().color(QPalette::Base);
    QCOMPARE(Image.pixelColor(5 * Pitch, 10), Base);
    QCOMPARE(Image.pixelColor(240, 300), Base);
}

void DrawGridTest::moveRepaintsOnlyTheTwoCells()
{
    TGridFixture F;
    QVERIFY(F.Show());
    F.Start(1, 2, 0);
    // Each cell is filled with the colour of its paint generation and underlined,
    // over the grid line below it, in black.
    QColor Fill(0, 0, 255);
    std::vector<QPoint> Drawn;
    F.Grid->OnDrawCell = [&](TDrawGrid*, int ACol, int ARow, const QRect& Rect, TGridDrawState,
                             QPainter& Canvas) {
        Drawn.emplace_back(ACol, ARow);
        Canvas.fillRect(Rect, Fill);
        Canvas.fillRect(Rect.left(), Rect.bottom(), Rect.width() + 1, 2, Qt::black);
    };
    F.Grid->Repaint();
    QCOMPARE(int(Drawn.size()), 50);

    TPaintSpy Spy;
    F.Grid->viewport()->installEventFilter(&Spy);
    Drawn.clear();
    Fill = QColor(0, 255, 0);
    F.Grid->SetCol(3);
    QTRY_VERIFY(!Spy.Regions.empty());
    F.Grid->viewport()->removeEventFilter(&Spy);

    QCOMPARE(Spy.Regions.size(), std::size_t(1));
    QCOMPARE(Spy.Regions.front(), QRegion(F.Grid->CellRect(1, 2)) + F.Grid->CellRect(3, 2));
    QCOMPARE(Drawn, (std::vector<QPoint>{{1, 2}, {3, 2}}));

    // What the window shows: the two cells anew, the one between them and every
    // underline on the grid lines as they were.
    const QImage Shown = QGuiApplication::primaryScreen()->grabWindow(F.Window.winId()).toImage();
    const QPoint Origin = F.Grid->viewport()->mapTo(&F.Window, QPoint(0, 0));
    const auto At = [&](int X, int Y) { return Shown.pixelColor(Origin + QPoint(X, Y)); };
    QCOMPARE(At(1 * Pitch + 10, 2 * Pitch + 10), QColor(0, 255, 0));
    QCOMPARE(At(3 * Pitch + 10, 2 * Pitch + 10), QColor(0, 255, 0));
    QCOMPARE(At(2 * Pitch + 10, 2 * Pitch + 10), QColor(0, 0, 255));
    for (int Col = 0; Col < 5; ++Col)
        QCOMPARE(At(Col * Pitch + 10, 2 * Pitch + 32), QColor(Qt::black));
    QCOMPARE(At(1 * Pitch + 32, 2 * Pitch + 32), QColor(Qt::black));
}

void DrawGridTest::focusChangeRepaintsTheCurrentCell()
{
    TGridFixture F;
    QVERIFY(F.Show());
    F.Start(2, 4, 0);
    std::vector<TDrawCall> Calls;
    F.Grid->OnDrawCell = [&](TDrawGrid*, int ACol, int ARow, const QRect& Rect,
                             TGridDrawState State, QPainter&) {
        Calls.push_back({ACol, ARow, Rect, State});
    };
    QCoreApplication::processEvents();

    for (const bool ToGrid : {false, true}) {
        Calls.clear();
        if (ToGrid)
            F.Grid->setFocus();
        else
            F.After->setFocus();
        QTRY_VERIFY(!Calls.empty());
        QCOMPARE(int(Calls.size()), 1);
        QCOMPARE(QPoint(Calls.front().Col, Calls.front().Row), QPoint(2, 4));
        QVERIFY(Calls.front().State.Selected);
        QCOMPARE(Calls.front().State.Focused, ToGrid);
    }
}

TELLABY_REGISTER_TEST(DrawGridTest);

#include "DrawGridTest.moc"
