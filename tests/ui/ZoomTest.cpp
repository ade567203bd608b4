// View > Zoom In, Zoom Out and Actual Size: the grid drawn larger or smaller, the window
// as wide as it then needs, and the zoom kept from one start to the next.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QFile>
#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

namespace {

// Plain Bob Minor, ringing the 2nd: the first row's cells are rounds.
std::unique_ptr<Game> plainBobMinor(bool keepSettings = false)
{
    auto g = std::make_unique<Game>(QByteArray(), false, keepSettings);
    g->show();
    g->chooseMethod("Plain Bob Minor");
    g->chooseBell(2);
    return g;
}

// The columns of a row of a cell in the grid's image, from its left edge, that the black
// stroke darkens (its edges are smoothed); the cell's two outer columns, where the
// cursor's dotted outline is, left out.
QList<int> strokeColumns(const QImage& image, int y, int left, int width)
{
    QList<int> found;
    for (int x = left + 2; x < left + width - 2; ++x)
        if (qGray(image.pixel(x, y)) < 128)
            found << x - left;
    return found;
}

} // namespace

class ZoomTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QFile::remove(Game::settingsFile()); }

    // Ctrl++ and Ctrl+- step from 50% to 200% and stop there; Ctrl+0 is the actual size,
    // which looks exactly as the grid did before any zoom.
    void theKeysStepThroughTheZoomsAndBack()
    {
        auto g = plainBobMinor();
        LineGrid* grid = g->gridWidget();
        const QImage actual = g->grid();
        const int actualWidth = g->window().width();
        QCOMPARE(grid->cellSize(), 32);

        const QList<int> in{40, 48, 56, 64, 64};
        for (int cell : in) {
            g->key(Qt::Key_Plus, Qt::ControlModifier);
            QCOMPARE(grid->cellSize(), cell);
        }
        QVERIFY(!g->action("zoomInAction")->isEnabled());
        // Six columns of cells, and the margin and header, grow with the zoom.
        QCOMPARE(g->window().width(), actualWidth + 6 * (64 - 32) + (60 - 30));
        QCOMPARE(grid->marginWidth(), 60);
        QCOMPARE(grid->headerHeight(), 32);

        g->key(Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(grid->cellSize(), 32);
        QCOMPARE(g->window().width(), actualWidth);
        QCOMPARE(g->grid(), actual);

        const QList<int> out{24, 16, 16};
        for (int cell : out) {
            g->key(Qt::Key_Minus, Qt::ControlModifier);
            QCOMPARE(grid->cellSize(), cell);
        }
        QVERIFY(!g->action("zoomOutAction")->isEnabled());
        QVERIFY(g->action("zoomInAction")->isEnabled());
        // Six columns and the margin at half size need less than the choices above the grid:
        // the window is narrower than at actual size, as narrow as its controls allow
        // (WindowFitTest), never narrower than the grid needs.
        QVERIFY(g->window().width() < actualWidth);
        QVERIFY(g->window().width() >= actualWidth - 6 * 16 - 15);
    }

    // At every zoom the piece is drawn at the cell's size: a diagonal stroke as thick for its
    // size as at actual size, solid, not a stretched picture of the small one.
    void thePiecesAreDrawnAtTheZoomedSize_data()
    {
        QTest::addColumn<int>("zoomIns");
        QTest::addColumn<int>("zoomOuts");
        QTest::addColumn<int>("cell");
        QTest::newRow("50%") << 0 << 2 << 16;
        QTest::newRow("100%") << 0 << 0 << 32;
        QTest::newRow("200%") << 4 << 0 << 64;
    }

    void thePiecesAreDrawnAtTheZoomedSize()
    {
        QFETCH(int, zoomIns);
        QFETCH(int, zoomOuts);
        QFETCH(int, cell);
        auto g = plainBobMinor();
        for (int i = 0; i < zoomIns; ++i)
            g->key(Qt::Key_Plus, Qt::ControlModifier);
        for (int i = 0; i < zoomOuts; ++i)
            g->key(Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(g->gridWidget()->cellSize(), cell);
        // The 2nd in rounds, where the line starts: Plain Bob Minor's first change is x, so
        // the upper half of its cell is empty and the lower half a stroke to the left corner.
        const QImage image = g->grid();
        const QRect rect = g->cellRect(1, 0);
        QCOMPARE(rect.size(), QSize(cell, cell));
        // Above the centre nothing; below it the stroke, further left row by row.
        QVERIFY(strokeColumns(image, rect.top() + cell / 4, rect.left(), cell).isEmpty());
        const QList<int> near = strokeColumns(image, rect.top() + cell * 5 / 8, rect.left(), cell);
        const QList<int> far = strokeColumns(image, rect.top() + cell * 7 / 8, rect.left(), cell);
        QVERIFY2(!near.isEmpty() && !far.isEmpty(), "no stroke below the centre");
        QVERIFY(far.front() < near.front());
        // About 3 pixels across in 32 at every size (a pixel and a half at least, smoothed): as
        // thick for its size.
        const int across = near.size();
        QVERIFY2(across * 32 >= 2 * cell && across * 32 <= std::max(4 * cell, 96),
                 qPrintable(QStringLiteral("%1 pixels across").arg(across)));
        QCOMPARE(near.back() - near.front() + 1, across);
    }

    // The zoom is kept in a key of its own; the window opens at it, as wide as it needs.
    void theZoomIsKeptFromOneStartToTheNext()
    {
        int zoomedWidth = 0;
        {
            auto g = plainBobMinor();
            g->key(Qt::Key_Plus, Qt::ControlModifier);
            g->key(Qt::Key_Plus, Qt::ControlModifier);
            zoomedWidth = g->window().width();
        }
        QVERIFY2(Game::storedSettings().contains("\nZoom=150"), Game::storedSettings().constData());
        {
            auto g = plainBobMinor(true);
            QCOMPARE(g->gridWidget()->zoom(), 150);
            QCOMPARE(g->gridWidget()->cellSize(), 48);
            QCOMPARE(g->window().width(), zoomedWidth);
            g->key(Qt::Key_0, Qt::ControlModifier);
        }
        // Back at actual size, the key says so; a value that is no zoom opens at actual size.
        QVERIFY2(Game::storedSettings().contains("\nZoom=100"), Game::storedSettings().constData());
        for (const char* stored : {"Zoom=133\n", "Zoom=abc\n", "Zoom=-50\n"}) {
            Game::storeSettings(QByteArray("[General]\n") + stored);
            auto g = plainBobMinor(true);
            QCOMPARE(g->gridWidget()->zoom(), 100);
        }
    }

    // A ringer who never zooms finds no new key.
    void noZoomKeyUntilTheZoomChanges()
    {
        plainBobMinor();
        QVERIFY(!Game::storedSettings().isEmpty());
        QVERIFY(!Game::storedSettings().contains("Zoom"));
    }
};

TELLABY_REGISTER_TEST(ZoomTest);
#include "ZoomTest.moc"
