// The methods library and the ringer's own methods in the game: importing, finding,
// tracing on any stage, the recent list and what survives a restart.
#include "MainWindowFixture.h"
#include "OtherConnection.h"
#include "QtTestRegistry.h"
#include "store/LibraryImport.h"
#include "store/MethodDatabase.h"
#include "store/PracticeHistory.h"
#include "ui/DropDownList.h"
#include "ui/FindMethodDialog.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"
#include "ui/MethodEditorDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

namespace {

// The fixture library is imported by withLibrary and by several tests; after importing it the
// tests expect more than 20 library methods, among them Cambridge Surprise Maximus, Plain Bob
// Sixteen, Plain Bob Royal and Grandsire Caters and Cinques.
const QString Fixture = QStringLiteral(TELLABY_STORE_DATA "/library-fixture.xml");

// A library of one method, Plain Bob Minor.
const QByteArray SmallLibrary =
    "<?xml version=\"1.0\"?>\n"
    "<collection xmlns=\"http://www.cccbr.org.uk/methods/schemas/2007/05/methods\">\n"
    "<methodSet><properties><stage>6</stage></properties>\n"
    "<method id=\"m1\"><name>Plain</name><title>Plain Bob Minor</title>"
    "<notation>x16x16x16,12</notation></method>\n"
    "</methodSet></collection>\n";

// Stops the whole run with qFatal rather than failing one test, so a test never goes on to import
// a file that is missing or only partly written.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Comparing the count written with the size also catches a short write, not only a failed
    // open.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The game over the built-in methods with the fixture library imported.
std::unique_ptr<Game> withLibrary()
{
    // Built-in methods first, so the methods file's 29 methods sit above the separator and the
    // library's recent entries below it.
    auto g = Game::withBuiltinMethods();
    g->window().importLibraryFile(Fixture);
    // The import's summary message and icon are cleared so that each test's counts of messages and
    // icons see only what that test itself caused.
    g->messages.clear();
    g->icons.clear();
    return g;
}

// Ctrl+F, the words typed into the search box, then Enter.
void findAndChoose(Game& g, const QString& words)
{
    // The shortcut works in the active window (the import's progress dialog may have
    // been the last one active).
    g.window().activateWindow();
    // A failed QVERIFY returns from this helper only; the failure is still recorded, but the
    // caller runs on.
    QVERIFY(QTest::qWaitForWindowActive(&g.window()));
    // Ctrl+F goes to the grid widget, and dialog<FindMethodDialog>() then picks up the dialog it
    // opened.
    QTest::keyClick(g.gridWidget(), Qt::Key_F, Qt::ControlModifier);
    FindMethodDialog* find = g.dialog<FindMethodDialog>();
    QVERIFY(find != nullptr);
    QVERIFY(find->isVisible());
    QTest::keyClicks(find->searchBox(), words);
    // Enter chooses the best match for the words and closes the dialog, which the next check
    // confirms.
    QTest::keyClick(find->searchBox(), Qt::Key_Return);
    QVERIFY(!find->isVisible());
}

// Rings the working bell down the whole line with the place keys ('0' excepted: 10ths has
// none, so it goes by the arrows).
void ringWholeLine(Game& g)
{
    // Rows run from 1 to changes(): row 0 is the line's start and needs no blow.
    const Trace& t = g.trace();
    // Each pass looks up the working bell's 0-based place in the row, then presses the key that
    // takes the cursor there.
    for (int r = 1; r <= t.changes(); ++r) {
        int place = 0;
        while (t.bellAt({place, r}) != t.workingBell())
            ++place;
        // Place 9 is 10ths. The cursor column decides the arrow: from column 8 it is Right, from
        // column 10 Left, and already in column 9 it is Down.
        if (place == 9) {
            const int from = g.cursor().x();
            g.key(from < 9 ? Qt::Key_Right : from > 9 ? Qt::Key_Left : Qt::Key_Down);
        } else {
            // The letter places are typed in lower case, 'e' for E and 't' for T; every other
            // place is typed as its own symbol.
            g.type(placeSymbol(place + 1) == 'E'   ? 'e'
                   : placeSymbol(place + 1) == 'T' ? 't'
                                                   : placeSymbol(place + 1));
        }
    }
}

} // namespace

