// The learning aids in the game: place numbers and place bells beside the grid, the lead
// and place bell being traced, the work due after a mistake, Start At and One Lead Only,
// the Work panel, and what is remembered.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "ui/EndOfLineWindow.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"
#include "ui/MarqueeLabel.h"
#include "ui/WorkPanel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

namespace {

// Bell 2 of Cambridge Surprise Minor meets its place bells in the order 2nds, 6ths, 3rds,
// 4ths, 5ths; it is 4ths place bell from row 72 (135264), then rings 3 3 4 4 in rows 73-76.
constexpr int FourthsLeadHead = 72;

std::unique_ptr<Game> cambridgeBell2()
{
    auto g = Game::withBuiltinMethods();
    g->show();
    g->chooseMethod("Cambridge Suprise Minor");
    g->chooseBell(2);
    return g;
}

QStringList startAtItems(Game& g)
{
    QStringList items;
    for (QAction* a : g.menu("startAtMenu")->actions())
        items << a->text() + (a->isChecked() ? " *" : "");
    return items;
}

// How many pixels in the rectangle of a band's image are not its background: its text.
int inkIn(const QImage& image, const QRect& rect, const QColor& background)
{
    int count = 0;
    for (int y = std::max(rect.top(), 0); y <= std::min(rect.bottom(), image.height() - 1); ++y)
        for (int x = std::max(rect.left(), 0); x <= std::min(rect.right(), image.width() - 1); ++x)
            count += image.pixelColor(x, y) != background;
    return count;
}

} // namespace

class LearningAidsTest : public QObject {
    Q_OBJECT
private slots:
    // The newcomer's path: Cambridge from 4ths place bell, one lead, a mistake told in words.
    void aNewcomerTracesOneLeadFromFourthsPlaceBell()
    {
        auto g = cambridgeBell2();
        QCOMPARE(startAtItems(*g),
                 (QStringList{"2nds place bell *", "6ths place bell", "3rds place bell",
                              "4ths place bell", "5ths place bell"}));
        g->action("oneLeadAction")->trigger();
        chooseStartAt(*g, "4ths place bell");
        QCOMPARE(startAtItems(*g).at(3), QString("4ths place bell *"));

        // The ringer starts on 4ths at the lead head, the lead above greyed as context.
        QCOMPARE(g->cursor(), QPoint(3, FourthsLeadHead));
        QVERIFY(g->trace().isContext(FourthsLeadHead - 1));
        QVERIFY(!g->trace().isContext(FourthsLeadHead + 24));
        QVERIFY(g->trace().isContext(FourthsLeadHead + 25));
        QCOMPARE(g->leadLabel()->text(), QString("Lead 4 of 5, 4ths place bell"));
        QVERIFY(g->gridWidget()->topRow() <= FourthsLeadHead - 1); // some context is in view

        // Down to 3rds, then a wrong blow in 4ths where 3rds is made.
        g->type('3');
        g->type('4');
        QCOMPARE(g->trace().mistakes(), 1);
        QCOMPARE(g->hintLabel()->text(), QString("Here you make 3rds"));
        g->type('0');
        g->type('3');
        QCOMPARE(g->hintLabel()->text(), QString());
        g->ringTo(FourthsLeadHead + 24);
        QVERIFY(g->congratsShown());
        QCOMPARE(g->congrats()->marquee->caption(), QString("4ths place bell, 1 mistake."));
        // A move below the lead is not checked.
        g->click(0, FourthsLeadHead + 25);
        QCOMPARE(g->trace().mistakes(), 1);
    }

