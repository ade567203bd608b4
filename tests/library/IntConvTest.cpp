/*
 * Checks tryStrToInt against a table in which each case pairs a text with the 32-bit value it must
 * yield, or with nullopt when the conversion must fail; one parameterised test runs every row and
 * prints the text on a mismatch.
 */
#include "library/IntConv.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using tellaby::tryStrToInt;

struct Case {
    std::string_view text;
    std::optional<std::int32_t> expected; // nullopt: the conversion fails
};

class IntConv : public testing::TestWithParam<Case> {};

TEST_P(IntConv, ConvertsLikeTheStandardConversion)
{
    const Case& c = GetParam();
    // 12345 is a sentinel that no row expects, so its survival after a failed call shows the
    // output was not written.
    std::int32_t value = 12345;
    const bool ok = tryStrToInt(c.text, value);
    ASSERT_EQ(ok, c.expected.has_value()) << "\"" << c.text << "\"";
    if (ok)
        EXPECT_EQ(value, *c.expected) << "\"" << c.text << "\"";
    else
        EXPECT_EQ(value, 12345) << "a failed conversion leaves the value alone";
}

// -2147483647 - 1 spells the minimum int because 2147483648 is not an int literal. Hexadecimal
// takes $, x, X or 0x without a sign and keeps the 32 bits as they are, so $FFFFFFFF is -1 and
// $80000000 is the minimum; leading zeros do not count toward the limit.
INSTANTIATE_TEST_SUITE_P(
    Table, IntConv,
    testing::Values(
        // decimal, signs and the 32-bit range
        Case{"0", 0}, Case{"5", 5}, Case{"-1", -1}, Case{"+7", 7}, Case{"-0", 0}, Case{"0010", 10},
        Case{"2147483647", 2147483647}, Case{"-2147483648", -2147483647 - 1},
        Case{"2147483648", std::nullopt}, Case{"-2147483649", std::nullopt},
        Case{"99999999999999999999", std::nullopt},
        // leading spaces only, and only byte 32
        Case{"   6", 6}, Case{" -6", -6}, Case{"6 ", std::nullopt}, Case{"\t6", std::nullopt},
        Case{"- 6", std::nullopt}, Case{"", std::nullopt}, Case{"   ", std::nullopt},
        Case{"-", std::nullopt}, Case{"+", std::nullopt}, Case{"+-1", std::nullopt},
        Case{"1e3", std::nullopt}, Case{"12x", std::nullopt}, Case{"1.0", std::nullopt},
        // hexadecimal, without a sign, up to 32 bits
        Case{"$10", 16}, Case{"x1f", 31}, Case{"X1F", 31}, Case{"0x10", 16}, Case{"0XfF", 255},
        Case{" $A", 10}, Case{"$7FFFFFFF", 2147483647}, Case{"$FFFFFFFF", -1},
        Case{"$80000000", -2147483647 - 1}, Case{"$000000001", 1}, Case{"$100000000", std::nullopt},
        Case{"$", std::nullopt}, Case{"0x", std::nullopt}, Case{"-$10", std::nullopt},
        Case{"+0x10", std::nullopt}, Case{"$G", std::nullopt}, Case{"0$10", std::nullopt},
        Case{"$10 ", std::nullopt}));

} // namespace