// Each private slot is one Qt Test case. State carries from one case to the next through the
// database file and the settings, which the restart cases rely on.
class LibraryTest : public QObject {
    Q_OBJECT
private slots:
    void aNewcomerImportsFindsTracesAndFindsItAgainAfterARestart()
    {
        {
            auto g = Game::withBuiltinMethods();
            // The report's summary is the one message shown, and it begins with "Imported ".
            const ImportReport report = g->window().importLibraryFile(Fixture);
            QVERIFY(report.ok);
            QCOMPARE(g->messages.size(), 1);
            QCOMPARE(g->messages.last(), report.summary());
            QVERIFY(g->messages.last().startsWith("Imported "));

            findAndChoose(*g, "cambridge surprise maximus");
            QCOMPARE(g->lineMethod(),
                     (MethodRef{MethodSource::Library, "Cambridge Surprise Maximus"}));
            QCOMPARE(g->trace().bells(), 12);
            // A trace holds one row more than its changes: 528 changes give the 529 grid rows
            // checked below.
            QCOMPARE(g->trace().changes(), 528);
            QCOMPARE(g->gridWidget()->colCount(), 12);
            QCOMPARE(g->gridWidget()->rowCount(), 529);
            // Width is 32 per bell plus 33, plus a 30 margin for the place bells: 32 * 12 + 33 +
            // 30 = 447.
            QCOMPARE(g->window().width(), 32 * 12 + 33 + 30);
            QCOMPARE(g->bellList()->count(), 12);
            QCOMPARE(g->formulaEdit()->text(),
                     QString("-3T-14-125T-36-147T-58-169T-70-18-9T-10-ET,12"));
            // Below the methods file's methods, past a separator.
            QCOMPARE(g->methodList()->count(), 29 + 1 + 1);
            // Index 30 is the first recent entry: the methods file fills 0 to 28 and the separator
            // is 29.
            QCOMPARE(g->methodList()->currentIndex(), 30);
            QCOMPARE(g->methodList()->currentText(), QString("Cambridge Surprise Maximus"));
            // The working bell chosen here is what the restarted game must bring back.
            g->chooseBell(11);
            // The windows are destroyed before the game goes out of scope, so the line and bell
            // are left behind for the next start.
            g->destroyWindows();
        }
        // A second game built from the same database and settings stands in for the ringer
        // starting the game again.
        auto again = std::make_unique<Game>(QByteArray(), false, true);
        again->show();
        // On failure QVERIFY2 prints every message shown, which tells why the restart was not
        // silent.
        QVERIFY2(again->messages.isEmpty(), qPrintable(again->messages.join('\n')));
        QCOMPARE(again->lineMethod(),
                 (MethodRef{MethodSource::Library, "Cambridge Surprise Maximus"}));
        QCOMPARE(again->methodList()->currentText(), QString("Cambridge Surprise Maximus"));
        QCOMPARE(again->trace().workingBell(), 11);
        QCOMPARE(again->window().width(), 32 * 12 + 33 + 30);
    }

    void aTwelveBellLineIsRungToTheEndWithTheLetterKeys()
    {
        auto g = withLibrary();
        findAndChoose(*g, "cam s max");
        // Bell 12 meets every place from lead to 12ths, so the letter keys E and T and the 10ths
        // arrows are all used.
        g->chooseBell(12);
        ringWholeLine(*g);
        QCOMPARE(g->trace().mistakes(), 0);
        QCOMPARE(g->trace().untracedChanges(), 0);
        QVERIFY(g->congratsShown());
        // A wrong key would beep; no beeps together with no mistakes means each key landed on the
        // working bell's place.
        QCOMPARE(g->beeps, 0);
    }

