// The main window: its choices, menu, notation panel, width per stage, start-up with
// every kind of methods file, and the application-wide error handler.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "library/MethodsFile.h"
#include "ui/DrawGrid.h"
#include "ui/DropDownList.h"
#include "ui/MarqueeStatus.h"
#include "ui/TellabyApplication.h"
#include "ui/TellabyWindows.h"
#include "ui/uTBY.h"
#include "ui/uTBYAbout.h"
#include "ui/uTBYcongrats.h"

#include <QAbstractItemView>
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <system_error>

using namespace tellaby;
using namespace tellaby::test;

namespace {

const QByteArray Stages = "Version 1.2\r\n"
                          "Five^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n"
                          "Six^6^x/16/x/16/x/16/x/16/x/16/x/12^-1^12\r\n"
                          "Seven^7^7/1^-1^14\r\n"
                          "Eight^8^x/18^-1^16\r\n";

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The whole program, event loop and all: a shell or a desktop must be able to tell a
    // fatal error from the ringer closing the game.
    void theExitStatusSaysWhetherTheGameFailed_data()
    {
        QTest::addColumn<QByteArray>("MethodsText");
        QTest::addColumn<int>("ChooseMethod"); // chosen once the loop runs; -1: close instead
        QTest::addColumn<int>("Status");
        const QByteArray Good = "Version 1.2\r\nGood^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n";
        QTest::newRow("closed by the ringer") << Good << -1 << 0;
        QTest::newRow("a method that cannot be built chosen") << Good + "Bad^5^2^-1^10\r\n"
                                                              << 1 << 1;
        QTest::newRow("no method builds at start-up")
            << QByteArray("Version 1.2\r\nBad^5^2^-1^10\r\n") << -1 << 1;
    }
    void theExitStatusSaysWhetherTheGameFailed()
    {
        QFETCH(QByteArray, MethodsText);
        QFETCH(int, ChooseMethod);
        QFETCH(int, Status);
        QTemporaryDir Folder;
        QFile F(Folder.filePath("Methods.tby"));
        QVERIFY(F.open(QIODevice::WriteOnly) && F.write(MethodsText) == MethodsText.size());
        F.close();
        QFile::remove(TGame::SettingsFile());
        QStringList Messages;
        const TMessageFunction Old =
            SetMessageFunction([&](const QString& Text, TMsgIcon) { Messages << Text; });
        const int Result = RunGame(QFile::encodeName(Folder.path()).toStdString(), [&](TfmTBY& W) {
            QTimer::singleShot(0, &W, [&W, ChooseMethod] {
                if (ChooseMethod < 0) {
                    W.close();
                    return;
                }
                W.cbMethod->setCurrentIndex(ChooseMethod);
                emit W.cbMethod->activated(ChooseMethod);
            });
        });
        SetMessageFunction(Old);
        QCOMPARE(Result, Status);
        QCOMPARE(Messages.size(), Status == 0 ? 0 : 1);
    }

    void startsWithTheBuiltinLibrary()
    {
        auto G = TGame::WithBuiltinMethods();
        TfmTBY& W = G->Window();
        QCOMPARE(W.cbMethod->count(), 29);
        QCOMPARE(W.cbMethod->itemText(0), QString("Plain Bob Doubles"));
        QCOMPARE(W.cbMethod->itemText(28), QString("Bourne Suprise Minor"));
        QCOMPARE(W.cbBell->count(), 5);
        QCOMPARE(W.cbBell->currentText(), QString("1"));
        QCOMPARE(W.cbShow->count(), 2);
        QCOMPARE(W.cbShow->itemText(0), QString("Show bell and treble"));
        QCOMPARE(W.cbShow->itemText(1), QString("Show bell"));
        QCOMPARE(W.cbShow->currentIndex(), 0);
        QCOMPARE(W.lblBell->text(), QString("You are ringing the"));
        QCOMPARE(W.windowTitle(), QString("Tellaby"));
        QVERIFY(QFile::exists(G->MethodsFolder() + "/Methods.tby"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W.dgLine));
        QVERIFY(!W.paFormula->isVisible());
        QVERIFY(G->Messages.isEmpty());
        QCOMPARE(W.dgLine->ColCount(), 5);
        QCOMPARE(W.dgLine->RowCount(), 41);
    }

