#include "library/IntConv.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using tellaby::TryStrToInt;

struct TCase {
    std::string_view Text;
    std::optional<std::int32_t> Expected; // nullopt: the conversion fails
};

class IntConv : public testing::TestWithParam<TCase> {};

TEST_P(IntConv, ConvertsLikeTheStandardConversion)
{
    const TCase& C = GetParam();
    std::int32_t Value = 12345;
    const bool Ok = TryStrToInt(C.Text, Value);
    ASSERT_EQ(Ok, C.Expected.has_value()) << "\"" << C.Text << "\"";
    if (Ok)
        EXPECT_EQ(Value, *C.Expected) << "\"" << C.Text << "\"";
    else
        EXPECT_EQ(Value, 12345) << "a failed conversion leaves the value alone";
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntConv,
    testing::Values(
        // decimal, signs and the 32-bit range
        TCase{"0", 0}, TCase{"5", 5}, TCase{"-1", -1}, TCase{"+7", 7}, TCase{"-0", 0},
        TCase{"0010", 10}, TCase{"2147483647", 2147483647}, TCase{"-2147483648", -2147483647 - 1},
        TCase{"2147483648", std::nullopt}, TCase{"-2147483649", std::nullopt},
        TCase{"99999999999999999999", std::nullopt},
        // leading spaces only, and only byte 32
        TCase{"   6", 6}, TCase{" -6", -6}, TCase{"6 ", std::nullopt}, TCase{"\t6", std::nullopt},
        TCase{"- 6", std::nullopt}, TCase{"", std::nullopt}, TCase{"   ", std::nullopt},
        TCase{"-", std::nullopt}, TCase{"+", std::nullopt}, TCase{"+-1", std::nullopt},
        TCase{"1e3", std::nullopt}, TCase{"12x", std::nullopt}, TCase{"1.0", std::nullopt},
        // hexadecimal, without a sign, up to 32 bits
        TCase{"$10", 16}, TCase{"x1f", 31}, TCase{"X1F", 31}, TCase{"0x10", 16}, TCase{"0XfF", 255},
        TCase{" $A", 10}, TCase{"$7FFFFFFF", 2147483647}, TCase{"$FFFFFFFF", -1},
        TCase{"$80000000", -2147483647 - 1}, TCase{"$000000001", 1},
        TCase{"$100000000", std::nullopt}, TCase{"$", std::nullopt}, TCase{"0x", std::nullopt},
        TCase{"-$10", std::nullopt}, TCase{"+0x10", std::nullopt}, TCase{"$G", std::nullopt},
        TCase{"0$10", std::nullopt}, TCase{"$10 ", std::nullopt}));

} // namespace
