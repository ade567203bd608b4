// Splitting the methods file into lines and parsing its method lines.
#include "library/MethodsFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

// One splitLines case: the text and the lines it must give, each without its break.
struct SplitCase {
    std::string_view name;
    std::string text;
    std::vector<std::string> lines;
};

class SplitLinesTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, EndsLinesAtEveryKindOfBreak)
{
    const SplitCase& c = GetParam();
    const std::vector<std::string_view> got = splitLines(c.text);
    // The views are copied to strings to compare against the expected vector.
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.lines);
}

// CRLF, lone LF and lone CR each end a line, but LF followed by CR is two breaks. A final break
// adds no empty line though a second one does, and a NUL ends the text, so a NUL first gives no
// lines.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitLinesTest,
    testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                    SplitCase{"LoneLf", "a\nb\n", {"a", "b"}},
                    SplitCase{"LoneCr", "a\rb\r", {"a", "b"}},
                    SplitCase{"NoFinalBreak", "a\r\nb", {"a", "b"}},
                    SplitCase{"OnlyABreak", "\r\n", {""}},
                    SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                    SplitCase{"BlankLine", "a\r\n\r\nb", {"a", "", "b"}},
                    SplitCase{"SecondFinalBreak", "a\r\n\r\n", {"a", ""}},
                    SplitCase{"Mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                    SplitCase{"NulEndsTheText", std::string("a\r\nb\0c\r\nd", 10), {"a", "b"}},
                    SplitCase{"NulFirst", std::string("\0a", 2), {}}),
    [](const auto& Info) { return std::string(Info.param.name); });

struct ParseCase {
    std::string_view line;
    bool ok;
    Method expected;               // checked only when Ok
    std::string_view problem = {}; // what a failure says
};

class ParseMethodLineTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseMethodLineTest, ReadsTheFiveFields)
{
    const ParseCase& c = GetParam();
    Method m;
    // Seeded so the test can see that a line which parses leaves the problem text unwritten.
    std::string problem = "untouched";
    ASSERT_EQ(parseMethodLine(c.line, m, &problem), c.ok) << c.line;
    EXPECT_EQ(parseMethodLine(c.line, m), c.ok) << "the same without asking why";
    if (!c.ok) {
        EXPECT_EQ(problem, c.problem) << c.line;
        return;
    }
    EXPECT_EQ(problem, "untouched") << "a line that parses has no problem";
    EXPECT_EQ(m.name, c.expected.name);
    EXPECT_EQ(m.bells, c.expected.bells);
    EXPECT_EQ(m.notation, c.expected.notation);
    EXPECT_EQ(m.leadEndOffset, c.expected.leadEndOffset);
    EXPECT_EQ(m.leadLength, c.expected.leadLength);
}

// Fields after the fifth are ignored, even an empty sixth, and an empty name or notation is
// accepted. A space before a number is allowed, one after it is not. Bells are kept modulo 256, so
// 262 gives 6, 261 gives 5 and -1 gives 255. A number over 30 characters is quoted as its first 30
// and three dots; the first failing field is named even when fields are also missing.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseMethodLineTest,
    testing::Values(
        ParseCase{"Plain Bob Doubles^5^5/1/5/1/5/1/5/1/5/125^-1^10",
                  true,
                  {"Plain Bob Doubles", 5, "5/1/5/1/5/1/5/1/5/125", -1, 10}},
        ParseCase{"A^6^x^2^6^sixth field", true, {"A", 6, "x", 2, 6}},
        ParseCase{"A^6^x^2^6^", true, {"A", 6, "x", 2, 6}},
        ParseCase{"^5^^0^0", true, {"", 5, "", 0, 0}},
        ParseCase{"A^ 5^x^0^6", true, {"A", 5, "x", 0, 6}},
        ParseCase{"A^262^x^0^6", true, {"A", 6, "x", 0, 6}},
        ParseCase{"A^261^x^0^6", true, {"A", 5, "x", 0, 6}},
        ParseCase{"A^-1^x^0^6", true, {"A", 255, "x", 0, 6}},
        // No sign before a hexadecimal number.
        ParseCase{
            "A^$6^x^-$1^0x18", false, {}, "the lead-end offset field \"-$1\" is not a number"},
        ParseCase{"A^$6^x^$FFFFFFFF^0x18", true, {"A", 6, "x", -1, 24}},
        ParseCase{"A^5 ^x^0^6", false, {}, "the bells field \"5 \" is not a number"},
        ParseCase{"A^5^x^-1",
                  false,
                  {},
                  "fewer than five fields (found 4; a method line is "
                  "Name^Bells^Notation^LeadEndOffset^LeadLength)"},
        ParseCase{"A^5^x",
                  false,
                  {},
                  "fewer than five fields (found 3; a method line is "
                  "Name^Bells^Notation^LeadEndOffset^LeadLength)"},
        ParseCase{"A",
                  false,
                  {},
                  "fewer than five fields (found 1; a method line is "
                  "Name^Bells^Notation^LeadEndOffset^LeadLength)"},
        ParseCase{"", false, {}, "the line is blank; every line after the first must be a method"},
        ParseCase{
            "  \t ", false, {}, "the line is blank; every line after the first must be a method"},
        ParseCase{"A^^x^0^6", false, {}, "the bells field is empty"},
        ParseCase{"A^5^x^^6", false, {}, "the lead-end offset field is empty"},
        ParseCase{"A^5^x^0^", false, {}, "the lead length field is empty"},
        // The first field that fails is named, even on a short line.
        ParseCase{"A^five^x", false, {}, "the bells field \"five\" is not a number"},
        ParseCase{"A^5^x^0^99999999999",
                  false,
                  {},
                  "the lead length field \"99999999999\" is not a number"},
        ParseCase{"A^5^x^0^12345678901234567890123456789012345",
                  false,
                  {},
                  "the lead length field \"123456789012345678901234567890...\" is "
                  "not a number"}));