    void theWorkDueIsToldAtEachKindOfMistake_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("hint");
        // Rows 69-73 run 5 4 3 4 3: the dodge 3-4 down over the lead end is due at 73.
        QTest::newRow("dodge") << FourthsLeadHead + 1 << "Dodge 3-4 down";
        QTest::newRow("place") << FourthsLeadHead + 2 << "Here you make 3rds";
        QTest::newRow("fourths") << FourthsLeadHead + 4 << "Here you make 4ths";
    }
    void theWorkDueIsToldAtEachKindOfMistake()
    {
        QFETCH(int, row);
        QFETCH(QString, hint);
        auto g = cambridgeBell2();
        chooseStartAt(*g, "4ths place bell");
        g->ringTo(row - 1);
        // Any place but the right one.
        for (int p = 0; p < 6; ++p)
            if (g->trace().bellAt({p, row}) != 2) {
                g->click(p, row);
                break;
            }
        QCOMPARE(g->trace().mistakes(), 1);
        QCOMPARE(g->hintLabel()->text(), hint);
    }

    void theStatusFollowsTheLeadsAndTheMarginShowsThePlaceBellsReached()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Plain Bob Minor");
        g->chooseBell(2);
        QCOMPARE(g->leadLabel()->text(), QString("Lead 1 of 5, 2nds place bell"));
        auto* margin = g->gridWidget()->findChild<QWidget*>("GridMargin");
        QVERIFY(margin != nullptr);
        const QColor background = margin->palette().color(QPalette::Window);
        auto marginAt = [&](int row) {
            const QImage image = margin->grab().toImage();
            const QRect cell = g->gridWidget()->cellRect(0, row);
            return inkIn(image, QRect(0, cell.top(), margin->width(), cell.height()), background);
        };
        QVERIFY(marginAt(0) > 0);
        g->ringTo(11);
        QCOMPARE(g->leadLabel()->text(), QString("Lead 1 of 5, 2nds place bell"));
        QCOMPARE(marginAt(12), 0); // not reached yet
        // At the lead head the bell is the next lead's place bell.
        g->ringTo(12);
        QCOMPARE(g->leadLabel()->text(), QString("Lead 2 of 5, 4ths place bell"));
        QVERIFY(marginAt(12) > 0);
        // The place numbers along the top.
        auto* header = g->gridWidget()->findChild<QWidget*>("GridHeader");
        QVERIFY(header != nullptr && header->isVisible());
        const QImage top = header->grab().toImage();
        for (int c = 0; c < 6; ++c) {
            const QRect cell = g->gridWidget()->cellRect(c, g->gridWidget()->topRow());
            QVERIFY2(inkIn(top, QRect(cell.left(), 0, cell.width(), top.height()),
                           header->palette().color(QPalette::Window)) > 0,
                     qPrintable(QString::number(c + 1)));
        }
    }

    void theWorkPanelFollowsTheRingerAndHidesUntracedWork()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Plain Bob Minor");
        g->chooseBell(2);
        const int narrow = g->window().width();
        QVERIFY(!g->workPanel()->isVisible());
        g->action("workPanelAction")->trigger();
        QVERIFY(g->workPanel()->isVisible());
        QCOMPARE(g->window().width(), narrow + g->workPanel()->width());
        const QString text = g->workPanel()->toPlainText();
        QVERIFY2(text.startsWith("2nds place bell: lead, hunt up, lie behind, hunt down, dodge 3-4 "
                                 "down\n4ths place bell: hunt down, lead,"),
                 qPrintable(text));
        QCOMPARE(g->workPanel()->currentWords(), QString()); // a lone step down to lead
        // Bell 2 rings 2 1 1 2 3: the next move after row 1 finishes the lead.
        g->ringTo(1);
        QCOMPARE(g->workPanel()->currentWords(), QString("lead"));
        g->ringTo(2);
        QCOMPARE(g->workPanel()->currentWords(), QString("hunt up"));

        // Hide Bell Exit hides the work not yet done: only what was finished shows.
        g->action("hideBellExitAction")->trigger();
        g->action("startAgainAction")->trigger();
        QCOMPARE(g->workPanel()->toPlainText(), QString("2nds place bell:"));
        g->ringTo(3);
        QCOMPARE(g->workPanel()->toPlainText(), QString("2nds place bell: lead"));
        QVERIFY(!g->workPanel()->toPlainText().contains("4ths"));
        g->action("hideBellExitAction")->trigger();
        QVERIFY(g->workPanel()->toPlainText().contains("4ths place bell"));

        g->action("workPanelAction")->trigger();
        QCOMPARE(g->window().width(), narrow);
    }

    // A touch ends where it ends: its last lead is not read on into its first as a plain
    // course's is. Plain Bob Minor "-pp" (72 changes), bell 3, by hand: its last lead goes
    // 5 6 6 5 4 3 2 1 1 2 3 4 3, so it points 4ths at the end, where the plain course's
    // 5ths place bell dodges 3-4 up into its first lead.
    void theWorkPanelReadsATouchToItsEnd()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Plain Bob Minor");
        g->chooseBell(3);
        g->action("workPanelAction")->trigger();
        QVERIFY(g->workPanel()->toPlainText().endsWith(
            "5ths place bell: lie behind, hunt down, lead, hunt up, dodge 3-4 up"));
        QString error;
        QVERIFY2(g->window().ringTouch("-pp", {}, &error), qPrintable(error));
        QCOMPARE(g->trace().changes(), 72);
        const QStringList lines = g->workPanel()->toPlainText().split('\n');
        QCOMPARE(lines.size(), 6);
        // Beside the call, who it affects.
        QCOMPARE(lines.first(), QString("3rds place bell: hunt up, lie behind, hunt down, lead, "
                                        "run out at the bob (Bob: 2 runs in, 3 runs out, 5 makes "
                                        "the bob)"));
        // The touch comes into rounds as the plain course does: the last dodge is whole.
        QCOMPARE(lines.last(),
                 QString("5ths place bell: lie behind, hunt down, lead, hunt up, dodge 3-4 up"));
    }

    void theWindowsHeightThePanelAndOneLeadAreRemembered()
    {
        {
            auto g = Game::withBuiltinMethods();
            g->show();
            QVERIFY(g->window().minimumHeight() < g->window().height());
            QCOMPARE(g->window().maximumHeight(), QWIDGETSIZE_MAX);
            g->window().resize(g->window().width(), g->window().height() + 100);
            g->action("workPanelAction")->trigger();
            g->action("oneLeadAction")->trigger();
            const int height = g->window().height();
            g->destroyWindows();
            QVERIFY(Game::storedSettings().contains("Height=" + QByteArray::number(height)));
        }
        auto g = std::make_unique<Game>(QByteArray(), false, true);
        g->show();
        QVERIFY(g->action("workPanelAction")->isChecked());
        QVERIFY(g->workPanel()->isVisible());
        QVERIFY(g->action("oneLeadAction")->isChecked());
        QVERIFY(g->trace().lastRow() < g->trace().changes());
        QVERIFY(g->window().height() > g->window().minimumHeight() + 100);
    }

    void aRingerWhoUsesNoAidGetsNoNewSettings()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        g->destroyWindows();
        const QByteArray stored = Game::storedSettings();
        QVERIFY2(!stored.contains("Height") && !stored.contains("WorkPanel") &&
                     !stored.contains("OneLead"),
                 stored.constData());
    }

    void aHuntBellHasNothingToStartAt()
    {
        auto g = Game::withBuiltinMethods();
        g->show();
        g->chooseMethod("Plain Bob Minor");
        g->chooseBell(1);
        QCOMPARE(startAtItems(*g), QStringList{"Hunt bell *"});
        QVERIFY(!g->menu("startAtMenu")->isEnabled());
        QCOMPARE(g->leadLabel()->text(), QString("Lead 1 of 5, hunt bell"));
    }
};

TELLABY_REGISTER_TEST(LearningAidsTest);

#include "LearningAidsTest.moc"
