// Where the game's methods come from, as the ringer meets it: the built-in plain hunts
// found, traced, kept and recorded like any method; a title that two sources share told
// apart in every list; and New Method's warning for a title the library or the game has.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "engine/Trace.h"
#include "store/LibraryImport.h"
#include "store/MethodDatabase.h"
#include "store/PracticeHistory.h"
#include "ui/DropDownList.h"
#include "ui/FindMethodDialog.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"
#include "ui/MethodEditorDialog.h"
#include "ui/ProgressDialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

namespace {

const QString Fixture = QStringLiteral(TELLABY_STORE_DATA "/library-fixture.xml");
const MethodRef HuntSix{MethodSource::BuiltIn, "Plain Hunt on 6"};
const MethodRef HuntEight{MethodSource::BuiltIn, "Plain Hunt on 8"};

// Opens Find with Ctrl+F and types Words; the dialog is left open.
FindMethodDialog* openFind(Game& g, const QString& words)
{
    g.window().activateWindow();
    if (!QTest::qWaitForWindowActive(&g.window()))
        return nullptr;
    QTest::keyClick(g.gridWidget(), Qt::Key_F, Qt::ControlModifier);
    FindMethodDialog* find = g.dialog<FindMethodDialog>();
    if (find == nullptr || !find->isVisible())
        return nullptr;
    QTest::keyClicks(find->searchBox(), words);
    return find;
}

QStringList shownTitles(const FindMethodDialog& find)
{
    const QAbstractItemModel* model = find.resultsView()->model();
    QStringList titles;
    for (int row = 0; row < model->rowCount(); ++row)
        titles << model->data(model->index(row, 0)).toString();
    return titles;
}

void findAndChoose(Game& g, const QString& words)
{
    FindMethodDialog* find = openFind(g, words);
    QVERIFY(find != nullptr);
    QTest::keyClick(find->searchBox(), Qt::Key_Return);
    QVERIFY(!find->isVisible());
}

QStringList listTexts(const DropDownList& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

QStringList progressTitles(Game& g)
{
    g.action("progressAction")->trigger();
    ProgressDialog* progress = g.dialog<ProgressDialog>();
    QStringList titles;
    for (int i = 0; i < progress->methodsView()->topLevelItemCount(); ++i)
        titles << progress->methodsView()->topLevelItem(i)->text(ProgressDialog::MethodColumn);
    progress->close();
    titles.sort();
    return titles;
}

} // namespace

class MethodSourcesTest : public QObject {
    Q_OBJECT
private slots:
    void plainHuntIsFoundTracedKeptAndRecorded()
    {
        {
            auto g = Game::withBuiltinMethods();
            g->show();
            // What a beginner rings first heads an empty Find, on every stage.
            FindMethodDialog* find = openFind(*g, QString());
            QVERIFY(find != nullptr);
            QStringList first = shownTitles(*find).mid(0, 14);
            first.sort();
            QStringList hunts;
            for (int stage = 3; stage <= 16; ++stage)
                hunts << QStringLiteral("Plain Hunt on %1").arg(stage);
            hunts.sort();
            QCOMPARE(first, hunts);
            find->close();

            findAndChoose(*g, "plain hunt 6");
            QCOMPARE(g->lineMethod(), HuntSix);
            QCOMPARE(g->trace().bells(), 6);
            QCOMPARE(g->trace().changes(), 12);
            // Every bell is a hunt bell.
            for (int bell = 1; bell <= 6; ++bell) {
                g->chooseBell(bell);
                QCOMPARE(g->leadLabel()->text(), QString("Lead 1 of 1, hunt bell"));
            }
            g->chooseBell(4);
            g->ringTo(12);
            QVERIFY(g->congratsShown());
            QCOMPARE(g->trace().mistakes(), 0);
            QTRY_COMPARE(g->history().attempts(HuntSix).size(), std::size_t(1));
            const Attempt a = g->history().attempts(HuntSix).front();
            QVERIFY(a.finished);
            QCOMPARE(a.stage, 6);
            QCOMPARE(a.bell, 4);
            QCOMPARE(a.changes, 12);

            // Kept below the methods file's methods, newest first.
            findAndChoose(*g, "hunt 8");
            QCOMPARE(g->lineMethod(), HuntEight);
            QCOMPARE(g->trace().bells(), 8);
            QCOMPARE(listTexts(*g->methodList()).mid(29),
                     (QStringList{QString(), "Plain Hunt on 8", "Plain Hunt on 6"}));
            QCOMPARE(g->methodList()->currentIndex(), 30);
            // Chosen again from the list.
            g->chooseMethod("Plain Hunt on 6");
            QCOMPARE(g->lineMethod(), HuntSix);
            findAndChoose(*g, "hunt 8");
            g->chooseBell(7);
            g->ringTo(3);
            g->destroyWindows();
        }
        // The next start traces it again, and Progress names it.
        auto again = std::make_unique<Game>(QByteArray(), false, true);
        again->show();
        QVERIFY2(again->messages.isEmpty(), qPrintable(again->messages.join('\n')));
        QCOMPARE(again->lineMethod(), HuntEight);
        QCOMPARE(again->trace().workingBell(), 7);
        QCOMPARE(again->methodList()->currentText(), QString("Plain Hunt on 8"));
        QCOMPARE(again->history().attempts(HuntEight).size(), std::size_t(1));
        QCOMPARE(again->history().attempts(HuntEight).front().changes, 3);
        QCOMPARE(progressTitles(*again), (QStringList{"Plain Hunt on 6", "Plain Hunt on 8"}));
    }