TEST(ParseMethodLines, SaysWhichLineFailsWithItsNameAndProblem)
{
    const std::vector<std::string_view> lines = {"Version 1.2", "Good^5^5/1^-1^10",
                                                 "Surprise^8^x^-1", "Later^5^5/1^-1^10"};
    auto methods = std::make_unique<MethodTable>();
    std::size_t failedLine = 0;
    std::string problem;
    EXPECT_EQ(parseMethodLines(lines, *methods, &failedLine, &problem), -1);
    EXPECT_EQ(failedLine, 3u);
    EXPECT_EQ(problem, "line 3, Surprise: fewer than five fields (found 4; a method line is "
                       "Name^Bells^Notation^LeadEndOffset^LeadLength)");
    EXPECT_EQ(parseMethodLines({lines[0], lines[1]}, *methods, &failedLine, &problem), 1);
}

struct LineMessageCase {
    std::size_t line;
    std::string name;
    std::string expected;
};

TEST(MethodLineMessage, NamesTheLineAndTheMethod)
{
    const std::vector<LineMessageCase> cases = {
        {2, "Plain Bob Doubles", "line 2, Plain Bob Doubles: what"},
        {301, "", "line 301: what"},
        {7, std::string(61, 'N'), "line 7, " + std::string(60, 'N') + "...: what"},
        // Shortened by characters, never inside one.
        {9, std::string(59, 'N') + "\xC3\x89\xC3\x89",
         "line 9, " + std::string(59, 'N') + "\xC3\x89...: what"},
    };
    for (const LineMessageCase& c : cases)
        EXPECT_EQ(methodLineMessage(c.line, c.name, "what"), c.expected);
    EXPECT_EQ(methodLineNumber(0), 2u) << "the version line is line 1";
    EXPECT_EQ(methodLineNumber(300), 302u);
}

struct DecodeCase {
    std::string_view name;
    std::string bytes;
    std::string text;
};

class DecodeMethodsTextTest : public testing::TestWithParam<DecodeCase> {};

// One leading byte-order mark is dropped, valid UTF-8 is kept, anything else is read as
// Windows-1252, and a NUL ends the text.
TEST_P(DecodeMethodsTextTest, GivesUtf8)
{
    EXPECT_EQ(decodeMethodsText(GetParam().bytes), GetParam().text);
}

// An incomplete mark is not dropped and its bytes are not valid UTF-8, so the whole text is read
// as Windows-1252. A full mark is dropped before the text is judged, so a mark then Windows-1252
// bytes gives just the converted text.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeMethodsTextTest,
    testing::Values(DecodeCase{"Ascii", "Version 1.2\r\n", "Version 1.2\r\n"},
                    DecodeCase{"Empty", "", ""},
                    DecodeCase{"ByteOrderMarkDropped", "\xEF\xBB\xBFVersion 1.2", "Version 1.2"},
                    DecodeCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF", ""},
                    DecodeCase{"SecondMarkKept", "\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF"},
                    DecodeCase{"PartOfAMarkIsWindows1252", "\xEF\xBBV", "\xC3\xAF\xC2\xBBV"},
                    DecodeCase{"Utf8Kept", "Caf\xC3\xA9", "Caf\xC3\xA9"},
                    DecodeCase{"Windows1252", "Caf\xE9", "Caf\xC3\xA9"},
                    DecodeCase{"MarkThenWindows1252",
                               "\xEF\xBB\xBF"
                               "Caf\xE9",
                               "Caf\xC3\xA9"},
                    DecodeCase{"EndsAtANul", std::string("Caf\xC3\xA9\0\xE9", 7), "Caf\xC3\xA9"}),
    [](const auto& Info) { return std::string(Info.param.name); });

