// The main window: its choices, menu, notation panel, width per stage, start-up with
// every kind of methods file, and the application-wide error handler.
#include "ui/MainWindow.h"
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "library/MethodsFile.h"
#include "ui/AboutDialog.h"
#include "ui/DropDownList.h"
#include "ui/EndOfLineWindow.h"
#include "ui/LineGrid.h"
#include "ui/MarqueeLabel.h"
#include "ui/TellabyApplication.h"
#include "ui/TellabyWindows.h"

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

// Four methods of five, six, seven and eight bells in one file, so a test can move between stages;
// each line follows the Name^Bells^Notation^LeadEndOffset^LeadLength layout that the loader's own
// messages name.
const QByteArray Stages = "Version 1.2\r\n"
                          "Five^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n"
                          "Six^6^x/16/x/16/x/16/x/16/x/16/x/12^-1^12\r\n"
                          "Seven^7^7/1^-1^14\r\n"
                          "Eight^8^x/18^-1^16\r\n";

} // namespace

// Qt Test case for the main window. Most slots build a fresh Game fixture, either from the
// built-in library or from bytes written as the methods file, then read the window's widgets,
// actions and the messages and icons the fixture records.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The whole program, event loop and all: a shell or a desktop must be able to tell a
    // fatal error from the ringer closing the game.
    void theExitStatusSaysWhetherTheGameFailed_data()
    {
        QTest::addColumn<QByteArray>("methodsText");
        QTest::addColumn<int>("ChooseMethod"); // chosen once the loop runs; -1: close instead
        QTest::addColumn<int>("status");
        // One method line that builds, shared by the first two rows.
        const QByteArray good = "Version 1.2\r\nGood^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n";
        QTest::newRow("closed by the ringer") << good << -1 << 0;
        // The added line has notation 2 on five bells, which cannot be built. Picking its index 1
        // once the loop runs must end the program with status 1 and one message.
        QTest::newRow("a method that cannot be built chosen") << good + "Bad^5^2^-1^10\r\n"
                                                              << 1 << 1;
        // With only the bad line nothing builds at start-up, so closing the window still reports
        // failure.
        QTest::newRow("no method builds at start-up")
            << QByteArray("Version 1.2\r\nBad^5^2^-1^10\r\n") << -1 << 1;
    }
    // Runs the whole program through runGame on a temporary methods folder. The message function
    // is swapped for one that only records, so no dialog waits for a click.
    void theExitStatusSaysWhetherTheGameFailed()
    {
        QFETCH(QByteArray, methodsText);
        QFETCH(int, ChooseMethod);
        QFETCH(int, status);
        // QTemporaryDir removes the folder and its file when the test ends.
        QTemporaryDir folder;
        QFile f(folder.filePath("Methods.tby"));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(methodsText) == methodsText.size());
        f.close();
        // Any settings file is removed first, so start-up begins with no saved settings.
        QFile::remove(Game::settingsFile());
        QStringList messages;
        // The previous message function is kept and put back once runGame returns.
        const MessageFunction old =
            setMessageFunction([&](const QString& text, MessageIcon) { messages << text; });
        const int result =
            runGame(QFile::encodeName(folder.path()).toStdString(), [&](MainWindow& w) {
                // A zero-delay single shot with the window as context runs only once the event
                // loop is processing events, and Qt drops it if the window is destroyed first.
                QTimer::singleShot(0, &w, [&w, ChooseMethod] {
                    if (ChooseMethod < 0) {
                        w.close();
                        return;
                    }
                    auto* list = w.findChild<DropDownList*>("methodList");
                    list->setCurrentIndex(ChooseMethod);
                    // setCurrentIndex alone is not a pick, so activated is emitted by hand, the
                    // signal a user's choice raises.
                    emit list->activated(ChooseMethod);
                });
            });
        setMessageFunction(old);
        QCOMPARE(result, status);
        // A clean close shows no message; each failing row shows exactly one.
        QCOMPARE(messages.size(), status == 0 ? 0 : 1);
    }

    void startsWithTheBuiltinLibrary()
    {
        auto g = Game::withBuiltinMethods();
        // The built-in library holds 29 methods. The first and last are checked by name, spelt as
        // the library has them.
        QCOMPARE(g->methodList()->count(), 29);
        QCOMPARE(g->methodList()->itemText(0), QString("Plain Bob Doubles"));
        QCOMPARE(g->methodList()->itemText(28), QString("Bourne Suprise Minor"));
        // The bell list follows the five-bell method the game starts on, with bell 1 chosen.
        QCOMPARE(g->bellList()->count(), 5);
        QCOMPARE(g->bellList()->currentText(), QString("1"));
        QCOMPARE(g->showList()->count(), 2);
        QCOMPARE(g->showList()->itemText(0), QString("Show bell and treble"));
        QCOMPARE(g->showList()->itemText(1), QString("Show bell"));
        QCOMPARE(g->showList()->currentIndex(), 0);
        QCOMPARE(g->part<QLabel>("bellLabel")->text(), QString("You are ringing the"));
        QCOMPARE(g->window().windowTitle(), QString("Tellaby"));
        // Starting with the built-in library leaves a Methods.tby in the methods folder.
        QVERIFY(QFile::exists(g->methodsFolder() + "/Methods.tby"));
        // The grid holds the focus at start, so keys go straight to it.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g->gridWidget()));
        QVERIFY(!g->formulaPanel()->isVisible());
        QVERIFY(g->messages.isEmpty());
        // One column for each bell of the five-bell start method.
        QCOMPARE(g->gridWidget()->colCount(), 5);
        QCOMPARE(g->gridWidget()->rowCount(), 41);
    }

    void theMenuHasItsCaptionsShortcutsAndChecks()
    {
        auto g = Game::withBuiltinMethods();
        const QList<QAction*> top = g->window().menuBar()->actions();
        QCOMPARE(top.size(), 4);
        QCOMPARE(top[0]->text(), QString("&File"));
        QCOMPARE(top[1]->text(), QString("&Method"));
        QCOMPARE(top[2]->text(), QString("&View"));
        QCOMPARE(top[3]->text(), QString("&Help"));
        // Separators are recorded as "-", so the order of items and separators is compared in one
        // list.
        QStringList file;
        for (QAction* a : g->menu("fileMenu")->actions())
            file << (a->isSeparator() ? QString("-") : a->text());
        QCOMPARE(file,
                 (QStringList{"Start &Again", "-", "Fi&nd Method...", "&Import Methods Library...",
                              "-", "&Print...", "Export &Diagram...", "-", "&Sound Off",
                              "Show &Formula", "&Hide Bell Exit", "-", "E&xit"}));
        QCOMPARE(g->action("printAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(g->action("findMethodAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        QStringList method;
        // A disabled item carries " (off)", so the same comparison also checks which items are
        // enabled.
        for (QAction* a : g->menu("methodMenu")->actions())
            method << (a->isSeparator() ? QString("-")
                                        : a->text() + (a->isEnabled() ? "" : " (off)"));
        // Edit and Delete are for the ringer's own method being traced.
        QCOMPARE(method,
                 (QStringList{"&New Method...", "&Edit Method... (off)", "&Delete Method (off)",
                              "-", "&Touch...", "-", "Start &At (off)", "&One Lead Only", "-",
                              "&Handbells", "-", "&Listen", "&Ring", "&Bells", "Band"}));
        QCOMPARE(g->action("touchAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        QCOMPARE(g->action("listenAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        QCOMPARE(g->action("ringAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        QCOMPARE(g->action("aboutAction")->text(), QString("&About..."));
        QCOMPARE(g->action("startAgainAction")->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(g->action("exitAction")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
        QCOMPARE(g->action("startAgainAction")->statusTip(),
                 QString("Reset Grid and start again with current  settings"));
        // Each of the three checkable File items starts unchecked, and one trigger checks it.
        for (QAction* a : {g->action("soundOffAction"), g->action("showFormulaAction"),
                           g->action("hideBellExitAction")}) {
            QVERIFY(a->isCheckable());
            QVERIFY(!a->isChecked());
            a->trigger();
            QVERIFY(a->isChecked());
        }
    }

    // Nobody sees the About window or the end-of-line window at start: each is made when
    // the game first needs it, and the same window serves from then on.
    void theSecondaryWindowsAreMadeWhenFirstNeeded()
    {
        // Two clocks are started on either side of the game's construction. Between them they
        // bound the moment the marquee could have begun to count.
        QElapsedTimer beforeStart;
        beforeStart.start();
        auto g = Game::withBuiltinMethods();
        QElapsedTimer afterStart;
        afterStart.start();
        // Building the game makes neither secondary window.
        QCOMPARE(g->about(), nullptr);
        QCOMPARE(g->congrats(), nullptr);

        AboutDialog* first = nullptr;
        // About is opened twice, and the second opening must show the same dialog object as the
        // first.
        for (int opening = 1; opening <= 2; ++opening) {
            // About is modal: OK is clicked from inside its loop, as the user would.
            AboutDialog* shown = nullptr;
            // The timer fires inside the modal dialog's own event loop. It finds the visible
            // AboutDialog among the top-level widgets and clicks OK, which lets trigger return.
            QTimer::singleShot(0, [&shown] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* about = qobject_cast<AboutDialog*>(top);
                        about && about->isVisible()) {
                        shown = about;
                        about->okButton->click();
                    }
            });
            g->action("aboutAction")->trigger();
            QVERIFY(shown != nullptr);
            QCOMPARE(g->about(), shown);
            QVERIFY(!shown->isVisible());
            if (opening == 1)
                first = shown;
            QCOMPARE(shown, first);
        }
        QCOMPARE(g->congrats(), nullptr);

        // The marquee has been scrolling since start as if its window had been there all
        // along: a few steps go by before the line ends.
        g->ringTo(g->trace().changes() - 1);
        QTest::qWait(3 * MarqueeLabel::ScrollDelay);
        QCOMPARE(g->congrats(), nullptr);
        // earliest counts from after construction, the least time the marquee can have run; latest
        // counts from before construction, the most.
        const qint64 earliest = afterStart.elapsed();
        // Ringing the last change shows the end-of-line window.
        g->ringTo(g->trace().changes());
        const qint64 latest = beforeStart.elapsed();
        QVERIFY(g->congratsShown());
        const MarqueeLabel& pane = *g->congrats()->marquee;
        bool possible = false;
        // Each whole number of ticks between the two bounds gives a step of ticks modulo
        // stepsPerPass, and the pane passes if its step matches any of them. For example, with a
        // 200 ms delay, earliest 650 and latest 820 allow ticks 3 and 4, so step 3 or 4.
        for (qint64 ticks = earliest / MarqueeLabel::ScrollDelay;
             ticks <= latest / MarqueeLabel::ScrollDelay && !possible; ++ticks)
            possible = pane.step() == ticks % pane.stepsPerPass();
        QVERIFY2(possible, qPrintable(QStringLiteral("step %1 after %2 to %3 ms")
                                          .arg(pane.step())
                                          .arg(earliest)
                                          .arg(latest)));
    }

    void theMethodListShowsEveryNameWhole()
    {
        auto g = Game::withBuiltinMethods();
        DropDownList* list = g->methodList();
        list->showPopup();
        const QAbstractItemView* view = list->view();
        QVERIFY(view->isVisible());
        int longest = 0;
        for (int i = 0; i < list->count(); ++i)
            longest = std::max(longest, view->fontMetrics().horizontalAdvance(list->itemText(i)));
        // Without a name wider than the closed box, the width check that follows would prove
        // nothing.
        QVERIFY(longest > list->width()); // wider than the box: the case this is for
        // The open list's viewport must be at least as wide as the widest name, so no name is cut.
        QVERIFY2(view->viewport()->width() >= longest,
                 qPrintable(QStringLiteral("%1 px for names of up to %2 px")
                                .arg(view->viewport()->width())
                                .arg(longest)));
        list->hidePopup();
        QVERIFY(!view->isVisible());
    }

    void theWindowFitsTheStage_data()
    {
        QTest::addColumn<QString>("Method");
        QTest::addColumn<int>("Width");
        // 32 pixels a place, and the margin of place bells.
        QTest::newRow("five") << "Five" << 193 + 30;
        QTest::newRow("six") << "Six" << 225 + 30;
        QTest::newRow("seven") << "Seven" << 257 + 30;
        QTest::newRow("eight") << "Eight" << 289 + 30;
    }

    void theWindowFitsTheStage()
    {
        QFETCH(QString, Method);
        QFETCH(int, Width);
        auto g = Game::withMethodsFile(Stages);
        g->show();
        const int height = g->window().height();
        // Eight is chosen first, so every row changes stage from the widest window; the eight-bell
        // row chooses it twice.
        g->chooseMethod("Eight");
        g->chooseMethod(Method);
        QCOMPARE(g->window().width(), Width);
        // Only the width follows the stage; the height stays as shown.
        QCOMPARE(g->window().height(), height);
        // One grid column for each bell of the chosen method.
        QCOMPARE(g->gridWidget()->colCount(), g->trace().bells());
        // Every column is visible beside the vertical scroll bar, and nothing scrolls sideways.
        QVERIFY(g->gridWidget()->cellRect(g->trace().bells() - 1, 0).right() <
                g->gridWidget()->viewport()->width());
        QVERIFY(!g->gridWidget()->horizontalScrollBar()->isVisible());
        QVERIFY(g->gridWidget()->verticalScrollBar()->isVisible());
    }

    void theBellListFollowsTheStage()
    {
        auto g = Game::withMethodsFile(Stages);
        g->show();
        g->chooseMethod("Eight");
        QCOMPARE(g->bellList()->count(), 8);
        // Bell 8 is chosen, which a six-bell method cannot keep.
        g->chooseBell(8);
        g->chooseMethod("Six");
        QCOMPARE(g->bellList()->count(), 6);
        // On six bells the working bell drops to 6, the highest there is.
        QCOMPARE(g->trace().workingBell(), 6);
        g->chooseMethod("Eight");
        // Going back to eight bells keeps bell 6; the earlier 8 is not restored.
        QCOMPARE(g->trace().workingBell(), 6);
    }

    void keyboardChangesOfAListRebuildTheLineAndKeepTheFocus()
    {
        auto g = Game::withBuiltinMethods();
        g->chooseBell(2);
        // Right on bell 2's line is a wrong move, so one mistake is counted before the list
        // changes.
        g->key(Qt::Key_Right); // a mistake on the present line
        QCOMPARE(g->trace().mistakes(), 1);
        g->bellList()->setFocus();
        QTest::keyClick(g->bellList(), Qt::Key_Down);
        // A Down key in the bell list picks bell 3 and rebuilds the line, which clears the
        // mistake.
        QCOMPARE(g->trace().workingBell(), 3);
        QCOMPARE(g->trace().mistakes(), 0);
        // The cursor goes to row 0 of column bell minus one: (2, 0) for bell 3, then (3, 0) for
        // bell 4.
        QCOMPARE(g->cursor(), QPoint(2, 0));
        QTest::keyClick(g->bellList(), Qt::Key_Down);
        QCOMPARE(g->trace().workingBell(), 4);
        QCOMPARE(g->cursor(), QPoint(3, 0));
        // Changing the bell from the keyboard leaves the focus in the bell list.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g->bellList()));
    }

    void closingAListGivesTheGridTheFocus()
    {
        auto g = Game::withBuiltinMethods();
        g->methodList()->setFocus();
        // Opening and then closing the method list's popup hands the focus back to the grid.
        g->methodList()->showPopup();
        g->methodList()->hidePopup();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g->gridWidget()));
    }

    void theFormulaPanelFollowsItsCheckMark()
    {
        auto g = Game::withBuiltinMethods();
        // The read-only formula box shows the start method's notation, and its tooltip repeats the
        // same text.
        QCOMPARE(g->formulaEdit()->text(), QString("5/1/5/1/5/1/5/1/5/125"));
        QCOMPARE(g->formulaEdit()->toolTip(), g->formulaEdit()->text());
        QVERIFY(g->formulaEdit()->isReadOnly());
        const int gridHeight = g->gridWidget()->height();
        g->action("showFormulaAction")->trigger();
        QVERIFY(g->formulaPanel()->isVisible());
        // The panel is 41 pixels high and takes exactly that from the grid's height.
        QCOMPARE(g->formulaPanel()->height(), 41);
        QCOMPARE(g->gridWidget()->height(), gridHeight - 41);
        // Choosing another method keeps the panel shown and puts the new notation in the tooltip.
        g->chooseMethod("Cambridge Suprise Minor");
        QVERIFY(g->formulaPanel()->isVisible());
        QCOMPARE(g->formulaEdit()->toolTip(),
                 QString("x/36/x/14/x/12/x/36/x/14/x/56/x/14/x/36/x/12/x/14/x/36/x/12"));
        g->action("showFormulaAction")->trigger();
        QVERIFY(!g->formulaPanel()->isVisible());
        // QTRY_COMPARE keeps processing events until the grid's height comes back or the timeout
        // passes.
        QTRY_COMPARE(g->gridWidget()->height(), gridHeight);
    }

    void exitClosesTheWindow()
    {
        auto g = Game::withBuiltinMethods();
        // Exit closes the window through the same action as the menu item.
        g->action("exitAction")->trigger();
        QVERIFY(!g->window().isVisible());
    }

    void anUnhandledErrorIsShownAndEndsTheProgram()
    {
        auto g = Game::withBuiltinMethods();
        // An event whose handler lets an error escape: here the grid's own complaint.
        LineGrid* grid = g->gridWidget();
        // The queued call makes setCol(99) run from the event loop, so the grid's exception
        // escapes an event handler rather than this test's own call.
        QMetaObject::invokeMethod(
            grid, [grid] { grid->setCol(99); }, Qt::QueuedConnection);
        // The shown text gains a full stop, with an Error icon, and the window is marked
        // terminated.
        QTRY_COMPARE(g->messages, QStringList{"Grid index out of range."});
        QCOMPARE(g->icons, QList<MessageIcon>{MessageIcon::Error});
        QVERIFY(g->window().terminated());
        // The window closes only after the message, so its visibility is polled.
        QTRY_VERIFY(!g->window().isVisible());
    }

    void theFullStopRuleOfTheErrorHandler_data()
    {
        // A full stop is added after a text ending in a letter or digit, but not after one ending
        // in a full stop or a bracket. An empty text stays empty.
        QTest::addColumn<QString>("raised");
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
        QFETCH(QString, raised);
        QFETCH(QString, Shown);
        auto g = Game::withBuiltinMethods();
        // reportError is called directly, with no event loop involved, and the fixture records
        // what it shows.
        g->window().reportError(std::runtime_error(raised.toStdString()));
        QCOMPARE(g->messages, QStringList{Shown});
    }

    void aFolderThatCannotBeWrittenEndsTheProgram()
    {
        // The methods folder lies below a regular file, so nothing can be created in it.
        QTemporaryDir dir;
        QFile plain(dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QStringList messages;
        auto old = setMessageFunction([&](const QString& t, MessageIcon) { messages << t; });
        {
            // The window is built directly on a path whose parent is a regular file, so creating
            // Methods.tby fails with not_a_directory.
            MainWindow w(
                std::filesystem::path(QFile::encodeName(dir.filePath("plain")).toStdString()));
            // Construction alone already marks the window terminated. Showing it still works, with
            // no line and an empty method list.
            QVERIFY(w.terminated());
            w.show();
            QVERIFY(!w.session().hasLine());
            QCOMPARE(w.findChild<DropDownList*>("methodList")->count(), 0);
        }
        setMessageFunction(old);
        const QString path = dir.filePath("plain/Methods.tby");
        // Two messages in order: the file could not be created, and then filling the list could
        // not read it.
        QCOMPARE(messages,
                 (QStringList{QString::fromStdString(cannotCreateMethodsMessage(
                                  "could not write " + path.toStdString() + ": " +
                                  std::make_error_code(std::errc::not_a_directory).message())),
                              "Error in fill combo - terminating\ncannot read " + path}));
        // The creation message starts with its fixed heading, followed by the detail of the failed
        // write.
        QVERIFY(messages[0].startsWith("Cannot create Methods file\n\rcould not write "));
    }

    void moreMethodLinesThanTheTableHoldsLoadTheFirst301()
    {
        // 400 method lines; the list keeps the first 301, indices 0 to 300, and says nothing about
        // the rest.
        QByteArray many = "Version 1.2\r\n";
        for (int i = 0; i < 400; ++i)
            many += "Method " + QByteArray::number(i) + "^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n";
        auto g = Game::withMethodsFile(many);
        g->show();
        QCOMPARE(g->methodList()->count(), 301);
        QCOMPARE(g->methodList()->itemText(300), QString("Method 300"));
        QVERIFY(g->messages.isEmpty());
    }

    void damagedMethodsFiles_data()
    {
        QTest::addColumn<QByteArray>("File");
        QTest::addColumn<QStringList>("Messages");
        QTest::addColumn<bool>("Line");
        QTest::addColumn<bool>("Ends"); // the program ends
        const QStringList none;
        // Each message keeps its first line; the second says where and what.
        auto input = [](const QString& where) {
            return QStringList{"Error in Input File - Methods.tby\n" + where};
        };
        // A message whose first line is the fill-combo heading. Its "@" is replaced by the methods
        // file's path when the test runs.
        auto fill = [](const QString& where) {
            return QStringList{"Error in fill combo - terminating\n" + where};
        };
        // A line that is not a method is left out, and the game goes on without it.
        auto skipped = [](const QString& where, const QString& lines) {
            return QStringList{"Error in fill combo - terminating\n" + where,
                               lines + " of Methods.tby and goes on with the rest of the file."};
        };
        // The shared ending for a place made with an odd number of bells before it.
        const QString odd = " with an odd number of bells in front of it, so one of them has no "
                            "bell to swap with";
        QTest::newRow("wrong element")
            << QByteArray("Version 1.2\r\nBad^5^2^-1^10\r\n")
            << input("line 2, Bad: element 1 (2) makes place 2" + odd) << false << true;
        QTest::newRow("nine bells")
            << QByteArray("Version 1.2\r\nNine^9^x^-1^10\r\n")
            << input("line 2, Nine: the number of bells is 9; it must be 1 to 8") << false << true;
        QTest::newRow("no bells")
            << QByteArray("Version 1.2\r\nNone^0^x^-1^10\r\n")
            << input("line 2, None: the number of bells is 0; it must be 1 to 8") << false << true;
        QTest::newRow("no rounds by row 130")
            << QByteArray(
                   "Version 1.2\r\nLong^8^36/58/1238/38/36/1238/58/1238/12/38/1678/x^0^12\r\n")
            << input("line 2, Long: not back in rounds within 130 changes") << false << true;
        // A lead length of 0 still builds a line, without any message.
        QTest::newRow("lead length 0")
            << QByteArray("Version 1.2\r\nFlat^5^5/1^0^0\r\n") << none << true << false;
        // An empty file gives only the fill-combo message, no line, and ends the program.
        QTest::newRow("empty file") << QByteArray() << fill("@ is empty") << false << true;
        QTest::newRow("four fields")
            << QByteArray("Version 1.2\r\nA^5^5/1^0\r\n")
            << skipped("line 2, A: fewer than five fields (found 4; a method line is "
                       "Name^Bells^Notation^LeadEndOffset^LeadLength)",
                       "The game left out line 2")
            << false << false;
        // A blank last line is left out while the method before it still builds.
        QTest::newRow("blank line at the end")
            << QByteArray("Version 1.2\r\nA^5^5/1^0^2\r\n\r\n")
            << skipped("line 3: the line is blank; every line after the first must be a method",
                       "The game left out line 3")
            << true << false;
        QTest::newRow("binary junk")
            << QByteArray("Version 1.2\r\n\x01\xff^\x80^\xfe\r\n", 21)
            << skipped(QString::fromUtf8(
                           "line 2, \x01\u00ff: the bells field \"\u20ac\" is not a number"),
                       "The game left out line 2")
            << false << false;
        // Only the first bad line's detail is shown; the second message lists every line left out.
        QTest::newRow("bad lines among good ones")
            << QByteArray("Version 1.2\r\nA^5^5/1^0\r\nGood^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n"
                          "\r\nB^x^5^0^2\r\n")
            << skipped("line 2, A: fewer than five fields (found 4; a method line is "
                       "Name^Bells^Notation^LeadEndOffset^LeadLength)",
                       "The game left out lines 2, 4 and 5")
            << true << false;
        // A header with no method line gives no message and no line, and the program goes on.
        QTest::newRow("no method line") << QByteArray("Version 1.2\r\n") << none << false << false;
        QByteArray many = "Version 1.2\r\n";
        for (int i = 0; i < 300; ++i)
            many += "Method " + QByteArray::number(i) + "^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n";
        // Exactly 300 method lines load without a message.
        QTest::newRow("300 lines") << many << none << true << false;
        // A 1 MB name and, in the next row, 1 MB of notation still load, with a line and no
        // message.
        QTest::newRow("1 MB name")
            << "Version 1.2\r\n" + QByteArray(1 << 20, 'N') + "^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n"
            << none << true << false;
        QTest::newRow("1 MB notation")
            << "Version 1.2\r\nLong^6^x/16/" + QByteArray(1 << 20, 'x') + "/16^-1^12\r\n"
            << none << true << false;
    }

    void damagedMethodsFiles()
    {
        QFETCH(QByteArray, File);
        QFETCH(QStringList, Messages);
        QFETCH(bool, Line);
        QFETCH(bool, Ends);
        auto g = Game::withMethodsFile(File);
        g->show();
        // The "@" in the expected text becomes the file's real path.
        Messages.replaceInStrings("@", g->methodsFolder() + "/Methods.tby");
        QCOMPARE(g->messages, Messages);
        QCOMPARE(g->trace().hasLine(), Line);
        QCOMPARE(g->window().terminated(), Ends);
        // The file is left as it was.
        QFile kept(g->methodsFolder() + "/Methods.tby");
        // The bytes are compared only for a non-empty input whose file can still be opened.
        if (!File.isEmpty() && kept.open(QIODevice::ReadOnly))
            QCOMPARE(kept.readAll(), File);
        // Rows that built a line end here; the steps below are for a game with none.
        if (Line)
            return;
        // Nothing the user does may touch a line that was never built.
        g->key(Qt::Key_Right);
        g->type('1');
        g->key(Qt::Key_F2);
        g->click(0, 1);
        g->gridWidget()->grab();
        QCOMPARE(g->trace().mistakes(), 0);
        QVERIFY(!g->congratsShown());
        QCOMPARE(g->messages.size(), Messages.size());
    }

    void aReplacedMethodsFileIsToldOnceAndTheGameGoesOn()
    {
        // A Version 1.1 header is not the expected 1.2, so the file is set aside as a backup and
        // replaced.
        const QByteArray old = "Version 1.1\r\nMine^5^5/1^-1^2\r\n";
        auto g = Game::withMethodsFile(old);
        g->show();
        const QString backup = g->methodsFolder() + "/Methods.tby.bak";
        QCOMPARE(g->messages,
                 QStringList{"The first line of Methods.tby was \"Version 1.1\", not \"Version "
                             "1.2\", so the file has been replaced by the built-in methods.\n"
                             "Your old file is kept as " +
                             backup +
                             ": copy your own methods from it into the new file, below its first "
                             "line."});
        // This message carries no icon, and the game neither ends nor loses its line.
        QCOMPARE(g->icons, QList<MessageIcon>{MessageIcon::None});
        QVERIFY(!g->window().terminated());
        QVERIFY(g->trace().hasLine());
        // The replacement holds the 29 built-in methods, and the backup keeps the old bytes.
        QCOMPARE(g->methodList()->count(), 29);
        QFile kept(backup);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), old);

        // Told once: the game goes on without a word.
        g->chooseMethod("Cambridge Suprise Minor");
        QVERIFY(g->trace().hasLine());
        QCOMPARE(g->messages.size(), 1);
    }

    void aMethodsFileWithAByteOrderMarkLoadsAsItIs()
    {
        // The three bytes before the header are a UTF-8 byte order mark. The file loads with no
        // message, stays byte for byte as it was, and no backup is made.
        const QByteArray bytes =
            "\xEF\xBB\xBFVersion 1.2\r\nMine^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n";
        auto g = Game::withMethodsFile(bytes);
        g->show();
        QVERIFY(g->messages.isEmpty());
        QVERIFY(g->trace().hasLine());
        QCOMPARE(g->methodList()->count(), 1);
        QCOMPARE(g->methodList()->itemText(0), QString("Mine"));
        QFile file(g->methodsFolder() + "/Methods.tby");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        QVERIFY(!QFile::exists(g->methodsFolder() + "/Methods.tby.bak"));
    }

    void namesShowAsTypedInEitherEncoding_data()
    {
        QTest::addColumn<QByteArray>("Name");
        // The same name in UTF-8 and in Windows-1252 bytes; the third row uses the UTF-8 form
        // after a byte order mark.
        QTest::newRow("UTF-8") << QByteArray("Saint-\xC3\x89milion \xE2\x80\x93 Bob");
        QTest::newRow("Windows-1252") << QByteArray("Saint-\xC9milion \x96 Bob");
        QTest::newRow("UTF-8 after a mark") << QByteArray("Saint-\xC3\x89milion \xE2\x80\x93 Bob");
    }

    void namesShowAsTypedInEitherEncoding()
    {
        QFETCH(QByteArray, Name);
        // The mark is added only for a row whose tag ends in "mark".
        const QByteArray mark = QByteArray(QTest::currentDataTag()).endsWith("mark")
                                    ? QByteArray("\xEF\xBB\xBF")
                                    : QByteArray();
        // Two methods share the name. The second, with notation 5/1/2, cannot be built, and it is
        // the file's third line.
        auto g = Game::withMethodsFile(mark + "Version 1.2\r\n" + Name +
                                       "^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n" + Name +
                                       "^5^5/1/2^-1^10\r\n");
        g->show();
        const QString expected = QString::fromUtf8("Saint-\u00C9milion \u2013 Bob");
        QCOMPARE(g->methodList()->itemText(0), expected);
        QVERIFY(g->messages.isEmpty());
        // A message names the method the same way (the second line, of the same name).
        g->methodList()->setCurrentIndex(1);
        emit g->methodList()->activated(1);
        QCOMPARE(g->messages,
                 QStringList{"Error in Input File - Methods.tby\nline 3, " + expected +
                             ": element 3 (2) makes place 2 with an odd number of bells in front "
                             "of it, so one of them has no bell to swap with"});
    }
};

TELLABY_REGISTER_TEST(MainWindowTest);
#include "MainWindowTest.moc"
