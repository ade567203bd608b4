// Touches in the game: the Touch dialog's checks, tracing a touch through its calls, the
// marks of the calls on the grid, and what survives starting again.
#include "MainWindowFixture.h"
#include "OtherConnection.h"
#include "QtTestRegistry.h"
#include "store/MethodDatabase.h"
#include "ui/EndOfLineWindow.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"
#include "ui/TouchDialog.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

namespace {

// Method > Touch, the calling typed, then Ring Touch (when it is enabled).
TouchDialog* openTouch(Game& g, const QString& calling)
{
    g.action("touchAction")->trigger();
    TouchDialog* d = g.dialog<TouchDialog>();
    if (d != nullptr)
        d->callingBox()->setEditText(calling);
    return d;
}

// How many pixels of the grid's image in Row's band have this colour.
int pixelsOfColour(Game& g, int row, QColor colour)
{
    const QImage image = g.grid();
    const QRect band = g.cellRect(0, row)
                           .united(g.cellRect(g.trace().bells() - 1, row))
                           .adjusted(0, 0, 0, 1); // and the grid line below
    int count = 0;
    for (int y = std::max(0, band.top()); y <= std::min(image.height() - 1, band.bottom()); ++y)
        for (int x = std::max(0, band.left()); x <= std::min(image.width() - 1, band.right()); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

} // namespace

class TouchTest : public QObject {
    Q_OBJECT
private slots:
    void theDialogChecksTheCallingAsItIsTyped_data()
    {
        QTest::addColumn<QString>("calling");
        QTest::addColumn<bool>("ringable");
        QTest::addColumn<QString>("text");
        QTest::newRow("three homes") << "H H H" << true << "180 changes, 1 part, true";
        QTest::newRow("two singles") << "sH sH" << true << "120 changes, 1 part, true";
        // A false touch can be rung, but never without the word.
        QTest::newRow("false") << "p-p-s" << true
                               << "360 changes, 6 parts, false: 135642 at changes 24 and 132";
        QTest::newRow("early") << "-p-p-p" << false << "comes round before the calling is complete";
        QTest::newRow("unknown") << "H Q" << false << "\"Q\" is not a calling position";
        QTest::newRow("empty") << "" << false << "Type a calling.";
    }
    void theDialogChecksTheCallingAsItIsTyped()
    {
        QFETCH(QString, calling);
        QFETCH(bool, ringable);
        QFETCH(QString, text);
        auto g = Game::withBuiltinMethods();
        g->chooseMethod("Plain Bob Minor");
        TouchDialog* d = openTouch(*g, calling);
        QVERIFY(d != nullptr);
        QVERIFY(d->isVisible());
        QCOMPARE(d->ringButton()->isEnabled(), ringable);
        if (ringable)
            QCOMPARE(d->verdictLabel()->text(), text);
        else
            QVERIFY2(d->verdictLabel()->text().startsWith(text),
                     qPrintable(d->verdictLabel()->text()));
        // The default calls show as placeholders.
        QCOMPARE(d->bobEdit()->placeholderText(), QString("14 (default)"));
        QCOMPARE(d->singleEdit()->placeholderText(), QString("1234 (default)"));
        d->reject();
    }

    // Under the verdict, the touch as a conductor writes it down: course by course for
    // positions, call by call lead by lead, with who each call affects (worked by hand in
    // the engine's tests); nothing for a calling that cannot be rung.
    void theDialogShowsTheConductorsView()
    {
        auto g = Game::withBuiltinMethods();
        g->chooseMethod("Plain Bob Minor");
        TouchDialog* d = openTouch(*g, "sH sH");
        QVERIFY(d != nullptr);
        QVERIFY(d->notesView()->isVisible());
        const QStringList courses = d->notesView()->toPlainText().split('\n');
        QCOMPARE(courses.size(), 6);
        QCOMPARE(courses.first(), QString("Course 1, coursing order 65324:"));
        QCOMPARE(courses.at(1), QString("  H  lead 5  124356  Single: 3 and 4 make the single"));
        QCOMPARE(courses.at(2), QString("  course end 124356"));
        QCOMPARE(courses.last(), QString("  course end 123456"));

        d->callingBox()->setEditText("-pp");
        QCOMPARE(d->notesView()->toPlainText().split('\n').first(),
                 QString("Lead 1  123564  Bob: 2 runs in, 3 runs out, 5 makes the bob"));
        d->callingBox()->setEditText("-p-p-p");
        QVERIFY(!d->notesView()->isVisible());
        d->reject();
    }

    void aTouchIsTracedThroughItsBobsToThatsAll()
    {
        auto g = Game::withBuiltinMethods();
        g->chooseMethod("Plain Bob Minor");
        g->chooseBell(3);
        TouchDialog* d = openTouch(*g, "H H H");
        QVERIFY(d->ringButton()->isEnabled());
        d->ringButton()->click();
        QCOMPARE(g->window().session().calling(), QString("H H H"));
        QCOMPARE(g->trace().changes(), 180);
        QCOMPARE(g->gridWidget()->rowCount(), 181);
        QCOMPARE(g->trace().workingBell(), 3);
        // The first bob: called two changes before the lead end where it takes effect.
        const CallMark first = g->window().session().touch().calls.front();
        QCOMPARE(first.kind, CallKind::Bob);
        QCOMPARE(first.calledRow, first.effectRow - 2);
        g->ringTo(first.effectRow + 2);
        QCOMPARE(g->trace().mistakes(), 0);
        QVERIFY(pixelsOfColour(*g, first.effectRow, QColor(0, 90, 230)) > 20);
        QVERIFY(pixelsOfColour(*g, first.calledRow, QColor(0, 90, 230)) > 5); // "Bob!"
        QCOMPARE(pixelsOfColour(*g, first.effectRow + 1, QColor(0, 90, 230)), 0);
        g->ringTo(g->trace().changes());
        QCOMPARE(g->trace().mistakes(), 0);
        QVERIFY(g->congratsShown());
        QVERIFY(g->messages.isEmpty());
    }

    void startingAgainKeepsTheTouchAndAnotherMethodDropsIt()
    {
        auto g = Game::withBuiltinMethods();
        g->chooseMethod("Plain Bob Minor");
        openTouch(*g, "sH sH")->ringButton()->click();
        QCOMPARE(g->trace().changes(), 120);
        g->action("startAgainAction")->trigger();
        QCOMPARE(g->window().session().calling(), QString("sH sH"));
        QCOMPARE(g->trace().changes(), 120);
        g->chooseBell(4);
        QCOMPARE(g->trace().changes(), 120);
        QCOMPARE(g->trace().workingBell(), 4);
        g->chooseMethod("Plain Bob Doubles");
        QCOMPARE(g->window().session().calling(), QString());
        QCOMPARE(g->trace().changes(), 40);
        // The touch and the ringer's calls are remembered with the method.
        g->chooseMethod("Plain Bob Minor");
        TouchDialog* d = openTouch(*g, QString());
        QCOMPARE(d->callingBox()->itemText(0), QString("sH sH"));
        d->reject();
    }

    void aMethodsFileTouchKeepsTheFilesLeadEnds()
    {
        // Grandsire Doubles draws its lead-end lines under rows 0, 10, 20 (offset 0).
        auto g = Game::withBuiltinMethods();
        g->chooseMethod("Grandsire Doubles");
        QVERIFY(g->trace().isLeadEnd(10));
        TouchDialog* d = openTouch(*g, "-");
        QVERIFY2(d->ringButton()->isEnabled(), qPrintable(d->verdictLabel()->text()));
        d->ringButton()->click();
        QCOMPARE(g->window().session().calling(), QString("-"));
        QVERIFY(g->trace().isLeadEnd(10));
        QVERIFY(!g->trace().isLeadEnd(9));
        // A touch refused leaves the one being rung.
        QString error;
        QVERIFY(!g->window().ringTouch("Q", {}, &error));
        QCOMPARE(g->window().session().calling(), QString("-"));
        QCOMPARE(g->window().session().touch().changes(), g->trace().changes());
    }

    // The recent touches are offered in the list; what the ringer types stays as typed.
    void theRecentTouchesNeverCompleteWhatIsTyped()
    {
        TouchDialog d(QStringLiteral("Plain Bob Minor"));
        QStringList checked;
        d.setCheck([&checked](const QString& calling, const QString&, const QString&) {
            checked << calling;
            return TouchDialog::Verdict{calling, !calling.isEmpty(), {}};
        });
        d.setRecentCallings({QStringLiteral("H H H"), QStringLiteral("sH sH")});
        QCOMPARE(d.calling(), QStringLiteral("H H H"));
        QCOMPARE(d.callingBox()->count(), 2);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QLineEdit* edit = d.callingBox()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QStringLiteral("H H"));
        QCOMPARE(edit->text(), QStringLiteral("H H"));
        QCOMPARE(d.calling(), QStringLiteral("H H"));
        QCOMPARE(checked.last(), QStringLiteral("H H"));
        QCOMPARE(d.verdictLabel()->text(), QStringLiteral("H H"));
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("s"));
        QCOMPARE(d.calling(), QStringLiteral("s"));
        // Chosen from the list, a recent touch is the calling.
        d.callingBox()->setCurrentIndex(1);
        QCOMPARE(d.calling(), QStringLiteral("sH sH"));
    }