    void sixteenBellsMakeTheWidestWindow()
    {
        auto g = withLibrary();
        findAndChoose(*g, "plain bob sixteen");
        QCOMPARE(g->trace().bells(), 16);
        // 545 is 32 * 16 + 33, the same rule as twelve bells; the margin adds 30 more.
        QCOMPARE(g->window().width(), 545 + 30); // with the margin of place bells
        g->chooseMethod("Plain Bob Doubles");
        // The window shrinks again for Doubles: 32 * 5 + 33 + 30 = 223.
        QCOMPARE(g->window().width(), 32 * 5 + 33 + 30);
        QCOMPARE(g->lineMethod().source, MethodSource::File);
    }

    void theRecentListKeepsTheNewestFirst()
    {
        auto g = withLibrary();
        findAndChoose(*g, "plain bob maximus");
        findAndChoose(*g, "grandsire caters");
        // The 29 file methods, the separator and the two recent library methods.
        QCOMPARE(g->methodList()->count(), 29 + 1 + 2);
        // The newest pick, Grandsire Caters, is at 30 and the older one follows it at 31.
        QCOMPARE(g->methodList()->itemText(30), QString("Grandsire Caters"));
        QCOMPARE(g->methodList()->itemText(31), QString("Plain Bob Maximus"));
        // Choosing from the list traces it and moves it to the front.
        g->chooseMethod("Plain Bob Maximus");
        QCOMPARE(g->trace().bells(), 12);
        QCOMPARE(g->methodList()->itemText(30), QString("Plain Bob Maximus"));
        QCOMPARE(g->methodList()->currentIndex(), 30);
        // Start Again keeps the line.
        g->action("startAgainAction")->trigger();
        QCOMPARE(g->lineMethod().title, QString("Plain Bob Maximus"));
    }

    void findAlsoReachesTheMethodsFilesMethodsByTheirUsualSpelling()
    {
        auto g = withLibrary();
        findAndChoose(*g, "cambridge surprise minor");
        // The file's "Suprise" and the library's Cambridge Surprise Minor are equally good
        // matches; the methods file's comes first.
        QCOMPARE(g->lineMethod(), (MethodRef{MethodSource::File, "Cambridge Suprise Minor"}));
        // A plain match in the methods file shows that the file's methods are found by their
        // titles too.
        findAndChoose(*g, "steadman doubles");
        QCOMPARE(g->lineMethod(), (MethodRef{MethodSource::File, "Steadman Doubles"}));
        QCOMPARE(g->methodList()->currentText(), QString("Steadman Doubles"));
    }

    void aBadImportLeavesTheLibraryAsItWas()
    {
        auto g = withLibrary();
        // The library's size is taken before the bad import, so the comparison after it shows that
        // nothing was added or removed.
        const int before = g->database().libraryCount();
        QVERIFY(before > 20);
        QTemporaryDir dir;
        const QString bad = dir.filePath("not-a-library.zip");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only the opening of a zip archive is written and then cut off, so the import has to fail
        // partway through reading.
        f.write("PK\x03\x04 this zip is cut short");
        f.close();
        const ImportReport report = g->window().importLibraryFile(bad);
        QVERIFY(!report.ok);
        // A failed import still shows exactly one message, and it carries the error icon.
        QCOMPARE(g->messages.size(), 1);
        QCOMPARE(g->icons.last(), MessageIcon::Error);
        QCOMPARE(g->database().libraryCount(), before);
        // The library is still searchable after the failure: Grandsire Cinques traces on 11 bells.
        findAndChoose(*g, "grandsire cinques");
        QCOMPARE(g->trace().bells(), 11);
    }