    void theMenuHasItsCaptionsShortcutsAndChecks()
    {
        auto G = TGame::WithBuiltinMethods();
        TfmTBY& W = G->Window();
        const QList<QAction*> Top = W.menuBar()->actions();
        QCOMPARE(Top.size(), 2);
        QCOMPARE(Top[0]->text(), QString("&File"));
        QCOMPARE(Top[1]->text(), QString("&Help"));
        QStringList File;
        for (QAction* A : W.miFile->actions())
            File << (A->isSeparator() ? QString("-") : A->text());
        QCOMPARE(File, (QStringList{"Start &Again", "-", "&Sound Off", "Show &Formula",
                                    "&Hide Bell Exit", "-", "E&xit"}));
        QCOMPARE(W.miAbout->text(), QString("&About..."));
        QCOMPARE(W.miReStart->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(W.miExit->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
        QCOMPARE(W.miReStart->statusTip(),
                 QString("Reset Grid and start again with current  settings"));
        for (QAction* A : {W.miSoundOff, W.miShowFormula, W.miHideExit}) {
            QVERIFY(A->isCheckable());
            QVERIFY(!A->isChecked());
            A->trigger();
            QVERIFY(A->isChecked());
        }
    }

    // Nobody sees the About window or the end-of-line window at start: each is made when
    // the game first needs it, and the same window serves from then on.
    void theSecondaryWindowsAreMadeWhenFirstNeeded()
    {
        QElapsedTimer BeforeStart;
        BeforeStart.start();
        auto G = TGame::WithBuiltinMethods();
        QElapsedTimer AfterStart;
        AfterStart.start();
        QCOMPARE(G->About(), nullptr);
        QCOMPARE(G->Congrats(), nullptr);

        TfmTBYAbout* First = nullptr;
        for (int Opening = 1; Opening <= 2; ++Opening) {
            // About is modal: OK is clicked from inside its loop, as the user would.
            TfmTBYAbout* Shown = nullptr;
            QTimer::singleShot(0, [&Shown] {
                for (QWidget* Top : QApplication::topLevelWidgets())
                    if (auto* About = qobject_cast<TfmTBYAbout*>(Top);
                        About && About->isVisible()) {
                        Shown = About;
                        About->btnOK->click();
                    }
            });
            G->Window().miAbout->trigger();
            QVERIFY(Shown != nullptr);
            QCOMPARE(G->About(), Shown);
            QVERIFY(!Shown->isVisible());
            if (Opening == 1)
                First = Shown;
            QCOMPARE(Shown, First);
        }
        QCOMPARE(G->Congrats(), nullptr);

        // The marquee has been scrolling since start as if its window had been there all
        // along: a few steps go by before the line ends.
        G->RingTo(G->Window().trace().changes() - 1);
        QTest::qWait(3 * TMarqueeStatus::ScrollDelay);
        QCOMPARE(G->Congrats(), nullptr);
        const qint64 Earliest = AfterStart.elapsed();
        G->RingTo(G->Window().trace().changes());
        const qint64 Latest = BeforeStart.elapsed();
        QVERIFY(G->CongratsShown());
        const TMarqueeStatus& Pane = *G->Congrats()->msCongrats;
        bool Possible = false;
        for (qint64 Ticks = Earliest / TMarqueeStatus::ScrollDelay;
             Ticks <= Latest / TMarqueeStatus::ScrollDelay && !Possible; ++Ticks)
            Possible = Pane.Step() == Ticks % Pane.StepsPerPass();
        QVERIFY2(Possible, qPrintable(QStringLiteral("step %1 after %2 to %3 ms")
                                          .arg(Pane.Step())
                                          .arg(Earliest)
                                          .arg(Latest)));
    }

    void theMethodListShowsEveryNameWhole()
    {
        auto G = TGame::WithBuiltinMethods();
        TDropDownList* List = G->Window().cbMethod;
        List->showPopup();
        const QAbstractItemView* View = List->view();
        QVERIFY(View->isVisible());
        int Longest = 0;
        for (int I = 0; I < List->count(); ++I)
            Longest = std::max(Longest, View->fontMetrics().horizontalAdvance(List->itemText(I)));
        QVERIFY(Longest > List->width()); // wider than the box: the case this is for
        QVERIFY2(View->viewport()->width() >= Longest,
                 qPrintable(QStringLiteral("%1 px for names of up to %2 px")
                                .arg(View->viewport()->width())
                                .arg(Longest)));
        List->hidePopup();
        QVERIFY(!View->isVisible());
    }

    void theWindowFitsTheStage_data()
    {
        QTest::addColumn<QString>("Method");
        QTest::addColumn<int>("Width");
        QTest::newRow("five") << "Five" << 193;
        QTest::newRow("six") << "Six" << 225;
        QTest::newRow("seven") << "Seven" << 257;
        QTest::newRow("eight") << "Eight" << 289;
    }

    void theWindowFitsTheStage()
    {
        QFETCH(QString, Method);
        QFETCH(int, Width);
        auto G = TGame::WithMethodsFile(Stages);
        G->Show();
        const int Height = G->Window().height();
        G->ChooseMethod("Eight");
        G->ChooseMethod(Method);
        TfmTBY& W = G->Window();
        QCOMPARE(W.width(), Width);
        QCOMPARE(W.height(), Height);
        QCOMPARE(W.dgLine->ColCount(), W.trace().bells());
        // Every column is visible beside the vertical scroll bar, and nothing scrolls sideways.
        QVERIFY(W.dgLine->CellRect(W.trace().bells() - 1, 0).right() <
                W.dgLine->viewport()->width());
        QVERIFY(!W.dgLine->horizontalScrollBar()->isVisible());
        QVERIFY(W.dgLine->verticalScrollBar()->isVisible());
    }

    void theBellListFollowsTheStage()
    {
        auto G = TGame::WithMethodsFile(Stages);
        G->Show();
        G->ChooseMethod("Eight");
        QCOMPARE(G->Window().cbBell->count(), 8);
        G->ChooseBell(8);
        G->ChooseMethod("Six");
        QCOMPARE(G->Window().cbBell->count(), 6);
        QCOMPARE(G->Window().trace().workingBell(), 6);
        G->ChooseMethod("Eight");
        QCOMPARE(G->Window().trace().workingBell(), 6);
    }

    void keyboardChangesOfAListRebuildTheLineAndKeepTheFocus()
    {
        auto G = TGame::WithBuiltinMethods();
        TfmTBY& W = G->Window();
        G->ChooseBell(2);
        G->Key(Qt::Key_Right); // a mistake on the present line
        QCOMPARE(W.trace().mistakes(), 1);
        W.cbBell->setFocus();
        QTest::keyClick(W.cbBell, Qt::Key_Down);
        QCOMPARE(W.trace().workingBell(), 3);
        QCOMPARE(W.trace().mistakes(), 0);
        QCOMPARE(G->Cursor(), QPoint(2, 0));
        QTest::keyClick(W.cbBell, Qt::Key_Down);
        QCOMPARE(W.trace().workingBell(), 4);
        QCOMPARE(G->Cursor(), QPoint(3, 0));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W.cbBell));
    }

