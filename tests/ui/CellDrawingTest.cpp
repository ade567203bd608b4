// What the grid shows, read from its rendered image: lead-end lines, the path glyphs in
// fuchsia and black, red mistakes, the focus mark and the silver grid lines.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"

#include <QtTest>

using namespace tellaby;
using namespace tellaby::test;

namespace {
const QRgb Black = qRgb(0, 0, 0);
const QRgb Fuchsia = qRgb(255, 0, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Silver = qRgb(192, 192, 192);
} // namespace

class CellDrawingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Game> m_game;

    QRgb pixel(const QImage& image, int x, int y)
    {
        return image.pixel(x, y) | 0xFF000000; // the colour, whatever the alpha
    }

    // Whether the black rule lies under a row: on the grid line below it across the
    // whole width of the grid, and on the cells' lowest pixel row where no glyph
    // covers it (at the grid lines between columns).
    bool leadEndUnder(int row)
    {
        m_game->gridWidget()->setTopRow(std::max(0, row - 3));
        const QImage image = m_game->grid();
        bool all = true;
        for (int col = 0; col < m_game->trace().bells(); ++col) {
            const QRect r = m_game->cellRect(col, row);
            for (int x = r.left(); x <= r.left() + r.width(); x += 4)
                all = all && pixel(image, x, r.top() + r.height()) == Black;
            all = all && pixel(image, r.left() + r.width(), r.top() + r.height() - 1) == Black;
        }
        return all;
    }

private slots:
    void init() { m_game = Game::withBuiltinMethods(); }
    void cleanup() { m_game.reset(); }