    void theMenuImportsTheFileTheRingerChooses()
    {
        auto g = Game::withBuiltinMethods();
        QStringList asked;
        // The open-file function is replaced so that no real dialog opens; it returns the fixture
        // path and records what it was asked.
        const OpenFileFunction old =
            setOpenFileFunction([&](const QString& caption, const QString& filter) {
                asked << caption << filter;
                return Fixture;
            });
        g->action("importLibraryAction")->trigger();
        // The old function goes back straight after the trigger, before any check that could end
        // the test.
        setOpenFileFunction(old);
        // The caption is asked for first and the filter second, so value(0) and value(1) pick them
        // out in that order.
        QCOMPARE(asked.value(0), QString("Import Methods Library"));
        QVERIFY(asked.value(1).contains("*.zip"));
        QVERIFY(g->database().libraryCount() > 20);
        QCOMPARE(g->messages.size(), 1);
    }

    void aDamagedDatabaseStillStartsTheGame()
    {
        // The database's folder may not exist yet in a fresh test profile.
        QDir().mkpath(QFileInfo(Game::databaseFile()).absolutePath());
        {
            QFile f(Game::databaseFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A block of one repeated byte is not a database, so opening it must fail.
            f.write(QByteArray(4096, '\x5a'));
        }
        auto g = std::make_unique<Game>(QByteArray(), false, true);
        g->show();
        QCOMPARE(g->messages.size(), 1);
        QVERIFY(
            g->messages[0].startsWith("The methods library and your own methods cannot be used"));
        // With the database unusable, import and new-method are turned off, while the methods file
        // still gives the game a line.
        QVERIFY(!g->action("importLibraryAction")->isEnabled());
        QVERIFY(!g->action("newMethodAction")->isEnabled());
        QCOMPARE(g->trace().bells(), 5); // the methods file's first method
        // The file is left as it was for the ringer to look at.
        QFile f(Game::databaseFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(4096, '\x5a'));
        f.close();
        // The damaged file is removed so that later cases start with a working database.
        QFile::remove(Game::databaseFile());
    }

    void anOwnMethodIsWrittenTracedEditedAndDeleted()
    {
        auto g = Game::withBuiltinMethods();
        g->action("newMethodAction")->trigger();
        MethodEditorDialog* editor = g->dialog<MethodEditorDialog>();
        QVERIFY(editor != nullptr);
        QVERIFY(editor->isVisible());
        // setMethod takes the title, the number of bells and the place notation.
        editor->setMethod("My Little Bob Major", 8, "x18x14,12");
        editor->accept();
        QCOMPARE(g->lineMethod(), (MethodRef{MethodSource::Own, "My Little Bob Major"}));
        QCOMPARE(g->trace().bells(), 8);
        QVERIFY(g->action("editMethodAction")->isEnabled());
        QVERIFY(g->action("deleteMethodAction")->isEnabled());

        // Edit opens the editor filled with the current own method, as the next two checks show.
        g->action("editMethodAction")->trigger();
        editor = g->dialog<MethodEditorDialog>();
        QCOMPARE(editor->title(), QString("My Little Bob Major"));
        QCOMPARE(editor->notation(), QString("x18x14,12"));
        editor->setMethod("My Little Bob Royal", 10, "x10x14,12");
        editor->accept();
        QCOMPARE(g->lineMethod(), (MethodRef{MethodSource::Own, "My Little Bob Royal"}));
        QCOMPARE(g->trace().bells(), 10);
        QCOMPARE(g->methodList()->currentText(), QString("My Little Bob Royal"));
        // Editing renames the method in place rather than adding a second one, so the old title is
        // gone from the list.
        QCOMPARE(g->methodList()->findText("My Little Bob Major"), -1);

        // A title already taken is refused in place.
        g->action("newMethodAction")->trigger();
        editor = g->dialog<MethodEditorDialog>();
        // The same title in lower case is refused, so titles are compared without regard to case.
        editor->setMethod("my little bob royal", 10, "x10x14,12");
        QVERIFY(!editor->isAcceptable());
        editor->reject();

        // Deleting asks first; No keeps it.
        bool answer = false;
        // The lambda captures answer by reference, so setting it to true below changes the answer
        // to the second delete.
        const QuestionFunction old = setQuestionFunction([&](const QString&) { return answer; });
        g->action("deleteMethodAction")->trigger();
        QCOMPARE(g->lineMethod().source, MethodSource::Own);
        answer = true;
        g->action("deleteMethodAction")->trigger();
        setQuestionFunction(old);
        // With its method deleted the line falls back to a methods-file method.
        QCOMPARE(g->lineMethod().source, MethodSource::File);
        // Only the 29 methods-file entries remain: no separator and no recent entry are left.
        QCOMPARE(g->methodList()->count(), 29);
        QVERIFY(!g->action("editMethodAction")->isEnabled());
        QVERIFY(!g->database().method({MethodSource::Own, "My Little Bob Royal"}));
    }

    // What the store would refuse is refused in the editor, which stays open with the
    // reason and what was typed: a title too long as it is typed, a database another
    // program holds when OK is pressed.
    void theEditorKeepsWhatWasTypedWhenTheMethodCannotBeSaved()
    {
        auto g = Game::withBuiltinMethods();
        g->action("newMethodAction")->trigger();
        MethodEditorDialog* editor = g->dialog<MethodEditorDialog>();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        auto* title = editor->findChild<QLineEdit*>("titleEdit");
        auto* notation = editor->findChild<QLineEdit*>("notationEdit");
        notation->setText("x18x14,12");
        // 201 characters is one over the limit that the message names.
        title->setText(QString(201, QLatin1Char('T')));
        // Return in the title field acts as OK.
        QTest::keyClick(title, Qt::Key_Return);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->findChild<QLabel*>("titleMessage")->text(),
                 QString("A title can be at most 200 characters long."));
        QCOMPARE(title->text().size(), 201);
        // The refusal shows inside the editor, never as a game message.
        QVERIFY(g->messages.isEmpty());

        // Another program holds the database: OK says why, and the fields are kept.
        title->setText("My Little Bob Major");
        {
            // A second connection holding an exclusive transaction on the same database file makes
            // the editor's save fail.
            OtherConnection other(Game::databaseFile());
            QVERIFY(other.exec("BEGIN EXCLUSIVE"));
            QTest::keyClick(title, Qt::Key_Return);
            QVERIFY(editor->isVisible());
            const QString reason = editor->findChild<QLabel*>("saveMessage")->text();
            QVERIFY2(reason.startsWith("The method could not be saved: "), qPrintable(reason));
            QCOMPARE(title->text(), QString("My Little Bob Major"));
            QCOMPARE(notation->text(), QString("x18x14,12"));
            QVERIFY(g->messages.isEmpty());
            // The rollback releases the database before the connection goes out of scope, so the
            // next OK can save.
            QVERIFY(other.exec("ROLLBACK"));
        }
        // Once it is free again, OK saves and traces the method.
        QTest::keyClick(title, Qt::Key_Return);
        QVERIFY(!editor->isVisible());
        QCOMPARE(g->lineMethod(), (MethodRef{MethodSource::Own, "My Little Bob Major"}));
        QVERIFY(g->messages.isEmpty());
    }

