#include "GlyphImages.h"

namespace tellaby {

TGlyphImages MakeGlyphImages(const QColor& Colour)
{
    TGlyphImages Images;
    const QRgb Stroke = Colour.rgb() | 0xFF000000u;
    const auto& Masks = GlyphMasks();
    for (std::size_t Code = 0; Code < Masks.size(); ++Code) {
        // Whole rows from the mask: a call per pixel was a noticeable share of start-up.
        QImage Image(GlyphSize, GlyphSize, QImage::Format_ARGB32_Premultiplied);
        for (int Y = 0; Y < GlyphSize; ++Y) {
            const std::uint32_t Row = Masks[Code][static_cast<std::size_t>(Y)];
            auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
            for (int X = 0; X < GlyphSize; ++X)
                Line[X] = (Row >> X) & 1u ? Stroke : 0u;
        }
        Images[Code] = Image;
    }
    return Images;
}

} // namespace tellaby
