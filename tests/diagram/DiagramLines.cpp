/*
 * Test helpers that turn a method's plain course, or a touch called with the method's default
 * calls, into a diagram line for one bell. They also paint a layout page onto an image and probe
 * that image for a line's colour or for dark ink. A failed build is recorded as a non-fatal test
 * failure, and a line is still returned. renderPage maps page points to pixels by a scale. lineAt
 * and hasInk map page points back the same way, so they must be given the scale the page was
 * painted at.
 */
#include "DiagramLines.h"

#include "engine/Calls.h"
#include "engine/PlaceNotation.h"
#include "engine/PlainCourse.h"
#include "engine/Touch.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace tellaby::test {

DiagramLine courseLine(const std::string& notation, int stage, int bell, const QString& title)
{
    RowBlock rows;
    std::string error;
    CourseSummary summary;
    // EXPECT rather than ASSERT because the function returns a value: a failed build marks the
    // test failed but still returns a line drawn from whatever rows holds.
    EXPECT_TRUE(buildPlainCourse(notation, stage, rows, error, MaxCourseChanges, &summary))
        << error;
    return diagramLineOf(rows, summary.leadLength, bell, title);
}

DiagramLine touchLine(const std::string& notation, int stage, const std::string& calling, int bell,
                      const QString& title)
{
    std::vector<PlaceSet> lead;
    std::string error;
    EXPECT_TRUE(expandPlaceNotation(notation, stage, lead, error)) << error;
    Touch touch;
    // The calls are derived from the lead just expanded, so a failed expansion also leaves the
    // touch unbuilt.
    EXPECT_TRUE(buildTouch(lead, stage, defaultCalls(lead, stage), calling, touch, error)) << error;
    return diagramLineOf(touch, bell, title, QString::fromStdString(calling));
}

QImage renderPage(const DiagramLayout& layout, int page, double scale)
{
    // Rounding up keeps the last partial pixel, so a page 595.3 points wide at scale 2 becomes
    // 1191 pixels rather than 1190.
    const QSize size(static_cast<int>(std::ceil(layout.pageSize().width() * scale)),
                     static_cast<int>(std::ceil(layout.pageSize().height() * scale)));
    QImage image(size, QImage::Format_RGB32);
    // A new RGB32 image is not cleared, and hasInk treats anything below mid-grey as ink, so the
    // background must be painted white first.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The target is the whole image, so paintPage scales the page's points onto every pixel.
    layout.paintPage(painter, page, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

bool near(QRgb pixel, const QColor& colour, int tolerance)
{
    // Sum of the channel differences, ignoring alpha. For example, pixel (200,10,10) against pure
    // red (255,0,0) gives 55+10+10 = 75, which is over the default tolerance of 60.
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) <=
           tolerance;
}

bool lineAt(const QImage& image, QPointF point, double scale, const QColor& colour)
{
    // The pixel whose centre is nearest the point, and its neighbours.
    const int x = static_cast<int>(std::floor(point.x() * scale));
    // Flooring picks the pixel containing the point: x = 10.3 at scale 2 gives pixel 20.
    const int y = static_cast<int>(std::floor(point.y() * scale));
    // A 3×3 block around that pixel is searched. image.valid skips neighbours that fall off the
    // image, so points on the border are never read out of bounds.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy) && near(image.pixel(x + dx, y + dy), colour))
                return true;
    return false;
}

bool hasInk(const QImage& image, const QRectF& rect, double scale)
{
    // toAlignedRect widens to whole pixels, and the intersection keeps the loops inside the image.
    // A rect wholly off the page gives an empty QRect, and the loops then run zero times.
    const QRect pixels = QRectF(rect.topLeft() * scale, rect.bottomRight() * scale)
                             .toAlignedRect()
                             .intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace tellaby::test
