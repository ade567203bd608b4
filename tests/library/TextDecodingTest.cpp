// The toolkit-free decoder: which bytes are UTF-8, and Windows-1252 to UTF-8.
#include "library/TextDecoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tellaby;

// One row of the validity table. Name becomes the generated test's name, Bytes go to isValidUtf8
// unchanged, and Valid is the answer it must give.
struct Utf8Case {
    std::string_view name;
    std::string bytes;
    bool valid;
};

// The fixture is parameterised over Utf8Case, so each table row runs and fails as a test of its
// own.
class Utf8ValidityTest : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ValidityTest, AcceptsOnlyWellFormedSequences)
{
    EXPECT_EQ(isValidUtf8(GetParam().bytes), GetParam().valid);
}

// The lambda turns each row's name into its test name, so names must be unique and usable as
// identifiers. The NUL row needs the (pointer, length) constructor because a plain literal would
// stop at the NUL. Adjacent literals end a hex escape before the trailing "a", which would
// otherwise be read as one more hex digit.
INSTANTIATE_TEST_SUITE_P(Table, Utf8ValidityTest,
                         testing::Values(Utf8Case{"Empty", "", true},
                                         Utf8Case{"Ascii", "Plain Bob^5", true},
                                         Utf8Case{"NulIsAscii", std::string("a\0b", 3), true},
                                         Utf8Case{"TwoBytes", "\xC3\x89", true},
                                         Utf8Case{"ThreeBytes", "\xE2\x82\xAC", true},
                                         Utf8Case{"FourBytes", "\xF0\x9F\x94\x94", true},
                                         Utf8Case{"ByteOrderMark", "\xEF\xBB\xBF", true},
                                         Utf8Case{"LowestTwoByte", "\xC2\x80", true},
                                         Utf8Case{"HighestBeforeSurrogates", "\xED\x9F\xBF", true},
                                         Utf8Case{"LowestAfterSurrogates", "\xEE\x80\x80", true},
                                         Utf8Case{"HighestCodePoint", "\xF4\x8F\xBF\xBF", true},
                                         Utf8Case{"Latin1Byte", "Caf\xE9", false},
                                         Utf8Case{"LoneContinuation", "\x80", false},
                                         Utf8Case{"OverlongTwoByte", "\xC0\xAF", false},
                                         Utf8Case{"OverlongC1", "\xC1\xBF", false},
                                         Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", false},
                                         Utf8Case{"OverlongFourByte", "\xF0\x8F\xBF\xBF", false},
                                         Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                                         Utf8Case{"BeyondU10FFFF", "\xF4\x90\x80\x80", false},
                                         Utf8Case{"F5", "\xF5\x80\x80\x80", false},
                                         Utf8Case{"FF", "\xFF", false},
                                         Utf8Case{"CutShortAtTheEnd", "ab\xE2\x82", false},
                                         Utf8Case{"CutShortBeforeAscii",
                                                  "\xE2\x82"
                                                  "a",
                                                  false},
                                         Utf8Case{"ThirdByteNotAContinuation",
                                                  "\xF0\x9F\x94"
                                                  "a",
                                                  false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Byte is unsigned so values from 0x80 up can be written plainly; it is narrowed to char only when
// the one-byte input is built.
struct Cp1252Case {
    unsigned byte;
    std::string utf8;
};

TEST(Windows1252, MapsEachKindOfByte)
{
    const std::vector<Cp1252Case> cases = {
        {0x41, "A"},
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xE2\x82\xAC"}, // euro sign
        {0x82, "\xE2\x80\x9A"},
        {0x8A, "\xC5\xA0"},     // S caron
        {0x92, "\xE2\x80\x99"}, // right single quotation mark
        {0x96, "\xE2\x80\x93"}, // en dash
        {0x9F, "\xC5\xB8"},     // Y diaeresis
        {0xA0, "\xC2\xA0"},     // from here on, Latin-1
        {0xC9, "\xC3\x89"},
        {0xE9, "\xC3\xA9"},
        {0xFF, "\xC3\xBF"},
    };
    // Each byte is converted alone, so the result must be exactly that byte's encoding and nothing
    // more.
    for (const Cp1252Case& c : cases)
        EXPECT_EQ(windows1252ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8)
            << "byte " << c.byte;
}

TEST(Windows1252, TheFiveUndefinedBytesBecomeReplacementCharacters)
{
    // All five bytes must give the same three-byte result, not be dropped or passed through.
    for (const unsigned byte : {0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du})
        EXPECT_EQ(windows1252ToUtf8(std::string(1, static_cast<char>(byte))), "\xEF\xBF\xBD")
            << "byte " << byte;
}

TEST(Windows1252, EveryByteGivesOneValidCharacter)
{
    // Sweeps all 256 values, so no byte is left without a mapping.
    for (unsigned byte = 0; byte < 256; ++byte) {
        const std::string utf8 = windows1252ToUtf8(std::string(1, static_cast<char>(byte)));
        EXPECT_TRUE(isValidUtf8(utf8)) << "byte " << byte;
        // Exactly one character per byte: none may vanish or turn into two.
        EXPECT_EQ(utf8Length(utf8), 1u) << "byte " << byte;
    }
}

TEST(Decode, KeepsUtf8AndReadsAnythingElseAsWindows1252)
{
    EXPECT_EQ(decodeUtf8OrWindows1252("Saint-\xC3\x89milion"), "Saint-\xC3\x89milion");
    EXPECT_EQ(decodeUtf8OrWindows1252("Saint-\xC9milion"), "Saint-\xC3\x89milion");
    // The whole text is checked before any of it is decoded. One stray byte makes even the
    // well-formed two-byte pair be read byte by byte, so those 2 bytes become 5.
    EXPECT_EQ(decodeUtf8OrWindows1252("\xC3\x89 \xC9"), "\xC3\x83\xE2\x80\xB0 \xC3\x89")
        << "one byte that is not UTF-8 decides for the whole text";
    // Empty input counts as valid UTF-8 in the table above, so it comes back empty.
    EXPECT_EQ(decodeUtf8OrWindows1252(""), "");
}

TEST(Utf8Text, CountsAndShortensByCharacters)
{
    EXPECT_EQ(utf8Length(""), 0u);
    // Counts characters, not bytes: 3 single bytes, a two-byte character, a space and a four-byte
    // character make 6 characters in 10 bytes.
    EXPECT_EQ(utf8Length("Caf\xC3\xA9 \xF0\x9F\x94\x94"), 6u);
    // The "..." suffix is added only when something was cut. A text already at the limit comes
    // back as it is, while one character over gains the suffix.
    EXPECT_EQ(shortenUtf8("abc", 3), "abc");
    EXPECT_EQ(shortenUtf8("abcd", 3), "abc...");
    // The limit counts characters: three two-byte characters cut to two keep 4 bytes and never
    // split one.
    EXPECT_EQ(shortenUtf8("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9...");
    // The four-byte character is dropped whole, not cut partway through its bytes.
    EXPECT_EQ(shortenUtf8("ab\xF0\x9F\x94\x94", 2), "ab...");
    // A limit of 0 keeps no characters, so only the suffix is left.
    EXPECT_EQ(shortenUtf8("abc", 0), "...");
}

} // namespace
