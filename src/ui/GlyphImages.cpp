#include "GlyphImages.h"

namespace tellaby {

TGlyphImages MakeGlyphImages(const QColor& Colour)
{
    TGlyphImages Images;
    const QRgb Stroke = Colour.rgb() | 0xFF000000u;
    for (int Code = 0; Code < GlyphCount; ++Code) {
        QImage Image(GlyphSize, GlyphSize, QImage::Format_ARGB32_Premultiplied);
        Image.fill(Qt::transparent);
        for (int Y = 0; Y < GlyphSize; ++Y)
            for (int X = 0; X < GlyphSize; ++X)
                if (GlyphPixel(Code, X, Y))
                    Image.setPixel(X, Y, Stroke);
        Images[static_cast<std::size_t>(Code)] = Image;
    }
    return Images;
}

} // namespace tellaby
