#pragma once

#include "engine/Glyphs.h"

#include <QColor>
#include <QImage>
#include <array>

namespace tellaby {

// The 16 path glyphs as square images: stroke pixels fully opaque in one colour, every
// other pixel transparent. The image index is the piece code.
using GlyphImages = std::array<QImage, GlyphCount>;

// At GlyphSize (the grid at actual size) the engine's masks, pixel for pixel; at any other
// size the same strokes drawn afresh at that size (half-strokes from the middle of an edge
// or a corner to the centre, as thick for their size), never a stretched mask.
GlyphImages makeGlyphImages(const QColor& colour, int size = GlyphSize);

} // namespace tellaby
