// The main window's choices survive a restart: read from the settings when the window
// is created, written back when it is destroyed.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "settings/StoredSettings.h"
#include "ui/DropDownList.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"
#include "ui/TellabyApplication.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>
#include <algorithm>
#include <stdexcept>

using namespace tellaby;
using namespace tellaby::test;

namespace {

// The game over the built-in methods, started with these settings stored.
std::unique_ptr<Game> startWith(const QByteArray& conf)
{
    // The settings must be in the file before the Game is built, because the window reads them
    // only when it is created.
    Game::storeSettings("[General]\n" + conf);
    auto g = std::make_unique<Game>(QByteArray(), false, true);
    // Shown before returning so the position checks see where the window was actually placed.
    g->show();
    return g;
}

// Centres the window's frame on the virtual desktop, measured from (0, 0), and clamps each
// coordinate at 0 so an oversized window goes to the top-left. Example: a 1920 x 1080 desktop and
// a 255 x 300 frame give ((1665)/2, 780/2) = (832, 390).
QPoint centredPosition(const QWidget& w)
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    return {std::max(0, (desktop.width() - w.frameGeometry().width()) / 2),
            std::max(0, (desktop.height() - w.frameGeometry().height()) / 2)};
}

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row; with the file removed, every test starts
    // as a first run and no test sees values left by another.
    void init() { QFile::remove(Game::settingsFile()); }

    void firstRunStartsWithTheDefaultsAndWritesAllSevenValues()
    {
        auto g = Game::withBuiltinMethods();
        MainWindow& w = g->window();
        QCOMPARE(g->methodList()->currentIndex(), 0);
        QCOMPARE(g->trace().workingBell(), 1);
        QCOMPARE(g->showList()->currentIndex(), 0);
        QVERIFY(!g->action("showFormulaAction")->isChecked());
        QVERIFY(!g->formulaPanel()->isVisible());
        QVERIFY(!g->action("soundOffAction")->isChecked());
        // With nothing stored, the window opens centred.
        QCOMPARE(g->window().frameGeometry().topLeft(), centredPosition(w));
        const QPoint at = g->window().frameGeometry().topLeft();
        // Destroying the game is what writes the settings, so the file is read only after this.
        g.reset();

        const QByteArray conf = Game::storedSettings();
        // Top holds the y and Left the x. Bell is stored from zero, so the working bell 1 is
        // written as Bell=0.
        for (const QByteArray& line :
             {QByteArray("Top=") + QByteArray::number(at.y()),
              QByteArray("Left=") + QByteArray::number(at.x()), QByteArray("Method=0"),
              QByteArray("Bell=0"), QByteArray("Show=0"), QByteArray("Formula=0"),
              QByteArray("Sound=0")})
            QVERIFY2(conf.contains(line + "\n"), conf.constData());
        // The hide-bell-exit choice is never written, not even as a default.
        QVERIFY(!conf.contains("Hide"));
        QVERIFY(Game::settingsFile().endsWith("/Quenfold Software/Tellaby.conf"));
    }

    void choicesSurviveARestart()
    {
        {
            auto g = Game::withBuiltinMethods();
            g->chooseMethod("Cambridge Suprise Minor");
            g->chooseBell(3);
            g->chooseShow(1);
            g->action("showFormulaAction")->trigger();
            g->action("soundOffAction")->trigger();
            g->action("hideBellExitAction")->trigger();
            // Closing this scope destroys the game, which writes these choices before the second
            // game below reads them.
            g->window().move(40, 60);
        }
        auto g = std::make_unique<Game>(QByteArray(), false, true);
        g->show();
        QCOMPARE(g->methodList()->currentText(), QString("Cambridge Suprise Minor"));
        QCOMPARE(g->trace().workingBell(), 3);
        QCOMPARE(g->showList()->currentIndex(), 1);
        QVERIFY(g->action("showFormulaAction")->isChecked());
        QVERIFY(g->formulaPanel()->isVisible());
        QVERIFY(g->action("soundOffAction")->isChecked());
        QVERIFY(!g->action("hideBellExitAction")->isChecked()); // never kept
        QCOMPARE(g->window().frameGeometry().topLeft(), QPoint(40, 60));
        QCOMPARE(g->window().width(), 225 + 30);
    }

    void storedValuesAreReadLikeThis_data()
    {
        QTest::addColumn<QByteArray>("Conf");
        QTest::addColumn<int>("Method");
        QTest::addColumn<int>("Bell");
        QTest::addColumn<int>("Show");
        QTest::addColumn<bool>("Formula");
        QTest::addColumn<bool>("soundOff");

        // An unset value keeps the defaults of method 0, bell 1 and show 0. A number other than 1
        // still turns the formula on, while text that is not a number is ignored.
        QTest::newRow("formula 2 is true")
            << QByteArray("Formula=2") << 0 << 1 << 0 << true << false;
        QTest::newRow("formula abc is the default")
            << QByteArray("Formula=abc") << 0 << 1 << 0 << false << false;
        QTest::newRow("sound 1 is off") << QByteArray("Sound=1") << 0 << 1 << 0 << false << true;
        QTest::newRow("method 22") << QByteArray("Method=22") << 22 << 1 << 0 << false << false;
        // A value that is not a whole number, is empty, is negative or is past the end of the list
        // falls back to the first method.
        QTest::newRow("method 12x") << QByteArray("Method=12x") << 0 << 1 << 0 << false << false;
        QTest::newRow("method empty") << QByteArray("Method=") << 0 << 1 << 0 << false << false;
        QTest::newRow("method beyond the list")
            << QByteArray("Method=40") << 0 << 1 << 0 << false << false;
        QTest::newRow("method negative")
            << QByteArray("Method=-3") << 0 << 1 << 0 << false << false;
        // Bell is stored from zero, so Bell=5 is bell 6. On a five-bell method that is past the
        // last bell and becomes bell 5, as Bell=7 does. Past eight or below zero it becomes bell
        // 1.
        QTest::newRow("bell 6 on five bells")
            << QByteArray("Bell=5") << 0 << 5 << 0 << false << false;
        QTest::newRow("bell 8 on five bells")
            << QByteArray("Bell=7") << 0 << 5 << 0 << false << false;
        QTest::newRow("bell 6 on six bells")
            << QByteArray("Method=13\nBell=5") << 13 << 6 << 0 << false << false;
        QTest::newRow("bell beyond eight") << QByteArray("Bell=9") << 0 << 1 << 0 << false << false;
        QTest::newRow("bell negative") << QByteArray("Bell=-1") << 0 << 1 << 0 << false << false;
        QTest::newRow("show bell") << QByteArray("Show=1") << 0 << 1 << 1 << false << false;
        // Any other display choice falls back to the first, as a method or a bell does.
        QTest::newRow("show outside the list")
            << QByteArray("Show=5") << 0 << 1 << 0 << false << false;
        QTest::newRow("show 2") << QByteArray("Show=2") << 0 << 1 << 0 << false << false;
        QTest::newRow("show -1") << QByteArray("Show=-1") << 0 << 1 << 0 << false << false;
        QTest::newRow("show int32 min")
            << QByteArray("Show=-2147483648") << 0 << 1 << 0 << false << false;
        // Bell=2 gives working bell 3. Show=7 falls back to 0, so the treble's path stays shown.
        QTest::newRow("show outside the list, bell 3: treble shown")
            << QByteArray("Bell=2\nShow=7") << 0 << 3 << 0 << false << false;
    }

    void storedValuesAreReadLikeThis()
    {
        QFETCH(QByteArray, Conf);
        QFETCH(int, Method);
        QFETCH(int, Bell);
        QFETCH(int, Show);
        QFETCH(bool, Formula);
        QFETCH(bool, soundOff);
        // Every stored line needs its own newline, the last one included.
        auto g = startWith(Conf + "\n");
        // A faulty value is replaced silently; none of these rows shows a message.
        QVERIFY(g->messages.isEmpty());
        QVERIFY(g->trace().hasLine());
        QCOMPARE(g->methodList()->currentIndex(), Method);
        QCOMPARE(g->trace().workingBell(), Bell);
        QCOMPARE(g->showList()->currentIndex(), Show);
        QCOMPARE(g->action("showFormulaAction")->isChecked(), Formula);
        QCOMPARE(g->formulaPanel()->isVisible(), Formula);
        QCOMPARE(g->action("soundOffAction")->isChecked(), soundOff);
        QVERIFY(!g->showList()->currentText().isEmpty());
        // With "Show bell" the treble's path is hidden.
        QCOMPARE(g->trace().isShown({0, 0}), Show == 0 || Bell == 1);
        // The sound follows Sound Off; the count does not.
        g->chooseBell(2);
        g->key(Qt::Key_Right);
        QCOMPARE(g->trace().mistakes(), 1);
        QCOMPARE(g->beeps, soundOff ? 0 : 1);
        // What is written back is what was used, so a fault in the file does not last.
        g.reset();
        const QByteArray stored = Game::storedSettings();
        // chooseBell(2) above is written as Bell=1, zero-based. The method and show are written as
        // used, so Method=40 comes back as Method=0.
        for (const QByteArray& line :
             {"Method=" + QByteArray::number(Method), QByteArray("Bell=1"),
              "Show=" + QByteArray::number(Show), QByteArray("Formula=") + (Formula ? "1" : "0"),
              QByteArray("Sound=") + (soundOff ? "1" : "0")})
            QVERIFY2(stored.contains("\n" + line + "\n"), stored.constData());
    }

    void aStoredPositionOnAScreenIsWhereTheWindowOpens()
    {
        auto g = startWith("Top=50\nLeft=30\n");
        QCOMPARE(g->window().frameGeometry().topLeft(), QPoint(30, 50));
    }

    void aPositionOffEveryScreenOpensCentred()
    {
        auto g = startWith("Top=-20\nLeft=30\n");
        // The stored point is kept even though it is off every screen; only the window's own
        // position is centred.
        QCOMPARE(g->window().restoredPosition(), QPoint(30, -20));
        QCOMPARE(g->window().frameGeometry().topLeft(), centredPosition(g->window()));
    }

    void aValueThatIsNotTextEndsTheProgram_data()
    {
        // Where in the order of reading the value that is not text stands.
        QTest::addColumn<int>("Failing");
        // One row per value, named after it, in the order the values are read.
        for (std::size_t i = 0; i < StoredSettings::ValueNames.size(); ++i)
            QTest::newRow(StoredSettings::ValueNames[i]) << int(i);
    }

    void aValueThatIsNotTextEndsTheProgram()
    {
        QFETCH(int, Failing);
        const QByteArray name = StoredSettings::ValueNames[std::size_t(Failing)];
        // Each value in a form that writing it back would change, the failing one not text.
        QList<QByteArray> stored{"Top=0150",  "Left=+300", "Method=022", "Bell=02",
                                 "Show=0001", "Formula=2", "Sound=-1"};
        // The list above must be in the same order as StoredSettings::ValueNames, since both are
        // indexed by Failing. The replaced entry holds a byte array instead of text.
        stored[Failing] = name + "=@ByteArray(5)";
        // An extra key the game does not use, to check that the rest of the file is kept.
        const QByteArray values = stored.join('\n') + "\nOther=x\n";
        // Reading stops at the failing value, so only the values before it were taken.
        const auto read = [&](int i) { return i < Failing; };

        auto g = startWith(values);
        QCOMPARE(g->messages, QStringList{"Invalid data type for '" + QString(name) + "'"});
        QCOMPARE(g->icons, QList<MessageIcon>{MessageIcon::Error});
        QVERIFY(g->window().terminated());
        QVERIFY(!g->trace().hasLine());
        // The values before the failing one are read; it and those after it are not.
        QCOMPARE(g->window().restoredPosition(), QPoint(read(1) ? 300 : 0, read(0) ? 150 : 0));
        // With Method unread, the method list is left with no current entry (-1).
        QCOMPARE(g->methodList()->currentIndex(), read(2) ? 22 : -1);
        QCOMPARE(g->bellList()->currentIndex(), read(3) ? 2 : 0);
        QCOMPARE(g->showList()->currentIndex(), read(4) ? 1 : 0);
        QCOMPARE(g->action("showFormulaAction")->isChecked(), read(5));
        // Sound=-1, once read, turns sound off.
        QCOMPARE(g->action("soundOffAction")->isChecked(), read(6));
        g.reset();

        // Only what was read is written back; the rest of the file keeps what it held.
        const QList<QByteArray> written{"Top=150", "Left=300",  "Method=22", "Bell=2",
                                        "Show=1",  "Formula=1", "Sound=1"};
        QList<QByteArray> expected{"Other=x"};
        for (int i = 0; i < int(stored.size()); ++i)
            expected << (read(i) ? written[i] : stored[i]);
        const QByteArray after = Game::storedSettings();
        // With nothing read, nothing is rewritten, so the file matches byte for byte, order
        // included.
        if (Failing == 0)
            QCOMPARE(after,
                     QByteArray("[General]\n" + values)); // nothing was read: the file is untouched
        QList<QByteArray> lines = after.split('\n');
        QCOMPARE(lines.takeFirst(), QByteArray("[General]"));
        // The file ends with a newline, so the split leaves an empty last piece.
        QCOMPARE(lines.takeLast(), QByteArray());
        // The written order may differ from the stored order, so both lists are sorted before they
        // are compared.
        std::sort(lines.begin(), lines.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(lines, expected);
    }

    void anErrorAfterTheStartStillWritesAllSevenValues()
    {
        auto g = startWith("Top=50\nLeft=30\nMethod=22\nFormula=1\n");
        g->chooseBell(3);
        g->chooseShow(1);
        g->action("soundOffAction")->trigger();
        g->window().move(40, 60);
        // An exception reported after a normal start still ends the program; the message gains a
        // closing full stop.
        TellabyApplication::instance()->handleException(
            g->gridWidget(), std::runtime_error("Grid index out of range"));
        QCOMPARE(g->messages, QStringList{"Grid index out of range."});
        QVERIFY(g->window().terminated());
        g.reset();
        // The game was running when the error came, so all seven values are written. Bell=2 is
        // bell 3 from zero, and Left=40 / Top=60 come from the move.
        QCOMPARE(Game::storedSettings(), QByteArray("[General]\nBell=2\nFormula=1\nLeft=40\n"
                                                    "Method=22\nShow=1\nSound=1\nTop=60\n"));
    }

    void aMethodThatCannotBeBuiltIsNotTheOneStored()
    {
        // Storing it would end every later start with the same message.
        const QByteArray methods = "Version 1.2\r\nGood^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n"
                                   "Bad^5^2^-1^10\r\n";
        Game::storeSettings("[General]\nMethod=0\n");
        // Here the methods text is given: a version line, a method that builds and one that does
        // not.
        auto g = std::make_unique<Game>(methods, true, true);
        g->show();
        // Choosing the method that cannot be built ends the program.
        g->chooseMethod("Bad");
        QCOMPARE(g->messages,
                 QStringList{"Error in Input File - Methods.tby\nline 3, Bad: element 1 (2) "
                             "makes place 2 with an odd number of bells in front of "
                             "it, so one of them has no bell to swap with"});
        QVERIFY(g->window().terminated());
        g.reset();
        // The choice that failed is not stored, so the earlier Method=0 remains.
        QVERIFY(Game::storedSettings().contains("\nMethod=0\n"));

        // Stored before this was mended, or a methods file edited since: the start goes on
        // with the first method that builds, and says so once.
        Game::storeSettings("[General]\nMethod=1\n");
        // Method=1 points at the bad method, so this start falls back to Good with one message and
        // no icon, and keeps running.
        g = std::make_unique<Game>(methods, true, true);
        g->show();
        QCOMPARE(g->messages,
                 QStringList{"Error in Input File - Methods.tby\nline 3, Bad: element 1 (2) "
                             "makes place 2 with an odd number of bells in front of "
                             "it, so one of them has no bell to swap with\n"
                             "Starting with Good instead."});
        QCOMPARE(g->icons, QList<MessageIcon>{MessageIcon::None});
        QVERIFY(!g->window().terminated());
        QVERIFY(g->trace().hasLine());
        QCOMPARE(g->methodList()->currentText(), QString("Good"));
        g.reset();
        // The fallback is what gets written, so the next start goes straight to Good.
        QVERIFY(Game::storedSettings().contains("\nMethod=0\n"));
    }

    // Its one line left out, the methods file has no method: the choices stored for the
    // methods there were are kept for when the file is mended.
    void aMethodsFileWithoutAMethodKeepsTheStoredChoices()
    {
        Game::storeSettings("[General]\nTop=150\nLeft=300\nMethod=22\nBell=2\n");
        // The only method line has four fields, so it is left out and no method is left, but the
        // program is not ended.
        auto g = std::make_unique<Game>("Version 1.2\r\nA^5^5/1^0\r\n", true, true);
        g->show();
        QCOMPARE(
            g->messages,
            (QStringList{"Error in fill combo - terminating\nline 2, A: fewer than five fields "
                         "(found 4; a method line is "
                         "Name^Bells^Notation^LeadEndOffset^LeadLength)",
                         "The game left out line 2 of Methods.tby and goes on with the rest "
                         "of the file."}));
        QVERIFY(!g->window().terminated());
        g.reset();
        const QByteArray conf = Game::storedSettings();
        // The stored values are written back unchanged even though no method matches them.
        for (const char* line : {"\nTop=150\n", "\nLeft=300\n", "\nMethod=22\n", "\nBell=2\n"})
            QVERIFY2(conf.contains(line), conf.constData());
    }

    void aSettingsFileThatCannotBeWrittenIsReportedAtExit()
    {
        // A folder at the settings path makes reading yield nothing without a message, while
        // writing fails.
        QDir().mkpath(Game::settingsFile()); // a folder where the file should be
        auto g = Game::withBuiltinMethods();
        QVERIFY(g->messages.isEmpty());
        // Destroying the windows is what writes the settings, and so what reports the failure.
        g->destroyWindows();
        // QFile::remove in init does not remove a folder, so it is removed here for the tests that
        // follow.
        QDir(Game::settingsFile()).removeRecursively();
        // A single message is shown, naming Top.
        QCOMPARE(g->messages, QStringList{"Failed to set data for 'Top'"});
    }
};

// Registers the test class so the test runner finds and runs it.
TELLABY_REGISTER_TEST(SettingsTest);
#include "SettingsTest.moc"