    // Deleting a method deletes its practice history: the question says so.
    void deletingAMethodAsksAboutItsPracticeToo_data()
    {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QString>("question");
        // With no attempts the question names only the method.
        QTest::newRow("none") << 0 << "Delete your method \"Mine\"?";
        // One attempt uses the singular "attempt"; any other count takes the plural.
        QTest::newRow("one") << 1 << "Delete your method \"Mine\" and its 1 practice attempt?";
        QTest::newRow("fourteen") << 14
                                  << "Delete your method \"Mine\" and its 14 practice attempts?";
    }
    void deletingAMethodAsksAboutItsPracticeToo()
    {
        QFETCH(int, attempts);
        QFETCH(QString, question);
        auto g = Game::withBuiltinMethods();
        QString error;
        QVERIFY2(g->database().addOwnMethod("Mine", 6, "x16x16x16,12", &error), qPrintable(error));
        Attempt a;
        a.stage = 6;
        a.bell = 2;
        a.changes = 12;
        // Each pass records one attempt for the own method and one for a file method of the same
        // title, so only the first kind may be counted.
        for (int i = 0; i < attempts; ++i) {
            a.method = {MethodSource::Own, "Mine"};
            QVERIFY2(g->history().record(a, &error), qPrintable(error));
            // Another method's attempts are not this one's.
            a.method = {MethodSource::File, "Mine"};
            QVERIFY2(g->history().record(a, &error), qPrintable(error));
        }
        QVERIFY(g->window().chooseMethod({MethodSource::Own, "Mine"}));
        QStringList asked;
        // Always answering No keeps the method, so only the wording of the question is tested.
        const QuestionFunction old = setQuestionFunction([&](const QString& text) {
            asked << text;
            return false;
        });
        g->action("deleteMethodAction")->trigger();
        setQuestionFunction(old);
        // Exactly one question is asked, and it has the row's wording.
        QCOMPARE(asked, QStringList{question});
        QCOMPARE(g->lineMethod(), (MethodRef{MethodSource::Own, "Mine"}));
    }