    // The methods file's "Plain Bob Minor" and the library's say where each comes from in
    // Find, the method list and Progress; titles no other source has stay as they are.
    void aSharedTitleSaysWhereEachComesFrom()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        QVERIFY(g->window().importLibraryFile(Fixture).ok);
        g->messages.clear();

        FindMethodDialog* find = openFind(*g, "plain bob minor");
        QVERIFY(find != nullptr);
        QCOMPARE(shownTitles(*find).mid(0, 2),
                 (QStringList{"Plain Bob Minor (methods file)", "Plain Bob Minor (library)"}));
        find->close();

        QVERIFY(g->window().chooseMethod({MethodSource::Library, "Plain Bob Minor"}));
        g->chooseBell(2);
        g->ringTo(2);
        findAndChoose(*g, "grandsire caters");
        const QStringList list = listTexts(*g->methodList());
        QCOMPARE(list.mid(29),
                 (QStringList{QString(), "Grandsire Caters", "Plain Bob Minor (library)"}));
        QVERIFY(list.contains("Plain Bob Minor (methods file)"));
        QVERIFY(!list.contains("Plain Bob Minor"));
        QVERIFY(list.contains("Cambridge Suprise Minor"));
        // Both are chosen by their entries.
        g->chooseMethod("Plain Bob Minor (methods file)");
        QCOMPARE(g->lineMethod(), (MethodRef{MethodSource::File, "Plain Bob Minor"}));
        g->chooseBell(3);
        g->ringTo(2);
        g->chooseMethod("Plain Bob Minor (library)");
        QCOMPARE(g->lineMethod(), (MethodRef{MethodSource::Library, "Plain Bob Minor"}));

        QCOMPARE(progressTitles(*g),
                 (QStringList{"Plain Bob Minor (library)", "Plain Bob Minor (methods file)"}));
        QVERIFY(g->messages.isEmpty());
    }

    // An own method may take a title the library or the game already has: the editor warns
    // and saves it, and the lists then tell the two apart.
    void newMethodWarnsOfATitleAnotherSourceHas_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("listed"); // beside the methods file's methods
        QTest::newRow("library's") << "plain bob minor"
                                   << "The methods library has a method"
                                   << "plain bob minor (yours)";
        QTest::newRow("built in") << "Plain Hunt on 6"
                                  << "The game has a built-in method"
                                  << "Plain Hunt on 6";
        QTest::newRow("no other") << "Our Bob Minor" << QString() << "Our Bob Minor";
    }

    void newMethodWarnsOfATitleAnotherSourceHas()
    {
        QFETCH(QString, title);
        QFETCH(QString, warning);
        QFETCH(QString, listed);
        auto g = Game::withBuiltinMethods();
        g->show();
        QVERIFY(g->window().importLibraryFile(Fixture).ok);
        g->messages.clear();
        g->action("newMethodAction")->trigger();
        MethodEditorDialog* editor = g->dialog<MethodEditorDialog>();
        QVERIFY(editor != nullptr);
        editor->setMethod(title, 6, "x16x16x16,12");
        const QString shown = editor->findChild<QLabel*>("titleMessage")->text();
        if (warning.isEmpty())
            QCOMPARE(shown, QString());
        else
            QVERIFY2(shown.startsWith(warning), qPrintable(shown));
        QVERIFY(editor->isAcceptable());
        editor->accept();
        QVERIFY(!editor->isVisible());
        QCOMPARE(g->lineMethod(), (MethodRef{MethodSource::Own, title}));
        QVERIFY(g->messages.isEmpty());
        QCOMPARE(g->methodList()->currentText(), listed);
    }
};

TELLABY_REGISTER_TEST(MethodSourcesTest);

#include "MethodSourcesTest.moc"
