// Lines divided as ringers divide them, in the game: Stedman's sixes (status, margin, rules,
// Start At, One Six Only, touches called at six ends), hunt bells, a principle without sixes,
// and calls told in words in the Work panel and after a mistake.
//
// The rows expected were worked out by hand (a small simulation of the changes), not read
// from the code: Stedman Triples (3.1.7.3.1.3,1) has its six ends at changes 2, 8 ... 80 of
// its 84, six k ending at the k-th and rounds lying in six 1, a quick six; the sixes after
// them slow, quick, slow ...; bell 2 comes out slow at the end of six 2 and goes in quick at
// that of six 6. Its touch "ppp-pp-s" is 480 changes in ten parts, a bob at change
// 20 (bell 2, lying behind, runs in to 6ths) and a single at change 44. Plain Bob Minor
// "H H H" bobs at the lead ends into rows 60, 120 and 180; bell 2, 3rds place bell in lead 5,
// would make 2nds at the first and runs out to 3rds.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "ui/EndOfLineWindow.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"
#include "ui/MarqueeLabel.h"
#include "ui/TouchDialog.h"
#include "ui/WorkPanel.h"

#include "session/LineSession.h"
#include "store/MethodDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

namespace {

std::unique_ptr<Game> ownMethod(const QString& title, int stage, const QString& notation, int bell)
{
    auto g = Game::withBuiltinMethods();
    g->show();
    QString error;
    if (!g->database().addOwnMethod(title, stage, notation, &error))
        qFatal("cannot add the method: %s", qPrintable(error));
    if (!g->window().chooseMethod({MethodSource::Own, title}))
        qFatal("cannot trace the method");
    g->chooseBell(bell);
    return g;
}

std::unique_ptr<Game> stedmanTriples(int bell = 2)
{
    return ownMethod("Stedman Triples", 7, "3.1.7.3.1.3,1", bell);
}

// Start At's items, a group's as "group/item", the checked one marked.
QStringList startAtItems(Game& g)
{
    QStringList items;
    for (QAction* a : g.menu("startAtMenu")->actions()) {
        if (QMenu* sub = a->menu()) {
            for (QAction* s : sub->actions())
                items << a->text() + "/" + s->text() + (s->isChecked() ? " *" : "");
            continue;
        }
        items << a->text() + (a->isChecked() ? " *" : "");
    }
    return items;
}

// A wrong place in Row: any but the working bell's.
void missAt(Game& g, int row)
{
    for (int p = 0; p < g.trace().bells(); ++p)
        if (g.trace().bellAt({p, row}) != g.trace().workingBell()) {
            g.click(p, row);
            return;
        }
}

// Whether the black rule lies under Row across the grid, at the grid lines between columns
// where no glyph covers it.
bool ruleUnder(Game& g, int row)
{
    g.gridWidget()->setTopRow(std::max(0, row - 3));
    const QImage image = g.grid();
    bool all = true;
    for (int col = 0; col < g.trace().bells(); ++col) {
        const QRect r = g.cellRect(col, row);
        for (int x = r.left(); x <= r.left() + r.width(); x += 4)
            all = all && (image.pixel(x, r.top() + r.height()) | 0xFF000000) == qRgb(0, 0, 0);
    }
    return all;
}

// How much ink the margin holds beside Row, in its first Columns pixel columns (all: -1).
int marginInk(Game& g, int row, int columns = -1)
{
    auto* margin = g.gridWidget()->findChild<QWidget*>("GridMargin");
    if (margin == nullptr)
        return -1;
    const QImage image = margin->grab().toImage();
    const QColor background = margin->palette().color(QPalette::Window);
    const QRect cell = g.gridWidget()->cellRect(0, row);
    int count = 0;
    for (int y = std::max(cell.top(), 0); y <= std::min(cell.bottom(), image.height() - 1); ++y)
        for (int x = 0; x < (columns < 0 ? image.width() : columns); ++x)
            count += image.pixelColor(x, y) != background;
    return count;
}

} // namespace