// The fifth field is missing, so the parse fails, yet the four fields read before it stay in m; a
// caller cannot take m as unchanged after a failure.
TEST(ParseMethodLine, KeepsTheFieldsReadBeforeAFailure)
{
    Method m;
    EXPECT_FALSE(parseMethodLine("Half^6^x/16^7", m));
    EXPECT_EQ(m.name, "Half");
    EXPECT_EQ(m.bells, 6);
    EXPECT_EQ(m.notation, "x/16");
    EXPECT_EQ(m.leadEndOffset, 7);
}

// Lines are separated by LF then CR, the reverse of CRLF, with an empty line before the support
// line.
TEST(CannotCreateMethodsMessage, IsFourLinesSeparatedByLfCr)
{
    EXPECT_EQ(cannotCreateMethodsMessage(),
              "Cannot create Methods file\n\rPlease check that disk is not write protected\n\r\n\r"
              "Support available from tellaby@quenfold.example");
}

// A detail goes in as the second line, between the heading and the advice, with the same
// separators.
TEST(CannotCreateMethodsMessage, TakesItsDetailAsTheSecondLine)
{
    EXPECT_EQ(cannotCreateMethodsMessage("could not write /x/Methods.tby: Permission denied"),
              "Cannot create Methods file\n\rcould not write /x/Methods.tby: Permission denied\n\r"
              "Please check that disk is not write protected\n\r\n\r"
              "Support available from tellaby@quenfold.example");
}

// The methods file's notation in standard notation: the same places, element by element.
struct StandardNotationCase {
    // standard is the expected result in standard notation, elements separated by dots instead of
    // the file's slashes.
    std::string_view name;
    std::string fileNotation;
    int bells;
    std::string standard; // empty: the file's reading fails
};

class StandardNotationTest : public testing::TestWithParam<StandardNotationCase> {};

TEST_P(StandardNotationTest, NamesThePlacesTheFileMakes)
{
    const StandardNotationCase& c = GetParam();
    EXPECT_EQ(standardNotation(c.fileNotation, c.bells), c.standard);
}

// A digit element names its places once each, in ascending order, and on six bells a lone 5 or 1
// gains the implied back place, giving 56 or 16. An element without digits 1 to 9 is a cross,
// except that on an odd stage an empty one names the last place, and an empty notation is a single
// cross. Places above the stage are dropped, while an element the file's reading refuses, or nine
// bells, gives an empty result.
INSTANTIATE_TEST_SUITE_P(
    Table, StandardNotationTest,
    testing::Values(StandardNotationCase{"PlainBobDoubles", "5/1/5/1/5/1/5/1/5/125", 5,
                                         "5.1.5.1.5.1.5.1.5.125"},
                    StandardNotationCase{"CrossesStayCrosses", "x/16/x/12", 6, "x.16.x.12"},
                    StandardNotationCase{"OneElement", "125", 5, "125"},
                    StandardNotationCase{"EmptyNotationIsTheCross", "", 6, "x"},
                    // On an odd stage an element naming nothing makes the last place.
                    StandardNotationCase{"EmptyElementOnDoublesMakesFifths", "5/1/", 5, "5.1.5"},
                    StandardNotationCase{"FinalSlashAddsACross", "x/16/", 6, "x.16.x"},
                    StandardNotationCase{"EmptyElementBetween", "5//1", 6, "56.x.16"},
                    StandardNotationCase{"AnyOtherCrossSymbol", "-/14/X/abc", 4, "x.14.x.x"},
                    StandardNotationCase{"PlacesInOrderOnceEach", "61/4141", 6, "16.14"},
                    StandardNotationCase{"OnlyDigitsOneToNineCount", "1 4/0/16.", 6, "14.x.16"},
                    // A place the stage lacks, which the file's reading passes over.
                    StandardNotationCase{"PlacesBeyondTheStageIgnored", "17/5", 5, "1.5"},
                    // A place after an odd number of unnamed ones: no course, no notation.
                    StandardNotationCase{"AnElementTheFileRefuses", "x/2", 6, ""},
                    StandardNotationCase{"TooManyBells", "x", 9, ""}),
    [](const auto& Info) { return std::string(Info.param.name); });

} // namespace
