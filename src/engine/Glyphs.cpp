/*
 * Builds the sixteen 32 x 32 bitmaps of the path pieces at compile time and answers pixel lookups
 * on them. One diagonal half-stroke is drawn once and mirrored into the other corners; with two
 * vertical halves these give four entry halves (top to centre) and four exit halves (centre to
 * bottom), each set with an empty one. Every piece code is one entry ORed with one exit.
 */
#include "Glyphs.h"

namespace tellaby {

namespace {

constexpr void set(GlyphMask& mask, int x, int y)
{
    // Pixels off the glyph are dropped; the stroke's first row asks for x = -1.
    if (x >= 0 && x < GlyphSize && y >= 0 && y < GlyphSize)
        mask[static_cast<std::size_t>(y)] |= 1u << x;
}

// The stroke from the top-left corner to the centre; the other diagonal half-strokes
// are its mirror images.
constexpr GlyphMask topLeftStroke()
{
    GlyphMask m{};
    // Three pixels a row along x = y, then the two centre pixels of row 16, so the stroke covers
    // all four centre pixels.
    for (int y = 0; y <= 15; ++y)
        for (int x = y - 1; x <= y + 1; ++x)
            set(m, x, y);
    set(m, 15, 16);
    set(m, 16, 16);
    return m;
}

constexpr GlyphMask mirror(const GlyphMask& source, bool leftRight, bool topBottom)
{
    GlyphMask m{};
    for (int y = 0; y < GlyphSize; ++y)
        for (int x = 0; x < GlyphSize; ++x)
            if (source[static_cast<std::size_t>(y)] & (1u << x))
                set(m, leftRight ? 31 - x : x, topBottom ? 31 - y : y);
    return m;
}

constexpr GlyphMask vertical(int fromY, int toY)
{
    GlyphMask m{};
    for (int y = fromY; y <= toY; ++y) {
        set(m, 15, y);
        set(m, 16, y);
    }
    return m;
}

constexpr std::array<GlyphMask, GlyphCount> buildMasks()
{
    const GlyphMask topLeft = topLeftStroke();
    // Half-strokes indexed by direction: 0 none, 1 front (left), 2 same place, 3 back (right).
    const std::array<GlyphMask, 4> entry = {GlyphMask{}, topLeft, vertical(0, 16),
                                            mirror(topLeft, true, false)};
    const std::array<GlyphMask, 4> exit = {GlyphMask{}, mirror(topLeft, false, true),
                                           vertical(15, 31), mirror(topLeft, true, true)};
    std::array<GlyphMask, GlyphCount> masks{};
    for (std::size_t code = 0; code < GlyphCount; ++code)
        for (std::size_t y = 0; y < GlyphSize; ++y)
            masks[code][y] = entry[code / 4][y] | exit[code % 4][y];
    return masks;
}

constexpr std::array<GlyphMask, GlyphCount> Masks = buildMasks();

} // namespace

const std::array<GlyphMask, GlyphCount>& glyphMasks()
{
    return Masks;
}

bool glyphPixel(int code, int x, int y)
{
    if (code < 0 || code >= GlyphCount || x < 0 || x >= GlyphSize || y < 0 || y >= GlyphSize)
        return false;
    return (Masks[static_cast<std::size_t>(code)][static_cast<std::size_t>(y)] >> x) & 1u;
}

} // namespace tellaby