class SixesTest : public QObject {
    Q_OBJECT
private slots:
    void stedmanIsTracedInSixesRuledUnderItsSixEndsWithQuickOrSlowBeside()
    {
        auto g = stedmanTriples();
        QCOMPARE(g->trace().changes(), 84);
        // Rounds is in the fourth row of six 1, a quick one.
        QCOMPARE(g->leadLabel()->text(), QString("Six 1 of 14, quick"));
        for (int row : {2, 8, 14, 44, 80})
            QVERIFY2(ruleUnder(*g, row), qPrintable(QString("row %1").arg(row)));
        for (int row : {0, 1, 3, 11, 12, 83})
            QVERIFY2(!ruleUnder(*g, row), qPrintable(QString("row %1").arg(row)));

        g->gridWidget()->setTopRow(0);
        QCOMPARE(marginInk(*g, 3), 0); // not reached yet
        g->ringTo(3);
        QCOMPARE(g->leadLabel()->text(), QString("Six 2 of 14, slow"));
        QCOMPARE(g->window().session().marginText(3), QString("slow"));
        QVERIFY(marginInk(*g, 3) > 0);
        QCOMPARE(marginInk(*g, 4), 0);
        g->ringTo(9);
        QCOMPARE(g->leadLabel()->text(), QString("Six 3 of 14, quick"));
        QCOMPARE(g->window().session().marginText(9), QString("quick"));
        QVERIFY(marginInk(*g, 9) > 0);
        QCOMPARE(marginInk(*g, 9, 2), 0); // "quick" fits the margin, not cut off at its edge
        g->ringTo(27);
        QCOMPARE(g->leadLabel()->text(), QString("Six 6 of 14, slow"));
    }

    void theWorkPanelTellsAPrincipleInSixesWithoutPlaceBells()
    {
        auto g = stedmanTriples();
        g->action("workPanelAction")->trigger();
        const QString text = g->workPanel()->toPlainText();
        QVERIFY2(text.contains("Six 2, slow: lead, hunt up, make 3rds, comes out slow\n"),
                 qPrintable(text));
        QVERIFY2(text.contains("Six 6, slow: double dodge 4-5 down, goes in quick\n"),
                 qPrintable(text));
        QVERIFY2(!text.contains("place bell"), qPrintable(text));
        QCOMPARE(text.count('\n'), 13); // fourteen sixes
        // Going in quick is the piece due on the six end of six 6, and told after a mistake.
        g->ringTo(32);
        QCOMPARE(g->workPanel()->currentWords(), QString("goes in quick"));
        missAt(*g, 33);
        QCOMPARE(g->hintLabel()->text(), QString("Here you go in quick"));
    }

    void aStedmanTouchIsCalledAtSixEndsAndItsCallsAreToldInWords()
    {
        auto g = stedmanTriples();
        g->action("touchAction")->trigger();
        TouchDialog* d = g->dialog<TouchDialog>();
        QVERIFY(d != nullptr);
        QVERIFY2(d->helpLabel()->text().startsWith("Six end by six end"),
                 qPrintable(d->helpLabel()->text()));
        QVERIFY(!d->callingBox()->lineEdit()->placeholderText().contains('H'));
        QCOMPARE(d->bobEdit()->placeholderText(), QString("5 (default)"));
        QCOMPARE(d->singleEdit()->placeholderText(), QString("567 (default)"));
        d->callingBox()->setEditText("H");
        QVERIFY(!d->ringButton()->isEnabled());
        QVERIFY2(d->verdictLabel()->text().startsWith("calling positions belong to methods with "
                                                      "a hunt bell"),
                 qPrintable(d->verdictLabel()->text()));
        d->callingBox()->setEditText("ppp-pp-s");
        QCOMPARE(d->verdictLabel()->text(), QString("480 changes, 10 parts, true"));
        d->ringButton()->click();

        QCOMPARE(g->trace().changes(), 480);
        QCOMPARE(g->window().session().callTakingEffectAt(20), CallKind::Bob);
        QCOMPARE(g->window().session().callTakingEffectAt(44), CallKind::Single);
        QVERIFY(ruleUnder(*g, 14));
        QVERIFY(!ruleUnder(*g, 15));
        g->gridWidget()->setTopRow(0);
        g->ringTo(20);
        QCOMPARE(g->leadLabel()->text(), QString("Six 4 of 80, slow"));
        missAt(*g, 21);
        QCOMPARE(g->hintLabel()->text(), QString("Here you run in at the bob"));
        g->action("workPanelAction")->trigger();
        const QString text = g->workPanel()->toPlainText();
        // The bob at the fourth six end is told with six 4, under which the grid rules it,
        // with who it affects: from 4735612 the bob 5 gives 7453621 where the plain 7 gives
        // 7453162: the 6 makes 5ths, the 1 goes out to 7ths, the 2 comes in to 6ths.
        QVERIFY2(text.contains("Six 4, slow: double dodge 6-7 up, run in at the bob (Bob: 2 runs "
                               "in, 1 runs out, 6 makes the bob)\n"),
                 qPrintable(text));
    }