    void closingAListGivesTheGridTheFocus()
    {
        auto G = TGame::WithBuiltinMethods();
        TfmTBY& W = G->Window();
        W.cbMethod->setFocus();
        W.cbMethod->showPopup();
        W.cbMethod->hidePopup();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(W.dgLine));
    }

    void theFormulaPanelFollowsItsCheckMark()
    {
        auto G = TGame::WithBuiltinMethods();
        TfmTBY& W = G->Window();
        QCOMPARE(W.edFormula->text(), QString("5/1/5/1/5/1/5/1/5/125"));
        QCOMPARE(W.edFormula->toolTip(), W.edFormula->text());
        QVERIFY(W.edFormula->isReadOnly());
        const int GridHeight = W.dgLine->height();
        W.miShowFormula->trigger();
        QVERIFY(W.paFormula->isVisible());
        QCOMPARE(W.paFormula->height(), 41);
        QCOMPARE(W.dgLine->height(), GridHeight - 41);
        G->ChooseMethod("Cambridge Suprise Minor");
        QVERIFY(W.paFormula->isVisible());
        QCOMPARE(W.edFormula->toolTip(),
                 QString("x/36/x/14/x/12/x/36/x/14/x/56/x/14/x/36/x/12/x/14/x/36/x/12"));
        W.miShowFormula->trigger();
        QVERIFY(!W.paFormula->isVisible());
        QTRY_COMPARE(W.dgLine->height(), GridHeight);
    }

    void exitClosesTheWindow()
    {
        auto G = TGame::WithBuiltinMethods();
        G->Window().miExit->trigger();
        QVERIFY(!G->Window().isVisible());
    }

    void anUnhandledErrorIsShownAndEndsTheProgram()
    {
        auto G = TGame::WithBuiltinMethods();
        TfmTBY& W = G->Window();
        // An event whose handler lets an error escape: here the grid's own complaint.
        QMetaObject::invokeMethod(
            W.dgLine, [&W] { W.dgLine->SetCol(99); }, Qt::QueuedConnection);
        QTRY_COMPARE(G->Messages, QStringList{"Grid index out of range."});
        QCOMPARE(G->Icons, QList<TMsgIcon>{TMsgIcon::Error});
        QVERIFY(W.Terminated());
        QTRY_VERIFY(!W.isVisible());
    }

    void theFullStopRuleOfTheErrorHandler_data()
    {
        QTest::addColumn<QString>("Raised");
        QTest::addColumn<QString>("Shown");
        QTest::newRow("letter") << "Grid index out of range"
                                << "Grid index out of range.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("bracket") << "Failed (3)"
                                 << "Failed (3)";
        QTest::newRow("digit") << "Code 7"
                               << "Code 7.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void theFullStopRuleOfTheErrorHandler()
    {
        QFETCH(QString, Raised);
        QFETCH(QString, Shown);
        auto G = TGame::WithBuiltinMethods();
        G->Window().AppException(nullptr, std::runtime_error(Raised.toStdString()));
        QCOMPARE(G->Messages, QStringList{Shown});
    }

    void aFolderThatCannotBeWrittenEndsTheProgram()
    {
        // The methods folder lies below a regular file, so nothing can be created in it.
        QTemporaryDir Dir;
        QFile Plain(Dir.filePath("plain"));
        QVERIFY(Plain.open(QIODevice::WriteOnly));
        Plain.close();
        QStringList Messages;
        auto Old = SetMessageFunction([&](const QString& T, TMsgIcon) { Messages << T; });
        {
            TfmTBY W(std::filesystem::path(QFile::encodeName(Dir.filePath("plain")).toStdString()));
            QVERIFY(W.Terminated());
            W.show();
            QVERIFY(!W.trace().hasLine());
            QCOMPARE(W.cbMethod->count(), 0);
        }
        SetMessageFunction(Old);
        const QString Path = Dir.filePath("plain/Methods.tby");
        QCOMPARE(Messages,
                 (QStringList{QString::fromStdString(CannotCreateMethodsMessage(
                                  "could not write " + Path.toStdString() + ": " +
                                  std::make_error_code(std::errc::not_a_directory).message())),
                              "Error in fill combo - terminating\ncannot read " + Path}));
        QVERIFY(Messages[0].startsWith("Cannot create Methods file\n\rcould not write "));
    }

    void moreMethodLinesThanTheTableHoldsLoadTheFirst301()
    {
        QByteArray Many = "Version 1.2\r\n";
        for (int I = 0; I < 400; ++I)
            Many += "Method " + QByteArray::number(I) + "^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n";
        auto G = TGame::WithMethodsFile(Many);
        G->Show();
        QCOMPARE(G->Window().cbMethod->count(), 301);
        QCOMPARE(G->Window().cbMethod->itemText(300), QString("Method 300"));
        QVERIFY(G->Messages.isEmpty());
    }

    void damagedMethodsFiles_data()
    {
        QTest::addColumn<QByteArray>("File");
        QTest::addColumn<QStringList>("Messages");
        QTest::addColumn<bool>("Line");
        const QStringList None;
        // Each message keeps its first line; the second says where and what.
        auto Input = [](const QString& Where) {
            return QStringList{"Error in Input File - Methods.tby\n" + Where};
        };
        auto Fill = [](const QString& Where) {
            return QStringList{"Error in fill combo - terminating\n" + Where};
        };
        const QString Odd = " with an odd number of bells in front of it, so one of them has no "
                            "bell to swap with";
        QTest::newRow("wrong element")
            << QByteArray("Version 1.2\r\nBad^5^2^-1^10\r\n")
            << Input("line 2, Bad: element 1 (2) makes place 2" + Odd) << false;
        QTest::newRow("nine bells")
            << QByteArray("Version 1.2\r\nNine^9^x^-1^10\r\n")
            << Input("line 2, Nine: the number of bells is 9; it must be 1 to 8") << false;
        QTest::newRow("no bells")
            << QByteArray("Version 1.2\r\nNone^0^x^-1^10\r\n")
            << Input("line 2, None: the number of bells is 0; it must be 1 to 8") << false;
        QTest::newRow("no rounds by row 130")
            << QByteArray(
                   "Version 1.2\r\nLong^8^36/58/1238/38/36/1238/58/1238/12/38/1678/x^0^12\r\n")
            << Input("line 2, Long: not back in rounds within 130 changes") << false;
        QTest::newRow("lead length 0")
            << QByteArray("Version 1.2\r\nFlat^5^5/1^0^0\r\n") << None << true;
        QTest::newRow("empty file") << QByteArray() << Fill("@ is empty") << false;
        QTest::newRow("four fields")
            << QByteArray("Version 1.2\r\nA^5^5/1^0\r\n")
            << Fill("line 2, A: fewer than five fields (found 4; a method line is "
                    "Name^Bells^Notation^LeadEndOffset^LeadLength)")
            << false;
        QTest::newRow("blank line at the end")
            << QByteArray("Version 1.2\r\nA^5^5/1^0^2\r\n\r\n")
            << Fill("line 3: the line is blank; every line after the first must be a method")
            << false;
        QTest::newRow("binary junk")
            << QByteArray("Version 1.2\r\n\x01\xff^\x80^\xfe\r\n", 21)
            << Fill(QString::fromUtf8(
                   "line 2, \x01\u00ff: the bells field \"\u20ac\" is not a number"))
            << false;
        QTest::newRow("no method line") << QByteArray("Version 1.2\r\n") << None << false;
        QByteArray Many = "Version 1.2\r\n";
        for (int I = 0; I < 300; ++I)
            Many += "Method " + QByteArray::number(I) + "^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n";
        QTest::newRow("300 lines") << Many << None << true;
        QTest::newRow("1 MB name")
            << "Version 1.2\r\n" + QByteArray(1 << 20, 'N') + "^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n"
            << None << true;
        QTest::newRow("1 MB notation")
            << "Version 1.2\r\nLong^6^x/16/" + QByteArray(1 << 20, 'x') + "/16^-1^12\r\n"
            << None << true;
    }

    void damagedMethodsFiles()
    {
        QFETCH(QByteArray, File);
        QFETCH(QStringList, Messages);
        QFETCH(bool, Line);
        auto G = TGame::WithMethodsFile(File);
        G->Show();
        TfmTBY& W = G->Window();
        Messages.replaceInStrings("@", G->MethodsFolder() + "/Methods.tby");
        QCOMPARE(G->Messages, Messages);
        QCOMPARE(W.trace().hasLine(), Line);
        QCOMPARE(W.Terminated(), !Messages.isEmpty());
        if (Line)
            return;
        // Nothing the user does may touch a line that was never built.
        G->Key(Qt::Key_Right);
        G->Type('1');
        G->Key(Qt::Key_F2);
        G->Click(0, 1);
        W.dgLine->grab();
        QCOMPARE(W.trace().mistakes(), 0);
        QVERIFY(!G->CongratsShown());
        QCOMPARE(G->Messages.size(), Messages.size());
    }

    void aReplacedMethodsFileIsToldOnceAndTheGameGoesOn()
    {
        const QByteArray Old = "Version 1.1\r\nMine^5^5/1^-1^2\r\n";
        auto G = TGame::WithMethodsFile(Old);
        G->Show();
        TfmTBY& W = G->Window();
        const QString Backup = G->MethodsFolder() + "/Methods.tby.bak";
        QCOMPARE(G->Messages,
                 QStringList{"The first line of Methods.tby was \"Version 1.1\", not \"Version "
                             "1.2\", so the file has been replaced by the built-in methods.\n"
                             "Your old file is kept as " +
                             Backup +
                             ": copy your own methods from it into the new file, below its first "
                             "line."});
        QCOMPARE(G->Icons, QList<TMsgIcon>{TMsgIcon::None});
        QVERIFY(!W.Terminated());
        QVERIFY(W.trace().hasLine());
        QCOMPARE(W.cbMethod->count(), 29);
        QFile Kept(Backup);
        QVERIFY(Kept.open(QIODevice::ReadOnly));
        QCOMPARE(Kept.readAll(), Old);

        // Told once: the game goes on without a word.
        G->ChooseMethod("Cambridge Suprise Minor");
        QVERIFY(W.trace().hasLine());
        QCOMPARE(G->Messages.size(), 1);
    }

    void aMethodsFileWithAByteOrderMarkLoadsAsItIs()
    {
        const QByteArray Bytes =
            "\xEF\xBB\xBFVersion 1.2\r\nMine^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n";
        auto G = TGame::WithMethodsFile(Bytes);
        G->Show();
        QVERIFY(G->Messages.isEmpty());
        QVERIFY(G->Window().trace().hasLine());
        QCOMPARE(G->Window().cbMethod->count(), 1);
        QCOMPARE(G->Window().cbMethod->itemText(0), QString("Mine"));
        QFile File(G->MethodsFolder() + "/Methods.tby");
        QVERIFY(File.open(QIODevice::ReadOnly));
        QCOMPARE(File.readAll(), Bytes);
        QVERIFY(!QFile::exists(G->MethodsFolder() + "/Methods.tby.bak"));
    }

    void namesShowAsTypedInEitherEncoding_data()
    {
        QTest::addColumn<QByteArray>("Name");
        QTest::newRow("UTF-8") << QByteArray("Saint-\xC3\x89milion \xE2\x80\x93 Bob");
        QTest::newRow("Windows-1252") << QByteArray("Saint-\xC9milion \x96 Bob");
        QTest::newRow("UTF-8 after a mark") << QByteArray("Saint-\xC3\x89milion \xE2\x80\x93 Bob");
    }

    void namesShowAsTypedInEitherEncoding()
    {
        QFETCH(QByteArray, Name);
        const QByteArray Mark = QByteArray(QTest::currentDataTag()).endsWith("mark")
                                    ? QByteArray("\xEF\xBB\xBF")
                                    : QByteArray();
        auto G = TGame::WithMethodsFile(Mark + "Version 1.2\r\n" + Name +
                                        "^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n" + Name +
                                        "^5^5/1/2^-1^10\r\n");
        G->Show();
        const QString Expected = QString::fromUtf8("Saint-\u00C9milion \u2013 Bob");
        QCOMPARE(G->Window().cbMethod->itemText(0), Expected);
        QVERIFY(G->Messages.isEmpty());
        // A message names the method the same way (the second line, of the same name).
        G->Window().cbMethod->setCurrentIndex(1);
        emit G->Window().cbMethod->activated(1);
        QCOMPARE(G->Messages,
                 QStringList{"Error in Input File - Methods.tby\nline 3, " + Expected +
                             ": element 3 (2) makes place 2 with an odd number of bells in front "
                             "of it, so one of them has no bell to swap with"});
    }
};

TELLABY_REGISTER_TEST(MainWindowTest);
#include "MainWindowTest.moc"
