#include "GlyphImages.h"

namespace tellaby {

GlyphImages makeGlyphImages(const QColor& colour)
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

} // namespace tellaby
