// The glyph images the grid draws: each one is its mask in the given colour, opaque on
// the stroke and transparent everywhere else.
#include "ui/GlyphImages.h"
#include "QtTestRegistry.h"
#include "engine/Glyphs.h"

#include <QColor>
#include <QImage>
#include <QtTest>

using namespace tellaby;

class GlyphImagesTest : public QObject {
    Q_OBJECT
private slots:
    // Each row runs imagesFollowTheMasks once with its colour; the last row gives red, green and
    // blue distinct values, so two swapped channels would show as a mismatch.
    void imagesFollowTheMasks_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::newRow("fuchsia") << QColor(255, 0, 255);
        QTest::newRow("black") << QColor(0, 0, 0);
        QTest::newRow("every channel different") << QColor(18, 52, 86);
    }

    void imagesFollowTheMasks()
    {
        QFETCH(QColor, colour);
        const GlyphImages images = makeGlyphImages(colour);
        for (int code = 0; code < GlyphCount; ++code) {
            const QImage& image = images[static_cast<std::size_t>(code)];
            QCOMPARE(image.size(), QSize(GlyphSize, GlyphSize));
            QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < GlyphSize; ++y)
                for (int x = 0; x < GlyphSize; ++x) {
                    // A stroke pixel must be the colour with alpha forced to 255, and every other
                    // pixel zero. At full alpha, premultiplying leaves the channels unchanged, so
                    // (18, 52, 86) is expected as 0xFF123456.
                    const QRgb expected = glyphPixel(code, x, y) ? colour.rgb() | 0xFF000000u : 0u;
                    // Stops at the first wrong pixel and names the glyph, the position and both
                    // values as eight hex digits.
                    if (image.pixel(x, y) != expected)
                        QFAIL(qPrintable(QStringLiteral("glyph %1, pixel %2,%3: %4 instead of %5")
                                             .arg(code)
                                             .arg(x)
                                             .arg(y)
                                             .arg(image.pixel(x, y), 8, 16, QLatin1Char('0'))
                                             .arg(expected, 8, 16, QLatin1Char('0'))));
                }
        }
    }
};

TELLABY_REGISTER_TEST(GlyphImagesTest);

#include "GlyphImagesTest.moc"
