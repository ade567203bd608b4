// Tracing a line: every move of the cursor is checked against the course, whether it
// comes from the arrows, the digits, the grid's own keys or the mouse.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "ui/DropDownList.h"
#include "ui/EndOfLineWindow.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"
#include "ui/MarqueeLabel.h"

#include <QAction>
#include <QScrollBar>
#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

// Each test slot gets a fresh Game from init and loses it in cleanup, so no cursor, mistake count
// or option carries from one test to the next; play and missNextRow drive that Game as a ringer
// would, by keys and clicks.
class TracingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Game> m_game;

    // Plays a space-separated list of actions: L R U D (arrows), digits, S (Shift
    // pressed), ^E (Ctrl+End), ^n and !n (digit n with Ctrl or Alt held), Cc,r (a click
    // on column c, row r).
    void play(const QString& actions)
    {
        // SkipEmptyParts lets action strings hold doubled spaces. An unknown token records a
        // failure through QFAIL and returns from play, so the tokens after it are not played.
        for (const QString& a : actions.split(' ', Qt::SkipEmptyParts)) {
            if (a == "L")
                m_game->key(Qt::Key_Left);
            else if (a == "R")
                m_game->key(Qt::Key_Right);
            else if (a == "U")
                m_game->key(Qt::Key_Up);
            else if (a == "D")
                m_game->key(Qt::Key_Down);
            else if (a == "S")
                m_game->key(Qt::Key_Shift);
            else if (a == "^E")
                m_game->key(Qt::Key_End, Qt::ControlModifier);
            else if (a.size() == 2 && (a[0] == '^' || a[0] == '!') && a[1].isDigit())
                m_game->type(a[1].toLatin1(), a[0] == '^' ? Qt::ControlModifier : Qt::AltModifier);
            else if (a.startsWith('C')) {
                // "C2,1" splits into "2" and "1": column 2, row 1. Every click token must carry
                // both numbers, since the second part is read without a check.
                const QStringList cell = a.mid(1).split(',');
                m_game->click(cell[0].toInt(), cell[1].toInt());
            } else if (a.size() == 1 && a[0].isDigit())
                m_game->type(a[0].toLatin1());
            else
                QFAIL(qPrintable("unknown action " + a));
        }
    }

    MainWindow& w() { return m_game->window(); }

    // Types the digit of a place in the next row where the working bell is not.
    void missNextRow()
    {
        // next is the row under the cursor. The loop tries places from the front and types the
        // first whose bell is not the working bell. With bell 2 in row 0, row 1 is 21435: place 0
        // holds bell 2 and is skipped, and place 1 holds bell 1, so "2" is typed.
        const int next = m_game->cursor().y() + 1;
        for (int p = 0; p < m_game->trace().bells(); ++p)
            if (m_game->trace().bellAt({p, next}) != m_game->trace().workingBell()) {
                // Places are typed 1-based, so place index p becomes the digit '1' + p.
                m_game->type(static_cast<char>('1' + p));
                // Only one digit is typed, so each call adds exactly one mistake; two calls in a
                // row give two, as theViewFollowsACorrectCursor expects.
                return;
            }
    }