    void theRingersOwnBobIsKeptWithTheMethod()
    {
        auto g = Game::withBuiltinMethods();
        g->chooseMethod("Plain Bob Minor");
        TouchDialog* d = openTouch(*g, "H H H");
        d->bobEdit()->setText("19");
        QVERIFY(!d->ringButton()->isEnabled());
        QVERIFY2(d->verdictLabel()->text().contains("bob"), qPrintable(d->verdictLabel()->text()));
        // The usual bob written out: stored as the method's own from now on.
        d->bobEdit()->setText("14");
        QVERIFY(d->ringButton()->isEnabled());
        d->ringButton()->click();
        QCOMPARE(g->database().calls({MethodSource::File, "Plain Bob Minor"}).bob, QString("14"));
        TouchDialog* again = openTouch(*g, QString());
        QCOMPARE(again->bobEdit()->text(), QString("14"));
        again->reject();
    }

    // A bob of the ringer's own, other than the default, is what the touch rings at a bob,
    // and the single stays the single. Plain Bob Minor "-s" with the bob 1456, worked out by
    // hand: the lead end 132546 becomes 123546 at the bob (14 would give 123564), and 132456
    // becomes 132465 at the single (1456 there would give 132654); rounds after four leads.
    void theRingersOwnBobRingsAtTheBobsAndTheSingleAtTheSingles()
    {
        auto g = Game::withBuiltinMethods();
        g->chooseMethod("Plain Bob Minor");
        TouchDialog* d = openTouch(*g, "-s");
        d->bobEdit()->setText("1456");
        QVERIFY2(d->ringButton()->isEnabled(), qPrintable(d->verdictLabel()->text()));
        QVERIFY2(d->verdictLabel()->text().startsWith("48 changes"),
                 qPrintable(d->verdictLabel()->text()));
        d->ringButton()->click();
        QVERIFY(g->messages.isEmpty());
        QCOMPARE(g->database().calls({MethodSource::File, "Plain Bob Minor"}).bob, QString("1456"));
        QCOMPARE(g->trace().changes(), 48);
        auto row = [&g](int r) {
            QString text;
            for (int place = 0; place < g->trace().bells(); ++place)
                text += QString::number(g->trace().bellAt({place, r}));
            return text;
        };
        const QStringList expected{"132546", "123546", "132456", "132465",
                                   "123645", "132645", "123465", "123456"};
        QStringList rung;
        for (const int r : {11, 12, 23, 24, 35, 36, 47, 48})
            rung << row(r);
        QCOMPARE(rung, expected);
        const std::vector<CallMark>& calls = g->window().session().touch().calls;
        QCOMPARE(calls.size(), std::size_t(4));
        QCOMPARE(calls[0].kind, CallKind::Bob);
        QCOMPARE(calls[1].kind, CallKind::Single);
        // Traced through its calls without a mistake.
        g->chooseBell(5);
        g->ringTo(48);
        QCOMPARE(g->trace().mistakes(), 0);
        QVERIFY(g->congratsShown());
    }

