// Handbells: Method > Handbells offers pairs in the bell list, and the grid traces both
// bells of the pair, each move checked against the bell whose blow comes next.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "engine/Trace.h"
#include "ui/DropDownList.h"
#include "ui/MainWindow.h"
#include "ui/WorkPanel.h"

#include <QAction>
#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Blue = qRgb(0, 90, 220);

QRgb centre(const QImage& image, const QRect& cell)
{
    return image.pixel(cell.left() + 16, cell.top() + 16) | 0xFF000000;
}

} // namespace

class HandbellsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Game> m_game;

    // Chooses a pair by its words in the bell list.
    void choosePair(const QString& words)
    {
        const int index = m_game->bellList()->findText(words);
        QVERIFY2(index >= 0, qPrintable(words));
        m_game->bellList()->setCurrentIndex(index);
        emit m_game->bellList()->activated(index);
    }

private slots:
    void init()
    {
        // Plain Bob Doubles: 12345, 21435, 24153, 42513; the treble's path hidden.
        m_game = Game::withBuiltinMethods();
        m_game->chooseShow(1);
        m_game->action("handbellsAction")->setChecked(true);
    }
    void cleanup() { m_game.reset(); }

    void theBellListOffersPairs()
    {
        QStringList items;
        for (int i = 0; i < m_game->bellList()->count(); ++i)
            items << m_game->bellList()->itemText(i);
        // The pairs a band rings first, then any two of the five bells.
        QCOMPARE(items.mid(0, 3), (QStringList{"1-2", "3-4", "1-3"}));
        QCOMPARE(items.size(), 10);
        QVERIFY(items.contains("2-5"));
        choosePair("2-5");
        QCOMPARE(m_game->trace().workingBell(), 2);
        QCOMPARE(m_game->trace().secondBell(), 5);
        // Back to tower bells: one bell again, the one chosen before.
        m_game->action("handbellsAction")->setChecked(false);
        QCOMPARE(m_game->bellList()->currentText(), QString("1"));
        QVERIFY(!m_game->trace().isPair());
    }

    void movesGoToTheBellWhoseBlowComesNext()
    {
        choosePair("3-4");
        // Rounds: the cursor on 4's blow, the later of the row.
        QCOMPARE(m_game->cursor(), QPoint(3, 0));
        // 21435: 4 strikes first in 3rds, then 3 in 4ths, in the same row.
        m_game->type('3');
        QCOMPARE(m_game->cursor(), QPoint(2, 1));
        m_game->type('4');
        QCOMPARE(m_game->cursor(), QPoint(3, 1));
        QCOMPARE(m_game->trace().mistakes(), 0);
        QVERIFY(m_game->trace().isShown({2, 1}));
        QVERIFY(m_game->trace().isShown({3, 1}));
        // 24153: 4 is due first, in 2nds; 5ths is 3's, struck out of turn: a mistake.
        m_game->type('5');
        QCOMPARE(m_game->cursor(), QPoint(4, 2));
        QCOMPARE(m_game->trace().mistakes(), 1);
        QCOMPARE(m_game->beeps, 1);
        QCOMPARE(m_game->caption(), QString("Mistakes : 1"));
        // Back to the last correct blow, then the pair's blows in turn.
        m_game->type('0');
        m_game->type('2');
        m_game->type('5');
        QCOMPARE(m_game->cursor(), QPoint(4, 2));
        QCOMPARE(m_game->trace().mistakes(), 1);
    }

    void bothLinesAreDrawnEachInItsColour()
    {
        choosePair("3-4");
        m_game->type('3');
        m_game->type('4');
        m_game->key(Qt::Key_Tab);
        const QImage image = m_game->grid();
        QCOMPARE(centre(image, m_game->cellRect(2, 0)), Black); // 3 in rounds
        QCOMPARE(centre(image, m_game->cellRect(3, 0)), Blue);  // 4 in rounds
        QCOMPARE(centre(image, m_game->cellRect(2, 1)), Blue);  // 4 in 3rds
        QCOMPARE(centre(image, m_game->cellRect(3, 1)), Black); // 3 in 4ths
        QCOMPARE(centre(image, m_game->cellRect(1, 1)), White); // 1: not the ringer's
    }

    void theWorkPanelTellsBothBellsSideBySide()
    {
        m_game->action("handbellsAction")->setChecked(false);
        m_game->action("workPanelAction")->trigger();
        const int oneBell = m_game->window().width();
        m_game->action("handbellsAction")->setChecked(true);
        choosePair("3-4");
        auto* first = m_game->part<WorkPanel>("workPanel");
        auto* second = m_game->part<WorkPanel>("secondWorkPanel");
        QVERIFY(first->isVisible());
        QVERIFY(second->isVisible());
        QVERIFY2(first->toPlainText().startsWith("3rds place bell"),
                 qPrintable(first->toPlainText()));
        QVERIFY2(second->toPlainText().startsWith("4ths place bell"),
                 qPrintable(second->toPlainText()));
        QCOMPARE(second->geometry().left(), first->geometry().right() + 1);
        QCOMPARE(m_game->window().width(), oneBell + second->width());
        // One bell again: one panel.
        m_game->action("handbellsAction")->setChecked(false);
        QVERIFY(!second->isVisible());
        QCOMPARE(m_game->window().width(), oneBell);
    }

    void theWorkOfBothBellsIsShownFromTheStart()
    {
        m_game.reset();
        Game::storeSettings("[General]\nHandbells=1\nHandbellPair=3-4\nWorkPanel=1\n");
        m_game = std::make_unique<Game>(QByteArray(), false, true);
        m_game->show();
        QCOMPARE(m_game->trace().secondBell(), 4);
        auto* first = m_game->part<WorkPanel>("workPanel");
        auto* second = m_game->part<WorkPanel>("secondWorkPanel");
        QVERIFY(first->isVisible());
        QVERIFY(second->isVisible());
        QCOMPARE(second->geometry().left(), first->geometry().right() + 1);
    }

    void theModeAndPairAreKept()
    {
        choosePair("2-5");
        m_game->destroyWindows();
        const QByteArray stored = Game::storedSettings();
        QVERIFY(stored.contains("Handbells=1"));
        QVERIFY(stored.contains("HandbellPair=2-5"));
        m_game = std::make_unique<Game>(QByteArray(), false, true);
        m_game->show();
        QVERIFY(m_game->action("handbellsAction")->isChecked());
        QCOMPARE(m_game->bellList()->currentText(), QString("2-5"));
        QCOMPARE(m_game->trace().secondBell(), 5);
    }
};

TELLABY_REGISTER_TEST(HandbellsTest);
#include "HandbellsTest.moc"