private slots:
    void init()
    {
        m_game = Game::withBuiltinMethods();
        // Plain Bob Doubles, bell 2: 12345, 21435, 24153, 42513; the treble's path hidden,
        // so that only what the moves reveal is shown.
        m_game->chooseBell(2);
        m_game->chooseShow(1);
    }
    void cleanup() { m_game.reset(); }

    // In rounds 12345 bell 2 stands at place index 1, so the cursor starts at (1, 0). Only that
    // cell is revealed, nothing is counted, and the caption is the bare program name.
    void startsOnTheWorkingBellsPlaceInRounds()
    {
        QCOMPARE(m_game->methodList()->currentText(), QString("Plain Bob Doubles"));
        QCOMPARE(m_game->cursor(), QPoint(1, 0));
        QVERIFY(m_game->trace().isShown({1, 0}));
        QCOMPARE(m_game->trace().mistakes(), 0);
        QCOMPARE(m_game->caption(), QString("Tellaby"));
    }

    // Cursor and LastCorrect are (place, row). cursorCell says what the cursor's cell shows:
    // "shown" when revealed, "red" when marked a mistake, "plain" when neither.
    void movesAreChecked_data()
    {
        QTest::addColumn<QString>("Actions");
        QTest::addColumn<QPoint>("Cursor");
        QTest::addColumn<int>("Mistakes");
        QTest::addColumn<QPoint>("LastCorrect");
        QTest::addColumn<QString>("cursorCell"); // shown, red or plain

        // From 12345 to 21435 bell 2 goes from place index 1 to 0, so Left is the correct step and
        // Right lands on bell 4, a mistake that leaves the last correct cell at (1, 0).
        QTest::newRow("left runs in") << "L" << QPoint(0, 1) << 0 << QPoint(0, 1) << "shown";
        QTest::newRow("right is a mistake") << "R" << QPoint(2, 1) << 1 << QPoint(1, 0) << "red";
        // Up from a wrong cell goes back to the last correct cell, but the mistake already counted
        // stays.
        QTest::newRow("up goes back") << "R U" << QPoint(1, 0) << 1 << QPoint(1, 0) << "shown";
        // A digit n steps to place n of the next row: "1" reaches (0, 1), where bell 2 is, and "2"
        // reaches (1, 1), where it is not.
        QTest::newRow("digit 1") << "1" << QPoint(0, 1) << 0 << QPoint(0, 1) << "shown";
        QTest::newRow("digit 2") << "2" << QPoint(1, 1) << 1 << QPoint(1, 0) << "red";
        // Down keeps the place, which is wrong from rounds. After L, though, 21435 to 24153 keeps
        // bell 2 in place index 0, so D is right and reaches (0, 2).
        QTest::newRow("down is wrong here") << "D" << QPoint(1, 1) << 1 << QPoint(1, 0) << "red";
        QTest::newRow("down makes a place")
            << "L D" << QPoint(0, 2) << 0 << QPoint(0, 2) << "shown";
        // There are only five places, so the digits 6 to 9 name none; each is ignored, with no
        // move and no count.
        QTest::newRow("digits beyond the stage")
            << "6 7 8 9" << QPoint(1, 0) << 0 << QPoint(1, 0) << "shown";
        // At place 0 there is nothing further left, so the second L is ignored rather than
        // counted.
        QTest::newRow("left at the front") << "L L" << QPoint(0, 1) << 0 << QPoint(0, 1) << "shown";
        QTest::newRow("up in row 0") << "U" << QPoint(1, 0) << 0 << QPoint(1, 0) << "shown";
        // Like Up, "0" has nowhere to go back to from the start cell.
        QTest::newRow("zero in row 0") << "0" << QPoint(1, 0) << 0 << QPoint(1, 0) << "shown";
        // Moves go on being checked off the line: R from the red (2, 1) reaches (3, 2) and counts
        // a second mistake.
        QTest::newRow("on from a wrong cell")
            << "R R" << QPoint(3, 2) << 2 << QPoint(1, 0) << "red";
        // After a mistake, "0" returns to the last correct cell as Up does.
        QTest::newRow("zero goes back") << "R 0" << QPoint(1, 0) << 1 << QPoint(1, 0) << "shown";
        // Shift turns checking off: two Downs reach (1, 2) with nothing counted, revealed or
        // painted red. A later R is a program move, checked again: (2, 2) holds bell 1 in 24153,
        // so it counts.
        QTest::newRow("shift, then down")
            << "S D D" << QPoint(1, 2) << 0 << QPoint(1, 0) << "plain";
        QTest::newRow("then a program move")
            << "S D R" << QPoint(2, 2) << 1 << QPoint(1, 0) << "red";
        // Ctrl only turns checking off; Alt or Ctrl with a digit makes no move.
        QTest::newRow("ctrl+digit of the bell's place")
            << "^1" << QPoint(1, 0) << 0 << QPoint(1, 0) << "shown";
        QTest::newRow("ctrl+digit of a wrong place")
            << "^3" << QPoint(1, 0) << 0 << QPoint(1, 0) << "shown";
        QTest::newRow("alt+digit") << "!3" << QPoint(1, 0) << 0 << QPoint(1, 0) << "shown";
        // Ctrl with a digit turns checking off as Shift does, so the Downs after it count nothing.
        QTest::newRow("ctrl+digit keeps moves unchecked")
            << "^3 D D" << QPoint(1, 2) << 0 << QPoint(1, 0) << "plain";
        // Ctrl+End jumps unchecked to the last place of row 40. There, R has no place to go and
        // counts nothing.
        QTest::newRow("ctrl+end") << "^E" << QPoint(4, 40) << 0 << QPoint(1, 0) << "plain";
        QTest::newRow("right in the last place")
            << "^E R" << QPoint(4, 40) << 0 << QPoint(1, 0) << "plain";
        // A click is checked like a move. Row 3 is 42513, so bell 2 is at place index 1 and the
        // click is correct. A wrong cell counts on every click, even the same cell twice.
        QTest::newRow("click the bell's cell")
            << "C1,3" << QPoint(1, 3) << 0 << QPoint(1, 3) << "shown";
        QTest::newRow("click a wrong cell") << "C2,1" << QPoint(2, 1) << 1 << QPoint(1, 0) << "red";
        QTest::newRow("the same wrong cell again")
            << "C2,1 C2,1" << QPoint(2, 1) << 2 << QPoint(1, 0) << "red";
        QTest::newRow("the start cell again")
            << "C1,0" << QPoint(1, 0) << 0 << QPoint(1, 0) << "shown";
    }

    // Each row plays its Actions from the state init leaves. Every mistake must beep once, the
    // caption must read "Mistakes : n" once n is above 0, and no message or end-of-line window may
    // appear.
    void movesAreChecked()
    {
        QFETCH(QString, Actions);
        QFETCH(QPoint, Cursor);
        QFETCH(int, Mistakes);
        QFETCH(QPoint, LastCorrect);
        QFETCH(QString, cursorCell);
        play(Actions);
        QCOMPARE(m_game->cursor(), Cursor);
        QCOMPARE(m_game->trace().mistakes(), Mistakes);
        QCOMPARE(m_game->beeps, Mistakes);
        QCOMPARE(QPoint(m_game->trace().lastCorrect().place, m_game->trace().lastCorrect().row),
                 LastCorrect);
        QCOMPARE(m_game->caption(),
                 Mistakes == 0 ? QString("Tellaby") : QString("Mistakes : %1").arg(Mistakes));
        QCOMPARE(m_game->trace().isShown({Cursor.x(), Cursor.y()}), cursorCell == "shown");
        QCOMPARE(m_game->trace().isMistake({Cursor.x(), Cursor.y()}), cursorCell == "red");
        QVERIFY(m_game->messages.isEmpty());
        QVERIFY(!m_game->congratsShown());
    }

    // The cursor passed (1, 1) unchecked, so that cell stays neither revealed nor red. The grid
    // reports checksMoves false until a program move.
    void uncheckedMovesRevealNothing()
    {
        play("S D D D");
        QVERIFY(!m_game->trace().isShown({1, 1}));
        QVERIFY(!m_game->trace().isMistake({1, 1}));
        QVERIFY(!m_game->gridWidget()->checksMoves());
        play("L"); // a program move turns checking back on
        QVERIFY(m_game->gridWidget()->checksMoves());
    }

    // With Hide Bell Exit on, the message drops its advice to try that option.
    void theEndOfTheLineIsAnnounced_data()
    {
        QTest::addColumn<bool>("hideExit");
        QTest::addColumn<QString>("message");
        QTest::newRow("no mistakes")
            << false
            << "Congratulations you have made it to the end without any mistakes"
               " ... now try it the hard way ... with the Hide Bell Exit option";
        QTest::newRow("hide bell exit")
            << true << "Congratulations you have made it to the end without any mistakes";
    }

    void theEndOfTheLineIsAnnounced()
    {
        QFETCH(bool, hideExit);
        QFETCH(QString, message);
        if (hideExit)
            m_game->action("hideBellExitAction")->trigger();
        // Reaching row 39 announces nothing; only reaching row 40, the last, does.
        m_game->ringTo(39);
        QVERIFY(!m_game->congratsShown());
        m_game->ringTo(40);
        QCOMPARE(m_game->cursor(), QPoint(1, 40));
        QVERIFY(m_game->congratsShown());
        QCOMPARE(m_game->congrats()->marquee->caption(), message);
        QVERIFY(m_game->window().isEnabled()); // not modal: the main window stays usable
    }

    // The scroll bar moves the view but not the cursor. The single click on (1, 40) is the bell's
    // last cell, and rows 1 to 39 were never traced, so the message counts 39 untraced changes.
    void anEndReachedWithoutTracingSaysSo()
    {
        // Scrolled to the end with the scroll bar, which checks nothing, and one click.
        QScrollBar* bar = m_game->gridWidget()->verticalScrollBar();
        bar->setValue(bar->maximum());
        m_game->click(1, 40);
        QCOMPARE(m_game->cursor(), QPoint(1, 40));
        QVERIFY(m_game->congratsShown());
        QCOMPARE(m_game->congrats()->marquee->caption(),
                 QString("You reached the end, but 39 changes were not traced."));
    }

    // After the window is hidden, a checked R along row 40 counts a mistake. Coming back to (1,
    // 40) announces again, in the same window, now giving the count.
    void theLastRowAnnouncesAgainWithTheCount()
    {
        m_game->ringTo(40);
        EndOfLineWindow* const first = m_game->congrats();
        first->hide();
        play("R"); // along the last row: the grid's own move, checked
        QCOMPARE(m_game->trace().mistakes(), 1);
        QVERIFY(!m_game->congratsShown());
        play("L");
        QCOMPARE(m_game->cursor(), QPoint(1, 40));
        QVERIFY(m_game->congratsShown());
        QCOMPARE(m_game->congrats(), first); // the same window, shown again
        QCOMPARE(m_game->congrats()->marquee->caption(),
                 QString("You made 1 mistakes ... Better luck next time"));
        play("U"); // in the last row Up goes back to the last correct place: here already
        QCOMPARE(m_game->cursor(), QPoint(1, 40));
        play("0"); // and "0" does nothing
        QCOMPARE(m_game->cursor(), QPoint(1, 40));
    }

    // Sound off only silences the beep: the mistake is still counted and its cell still painted
    // red.
    void soundOffStillCountsAndPaints()
    {
        m_game->action("soundOffAction")->trigger();
        QVERIFY(m_game->action("soundOffAction")->isChecked());
        play("R");
        QCOMPARE(m_game->trace().mistakes(), 1);
        QCOMPARE(m_game->beeps, 0);
        QVERIFY(m_game->trace().isMistake({2, 1}));
    }

    // Bell 3 goes from place index 2 in rounds through 3 in 21435 to 4 in 24153, so R R follows it
    // correctly. The codes show that a cell keeps the drawing chosen when it was revealed,
    // whatever the option is later.
    void hideBellExitShowsOnlyWhereTheBellCameFrom()
    {
        m_game->action("hideBellExitAction")->trigger();
        m_game->chooseBell(3); // a new line with the exit hidden from the start
        QCOMPARE(m_game->trace().pieceAt({2, 0}), 3); // the start cell keeps its exit
        play("R"); // bell 3 goes to place 4 in row 1 (21435): code 7 loses its exit
        QCOMPARE(m_game->trace().mistakes(), 0);
        QCOMPARE(m_game->trace().pieceAt({3, 1}), 4);
        m_game->action("hideBellExitAction")->trigger(); // unchecked in mid-line
        QCOMPARE(m_game->trace().pieceAt({3, 1}), 4); // cells already revealed keep their drawing
        play("R"); // 24153: bell 3 at place 5, making it into row 3: code 6 in full
        QCOMPARE(m_game->trace().pieceAt({4, 2}), 6);
    }

    // L and D are correct to (0, 2). The first 5 lands on bell 3 in 42513 and the second on bell 1
    // in row 4, so two mistakes. F2 then clears the count and caption, returns cursor and last
    // correct cell to the start, and hides every cell but the start.
    void startAgainRebuildsTheSameLine()
    {
        play("L D 5 5");
        QCOMPARE(m_game->trace().mistakes(), 2);
        m_game->key(Qt::Key_F2);
        QCOMPARE(m_game->trace().mistakes(), 0);
        QCOMPARE(m_game->caption(), QString("Tellaby"));
        QCOMPARE(m_game->cursor(), QPoint(1, 0));
        QCOMPARE(QPoint(m_game->trace().lastCorrect().place, m_game->trace().lastCorrect().row),
                 QPoint(1, 0));
        for (int r = 0; r <= m_game->trace().changes(); ++r)
            for (int p = 0; p < 5; ++p) {
                QVERIFY(!m_game->trace().isMistake({p, r}));
                QCOMPARE(m_game->trace().isShown({p, r}), r == 0 && p == 1);
            }
    }

    // The unchecked keys leave the cursor in place index 1 below row 12. Starting again from there
    // must still put the last correct cell back in row 0.
    void startAgainInTheBellsOwnColumnResetsTheLastCorrectPlace()
    {
        m_game->ringTo(12);
        play("S"); // move unchecked into the working bell's column further down
        m_game->key(Qt::Key_Down);
        m_game->key(Qt::Key_Home);
        m_game->key(Qt::Key_Right);
        QCOMPARE(m_game->cursor().x(), 1);
        m_game->key(Qt::Key_F2);
        QCOMPARE(QPoint(m_game->trace().lastCorrect().place, m_game->trace().lastCorrect().row),
                 QPoint(1, 0));
        QCOMPARE(m_game->cursor(), QPoint(1, 0));
    }

    // With Plain Bob Minor and bell 6, the cursor goes 20 rows down unchecked to (5, 20). Five
    // bells have no bell 6, so bell 5 is chosen and the line restarts at its place in rounds, (4,
    // 0), with nothing counted or revealed. Going back to six keeps bell 5.
    void changingStageInMidLineCountsNothing()
    {
        m_game->chooseMethod("Plain Bob Minor");
        m_game->chooseBell(6);
        play("S");
        for (int i = 0; i < 20; ++i)
            m_game->key(Qt::Key_Down);
        QCOMPARE(m_game->cursor(), QPoint(5, 20));
        m_game->chooseMethod("Plain Bob Doubles");
        QCOMPARE(m_game->bellList()->count(), 5);
        QCOMPARE(m_game->bellList()->currentText(), QString("5"));
        QCOMPARE(m_game->cursor(), QPoint(4, 0));
        QCOMPARE(m_game->trace().mistakes(), 0);
        QCOMPARE(m_game->beeps, 0);
        QVERIFY(!m_game->congratsShown());
        for (int r = 0; r <= m_game->trace().changes(); ++r)
            for (int p = 0; p < 5; ++p) {
                QVERIFY(!m_game->trace().isMistake({p, r}));
                QCOMPARE(m_game->trace().isShown({p, r}), r == 0 && p == 4);
            }
        m_game->chooseMethod("Plain Bob Minor");
        QCOMPARE(m_game->bellList()->currentText(), QString("5")); // bell 5 is kept on six
    }

    // A correct cursor is kept near the middle of the view: at row half + 5 the top row is 5. Near
    // the top the view does not move, and moves off the line do not scroll it. Near the end the
    // top row is at most 41 minus the visible rows, so rows 0 to 40 fill the view.
    void theViewFollowsACorrectCursor()
    {
        const int half = m_game->gridWidget()->visibleRowCount() / 2;
        QVERIFY(half >= 3);
        m_game->ringTo(2);
        QCOMPARE(m_game->gridWidget()->topRow(), 0); // near the top the view stays
        m_game->ringTo(half + 5);
        QCOMPARE(m_game->gridWidget()->topRow(), 5);
        const int top = m_game->gridWidget()->topRow();
        missNextRow(); // off the line: the view stays where it is
        missNextRow();
        QCOMPARE(m_game->trace().mistakes(), 2);
        QCOMPARE(m_game->gridWidget()->topRow(), top);
        m_game->ringTo(40 - 1);
        QVERIFY(m_game->gridWidget()->topRow() <= 41 - m_game->gridWidget()->visibleRowCount());
    }

    // With the treble shown and chosen as the working bell, exactly the cells holding bell 1 are
    // revealed. Hiding it hides every cell, even those rung up to row 3. Ringing on to row 4
    // reveals the new cell.
    void theTrebleAsWorkingBellIsShownAndHiddenWithTheChoice()
    {
        m_game->chooseShow(0);
        m_game->chooseBell(1);
        for (int r = 0; r <= 40; ++r)
            for (int p = 0; p < 5; ++p)
                QCOMPARE(m_game->trace().isShown({p, r}), m_game->trace().bellAt({p, r}) == 1);
        m_game->ringTo(3);
        m_game->chooseShow(1);
        for (int r = 0; r <= 40; ++r)
            for (int p = 0; p < 5; ++p)
                QVERIFY(!m_game->trace().isShown({p, r}));
        m_game->ringTo(4);
        QVERIFY(m_game->trace().isShown(
            {m_game->cursor().x(), 4})); // cells rung after the change appear again
    }

    // Switching the treble display keeps the count and the cursor, and leaves focus on the grid.
    // Hiding it hides every cell of bell 1; showing it again brings back (0, 0), the treble in
    // rounds.
    void changingTheTrebleDisplayKeepsTheLine()
    {
        m_game->chooseShow(0);
        play("L R");
        const int mistakes = m_game->trace().mistakes();
        const QPoint cursor = m_game->cursor();
        m_game->chooseShow(1);
        QCOMPARE(m_game->trace().mistakes(), mistakes);
        QCOMPARE(m_game->cursor(), cursor);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_game->gridWidget()));
        for (int r = 0; r <= 40; ++r)
            for (int p = 0; p < 5; ++p)
                if (m_game->trace().bellAt({p, r}) == 1)
                    QVERIFY(!m_game->trace().isShown({p, r}));
        m_game->chooseShow(0);
        QVERIFY(m_game->trace().isShown({0, 0}));
    }
};

TELLABY_REGISTER_TEST(TracingTest);
#include "TracingTest.moc"
