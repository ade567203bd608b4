#include "GlyphImages.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <utility>

namespace tellaby {

namespace {

GlyphImages maskImages(const QColor& colour)
{
    GlyphImages images;
    const QRgb stroke = colour.rgb() | 0xFF000000u;
    const auto& masks = glyphMasks();
    for (std::size_t code = 0; code < masks.size(); ++code) {
        // Whole rows from the mask: a call per pixel was a noticeable share of start-up.
        QImage image(GlyphSize, GlyphSize, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < GlyphSize; ++y) {
            const std::uint32_t row = masks[code][static_cast<std::size_t>(y)];
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < GlyphSize; ++x)
                line[x] = (row >> x) & 1u ? stroke : 0u;
        }
        images[code] = image;
    }
    return images;
}

} // namespace

GlyphImages makeGlyphImages(const QColor& colour, int size)
{
    if (size == GlyphSize)
        return maskImages(colour);
    // The masks' strokes at this size: a vertical one 2 pixels wide in 32, a diagonal one
    // 3 pixels across a row, meeting at the centre.
    const qreal scale = qreal(size) / GlyphSize;
    const qreal half = size / 2.0;
    const QPointF centre(half, half);
    // Never thinner than a pixel and a half, or a small line looks faint.
    const qreal verticalWidth = std::max(2 * scale, 1.5);
    const qreal diagonalWidth = std::max(3 * scale / 1.41421356, 1.5);
    // Where a half-stroke meets the edge, by direction: 1 front (left), 2 same place,
    // 3 back (right); the entry on the top edge, the exit on the bottom.
    auto end = [&](int direction, qreal y) {
        return QPointF(direction == 1 ? 0 : direction == 2 ? half : size, y);
    };
    GlyphImages images;
    for (int code = 0; code < GlyphCount; ++code) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const auto& [direction, y] :
             {std::pair{code / 4, 0.0}, std::pair{code % 4, qreal(size)}}) {
            if (direction == 0)
                continue;
            painter.setPen(QPen(colour, direction == 2 ? verticalWidth : diagonalWidth,
                                Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QLineF(end(direction, y), centre));
        }
        painter.end();
        images[static_cast<std::size_t>(code)] = image;
    }
    return images;
}

} // namespace tellaby
