#pragma once

#include <array>
#include <cstdint>

namespace tellaby {

inline constexpr int GlyphSize = 32;
inline constexpr int GlyphCount = 16;

// One 32 x 32 glyph: bit x of row y is set where the stroke covers pixel (x, y).
using GlyphMask = std::array<std::uint32_t, GlyphSize>;

// The masks of the 16 path pieces, indexed by piece code: the union of the entry
// half-stroke for code div 4 and the exit half-stroke for code mod 4. Diagonal
// strokes are 3 pixels wide, vertical ones 2, and all meet in the four centre pixels.
const std::array<GlyphMask, GlyphCount>& glyphMasks();

// Whether pixel (X, Y) of glyph Code is a stroke pixel; false outside the glyph.
bool glyphPixel(int code, int x, int y);

} // namespace tellaby
