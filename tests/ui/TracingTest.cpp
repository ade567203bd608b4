// Tracing a line: every move of the cursor is checked against the course, whether it
// comes from the arrows, the digits, the grid's own keys or the mouse.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "ui/DrawGrid.h"
#include "ui/DropDownList.h"
#include "ui/MarqueeStatus.h"
#include "ui/uTBY.h"
#include "ui/uTBYcongrats.h"

#include <QAction>
#include <QScrollBar>
#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

class TracingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TGame> G;

    // Plays a space-separated list of actions: L R U D (arrows), digits, S (Shift
    // pressed), ^E (Ctrl+End), ^n and !n (digit n with Ctrl or Alt held), Cc,r (a click
    // on column c, row r).
    void Play(const QString& Actions)
    {
        for (const QString& A : Actions.split(' ', Qt::SkipEmptyParts)) {
            if (A == "L")
                G->Key(Qt::Key_Left);
            else if (A == "R")
                G->Key(Qt::Key_Right);
            else if (A == "U")
                G->Key(Qt::Key_Up);
            else if (A == "D")
                G->Key(Qt::Key_Down);
            else if (A == "S")
                G->Key(Qt::Key_Shift);
            else if (A == "^E")
                G->Key(Qt::Key_End, Qt::ControlModifier);
            else if (A.size() == 2 && (A[0] == '^' || A[0] == '!') && A[1].isDigit())
                G->Type(A[1].toLatin1(), A[0] == '^' ? Qt::ControlModifier : Qt::AltModifier);
            else if (A.startsWith('C')) {
                const QStringList Cell = A.mid(1).split(',');
                G->Click(Cell[0].toInt(), Cell[1].toInt());
            } else if (A.size() == 1 && A[0].isDigit())
                G->Type(A[0].toLatin1());
            else
                QFAIL(qPrintable("unknown action " + A));
        }
    }

    TfmTBY& W() { return G->Window(); }

    // Types the digit of a place in the next row where the working bell is not.
    void MissNextRow()
    {
        const int Next = G->Cursor().y() + 1;
        for (int P = 0; P < W().trace().bells(); ++P)
            if (W().trace().bellAt({P, Next}) != W().trace().workingBell()) {
                G->Type(static_cast<char>('1' + P));
                return;
            }
    }