    void leadEndLines_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QList<int>>("Under");
        QTest::addColumn<QList<int>>("notUnder");
        QTest::newRow("Plain Bob Doubles")
            << "Plain Bob Doubles" << QList<int>{9, 19, 29, 39} << QList<int>{0, 8, 10, 40};
        QTest::newRow("Grandsire Doubles")
            << "Grandsire Doubles" << QList<int>{0, 10, 20, 30} << QList<int>{9, 29};
        QTest::newRow("Steadman Doubles")
            << "Steadman Doubles" << QList<int>{2, 8, 56} << QList<int>{0, 1, 60};
        QTest::newRow("Little Bob Minor")
            << "Little Bob Minor" << QList<int>{7, 15, 39} << QList<int>{8, 40};
    }

    void leadEndLines()
    {
        QFETCH(QString, method);
        QFETCH(QList<int>, Under);
        QFETCH(QList<int>, notUnder);
        m_game->chooseMethod(method);
        for (int row : Under)
            QVERIFY2(leadEndUnder(row), qPrintable(QString("row %1").arg(row)));
        for (int row : notUnder)
            QVERIFY2(!leadEndUnder(row), qPrintable(QString("row %1").arg(row)));
    }

    void gridLinesAreSilver()
    {
        m_game->key(Qt::Key_Tab); // take the focus away, so no focus mark is drawn
        const QImage image = m_game->grid();
        const QRect r = m_game->cellRect(0, 2); // bell 2, not revealed
        QCOMPARE(r.size(), QSize(32, 32));
        QCOMPARE(m_game->cellRect(1, 2).left() - r.left(), 33);
        for (int x : {32, 65, 98, 131, 164})
            QCOMPARE(pixel(image, x, 40), Silver);
        QCOMPARE(pixel(image, r.left() + 32, r.top() + 5), Silver);
        QCOMPARE(pixel(image, r.left() + 5, r.top() + 32), Silver);
        QCOMPARE(pixel(image, r.left() + 5, r.top() + 5), qRgb(255, 255, 255));
    }

    void glyphsAreFuchsiaForTheTrebleAndBlackForTheBell()
    {
        m_game->chooseBell(2);
        m_game->key(Qt::Key_Tab);
        const QImage image = m_game->grid();
        // Row 0: the treble's piece 3 (centre to bottom right) in place 1, and the working
        // bell's piece 1 (centre to bottom left) in place 2.
        const QRect treble = m_game->cellRect(0, 0);
        QCOMPARE(pixel(image, treble.left() + 16, treble.top() + 16), Fuchsia);
        QCOMPARE(pixel(image, treble.left() + 31, treble.top() + 31), Fuchsia);
        QCOMPARE(pixel(image, treble.left() + 2, treble.top() + 2), qRgb(255, 255, 255));
        const QRect bell = m_game->cellRect(1, 0);
        QCOMPARE(pixel(image, bell.left() + 16, bell.top() + 16), Black);
        QCOMPARE(pixel(image, bell.left() + 0, bell.top() + 31), Black);
        QCOMPARE(pixel(image, bell.left() + 31, bell.top() + 31), qRgb(255, 255, 255));
        // Bell 3's cell is not revealed.
        const QRect other = m_game->cellRect(2, 0);
        QCOMPARE(pixel(image, other.left() + 16, other.top() + 16), qRgb(255, 255, 255));
    }

    void showBellHidesTheTreblesPath()
    {
        m_game->chooseBell(2);
        m_game->chooseShow(1);
        m_game->key(Qt::Key_Tab);
        const QImage image = m_game->grid();
        const QRect treble = m_game->cellRect(0, 0);
        QCOMPARE(pixel(image, treble.left() + 16, treble.top() + 16), qRgb(255, 255, 255));
    }

    void aMistakeIsAllRedAndTheRuleBelowStays()
    {
        m_game->chooseBell(2);
        m_game->ringTo(8);
        // Bell 2 is in place 3 at row 9 (13254): place 1 there holds the treble, whose
        // piece is revealed, and a lead-end rule runs under row 9.
        m_game->type('1');
        QCOMPARE(m_game->trace().mistakes(), 1);
        m_game->key(Qt::Key_Tab);
        const QImage image = m_game->grid();
        const QRect r = m_game->cellRect(0, 9);
        for (int y = r.top(); y < r.top() + 32; y += 3)
            for (int x = r.left(); x < r.left() + 32; x += 3)
                QCOMPARE(pixel(image, x, y), Red);
        QCOMPARE(pixel(image, r.left() + 10, r.top() + 32), Black);
    }

    void theFocusedCursorCellHasADottedOutline()
    {
        m_game->chooseBell(2);
        m_game->key(Qt::Key_Right); // a red cell, focused
        const QImage image = m_game->grid();
        const QRect r = m_game->cellRect(2, 1);
        // Inverted pixels along the inner edge: red becomes cyan, every other pixel.
        QCOMPARE(pixel(image, r.left(), r.top()), qRgb(0, 255, 255));
        QCOMPARE(pixel(image, r.left() + 1, r.top()), Red);
        QCOMPARE(pixel(image, r.left() + 2, r.top()), qRgb(0, 255, 255));
        QCOMPARE(pixel(image, r.left() + 16, r.top() + 16), Red);
        m_game->key(Qt::Key_Tab);
        QCOMPARE(pixel(m_game->grid(), r.left(), r.top()), Red); // no mark without the focus
    }

    // The whole mark, pixel by pixel: the focused cell against the same cell without the
    // focus differs on every other pixel of its inner edge, from the corners, and nowhere
    // else.
    void theFocusMarkIsEveryOtherPixelOfTheInnerEdge()
    {
        m_game->chooseBell(2);
        m_game->type('1'); // a black glyph crossing the edge, and the treble's beside it
        const QRect r = m_game->cellRect(0, 1);
        const QImage focused = m_game->grid();
        m_game->key(Qt::Key_Tab);
        const QImage plain = m_game->grid();
        int dots = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const bool row = (y == r.top() || y == r.bottom()) && (x - r.left()) % 2 == 0;
                const bool column = (x == r.left() || x == r.right()) && y > r.top() + 1 &&
                                    y < r.bottom() && (y - r.top()) % 2 == 0;
                const bool dot = row || column;
                dots += dot;
                const QRgb expected = dot ? pixel(plain, x, y) ^ 0x00FFFFFF : pixel(plain, x, y);
                if (pixel(focused, x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 of the cell").arg(x).arg(y)));
            }
        QCOMPARE(dots, 62);
    }

    void leadLengthZeroDrawsNoRule()
    {
        auto flat = Game::withMethodsFile("Version 1.2\r\nFlat^5^5/1/5/1/5/1/5/1/5/125^0^0\r\n");
        flat->show();
        QVERIFY(flat->trace().hasLine());
        const QImage image = flat->grid();
        for (int row = 0; row < 10; ++row) {
            const QRect r = flat->cellRect(3, row);
            QCOMPARE(pixel(image, r.left() + 5, r.top() + 32), Silver);
        }
    }
};

TELLABY_REGISTER_TEST(CellDrawingTest);
#include "CellDrawingTest.moc"