    // A line of the methods file that is not a method is left out: the rest of the file,
    // the library and the ringer's own methods are there as ever.
    void aBadMethodsFileLineLeavesTheRestOfTheGame()
    {
        {
            auto g = Game::withBuiltinMethods();
            QString error;
            QVERIFY2(g->database().addOwnMethod("Mine", 6, "x16x16x16,12", &error),
                     qPrintable(error));
            // The first game leaves the own method as the one traced last, for the game started
            // with the new methods file.
            QVERIFY(g->window().chooseMethod({MethodSource::Own, "Mine"}));
        }
        // A version line, one method line and a line that is not a method.
        const QByteArray file = "Version 1.2\r\nGood^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\nBad^5\r\n";
        auto g = std::make_unique<Game>(file, true, true);
        g->show();
        QCOMPARE(g->messages.size(), 2);
        // The bad line leaves the game running, and the library stays usable.
        QVERIFY(!g->window().terminated());
        QVERIFY(g->action("importLibraryAction")->isEnabled());
        // The own method traced last is traced again, and the file's method is there.
        QCOMPARE(g->lineMethod(), (MethodRef{MethodSource::Own, "Mine"}));
        // The good line becomes the list's first method.
        QCOMPARE(g->methodList()->itemText(0), QString("Good"));
        g->chooseMethod("Good");
        QCOMPARE(g->trace().bells(), 5);
    }