    void stedmanDoublesHasNoCallsAndIsToldWhy()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Steadman Doubles");
        QCOMPARE(g->leadLabel()->text().left(4), QString("Six "));
        g->action("touchAction")->trigger();
        TouchDialog* d = g->dialog<TouchDialog>();
        QVERIFY(d != nullptr);
        QVERIFY(!d->bobEdit()->isEnabled());
        QVERIFY(!d->singleEdit()->isEnabled());
        QVERIFY2(d->bobEdit()->toolTip().contains("from Triples up"),
                 qPrintable(d->bobEdit()->toolTip()));
        QVERIFY2(d->helpLabel()->text().contains("on Doubles a call falls inside a six"),
                 qPrintable(d->helpLabel()->text()));
        d->callingBox()->setEditText("-");
        QVERIFY(!d->ringButton()->isEnabled());
        QVERIFY2(d->verdictLabel()->text().startsWith("calls in sixes are rung from Triples up"),
                 qPrintable(d->verdictLabel()->text()));
        d->reject();
    }

    void startAtOffersTheSixesAndOneSixOnlyTracesOne()
    {
        auto g = stedmanTriples();
        QAction* one = g->action("oneLeadAction");
        QCOMPARE(one->text(), QString("&One Six Only"));
        QVERIFY(one->isEnabled());
        QVERIFY(g->menu("startAtMenu")->isEnabled());
        QStringList items = startAtItems(*g);
        // Six 1 holds rounds: From rounds starts there.
        QCOMPARE(items.size(), 14);
        QCOMPARE(items.mid(0, 4),
                 (QStringList{"From rounds *", "Six 2, slow", "Six 3, quick", "Six 4, slow"}));
        QCOMPARE(items.last(), QString("Six 14, slow"));

        one->trigger();
        chooseStartAt(*g, "Six 5, quick");
        QCOMPARE(startAtItems(*g).at(4), QString("Six 5, quick *"));
        QCOMPARE(g->cursor().y(), 21);
        QCOMPARE(g->trace().lastRow(), 27);
        QVERIFY(g->trace().isContext(20));
        QCOMPARE(g->leadLabel()->text(), QString("Six 5 of 14, quick"));
        g->ringTo(27);
        QVERIFY(g->congratsShown());
        QCOMPARE(g->congrats()->marquee->caption(), QString("Six 5, no mistakes."));

        // Another method in leads words the action as before.
        g->chooseMethod("Plain Bob Minor");
        QCOMPARE(one->text(), QString("&One Lead Only"));
        QCOMPARE(startAtItems(*g).first(), QString("2nds place bell *"));
    }

    void aLongStedmanTouchOffersItsSixesInGroups()
    {
        auto g = stedmanTriples();
        QString error;
        QVERIFY2(g->window().ringTouch("ppp-pp-s", {}, &error), qPrintable(error));
        const QStringList items = startAtItems(*g);
        QCOMPARE(items.size(), 80);
        QCOMPARE(items.first(), QString("From rounds *"));
        QCOMPARE(items.at(1), QString("Sixes 1-14/Six 2, slow"));
        QCOMPARE(items.last(), QString("Sixes 71-80/Six 80, slow"));
        QMenu* group = g->menu("startAtMenu")->actions().at(2)->menu();
        QVERIFY(group != nullptr);
        group->actions().at(2)->trigger();               // six 17
        QCOMPARE(g->trace().firstRow(), 2 + 15 * 6 + 1); // after the sixteenth six end
        QCOMPARE(g->window().session().calling(), QString("ppp-pp-s"));
    }

    void aHuntBellIsToldAsOneAndHasNothingToStartAt()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Grandsire Doubles");
        g->chooseBell(2);
        g->action("workPanelAction")->trigger();
        QCOMPARE(g->workPanel()->toPlainText(),
                 QString("hunt bell: lead, hunt up, lie behind, hunt down"));
        QCOMPARE(g->leadLabel()->text(), QString("Lead 1 of 3, hunt bell"));
        QCOMPARE(startAtItems(*g), QStringList{"Hunt bell *"});
        QVERIFY(!g->menu("startAtMenu")->isEnabled());
        QVERIFY2(g->menu("startAtMenu")->menuAction()->toolTip().contains("hunt bell"),
                 qPrintable(g->menu("startAtMenu")->menuAction()->toolTip()));
        // Each lead's piece is highlighted in the one line: the lead at row 11.
        g->ringTo(11);
        QCOMPARE(g->workPanel()->currentWords(), QString("lead"));
    }

    void aPrincipleWithoutSixesHasNeitherLeadsNorSixes()
    {
        // Original Minor: x.16, every bell plain hunting; no hunt bell and no six ends.
        auto g = ownMethod("Original Minor", 6, "-16", 3);
        QCOMPARE(g->leadLabel()->text(), QString());
        QVERIFY(!g->menu("startAtMenu")->isEnabled());
        QAction* one = g->action("oneLeadAction");
        QVERIFY(!one->isEnabled());
        QVERIFY2(one->toolTip().contains("neither place bells nor sixes"),
                 qPrintable(one->toolTip()));
        g->action("workPanelAction")->trigger();
        const QString text = g->workPanel()->toPlainText();
        QVERIFY2(!text.contains("place bell") && !text.contains("Six") && !text.contains(':') &&
                     !text.contains('\n') && !text.isEmpty(),
                 qPrintable(text));
        for (int row = 0; row <= g->trace().changes(); ++row)
            QVERIFY2(!ruleUnder(*g, row), qPrintable(QString("row %1").arg(row)));
    }

    void aPlainBobTouchSaysWhereTheBellRunsOutAtTheBob()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Plain Bob Minor");
        g->chooseBell(2);
        QString error;
        QVERIFY2(g->window().ringTouch("H H H", {}, &error), qPrintable(error));
        g->action("workPanelAction")->trigger();
        const QStringList lines = g->workPanel()->toPlainText().split('\n');
        QCOMPARE(lines.size(), 15);
        // The fifth lead end is 124365: the bob 14 takes the 2 out to 3rds, the 4 in to 2nds,
        // and the 3 makes 4ths.
        QCOMPARE(lines.at(4),
                 QString("3rds place bell: hunt up, lie behind, hunt down, lead, run out at the "
                         "bob (Bob: 4 runs in, 2 runs out, 3 makes the bob)"));
        // A plain lead end keeps its plain words.
        QCOMPARE(lines.at(0),
                 QString("2nds place bell: lead, hunt up, lie behind, hunt down, dodge 3-4 down"));
        g->ringTo(59);
        QCOMPARE(g->workPanel()->currentWords(), QString("run out at the bob"));
        QCOMPARE(g->leadLabel()->text(), QString("Lead 5 of 15, 3rds place bell"));
        missAt(*g, 60);
        QCOMPARE(g->hintLabel()->text(), QString("Here you run out at the bob"));
    }
};

TELLABY_REGISTER_TEST(SixesTest);

#include "SixesTest.moc"
