// The main window's choices survive a restart: read from the settings when the window
// is created, written back when it is destroyed.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "settings/StoredSettings.h"
#include "ui/DrawGrid.h"
#include "ui/DropDownList.h"
#include "ui/TellabyApplication.h"
#include "ui/uTBY.h"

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
std::unique_ptr<TGame> StartWith(const QByteArray& Conf)
{
    TGame::StoreSettings("[General]\n" + Conf);
    auto G = std::make_unique<TGame>(QByteArray(), false, true);
    G->Show();
    return G;
}

QPoint CentredPosition(const QWidget& W)
{
    const QRect Desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    return {std::max(0, (Desktop.width() - W.frameGeometry().width()) / 2),
            std::max(0, (Desktop.height() - W.frameGeometry().height()) / 2)};
}

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QFile::remove(TGame::SettingsFile()); }

    void firstRunStartsWithTheDefaultsAndWritesAllSevenValues()
    {
        auto G = TGame::WithBuiltinMethods();
        TfmTBY& W = G->Window();
        QCOMPARE(W.cbMethod->currentIndex(), 0);
        QCOMPARE(W.trace().workingBell(), 1);
        QCOMPARE(W.cbShow->currentIndex(), 0);
        QVERIFY(!W.miShowFormula->isChecked());
        QVERIFY(!W.paFormula->isVisible());
        QVERIFY(!W.miSoundOff->isChecked());
        QCOMPARE(W.frameGeometry().topLeft(), CentredPosition(W));
        const QPoint At = W.frameGeometry().topLeft();
        G.reset();

        const QByteArray Conf = TGame::StoredSettings();
        for (const QByteArray& Line :
             {QByteArray("Top=") + QByteArray::number(At.y()),
              QByteArray("Left=") + QByteArray::number(At.x()), QByteArray("Method=0"),
              QByteArray("Bell=0"), QByteArray("Show=0"), QByteArray("Formula=0"),
              QByteArray("Sound=0")})
            QVERIFY2(Conf.contains(Line + "\n"), Conf.constData());
        QVERIFY(!Conf.contains("Hide"));
        QVERIFY(TGame::SettingsFile().endsWith("/Quenfold Software/Tellaby.conf"));
    }

    void choicesSurviveARestart()
    {
        {
            auto G = TGame::WithBuiltinMethods();
            G->ChooseMethod("Cambridge Suprise Minor");
            G->ChooseBell(3);
            G->ChooseShow(1);
            G->Window().miShowFormula->trigger();
            G->Window().miSoundOff->trigger();
            G->Window().miHideExit->trigger();
            G->Window().move(40, 60);
        }
        auto G = std::make_unique<TGame>(QByteArray(), false, true);
        G->Show();
        TfmTBY& W = G->Window();
        QCOMPARE(W.cbMethod->currentText(), QString("Cambridge Suprise Minor"));
        QCOMPARE(W.trace().workingBell(), 3);
        QCOMPARE(W.cbShow->currentIndex(), 1);
        QVERIFY(W.miShowFormula->isChecked());
        QVERIFY(W.paFormula->isVisible());
        QVERIFY(W.miSoundOff->isChecked());
        QVERIFY(!W.miHideExit->isChecked()); // never kept
        QCOMPARE(W.frameGeometry().topLeft(), QPoint(40, 60));
        QCOMPARE(W.width(), 225);
    }

    void storedValuesAreReadLikeThis_data()
    {
        QTest::addColumn<QByteArray>("Conf");
        QTest::addColumn<int>("Method");
        QTest::addColumn<int>("Bell");
        QTest::addColumn<int>("Show");
        QTest::addColumn<bool>("Formula");
        QTest::addColumn<bool>("SoundOff");

        QTest::newRow("formula 2 is true")
            << QByteArray("Formula=2") << 0 << 1 << 0 << true << false;
        QTest::newRow("formula abc is the default")
            << QByteArray("Formula=abc") << 0 << 1 << 0 << false << false;
        QTest::newRow("sound 1 is off") << QByteArray("Sound=1") << 0 << 1 << 0 << false << true;
        QTest::newRow("method 22") << QByteArray("Method=22") << 22 << 1 << 0 << false << false;
        QTest::newRow("method 12x") << QByteArray("Method=12x") << 0 << 1 << 0 << false << false;
        QTest::newRow("method empty") << QByteArray("Method=") << 0 << 1 << 0 << false << false;
        QTest::newRow("method beyond the list")
            << QByteArray("Method=40") << 0 << 1 << 0 << false << false;
        QTest::newRow("method negative")
            << QByteArray("Method=-3") << 0 << 1 << 0 << false << false;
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
        QFETCH(bool, SoundOff);
        auto G = StartWith(Conf + "\n");
        TfmTBY& W = G->Window();
        QVERIFY(G->Messages.isEmpty());
        QVERIFY(W.trace().hasLine());
        QCOMPARE(W.cbMethod->currentIndex(), Method);
        QCOMPARE(W.trace().workingBell(), Bell);
        QCOMPARE(W.cbShow->currentIndex(), Show);
        QCOMPARE(W.miShowFormula->isChecked(), Formula);
        QCOMPARE(W.paFormula->isVisible(), Formula);
        QCOMPARE(W.miSoundOff->isChecked(), SoundOff);
        QVERIFY(!W.cbShow->currentText().isEmpty());
        // With "Show bell" the treble's path is hidden.
        QCOMPARE(W.trace().isShown({0, 0}), Show == 0 || Bell == 1);
        // The sound follows Sound Off; the count does not.
        G->ChooseBell(2);
        G->Key(Qt::Key_Right);
        QCOMPARE(W.trace().mistakes(), 1);
        QCOMPARE(G->Beeps, SoundOff ? 0 : 1);
        // What is written back is what was used, so a fault in the file does not last.
        G.reset();
        const QByteArray Stored = TGame::StoredSettings();
        for (const QByteArray& Line :
             {"Method=" + QByteArray::number(Method), QByteArray("Bell=1"),
              "Show=" + QByteArray::number(Show), QByteArray("Formula=") + (Formula ? "1" : "0"),
              QByteArray("Sound=") + (SoundOff ? "1" : "0")})
            QVERIFY2(Stored.contains("\n" + Line + "\n"), Stored.constData());
    }

    void aStoredPositionOnAScreenIsWhereTheWindowOpens()
    {
        auto G = StartWith("Top=50\nLeft=30\n");
        QCOMPARE(G->Window().frameGeometry().topLeft(), QPoint(30, 50));
    }

    void aPositionOffEveryScreenOpensCentred()
    {
        auto G = StartWith("Top=-20\nLeft=30\n");
        QCOMPARE(G->Window().RestoredPosition(), QPoint(30, -20));
        QCOMPARE(G->Window().frameGeometry().topLeft(), CentredPosition(G->Window()));
    }

    void aValueThatIsNotTextEndsTheProgram_data()
    {
        // Where in the order of reading the value that is not text stands.
        QTest::addColumn<int>("Failing");
        for (std::size_t I = 0; I < StoredSettings::ValueNames.size(); ++I)
            QTest::newRow(StoredSettings::ValueNames[I]) << int(I);
    }

    void aValueThatIsNotTextEndsTheProgram()
    {
        QFETCH(int, Failing);
        const QByteArray Name = StoredSettings::ValueNames[std::size_t(Failing)];
        // Each value in a form that writing it back would change, the failing one not text.
        QList<QByteArray> Stored{"Top=0150",  "Left=+300", "Method=022", "Bell=02",
                                 "Show=0001", "Formula=2", "Sound=-1"};
        Stored[Failing] = Name + "=@ByteArray(5)";
        const QByteArray Values = Stored.join('\n') + "\nOther=x\n";
        const auto Read = [&](int I) { return I < Failing; };

        auto G = StartWith(Values);
        TfmTBY& W = G->Window();
        QCOMPARE(G->Messages, QStringList{"Invalid data type for '" + QString(Name) + "'"});
        QCOMPARE(G->Icons, QList<TMsgIcon>{TMsgIcon::Error});
        QVERIFY(W.Terminated());
        QVERIFY(!W.trace().hasLine());
        // The values before the failing one are read; it and those after it are not.
        QCOMPARE(W.RestoredPosition(), QPoint(Read(1) ? 300 : 0, Read(0) ? 150 : 0));
        QCOMPARE(W.cbMethod->currentIndex(), Read(2) ? 22 : -1);
        QCOMPARE(W.cbBell->currentIndex(), Read(3) ? 2 : 0);
        QCOMPARE(W.cbShow->currentIndex(), Read(4) ? 1 : 0);
        QCOMPARE(W.miShowFormula->isChecked(), Read(5));
        QCOMPARE(W.miSoundOff->isChecked(), Read(6));
        G.reset();

        // Only what was read is written back; the rest of the file keeps what it held.
        const QList<QByteArray> Written{"Top=150", "Left=300",  "Method=22", "Bell=2",
                                        "Show=1",  "Formula=1", "Sound=1"};
        QList<QByteArray> Expected{"Other=x"};
        for (int I = 0; I < int(Stored.size()); ++I)
            Expected << (Read(I) ? Written[I] : Stored[I]);
        const QByteArray After = TGame::StoredSettings();
        if (Failing == 0)
            QCOMPARE(After,
                     QByteArray("[General]\n" + Values)); // nothing was read: the file is untouched
        QList<QByteArray> Lines = After.split('\n');
        QCOMPARE(Lines.takeFirst(), QByteArray("[General]"));
        QCOMPARE(Lines.takeLast(), QByteArray());
        std::sort(Lines.begin(), Lines.end());
        std::sort(Expected.begin(), Expected.end());
        QCOMPARE(Lines, Expected);
    }

    void anErrorAfterTheStartStillWritesAllSevenValues()
    {
        auto G = StartWith("Top=50\nLeft=30\nMethod=22\nFormula=1\n");
        G->ChooseBell(3);
        G->ChooseShow(1);
        G->Window().miSoundOff->trigger();
        G->Window().move(40, 60);
        TTellabyApplication::Instance()->HandleException(
            G->Window().dgLine, std::runtime_error("Grid index out of range"));
        QCOMPARE(G->Messages, QStringList{"Grid index out of range."});
        QVERIFY(G->Window().Terminated());
        G.reset();
        QCOMPARE(TGame::StoredSettings(), QByteArray("[General]\nBell=2\nFormula=1\nLeft=40\n"
                                                     "Method=22\nShow=1\nSound=1\nTop=60\n"));
    }

    void aMethodThatCannotBeBuiltIsNotTheOneStored()
    {
        // Storing it would end every later start with the same message.
        const QByteArray Methods = "Version 1.2\r\nGood^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n"
                                   "Bad^5^2^-1^10\r\n";
        TGame::StoreSettings("[General]\nMethod=0\n");
        auto G = std::make_unique<TGame>(Methods, true, true);
        G->Show();
        G->ChooseMethod("Bad");
        QCOMPARE(G->Messages,
                 QStringList{"Error in Input File - Methods.tby\nline 3, Bad: element 1 (2) "
                             "makes place 2 with an odd number of bells in front of "
                             "it, so one of them has no bell to swap with"});
        QVERIFY(G->Window().Terminated());
        G.reset();
        QVERIFY(TGame::StoredSettings().contains("\nMethod=0\n"));

        // Stored before this was mended, or a methods file edited since: the start goes on
        // with the first method that builds, and says so once.
        TGame::StoreSettings("[General]\nMethod=1\n");
        G = std::make_unique<TGame>(Methods, true, true);
        G->Show();
        QCOMPARE(G->Messages,
                 QStringList{"Error in Input File - Methods.tby\nline 3, Bad: element 1 (2) "
                             "makes place 2 with an odd number of bells in front of "
                             "it, so one of them has no bell to swap with\n"
                             "Starting with Good instead."});
        QCOMPARE(G->Icons, QList<TMsgIcon>{TMsgIcon::None});
        QVERIFY(!G->Window().Terminated());
        QVERIFY(G->Window().trace().hasLine());
        QCOMPARE(G->Window().cbMethod->currentText(), QString("Good"));
        G.reset();
        QVERIFY(TGame::StoredSettings().contains("\nMethod=0\n"));
    }

    void aMethodsFileThatFailsToLoadKeepsTheStoredChoices()
    {
        TGame::StoreSettings("[General]\nTop=150\nLeft=300\nMethod=22\nBell=2\n");
        auto G = std::make_unique<TGame>("Version 1.2\r\nA^5^5/1^0\r\n", true, true);
        G->Show();
        QCOMPARE(G->Messages,
                 QStringList{"Error in fill combo - terminating\nline 2, A: fewer than five fields "
                             "(found 4; a method line is "
                             "Name^Bells^Notation^LeadEndOffset^LeadLength)"});
        G.reset();
        const QByteArray Conf = TGame::StoredSettings();
        for (const char* Line : {"\nTop=150\n", "\nLeft=300\n", "\nMethod=22\n", "\nBell=2\n"})
            QVERIFY2(Conf.contains(Line), Conf.constData());
    }

    void aSettingsFileThatCannotBeWrittenIsReportedAtExit()
    {
        QDir().mkpath(TGame::SettingsFile()); // a folder where the file should be
        auto G = TGame::WithBuiltinMethods();
        QVERIFY(G->Messages.isEmpty());
        G->DestroyWindows();
        QDir(TGame::SettingsFile()).removeRecursively();
        QCOMPARE(G->Messages, QStringList{"Failed to set data for 'Top'"});
    }
};

TELLABY_REGISTER_TEST(SettingsTest);
#include "SettingsTest.moc"
