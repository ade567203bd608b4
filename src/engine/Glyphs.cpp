#include "Glyphs.h"

namespace tellaby {

namespace {

constexpr void Set(TGlyphMask& Mask, int X, int Y)
{
    if (X >= 0 && X < GlyphSize && Y >= 0 && Y < GlyphSize)
        Mask[static_cast<std::size_t>(Y)] |= 1u << X;
}

// The stroke from the top-left corner to the centre; the other diagonal half-strokes
// are its mirror images.
constexpr TGlyphMask TopLeftStroke()
{
    TGlyphMask M{};
    for (int Y = 0; Y <= 15; ++Y)
        for (int X = Y - 1; X <= Y + 1; ++X)
            Set(M, X, Y);
    Set(M, 15, 16);
    Set(M, 16, 16);
    return M;
}

constexpr TGlyphMask Mirror(const TGlyphMask& Source, bool LeftRight, bool TopBottom)
{
    TGlyphMask M{};
    for (int Y = 0; Y < GlyphSize; ++Y)
        for (int X = 0; X < GlyphSize; ++X)
            if (Source[static_cast<std::size_t>(Y)] & (1u << X))
                Set(M, LeftRight ? 31 - X : X, TopBottom ? 31 - Y : Y);
    return M;
}

constexpr TGlyphMask Vertical(int FromY, int ToY)
{
    TGlyphMask M{};
    for (int Y = FromY; Y <= ToY; ++Y) {
        Set(M, 15, Y);
        Set(M, 16, Y);
    }
    return M;
}

constexpr std::array<TGlyphMask, GlyphCount> BuildMasks()
{
    const TGlyphMask TopLeft = TopLeftStroke();
    // Half-strokes indexed by direction: 0 none, 1 front (left), 2 same place, 3 back (right).
    const std::array<TGlyphMask, 4> Entry = {TGlyphMask{}, TopLeft, Vertical(0, 16),
                                             Mirror(TopLeft, true, false)};
    const std::array<TGlyphMask, 4> Exit = {TGlyphMask{}, Mirror(TopLeft, false, true),
                                            Vertical(15, 31), Mirror(TopLeft, true, true)};
    std::array<TGlyphMask, GlyphCount> Masks{};
    for (std::size_t Code = 0; Code < GlyphCount; ++Code)
        for (std::size_t Y = 0; Y < GlyphSize; ++Y)
            Masks[Code][Y] = Entry[Code / 4][Y] | Exit[Code % 4][Y];
    return Masks;
}

constexpr std::array<TGlyphMask, GlyphCount> Masks = BuildMasks();

} // namespace

const std::array<TGlyphMask, GlyphCount>& GlyphMasks()
{
    return Masks;
}

bool GlyphPixel(int Code, int X, int Y)
{
    if (Code < 0 || Code >= GlyphCount || X < 0 || X >= GlyphSize || Y < 0 || Y >= GlyphSize)
        return false;
    return (Masks[static_cast<std::size_t>(Code)][static_cast<std::size_t>(Y)] >> X) & 1u;
}

} // namespace tellaby
