/*
 * Checks the 32-by-32 glyph bitmaps for the sixteen stroke codes. Each code is a half-stroke
 * entering from above, chosen by code / 4, joined to a half-stroke leaving below, chosen by code %
 * 4. glyphMasks gives one 32-bit mask per row, and glyphPixel reads single pixels and answers
 * false outside the glyph.
 */
#include "engine/Glyphs.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace {

using namespace tellaby;

// Adds up the set bits of every row mask, so the result is the number of lit pixels in the whole
// glyph.
int pixelCount(int code)
{
    int n = 0;
    for (std::uint32_t row : glyphMasks()[code])
        n += std::popcount(row);
    return n;
}

// Reads through glyphPixel rather than the masks and returns the lit columns of row y from left to
// right.
std::vector<int> rowPixels(int code, int y)
{
    std::vector<int> xs;
    for (int x = 0; x < GlyphSize; ++x)
        if (glyphPixel(code, x, y))
            xs.push_back(x);
    return xs;
}

TEST(GlyphMasks, HalfStrokesHaveTheirPixelCounts)
{
    // Diagonal half-strokes 49 pixels, vertical ones 34; two half-strokes overlap in
    // the four centre pixels.
    const int expected[16] = {0, 49, 34, 49, 49, 94, 79, 94, 34, 79, 64, 79, 49, 94, 79, 94};
    // Two halves share the four centre pixels. Code 5 joins two diagonals, 49 + 49 - 4 = 94; code
    // 10 joins two verticals, 34 + 34 - 4 = 64; code 6 mixes them, 49 + 34 - 4 = 79.
    for (int code = 0; code < 16; ++code)
        EXPECT_EQ(pixelCount(code), expected[code]) << "code " << code;
}

TEST(GlyphMasks, EntryFromTheTopLeftCorner)
{
    // The diagonal from the top left has two pixels in row 0, three in each of rows 1 to 15 and
    // two in row 16. That is 2 + 45 + 2 = 49, the count checked above.
    EXPECT_EQ(rowPixels(4, 0), (std::vector<int>{0, 1}));
    EXPECT_EQ(rowPixels(4, 1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(rowPixels(4, 15), (std::vector<int>{14, 15, 16}));
    EXPECT_EQ(rowPixels(4, 16), (std::vector<int>{15, 16}));
    EXPECT_TRUE(rowPixels(4, 17).empty());
}

TEST(GlyphMasks, StrokesOfTheOtherDirections)
{
    EXPECT_EQ(rowPixels(12, 0), (std::vector<int>{30, 31})) << "entry from the top right";
    EXPECT_EQ(rowPixels(12, 10), (std::vector<int>{20, 21, 22}));
    EXPECT_EQ(rowPixels(1, 31), (std::vector<int>{0, 1})) << "exit to the bottom left";
    EXPECT_EQ(rowPixels(1, 15), (std::vector<int>{15, 16}));
    EXPECT_EQ(rowPixels(3, 31), (std::vector<int>{30, 31})) << "exit to the bottom right";
    EXPECT_EQ(rowPixels(3, 20), (std::vector<int>{19, 20, 21}));
    // Code 10 has vertical entry and exit, so every row holds only the two centre columns.
    for (int y = 0; y < 32; ++y)
        EXPECT_EQ(rowPixels(10, y), (std::vector<int>{15, 16})) << "full bar, row " << y;
    EXPECT_TRUE(rowPixels(8, 17).empty()) << "entry from above stops at the centre";
    EXPECT_TRUE(rowPixels(2, 14).empty()) << "exit downwards starts at the centre";
}

TEST(GlyphMasks, EveryCodeIsTheUnionOfItsTwoHalves)
{
    const auto& m = glyphMasks();
    for (int code = 0; code < 16; ++code)
        for (int y = 0; y < 32; ++y)
            EXPECT_EQ(m[code][y], m[4 * (code / 4)][y] | m[code % 4][y]) << code << "," << y;
}

TEST(GlyphMasks, MirrorImagesMatch)
{
    // Entry 3 mirrors entry 1 left to right; exit 1 mirrors it top to bottom.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            EXPECT_EQ(glyphPixel(12, x, y), glyphPixel(4, 31 - x, y));
            EXPECT_EQ(glyphPixel(1, x, y), glyphPixel(4, x, 31 - y));
            EXPECT_EQ(glyphPixel(3, x, y), glyphPixel(4, 31 - x, 31 - y));
        }
}

TEST(GlyphMasks, AllStrokesMeetInTheCentre)
{
    // Code 0 has no stroke and is skipped; every other code, whether one half or two, lights the
    // four centre pixels.
    for (int code = 1; code < 16; ++code)
        for (int y : {15, 16})
            for (int x : {15, 16})
                EXPECT_TRUE(glyphPixel(code, x, y)) << code;
}

TEST(GlyphPixel, IsFalseOutsideTheGlyph)
{
    // Rows -1 and 32 lie just outside the 32 rows, and codes -1 and 16 lie outside 0 to 15.
    EXPECT_FALSE(glyphPixel(10, 15, -1));
    EXPECT_FALSE(glyphPixel(10, 15, 32));
    EXPECT_FALSE(glyphPixel(16, 15, 15));
    EXPECT_FALSE(glyphPixel(-1, 15, 15));
}

} // namespace
