// The ringer's progress kept by the game: each line finished or abandoned is recorded, read
// back after a restart, and a locked or damaged database does not stop the game. Progress
// suggests what to practise and starts it.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "store/MethodDatabase.h"
#include "store/PracticeHistory.h"
#include "ui/Dialogs.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"
#include "ui/MethodEditorDialog.h"
#include "ui/ProgressDialog.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

namespace {

const MethodRef Cambridge{MethodSource::File, "Cambridge Suprise Minor"};
const MethodRef PlainBob{MethodSource::File, "Plain Bob Minor"};

// Bell 2 of Cambridge from 4ths place bell (row 72), one lead, with one mistake in row 74
// where 3rds is made.
void traceFourthsWithAMistake(Game& g)
{
    g.chooseMethod("Cambridge Suprise Minor");
    g.chooseBell(2);
    g.action("oneLeadAction")->setChecked(true);
    g.window().startAt(4);
    g.type('3');
    g.type('4'); // the mistake
    g.type('0');
    g.ringTo(96);
}

std::vector<Attempt> attemptsIn(const QString& file, const MethodRef& method)
{
    MethodDatabase database(file);
    if (!database.openReadOnly())
        return {};
    return PracticeHistory(database).attempts(method);
}

} // namespace

class ProgressKeptTest : public QObject {
    Q_OBJECT
private slots:
    void aFinishedLineIsRecordedWithWhereTheMistakesWere()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        traceFourthsWithAMistake(*g);
        QVERIFY(g->congratsShown());
        // Recorded once the move is painted.
        QTRY_COMPARE(g->history().attempts(Cambridge).size(), std::size_t(1));
        const Attempt a = g->history().attempts(Cambridge).front();
        QVERIFY(a.finished);
        QCOMPARE(a.stage, 6);
        QCOMPARE(a.bell, 2);
        QCOMPARE(a.touch, QString());
        QCOMPARE(a.startPlaceBell, 4);
        QVERIFY(a.oneLead);
        QCOMPARE(a.changes, 24);
        QCOMPARE(a.mistakes, 1);
        QCOMPARE(a.mistakeMarks, (std::vector<MistakeMark>{{74, 4}}));
        QVERIFY(a.when.isValid());
        // Starting again does not record the finished line a second time.
        g->action("startAgainAction")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(g->history().attempts(Cambridge).size(), std::size_t(1));
    }

    // The end of a line is recorded a moment later, once it is painted; a line started in
    // that moment is not the line that ended, and is not recorded as finished.
    // A touch is recorded with its calling, and the time from the first move to the end by
    // the session's clock.
    void aTouchIsRecordedWithItsCallingAndItsTime()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        qint64 now = 1'700'000'000'000;
        g->setClock([&now] { return now; });
        g->chooseMethod("Plain Bob Minor");
        g->chooseBell(3);
        QString error;
        QVERIFY2(g->window().ringTouch("sH sH", {}, &error), qPrintable(error));
        QCOMPARE(g->trace().changes(), 120);
        now += 5000; // before the first move: not counted
        g->ringTo(1);
        now += 83'250;
        g->ringTo(120);
        QVERIFY(g->congratsShown());
        QTRY_COMPARE(g->history().attempts(PlainBob).size(), std::size_t(1));
        const Attempt a = g->history().attempts(PlainBob).front();
        QVERIFY(a.finished);
        QCOMPARE(a.touch, QString("sH sH"));
        QCOMPARE(a.changes, 120);
        QCOMPARE(a.milliseconds, qint64(83'250));
        QCOMPARE(a.when, QDateTime::fromMSecsSinceEpoch(now, Qt::UTC));
    }

    void aLineStartedJustAfterTheEndIsNotTakenForIt()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        traceFourthsWithAMistake(*g);
        QVERIFY(g->congratsShown());
        // At once, before the recording: the next line, one change into it.
        g->action("startAgainAction")->trigger();
        g->type('3');
        QCOMPARE(g->trace().tracedChanges(), 1);
        QTest::qWait(300);
        const std::vector<Attempt> kept = g->history().attempts(Cambridge);
        QCOMPARE(kept.size(), std::size_t(1));
        QVERIFY(kept.front().finished);
        QCOMPARE(kept.front().changes, 24);
        // The new line is still under way: it is recorded when it is left, abandoned.
        g->destroyWindows();
        const std::vector<Attempt> all = g->history().attempts(Cambridge);
        QCOMPARE(all.size(), std::size_t(2));
        QVERIFY(!all.back().finished);
        QCOMPARE(all.back().changes, 1);
    }

    void anAbandonedLineIsRecordedAndReadBackAfterARestart()
    {
        {
            auto g = Game::withBuiltinMethods();
            g->show();
            g->chooseMethod("Plain Bob Minor");
            g->chooseBell(3);
            g->ringTo(5);
            // Another method chosen abandons the line.
            g->chooseMethod("Cambridge Suprise Minor");
            // A line with nothing traced is not an attempt.
            g->chooseMethod("Plain Bob Minor");
            g->chooseBell(4);
            g->ringTo(2);
            // Closing the program abandons the line being traced.
            g->destroyWindows();
        }
        const std::vector<Attempt> bob = attemptsIn(Game::databaseFile(), PlainBob);
        QCOMPARE(bob.size(), std::size_t(2));
        QVERIFY(!bob[0].finished && !bob[1].finished);
        QCOMPARE(bob[0].bell, 3);
        QCOMPARE(bob[0].changes, 5);
        QCOMPARE(bob[1].bell, 4);
        QCOMPARE(bob[1].changes, 2);
        QVERIFY(attemptsIn(Game::databaseFile(), Cambridge).empty());

        // The game started again finds them in Progress.
        auto g = std::make_unique<Game>(QByteArray(), false, true);
        g->show();
        g->action("progressAction")->trigger();
        ProgressDialog* progress = g->dialog<ProgressDialog>();
        QVERIFY(progress != nullptr && progress->isVisible());
        QCOMPARE(progress->methodsView()->topLevelItemCount(), 1);
        QCOMPARE(progress->methodsView()->topLevelItem(0)->text(ProgressDialog::MethodColumn),
                 PlainBob.title);
        QCOMPARE(progress->methodsView()->topLevelItem(0)->text(ProgressDialog::AttemptsColumn),
                 QString("2"));
        progress->close();
    }

    // The line left behind is recorded with its own leads, whatever line comes next.
    void aLineLeftForAShorterOneKeepsItsPlaceBells()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Cambridge Suprise Minor");
        g->chooseBell(2);
        g->ringTo(99);
        // Row 100 is in the fifth lead, where bell 2 is 5ths place bell.
        const int wrong = g->trace().bellAt({0, 100}) == 2 ? 1 : 0;
        g->click(wrong, 100);
        QCOMPARE(g->trace().mistakes(), 1);
        g->chooseMethod("Plain Bob Doubles");
        const std::vector<Attempt> a = g->history().attempts(Cambridge);
        QCOMPARE(a.size(), std::size_t(1));
        QCOMPARE(a[0].mistakeMarks, (std::vector<MistakeMark>{{100, 5}}));
        QCOMPARE(a[0].startPlaceBell, 2);
        QVERIFY(!a[0].oneLead);
    }

    // An own method renamed while it is traced takes the line with its history; one deleted
    // takes the line away with it.
    void anOwnMethodRenamedOrDeletedTakesItsLineWithIt()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        g->action("newMethodAction")->trigger();
        g->dialog<MethodEditorDialog>()->setMethod("My Bob Minor", 6, "x16x16x16,12");
        g->dialog<MethodEditorDialog>()->accept();
        g->chooseBell(2);
        g->ringTo(3);
        g->action("editMethodAction")->trigger();
        g->dialog<MethodEditorDialog>()->setMethod("My Plain Bob Minor", 6, "x16x16x16,12");
        g->dialog<MethodEditorDialog>()->accept();
        const MethodRef renamed{MethodSource::Own, "My Plain Bob Minor"};
        QCOMPARE(g->lineMethod(), renamed);
        QCOMPARE(g->history().attempts(renamed).size(), std::size_t(1));
        QVERIFY(g->history().attempts({MethodSource::Own, "My Bob Minor"}).empty());

        g->ringTo(2);
        const QuestionFunction old = setQuestionFunction([](const QString&) { return true; });
        g->action("deleteMethodAction")->trigger();
        setQuestionFunction(old);
        QCOMPARE(g->lineMethod().source, MethodSource::File);
        QVERIFY(g->history().attempts(renamed).empty());
        QVERIFY(g->history().progress().empty());
    }

    // The last lead is one lead too.
    void oneLeadFromTheLastPlaceBellIsOneLead()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Plain Bob Minor");
        g->chooseBell(2);
        g->action("oneLeadAction")->setChecked(true);
        g->window().startAt(3); // the fifth and last lead
        QCOMPARE(g->trace().firstRow(), 48);
        g->ringTo(60);
        QVERIFY(g->congratsShown());
        QTRY_COMPARE(g->history().attempts(PlainBob).size(), std::size_t(1));
        QVERIFY(g->history().attempts(PlainBob).front().oneLead);
    }

    void practiseNextStartsTheMethodAndPlaceBellWithTheMostMistakes()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        traceFourthsWithAMistake(*g);
        QTRY_COMPARE(g->history().attempts(Cambridge).size(), std::size_t(1));
        g->action("oneLeadAction")->setChecked(false);
        g->chooseMethod("Plain Bob Minor");
        g->chooseBell(5);
        g->action("progressAction")->trigger();
        ProgressDialog* progress = g->dialog<ProgressDialog>();
        QVERIFY(progress->practiseButton()->isEnabled());
        QVERIFY2(progress->practiseLabel()->text().contains("4ths place bell"),
                 qPrintable(progress->practiseLabel()->text()));
        progress->practiseButton()->click();
        QCOMPARE(g->lineMethod(), Cambridge);
        QCOMPARE(g->trace().workingBell(), 2);
        QCOMPARE(g->trace().firstRow(), 72);
        QCOMPARE(g->trace().lastRow(), 96);
        QVERIFY(g->action("oneLeadAction")->isChecked());
        QCOMPARE(g->cursor(), QPoint(3, 72));
        progress->close();
    }

    void aLockedDatabaseDoesNotStopTheGame()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        QVERIFY(g->action("importLibraryAction")->isEnabled()); // the database is open
        {
            // Another program holds the file for writing all through the line.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "locker");
            other.setDatabaseName(Game::databaseFile());
            QVERIFY(other.open());
            QSqlQuery lock(other);
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
            traceFourthsWithAMistake(*g);
            QVERIFY(g->congratsShown());
            QTRY_VERIFY2(g->hintLabel()->text().startsWith("Progress not saved"),
                         qPrintable(g->hintLabel()->text()));
            // The game goes on, and a line left behind that could not be kept is told too.
            g->action("startAgainAction")->trigger();
            g->ringTo(g->trace().firstRow() + 3);
            QCOMPARE(g->trace().tracedChanges(), 3);
            QCOMPARE(g->trace().mistakes(), 0);
            g->action("startAgainAction")->trigger();
            QVERIFY2(g->hintLabel()->text().startsWith("Progress not saved"),
                     qPrintable(g->hintLabel()->text()));
            QVERIFY(lock.exec("ROLLBACK"));
            lock.finish();
            other.close();
        }
        QSqlDatabase::removeDatabase("locker");
        QVERIFY(g->messages.isEmpty());
    }

    void aDamagedDatabaseDoesNotStopTheGame()
    {
        {
            QFile file(Game::databaseFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, '\x5a'));
        }
        auto g = std::make_unique<Game>(QByteArray(), false, true);
        g->show();
        QVERIFY(!g->action("importLibraryAction")->isEnabled()); // no database
        traceFourthsWithAMistake(*g);
        QVERIFY(g->congratsShown());
        QTRY_VERIFY2(g->hintLabel()->text() ==
                         "Progress not saved: There is no database to keep your progress in.",
                     qPrintable(g->hintLabel()->text()));
        g->action("progressAction")->trigger();
        QVERIFY(!g->dialog<ProgressDialog>()->practiseButton()->isEnabled());
        g->dialog<ProgressDialog>()->close();
        g->destroyWindows();
        QFile::remove(Game::databaseFile());
    }
};

TELLABY_REGISTER_TEST(ProgressKeptTest);
#include "ProgressKeptTest.moc"
