// Splitting the methods file into lines and parsing its method lines.
#include "library/MethodsFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

struct TSplitCase {
    std::string_view Name;
    std::string Text;
    std::vector<std::string> Lines;
};

class SplitLinesTest : public testing::TestWithParam<TSplitCase> {};

TEST_P(SplitLinesTest, EndsLinesAtEveryKindOfBreak)
{
    const TSplitCase& C = GetParam();
    const std::vector<std::string_view> Got = SplitLines(C.Text);
    EXPECT_EQ(std::vector<std::string>(Got.begin(), Got.end()), C.Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitLinesTest,
    testing::Values(TSplitCase{"Empty", "", {}}, TSplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                    TSplitCase{"LoneLf", "a\nb\n", {"a", "b"}},
                    TSplitCase{"LoneCr", "a\rb\r", {"a", "b"}},
                    TSplitCase{"NoFinalBreak", "a\r\nb", {"a", "b"}},
                    TSplitCase{"OnlyABreak", "\r\n", {""}},
                    TSplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                    TSplitCase{"BlankLine", "a\r\n\r\nb", {"a", "", "b"}},
                    TSplitCase{"SecondFinalBreak", "a\r\n\r\n", {"a", ""}},
                    TSplitCase{"Mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                    TSplitCase{"NulEndsTheText", std::string("a\r\nb\0c\r\nd", 10), {"a", "b"}},
                    TSplitCase{"NulFirst", std::string("\0a", 2), {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TParseCase {
    std::string_view Line;
    bool Ok;
    TMethod Expected;              // checked only when Ok
    std::string_view Problem = {}; // what a failure says
};

class ParseMethodLineTest : public testing::TestWithParam<TParseCase> {};

TEST_P(ParseMethodLineTest, ReadsTheFiveFields)
{
    const TParseCase& C = GetParam();
    TMethod M;
    std::string Problem = "untouched";
    ASSERT_EQ(ParseMethodLine(C.Line, M, &Problem), C.Ok) << C.Line;
    EXPECT_EQ(ParseMethodLine(C.Line, M), C.Ok) << "the same without asking why";
    if (!C.Ok) {
        EXPECT_EQ(Problem, C.Problem) << C.Line;
        return;
    }
    EXPECT_EQ(Problem, "untouched") << "a line that parses has no problem";
    EXPECT_EQ(M.Name, C.Expected.Name);
    EXPECT_EQ(M.Bells, C.Expected.Bells);
    EXPECT_EQ(M.Notation, C.Expected.Notation);
    EXPECT_EQ(M.LeadEndOffset, C.Expected.LeadEndOffset);
    EXPECT_EQ(M.LeadLength, C.Expected.LeadLength);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseMethodLineTest,
    testing::Values(
        TParseCase{"Plain Bob Doubles^5^5/1/5/1/5/1/5/1/5/125^-1^10",
                   true,
                   {"Plain Bob Doubles", 5, "5/1/5/1/5/1/5/1/5/125", -1, 10}},
        TParseCase{"A^6^x^2^6^sixth field", true, {"A", 6, "x", 2, 6}},
        TParseCase{"A^6^x^2^6^", true, {"A", 6, "x", 2, 6}},
        TParseCase{"^5^^0^0", true, {"", 5, "", 0, 0}},
        TParseCase{"A^ 5^x^0^6", true, {"A", 5, "x", 0, 6}},
        TParseCase{"A^262^x^0^6", true, {"A", 6, "x", 0, 6}},
        TParseCase{"A^261^x^0^6", true, {"A", 5, "x", 0, 6}},
        TParseCase{"A^-1^x^0^6", true, {"A", 255, "x", 0, 6}},
        // No sign before a hexadecimal number.
        TParseCase{
            "A^$6^x^-$1^0x18", false, {}, "the lead-end offset field \"-$1\" is not a number"},
        TParseCase{"A^$6^x^$FFFFFFFF^0x18", true, {"A", 6, "x", -1, 24}},
        TParseCase{"A^5 ^x^0^6", false, {}, "the bells field \"5 \" is not a number"},
        TParseCase{"A^5^x^-1",
                   false,
                   {},
                   "fewer than five fields (found 4; a method line is "
                   "Name^Bells^Notation^LeadEndOffset^LeadLength)"},
        TParseCase{"A^5^x",
                   false,
                   {},
                   "fewer than five fields (found 3; a method line is "
                   "Name^Bells^Notation^LeadEndOffset^LeadLength)"},
        TParseCase{"A",
                   false,
                   {},
                   "fewer than five fields (found 1; a method line is "
                   "Name^Bells^Notation^LeadEndOffset^LeadLength)"},
        TParseCase{"", false, {}, "the line is blank; every line after the first must be a method"},
        TParseCase{
            "  \t ", false, {}, "the line is blank; every line after the first must be a method"},
        TParseCase{"A^^x^0^6", false, {}, "the bells field is empty"},
        TParseCase{"A^5^x^^6", false, {}, "the lead-end offset field is empty"},
        TParseCase{"A^5^x^0^", false, {}, "the lead length field is empty"},
        // The first field that fails is named, even on a short line.
        TParseCase{"A^five^x", false, {}, "the bells field \"five\" is not a number"},
        TParseCase{"A^5^x^0^99999999999",
                   false,
                   {},
                   "the lead length field \"99999999999\" is not a number"},
        TParseCase{"A^5^x^0^12345678901234567890123456789012345",
                   false,
                   {},
                   "the lead length field \"123456789012345678901234567890...\" is "
                   "not a number"}));

TEST(ParseMethodLines, SaysWhichLineFailsWithItsNameAndProblem)
{
    const std::vector<std::string_view> Lines = {"Version 1.2", "Good^5^5/1^-1^10",
                                                 "Surprise^8^x^-1", "Later^5^5/1^-1^10"};
    auto Methods = std::make_unique<TMethodTable>();
    std::size_t FailedLine = 0;
    std::string Problem;
    EXPECT_EQ(ParseMethodLines(Lines, *Methods, &FailedLine, &Problem), -1);
    EXPECT_EQ(FailedLine, 3u);
    EXPECT_EQ(Problem, "line 3, Surprise: fewer than five fields (found 4; a method line is "
                       "Name^Bells^Notation^LeadEndOffset^LeadLength)");
    EXPECT_EQ(ParseMethodLines({Lines[0], Lines[1]}, *Methods, &FailedLine, &Problem), 1);
}

struct TLineMessageCase {
    std::size_t Line;
    std::string Name;
    std::string Expected;
};

TEST(MethodLineMessage, NamesTheLineAndTheMethod)
{
    const std::vector<TLineMessageCase> Cases = {
        {2, "Plain Bob Doubles", "line 2, Plain Bob Doubles: what"},
        {301, "", "line 301: what"},
        {7, std::string(61, 'N'), "line 7, " + std::string(60, 'N') + "...: what"},
        // Shortened by characters, never inside one.
        {9, std::string(59, 'N') + "\xC3\x89\xC3\x89",
         "line 9, " + std::string(59, 'N') + "\xC3\x89...: what"},
    };
    for (const TLineMessageCase& C : Cases)
        EXPECT_EQ(MethodLineMessage(C.Line, C.Name, "what"), C.Expected);
    EXPECT_EQ(MethodLineNumber(0), 2u) << "the version line is line 1";
    EXPECT_EQ(MethodLineNumber(300), 302u);
}

struct TDecodeCase {
    std::string_view Name;
    std::string Bytes;
    std::string Text;
};

class DecodeMethodsTextTest : public testing::TestWithParam<TDecodeCase> {};

TEST_P(DecodeMethodsTextTest, GivesUtf8)
{
    EXPECT_EQ(DecodeMethodsText(GetParam().Bytes), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeMethodsTextTest,
    testing::Values(TDecodeCase{"Ascii", "Version 1.2\r\n", "Version 1.2\r\n"},
                    TDecodeCase{"Empty", "", ""},
                    TDecodeCase{"ByteOrderMarkDropped", "\xEF\xBB\xBFVersion 1.2", "Version 1.2"},
                    TDecodeCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF", ""},
                    TDecodeCase{"SecondMarkKept", "\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF"},
                    TDecodeCase{"PartOfAMarkIsWindows1252", "\xEF\xBBV", "\xC3\xAF\xC2\xBBV"},
                    TDecodeCase{"Utf8Kept", "Caf\xC3\xA9", "Caf\xC3\xA9"},
                    TDecodeCase{"Windows1252", "Caf\xE9", "Caf\xC3\xA9"},
                    TDecodeCase{"MarkThenWindows1252",
                                "\xEF\xBB\xBF"
                                "Caf\xE9",
                                "Caf\xC3\xA9"},
                    TDecodeCase{"EndsAtANul", std::string("Caf\xC3\xA9\0\xE9", 7), "Caf\xC3\xA9"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ParseMethodLine, KeepsTheFieldsReadBeforeAFailure)
{
    TMethod M;
    EXPECT_FALSE(ParseMethodLine("Half^6^x/16^7", M));
    EXPECT_EQ(M.Name, "Half");
    EXPECT_EQ(M.Bells, 6);
    EXPECT_EQ(M.Notation, "x/16");
    EXPECT_EQ(M.LeadEndOffset, 7);
}

TEST(CannotCreateMethodsMessage, IsFourLinesSeparatedByLfCr)
{
    EXPECT_EQ(CannotCreateMethodsMessage(),
              "Cannot create Methods file\n\rPlease check that disk is not write protected\n\r\n\r"
              "Support available from tellaby@quenfold.example");
}

TEST(CannotCreateMethodsMessage, TakesItsDetailAsTheSecondLine)
{
    EXPECT_EQ(CannotCreateMethodsMessage("could not write /x/Methods.tby: Permission denied"),
              "Cannot create Methods file\n\rcould not write /x/Methods.tby: Permission denied\n\r"
              "Please check that disk is not write protected\n\r\n\r"
              "Support available from tellaby@quenfold.example");
}

} // namespace