    // Calls the database cannot keep ring in this touch, and the ringer is told that the
    // touches after it, the next game and the companion will not ring them.
    void callsThatCannotBeKeptAreToldOf()
    {
        auto g = Game::withBuiltinMethods();
        g->chooseMethod("Plain Bob Minor");
        {
            OtherConnection other(Game::databaseFile());
            QVERIFY(other.exec("BEGIN EXCLUSIVE"));
            TouchDialog* d = openTouch(*g, "-");
            // Row 11 is 132546: a sixths-place bob brings rounds at the first lead end.
            d->bobEdit()->setText("16");
            QVERIFY2(d->ringButton()->isEnabled(), qPrintable(d->verdictLabel()->text()));
            d->ringButton()->click();
            QVERIFY(other.exec("ROLLBACK"));
        }
        QCOMPARE(g->trace().changes(), 12);
        QCOMPARE(g->messages.size(), 1);
        QVERIFY2(g->messages.front().startsWith("The calls could not be saved: "),
                 qPrintable(g->messages.front()));
        QVERIFY2(g->messages.front().contains("This touch rings them; the touches after it, the "
                                              "next game and tellaby-course ring the calls kept "
                                              "before."),
                 qPrintable(g->messages.front()));
        QCOMPARE(g->database().calls({MethodSource::File, "Plain Bob Minor"}).bob, QString());
        // The next touch offers, and rings, the calls kept.
        TouchDialog* again = openTouch(*g, "-");
        QCOMPARE(again->bobEdit()->text(), QString());
        again->ringButton()->click();
        QVERIFY(g->trace().changes() > 12);
        QCOMPARE(g->messages.size(), 1);
    }
};

TELLABY_REGISTER_TEST(TouchTest);
#include "TouchTest.moc"
