// Splitting the methods file into lines and parsing its method lines.
#include "library/MethodsFile.h"

#include <gtest/gtest.h>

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
    TMethod Expected; // checked only when Ok
};

class ParseMethodLineTest : public testing::TestWithParam<TParseCase> {};

TEST_P(ParseMethodLineTest, ReadsTheFiveFields)
{
    const TParseCase& C = GetParam();
    TMethod M;
    ASSERT_EQ(ParseMethodLine(C.Line, M), C.Ok) << C.Line;
    if (!C.Ok)
        return;
    EXPECT_EQ(M.Name, C.Expected.Name);
    EXPECT_EQ(M.Bells, C.Expected.Bells);
    EXPECT_EQ(M.Notation, C.Expected.Notation);
    EXPECT_EQ(M.LeadEndOffset, C.Expected.LeadEndOffset);
    EXPECT_EQ(M.LeadLength, C.Expected.LeadLength);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseMethodLineTest,
    testing::Values(TParseCase{"Plain Bob Doubles^5^5/1/5/1/5/1/5/1/5/125^-1^10",
                               true,
                               {"Plain Bob Doubles", 5, "5/1/5/1/5/1/5/1/5/125", -1, 10}},
                    TParseCase{"A^6^x^2^6^sixth field", true, {"A", 6, "x", 2, 6}},
                    TParseCase{"A^6^x^2^6^", true, {"A", 6, "x", 2, 6}},
                    TParseCase{"^5^^0^0", true, {"", 5, "", 0, 0}},
                    TParseCase{"A^ 5^x^0^6", true, {"A", 5, "x", 0, 6}},
                    TParseCase{"A^262^x^0^6", true, {"A", 6, "x", 0, 6}},
                    TParseCase{"A^261^x^0^6", true, {"A", 5, "x", 0, 6}},
                    TParseCase{"A^-1^x^0^6", true, {"A", 255, "x", 0, 6}},
                    TParseCase{"A^$6^x^-$1^0x18", false, {}}, // no sign before a hexadecimal number
                    TParseCase{"A^$6^x^$FFFFFFFF^0x18", true, {"A", 6, "x", -1, 24}},
                    TParseCase{"A^5 ^x^0^6", false, {}},
                    TParseCase{"A^5^x^-1", false, {}}, // four fields
                    TParseCase{"A^5^x", false, {}}, TParseCase{"A", false, {}},
                    TParseCase{"", false, {}}, TParseCase{"A^^x^0^6", false, {}},
                    TParseCase{"A^5^x^^6", false, {}}, TParseCase{"A^5^x^0^", false, {}},
                    TParseCase{"A^five^x^0^6", false, {}},
                    TParseCase{"A^5^x^0^99999999999", false, {}}));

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

} // namespace
