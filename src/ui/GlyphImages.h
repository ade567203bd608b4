#pragma once

#include "engine/Glyphs.h"

#include <QColor>
#include <QImage>
#include <array>

namespace tellaby {

// The 16 path glyphs as 32 x 32 images: stroke pixels fully opaque in one colour,
// every other pixel transparent. The image index is the piece code.
using GlyphImages = std::array<QImage, GlyphCount>;

GlyphImages makeGlyphImages(const QColor& colour);

} // namespace tellaby
