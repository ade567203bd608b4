// What the grid shows, read from its rendered image: lead-end lines, the path glyphs in
// fuchsia and black, red mistakes, the focus mark and the silver grid lines.
#include "MainWindowFixture.h"
#include "QtTestRegistry.h"
#include "ui/DrawGrid.h"
#include "ui/uTBY.h"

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

    std::unique_ptr<TGame> G;

    QRgb Pixel(const QImage& Image, int X, int Y)
    {
        return Image.pixel(X, Y) | 0xFF000000; // the colour, whatever the alpha
    }

    // Whether the black rule lies under a row: on the grid line below it across the
    // whole width of the grid, and on the cells' lowest pixel row where no glyph
    // covers it (at the grid lines between columns).
    bool LeadEndUnder(int Row)
    {
        G->Window().dgLine->SetTopRow(std::max(0, Row - 3));
        const QImage Image = G->Grid();
        bool All = true;
        for (int Col = 0; Col < G->Window().trace().bells(); ++Col) {
            const QRect R = G->CellRect(Col, Row);
            for (int X = R.left(); X <= R.left() + R.width(); X += 4)
                All = All && Pixel(Image, X, R.top() + R.height()) == Black;
            All = All && Pixel(Image, R.left() + R.width(), R.top() + R.height() - 1) == Black;
        }
        return All;
    }

