#include "engine/Glyphs.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace {

using namespace tellaby;

int PixelCount(int Code)
{
    int N = 0;
    for (std::uint32_t Row : GlyphMasks()[Code])
        N += std::popcount(Row);
    return N;
}

std::vector<int> RowPixels(int Code, int Y)
{
    std::vector<int> Xs;
    for (int X = 0; X < GlyphSize; ++X)
        if (GlyphPixel(Code, X, Y))
            Xs.push_back(X);
    return Xs;
}

TEST(GlyphMasks, HalfStrokesHaveTheirPixelCounts)
{
    // Diagonal half-strokes 49 pixels, vertical ones 34; two half-strokes overlap in
    // the four centre pixels.
    const int Expected[16] = {0, 49, 34, 49, 49, 94, 79, 94, 34, 79, 64, 79, 49, 94, 79, 94};
    for (int Code = 0; Code < 16; ++Code)
        EXPECT_EQ(PixelCount(Code), Expected[Code]) << "code " << Code;
}

TEST(GlyphMasks, EntryFromTheTopLeftCorner)
{
    EXPECT_EQ(RowPixels(4, 0), (std::vector<int>{0, 1}));
    EXPECT_EQ(RowPixels(4, 1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(RowPixels(4, 15), (std::vector<int>{14, 15, 16}));
    EXPECT_EQ(RowPixels(4, 16), (std::vector<int>{15, 16}));
    EXPECT_TRUE(RowPixels(4, 17).empty());
}

TEST(GlyphMasks, StrokesOfTheOtherDirections)
{
    EXPECT_EQ(RowPixels(12, 0), (std::vector<int>{30, 31})) << "entry from the top right";
    EXPECT_EQ(RowPixels(12, 10), (std::vector<int>{20, 21, 22}));
    EXPECT_EQ(RowPixels(1, 31), (std::vector<int>{0, 1})) << "exit to the bottom left";
    EXPECT_EQ(RowPixels(1, 15), (std::vector<int>{15, 16}));
    EXPECT_EQ(RowPixels(3, 31), (std::vector<int>{30, 31})) << "exit to the bottom right";
    EXPECT_EQ(RowPixels(3, 20), (std::vector<int>{19, 20, 21}));
    for (int Y = 0; Y < 32; ++Y)
        EXPECT_EQ(RowPixels(10, Y), (std::vector<int>{15, 16})) << "full bar, row " << Y;
    EXPECT_TRUE(RowPixels(8, 17).empty()) << "entry from above stops at the centre";
    EXPECT_TRUE(RowPixels(2, 14).empty()) << "exit downwards starts at the centre";
}

TEST(GlyphMasks, EveryCodeIsTheUnionOfItsTwoHalves)
{
    const auto& M = GlyphMasks();
    for (int Code = 0; Code < 16; ++Code)
        for (int Y = 0; Y < 32; ++Y)
            EXPECT_EQ(M[Code][Y], M[4 * (Code / 4)][Y] | M[Code % 4][Y]) << Code << "," << Y;
}

TEST(GlyphMasks, MirrorImagesMatch)
{
    // Entry 3 mirrors entry 1 left to right; exit 1 mirrors it top to bottom.
    for (int Y = 0; Y < 32; ++Y)
        for (int X = 0; X < 32; ++X) {
            EXPECT_EQ(GlyphPixel(12, X, Y), GlyphPixel(4, 31 - X, Y));
            EXPECT_EQ(GlyphPixel(1, X, Y), GlyphPixel(4, X, 31 - Y));
            EXPECT_EQ(GlyphPixel(3, X, Y), GlyphPixel(4, 31 - X, 31 - Y));
        }
}

TEST(GlyphMasks, AllStrokesMeetInTheCentre)
{
    for (int Code = 1; Code < 16; ++Code)
        for (int Y : {15, 16})
            for (int X : {15, 16})
                EXPECT_TRUE(GlyphPixel(Code, X, Y)) << Code;
}

TEST(GlyphPixel, IsFalseOutsideTheGlyph)
{
    EXPECT_FALSE(GlyphPixel(10, 15, -1));
    EXPECT_FALSE(GlyphPixel(10, 15, 32));
    EXPECT_FALSE(GlyphPixel(16, 15, 15));
    EXPECT_FALSE(GlyphPixel(-1, 15, 15));
}

} // namespace