private slots:
    void init()
    {
        G = TGame::WithBuiltinMethods();
        // Plain Bob Doubles, bell 2: 12345, 21435, 24153, 42513; the treble's path hidden,
        // so that only what the moves reveal is shown.
        G->ChooseBell(2);
        G->ChooseShow(1);
    }
    void cleanup() { G.reset(); }

    void startsOnTheWorkingBellsPlaceInRounds()
    {
        QCOMPARE(W().cbMethod->currentText(), QString("Plain Bob Doubles"));
        QCOMPARE(G->Cursor(), QPoint(1, 0));
        QVERIFY(W().trace().isShown({1, 0}));
        QCOMPARE(W().trace().mistakes(), 0);
        QCOMPARE(G->Caption(), QString("Tellaby"));
    }

    void movesAreChecked_data()
    {
        QTest::addColumn<QString>("Actions");
        QTest::addColumn<QPoint>("Cursor");
        QTest::addColumn<int>("Mistakes");
        QTest::addColumn<QPoint>("LastCorrect");
        QTest::addColumn<QString>("CursorCell"); // shown, red or plain

        QTest::newRow("left runs in") << "L" << QPoint(0, 1) << 0 << QPoint(0, 1) << "shown";
        QTest::newRow("right is a mistake") << "R" << QPoint(2, 1) << 1 << QPoint(1, 0) << "red";
        QTest::newRow("up goes back") << "R U" << QPoint(1, 0) << 1 << QPoint(1, 0) << "shown";
        QTest::newRow("digit 1") << "1" << QPoint(0, 1) << 0 << QPoint(0, 1) << "shown";
        QTest::newRow("digit 2") << "2" << QPoint(1, 1) << 1 << QPoint(1, 0) << "red";
        QTest::newRow("down is wrong here") << "D" << QPoint(1, 1) << 1 << QPoint(1, 0) << "red";
        QTest::newRow("down makes a place")
            << "L D" << QPoint(0, 2) << 0 << QPoint(0, 2) << "shown";
        QTest::newRow("digits beyond the stage")
            << "6 7 8 9" << QPoint(1, 0) << 0 << QPoint(1, 0) << "shown";
        QTest::newRow("left at the front") << "L L" << QPoint(0, 1) << 0 << QPoint(0, 1) << "shown";
        QTest::newRow("up in row 0") << "U" << QPoint(1, 0) << 0 << QPoint(1, 0) << "shown";
        QTest::newRow("zero in row 0") << "0" << QPoint(1, 0) << 0 << QPoint(1, 0) << "shown";
        QTest::newRow("on from a wrong cell")
            << "R R" << QPoint(3, 2) << 2 << QPoint(1, 0) << "red";
        QTest::newRow("zero goes back") << "R 0" << QPoint(1, 0) << 1 << QPoint(1, 0) << "shown";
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
        QTest::newRow("ctrl+digit keeps moves unchecked")
            << "^3 D D" << QPoint(1, 2) << 0 << QPoint(1, 0) << "plain";
        QTest::newRow("ctrl+end") << "^E" << QPoint(4, 40) << 0 << QPoint(1, 0) << "plain";
        QTest::newRow("right in the last place")
            << "^E R" << QPoint(4, 40) << 0 << QPoint(1, 0) << "plain";
        QTest::newRow("click the bell's cell")
            << "C1,3" << QPoint(1, 3) << 0 << QPoint(1, 3) << "shown";
        QTest::newRow("click a wrong cell") << "C2,1" << QPoint(2, 1) << 1 << QPoint(1, 0) << "red";
        QTest::newRow("the same wrong cell again")
            << "C2,1 C2,1" << QPoint(2, 1) << 2 << QPoint(1, 0) << "red";
        QTest::newRow("the start cell again")
            << "C1,0" << QPoint(1, 0) << 0 << QPoint(1, 0) << "shown";
    }

    void movesAreChecked()
    {
        QFETCH(QString, Actions);
        QFETCH(QPoint, Cursor);
        QFETCH(int, Mistakes);
        QFETCH(QPoint, LastCorrect);
        QFETCH(QString, CursorCell);
        Play(Actions);
        QCOMPARE(G->Cursor(), Cursor);
        QCOMPARE(W().trace().mistakes(), Mistakes);
        QCOMPARE(G->Beeps, Mistakes);
        QCOMPARE(QPoint(W().trace().lastCorrect().place, W().trace().lastCorrect().row),
                 LastCorrect);
        QCOMPARE(G->Caption(),
                 Mistakes == 0 ? QString("Tellaby") : QString("Mistakes : %1").arg(Mistakes));
        QCOMPARE(W().trace().isShown({Cursor.x(), Cursor.y()}), CursorCell == "shown");
        QCOMPARE(W().trace().isMistake({Cursor.x(), Cursor.y()}), CursorCell == "red");
        QVERIFY(G->Messages.isEmpty());
        QVERIFY(!G->CongratsShown());
    }

    void uncheckedMovesRevealNothing()
    {
        Play("S D D D");
        QVERIFY(!W().trace().isShown({1, 1}));
        QVERIFY(!W().trace().isMistake({1, 1}));
        QVERIFY(W().NoCheck());
        Play("L"); // a program move turns checking back on
        QVERIFY(!W().NoCheck());
    }

    void theEndOfTheLineIsAnnounced_data()
    {
        QTest::addColumn<bool>("HideExit");
        QTest::addColumn<QString>("Message");
        QTest::newRow("no mistakes")
            << false
            << "Congratulations you have made it to the end without any mistakes"
               " ... now try it the hard way ... with the Hide Bell Exit option";
        QTest::newRow("hide bell exit")
            << true << "Congratulations you have made it to the end without any mistakes";
    }

    void theEndOfTheLineIsAnnounced()
    {
        QFETCH(bool, HideExit);
        QFETCH(QString, Message);
        if (HideExit)
            W().miHideExit->trigger();
        G->RingTo(39);
        QVERIFY(!G->CongratsShown());
        G->RingTo(40);
        QCOMPARE(G->Cursor(), QPoint(1, 40));
        QVERIFY(G->CongratsShown());
        QCOMPARE(G->Congrats()->msCongrats->Caption(), Message);
        QVERIFY(W().isEnabled()); // not modal: the main window stays usable
    }

    void anEndReachedWithoutTracingSaysSo()
    {
        // Scrolled to the end with the scroll bar, which checks nothing, and one click.
        QScrollBar* Bar = W().dgLine->verticalScrollBar();
        Bar->setValue(Bar->maximum());
        G->Click(1, 40);
        QCOMPARE(G->Cursor(), QPoint(1, 40));
        QVERIFY(G->CongratsShown());
        QCOMPARE(G->Congrats()->msCongrats->Caption(),
                 QString("You reached the end, but 39 changes were not traced."));
    }

    void theLastRowAnnouncesAgainWithTheCount()
    {
        G->RingTo(40);
        TfmTBYcongrats* const First = G->Congrats();
        First->hide();
        Play("R"); // along the last row: the grid's own move, checked
        QCOMPARE(W().trace().mistakes(), 1);
        QVERIFY(!G->CongratsShown());
        Play("L");
        QCOMPARE(G->Cursor(), QPoint(1, 40));
        QVERIFY(G->CongratsShown());
        QCOMPARE(G->Congrats(), First); // the same window, shown again
        QCOMPARE(G->Congrats()->msCongrats->Caption(),
                 QString("You made 1 mistakes ... Better luck next time"));
        Play("U"); // in the last row Up goes back to the last correct place: here already
        QCOMPARE(G->Cursor(), QPoint(1, 40));
        Play("0"); // and "0" does nothing
        QCOMPARE(G->Cursor(), QPoint(1, 40));
    }

    void soundOffStillCountsAndPaints()
    {
        W().miSoundOff->trigger();
        QVERIFY(W().miSoundOff->isChecked());
        Play("R");
        QCOMPARE(W().trace().mistakes(), 1);
        QCOMPARE(G->Beeps, 0);
        QVERIFY(W().trace().isMistake({2, 1}));
    }

    void hideBellExitShowsOnlyWhereTheBellCameFrom()
    {
        W().miHideExit->trigger();
        G->ChooseBell(3);                         // a new line with the exit hidden from the start
        QCOMPARE(W().trace().pieceAt({2, 0}), 3); // the start cell keeps its exit
        Play("R"); // bell 3 goes to place 4 in row 1 (21435): code 7 loses its exit
        QCOMPARE(W().trace().mistakes(), 0);
        QCOMPARE(W().trace().pieceAt({3, 1}), 4);
        W().miHideExit->trigger();                // unchecked in mid-line
        QCOMPARE(W().trace().pieceAt({3, 1}), 4); // cells already revealed keep their drawing
        Play("R"); // 24153: bell 3 at place 5, making it into row 3: code 6 in full
        QCOMPARE(W().trace().pieceAt({4, 2}), 6);
    }

    void startAgainRebuildsTheSameLine()
    {
        Play("L D 5 5");
        QCOMPARE(W().trace().mistakes(), 2);
        G->Key(Qt::Key_F2);
        QCOMPARE(W().trace().mistakes(), 0);
        QCOMPARE(G->Caption(), QString("Tellaby"));
        QCOMPARE(G->Cursor(), QPoint(1, 0));
        QCOMPARE(QPoint(W().trace().lastCorrect().place, W().trace().lastCorrect().row),
                 QPoint(1, 0));
        for (int R = 0; R <= W().trace().changes(); ++R)
            for (int P = 0; P < 5; ++P) {
                QVERIFY(!W().trace().isMistake({P, R}));
                QCOMPARE(W().trace().isShown({P, R}), R == 0 && P == 1);
            }
    }

    void startAgainInTheBellsOwnColumnResetsTheLastCorrectPlace()
    {
        G->RingTo(12);
        Play("S"); // move unchecked into the working bell's column further down
        G->Key(Qt::Key_Down);
        G->Key(Qt::Key_Home);
        G->Key(Qt::Key_Right);
        QCOMPARE(G->Cursor().x(), 1);
        G->Key(Qt::Key_F2);
        QCOMPARE(QPoint(W().trace().lastCorrect().place, W().trace().lastCorrect().row),
                 QPoint(1, 0));
        QCOMPARE(G->Cursor(), QPoint(1, 0));
    }

    void changingStageInMidLineCountsNothing()
    {
        G->ChooseMethod("Plain Bob Minor");
        G->ChooseBell(6);
        Play("S");
        for (int I = 0; I < 20; ++I)
            G->Key(Qt::Key_Down);
        QCOMPARE(G->Cursor(), QPoint(5, 20));
        G->ChooseMethod("Plain Bob Doubles");
        QCOMPARE(W().cbBell->count(), 5);
        QCOMPARE(W().cbBell->currentText(), QString("5"));
        QCOMPARE(G->Cursor(), QPoint(4, 0));
        QCOMPARE(W().trace().mistakes(), 0);
        QCOMPARE(G->Beeps, 0);
        QVERIFY(!G->CongratsShown());
        for (int R = 0; R <= W().trace().changes(); ++R)
            for (int P = 0; P < 5; ++P) {
                QVERIFY(!W().trace().isMistake({P, R}));
                QCOMPARE(W().trace().isShown({P, R}), R == 0 && P == 4);
            }
        G->ChooseMethod("Plain Bob Minor");
        QCOMPARE(W().cbBell->currentText(), QString("5")); // bell 5 is kept on six
    }

    void theViewFollowsACorrectCursor()
    {
        const int Half = W().dgLine->VisibleRowCount() / 2;
        QVERIFY(Half >= 3);
        G->RingTo(2);
        QCOMPARE(W().dgLine->TopRow(), 0); // near the top the view stays
        G->RingTo(Half + 5);
        QCOMPARE(W().dgLine->TopRow(), 5);
        const int Top = W().dgLine->TopRow();
        MissNextRow(); // off the line: the view stays where it is
        MissNextRow();
        QCOMPARE(W().trace().mistakes(), 2);
        QCOMPARE(W().dgLine->TopRow(), Top);
        G->RingTo(40 - 1);
        QVERIFY(W().dgLine->TopRow() <= 41 - W().dgLine->VisibleRowCount());
    }

    void theTrebleAsWorkingBellIsShownAndHiddenWithTheChoice()
    {
        G->ChooseShow(0);
        G->ChooseBell(1);
        for (int R = 0; R <= 40; ++R)
            for (int P = 0; P < 5; ++P)
                QCOMPARE(W().trace().isShown({P, R}), W().trace().bellAt({P, R}) == 1);
        G->RingTo(3);
        G->ChooseShow(1);
        for (int R = 0; R <= 40; ++R)
            for (int P = 0; P < 5; ++P)
                QVERIFY(!W().trace().isShown({P, R}));
        G->RingTo(4);
        QVERIFY(
            W().trace().isShown({G->Cursor().x(), 4})); // cells rung after the change appear again
    }

    void changingTheTrebleDisplayKeepsTheLine()
    {
        G->ChooseShow(0);
        Play("L R");
        const int Mistakes = W().trace().mistakes();
        const QPoint Cursor = G->Cursor();
        G->ChooseShow(1);
        QCOMPARE(W().trace().mistakes(), Mistakes);
        QCOMPARE(G->Cursor(), Cursor);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W().dgLine));
        for (int R = 0; R <= 40; ++R)
            for (int P = 0; P < 5; ++P)
                if (W().trace().bellAt({P, R}) == 1)
                    QVERIFY(!W().trace().isShown({P, R}));
        G->ChooseShow(0);
        QVERIFY(W().trace().isShown({0, 0}));
    }
};

TELLABY_REGISTER_TEST(TracingTest);
#include "TracingTest.moc"