private slots:
    void init() { G = TGame::WithBuiltinMethods(); }
    void cleanup() { G.reset(); }

    void leadEndLines_data()
    {
        QTest::addColumn<QString>("Method");
        QTest::addColumn<QList<int>>("Under");
        QTest::addColumn<QList<int>>("NotUnder");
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
        QFETCH(QString, Method);
        QFETCH(QList<int>, Under);
        QFETCH(QList<int>, NotUnder);
        G->ChooseMethod(Method);
        for (int Row : Under)
            QVERIFY2(LeadEndUnder(Row), qPrintable(QString("row %1").arg(Row)));
        for (int Row : NotUnder)
            QVERIFY2(!LeadEndUnder(Row), qPrintable(QString("row %1").arg(Row)));
    }

    void gridLinesAreSilver()
    {
        G->Key(Qt::Key_Tab); // take the focus away, so no focus mark is drawn
        const QImage Image = G->Grid();
        const QRect R = G->CellRect(0, 2); // bell 2, not revealed
        QCOMPARE(R.size(), QSize(32, 32));
        QCOMPARE(G->CellRect(1, 2).left() - R.left(), 33);
        for (int X : {32, 65, 98, 131, 164})
            QCOMPARE(Pixel(Image, X, 40), Silver);
        QCOMPARE(Pixel(Image, R.left() + 32, R.top() + 5), Silver);
        QCOMPARE(Pixel(Image, R.left() + 5, R.top() + 32), Silver);
        QCOMPARE(Pixel(Image, R.left() + 5, R.top() + 5), qRgb(255, 255, 255));
    }

    void glyphsAreFuchsiaForTheTrebleAndBlackForTheBell()
    {
        G->ChooseBell(2);
        G->Key(Qt::Key_Tab);
        const QImage Image = G->Grid();
        // Row 0: the treble's piece 3 (centre to bottom right) in place 1, and the working
        // bell's piece 1 (centre to bottom left) in place 2.
        const QRect Treble = G->CellRect(0, 0);
        QCOMPARE(Pixel(Image, Treble.left() + 16, Treble.top() + 16), Fuchsia);
        QCOMPARE(Pixel(Image, Treble.left() + 31, Treble.top() + 31), Fuchsia);
        QCOMPARE(Pixel(Image, Treble.left() + 2, Treble.top() + 2), qRgb(255, 255, 255));
        const QRect Bell = G->CellRect(1, 0);
        QCOMPARE(Pixel(Image, Bell.left() + 16, Bell.top() + 16), Black);
        QCOMPARE(Pixel(Image, Bell.left() + 0, Bell.top() + 31), Black);
        QCOMPARE(Pixel(Image, Bell.left() + 31, Bell.top() + 31), qRgb(255, 255, 255));
        // Bell 3's cell is not revealed.
        const QRect Other = G->CellRect(2, 0);
        QCOMPARE(Pixel(Image, Other.left() + 16, Other.top() + 16), qRgb(255, 255, 255));
    }

    void showBellHidesTheTreblesPath()
    {
        G->ChooseBell(2);
        G->ChooseShow(1);
        G->Key(Qt::Key_Tab);
        const QImage Image = G->Grid();
        const QRect Treble = G->CellRect(0, 0);
        QCOMPARE(Pixel(Image, Treble.left() + 16, Treble.top() + 16), qRgb(255, 255, 255));
    }

    void aMistakeIsAllRedAndTheRuleBelowStays()
    {
        G->ChooseBell(2);
        G->RingTo(8);
        // Bell 2 is in place 3 at row 9 (13254): place 1 there holds the treble, whose
        // piece is revealed, and a lead-end rule runs under row 9.
        G->Type('1');
        QCOMPARE(G->Window().trace().mistakes(), 1);
        G->Key(Qt::Key_Tab);
        const QImage Image = G->Grid();
        const QRect R = G->CellRect(0, 9);
        for (int Y = R.top(); Y < R.top() + 32; Y += 3)
            for (int X = R.left(); X < R.left() + 32; X += 3)
                QCOMPARE(Pixel(Image, X, Y), Red);
        QCOMPARE(Pixel(Image, R.left() + 10, R.top() + 32), Black);
    }

    void theFocusedCursorCellHasADottedOutline()
    {
        G->ChooseBell(2);
        G->Key(Qt::Key_Right); // a red cell, focused
        const QImage Image = G->Grid();
        const QRect R = G->CellRect(2, 1);
        // Inverted pixels along the inner edge: red becomes cyan, every other pixel.
        QCOMPARE(Pixel(Image, R.left(), R.top()), qRgb(0, 255, 255));
        QCOMPARE(Pixel(Image, R.left() + 1, R.top()), Red);
        QCOMPARE(Pixel(Image, R.left() + 2, R.top()), qRgb(0, 255, 255));
        QCOMPARE(Pixel(Image, R.left() + 16, R.top() + 16), Red);
        G->Key(Qt::Key_Tab);
        QCOMPARE(Pixel(G->Grid(), R.left(), R.top()), Red); // no mark without the focus
    }

    // The whole mark, pixel by pixel: the focused cell against the same cell without the
    // focus differs on every other pixel of its inner edge, from the corners, and nowhere
    // else.
    void theFocusMarkIsEveryOtherPixelOfTheInnerEdge()
    {
        G->ChooseBell(2);
        G->Type('1'); // a black glyph crossing the edge, and the treble's beside it
        const QRect R = G->CellRect(0, 1);
        const QImage Focused = G->Grid();
        G->Key(Qt::Key_Tab);
        const QImage Plain = G->Grid();
        int Dots = 0;
        for (int Y = R.top(); Y <= R.bottom(); ++Y)
            for (int X = R.left(); X <= R.right(); ++X) {
                const bool Row = (Y == R.top() || Y == R.bottom()) && (X - R.left()) % 2 == 0;
                const bool Column = (X == R.left() || X == R.right()) && Y > R.top() + 1 &&
                                    Y < R.bottom() && (Y - R.top()) % 2 == 0;
                const bool Dot = Row || Column;
                Dots += Dot;
                const QRgb Expected = Dot ? Pixel(Plain, X, Y) ^ 0x00FFFFFF : Pixel(Plain, X, Y);
                if (Pixel(Focused, X, Y) != Expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 of the cell").arg(X).arg(Y)));
            }
        QCOMPARE(Dots, 62);
    }

    void leadLengthZeroDrawsNoRule()
    {
        auto Flat = TGame::WithMethodsFile("Version 1.2\r\nFlat^5^5/1/5/1/5/1/5/1/5/125^0^0\r\n");
        Flat->Show();
        QVERIFY(Flat->Window().trace().hasLine());
        const QImage Image = Flat->Grid();
        for (int Row = 0; Row < 10; ++Row) {
            const QRect R = Flat->CellRect(3, Row);
            QCOMPARE(Pixel(Image, R.left() + 5, R.top() + 32), Silver);
        }
    }
};

TELLABY_REGISTER_TEST(CellDrawingTest);
#include "CellDrawingTest.moc"