    void aStoredMethodGoneAtStartFallsBackToTheMethodsFile()
    {
        {
            auto g = withLibrary();
            // The methods file's Kent is chosen first, then Grandsire Triples from the library
            // becomes the line the game leaves behind.
            g->chooseMethod("Kent Treble Bob Minor");
            findAndChoose(*g, "grandsire triples");
            g->destroyWindows();
        }
        // The library is imported again without it: one other method only.
        {
            // The database is opened directly, with no game running, and the small library
            // imported into it, so the library no longer holds Grandsire Triples.
            MethodDatabase db;
            QVERIFY(db.open());
            QTemporaryDir dir;
            QFile f(dir.filePath("small.xml"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(SmallLibrary);
            f.close();
            QVERIFY(importLibrary(db, f.fileName()).ok);
        }
        auto again = std::make_unique<Game>(QByteArray(), false, true);
        again->show();
        QVERIFY2(again->messages.isEmpty(), qPrintable(again->messages.join('\n')));
        // The stored library method is gone, so the start takes the remembered methods-file
        // method, Kent.
        QCOMPARE(again->lineMethod(), (MethodRef{MethodSource::File, "Kent Treble Bob Minor"}));
        // No recent entry survives, so there is no separator either.
        QCOMPARE(again->methodList()->count(), 29);
    }

    void aStoredMethodDroppedByAnImportCanStillBeStartedAgain()
    {
        auto g = withLibrary();
        findAndChoose(*g, "grandsire caters");
        QTemporaryDir dir;
        writeFile(dir.filePath("small.xml"), SmallLibrary);
        // The import happens while the dropped library method is the line.
        QVERIFY(g->window().importLibraryFile(dir.filePath("small.xml")).ok);
        QCOMPARE(g->lineMethod().title, QString("Grandsire Caters"));
        // The line stays, but no entry in the list names it, so nothing is selected.
        QCOMPARE(g->methodList()->currentIndex(), -1); // its entry left the list
        g->ringTo(3);
        QCOMPARE(g->trace().lastCorrect().row, 3);
        g->action("startAgainAction")->trigger();
        QCOMPARE(g->lineMethod().title, QString("Grandsire Caters"));
        QCOMPARE(g->trace().mistakes(), 0);
        // Start Again resets the trace to row 0 with no mistakes, although the method is no longer
        // in the library.
        QCOMPARE(g->trace().lastCorrect().row, 0);
        // The line keeps its nine bells, so bell 9 can still be chosen.
        g->chooseBell(9);
        QCOMPARE(g->trace().workingBell(), 9);
        QCOMPARE(g->trace().bells(), 9);
    }

    void aStoredMethodIndexBeyondTheFilesMethodsStartsOnTheFirst()
    {
        {
            auto g = withLibrary();
            findAndChoose(*g, "plain bob royal");
            g->destroyWindows();
        }
        // The methods file's index points at the separator, and nothing names a stored method.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("Quenfold Software"), QStringLiteral("Tellaby"));
        // "29" is the separator's index, not a method's.
        settings.setValue("Method", QStringLiteral("29"));
        settings.remove("StoredMethod");
        // sync writes the settings out before the next game reads them.
        settings.sync();
        auto again = std::make_unique<Game>(QByteArray(), false, true);
        again->show();
        QVERIFY2(again->messages.isEmpty(), qPrintable(again->messages.join('\n')));
        // With no usable index and no stored method, the start takes the first file method.
        QCOMPARE(again->lineMethod(), (MethodRef{MethodSource::File, "Plain Bob Doubles"}));
        // The recent method is still listed below.
        QCOMPARE(again->methodList()->itemText(30), QString("Plain Bob Royal"));
    }

    void theStoredMethodSurvivesAStartWithoutTheDatabase()
    {
        {
            auto g = withLibrary();
            findAndChoose(*g, "plain bob royal");
            g->destroyWindows();
        }
        // The database is unusable for one start (a folder in place of the file)...
        const QString db = Game::databaseFile();
        // The real database is moved aside so that it can be brought back untouched afterwards.
        QVERIFY(QFile::rename(db, db + ".away"));
        // A folder at the database's path cannot be opened as the database.
        QVERIFY(QDir().mkpath(db));
        {
            auto g = std::make_unique<Game>(QByteArray(), false, true);
            g->show();
            // The failed database gives one message, and the line comes from the methods file.
            QCOMPARE(g->messages.size(), 1);
            QCOMPARE(g->lineMethod().source, MethodSource::File);
            // Closing this start must not overwrite the remembered library method with the
            // methods-file line it fell back to.
            g->destroyWindows();
        }
        // ...and back at the next, with the method the ringer was learning.
        QVERIFY(QDir(db).removeRecursively());
        QVERIFY(QFile::rename(db + ".away", db));
        auto again = std::make_unique<Game>(QByteArray(), false, true);
        again->show();
        QCOMPARE(again->lineMethod(), (MethodRef{MethodSource::Library, "Plain Bob Royal"}));
    }
};

// Registers the class so that the test runner finds and runs its slots.
TELLABY_REGISTER_TEST(LibraryTest);
#include "LibraryTest.moc"
