#include "IntConv.h"

#include <cstdint>

namespace tellaby {

namespace {

int DigitValue(char C, int Base)
{
    int D = -1;
    if (C >= '0' && C <= '9')
        D = C - '0';
    else if (C >= 'a' && C <= 'f')
        D = C - 'a' + 10;
    else if (C >= 'A' && C <= 'F')
        D = C - 'A' + 10;
    return D < Base ? D : -1;
}

} // namespace

bool TryStrToInt(std::string_view Text, std::int32_t& Value)
{
    std::size_t I = 0;
    while (I < Text.size() && Text[I] == ' ')
        ++I;
    if (I == Text.size())
        return false;

    int Base = 10;
    bool Negative = false;
    if (Text[I] == '$' || Text[I] == 'x' || Text[I] == 'X') {
        Base = 16;
        ++I;
    } else if (Text[I] == '0' && I + 1 < Text.size() &&
               (Text[I + 1] == 'x' || Text[I + 1] == 'X')) {
        Base = 16;
        I += 2;
    } else if (Text[I] == '+' || Text[I] == '-') {
        Negative = Text[I] == '-';
        ++I;
    }
    if (I == Text.size())
        return false;

    // Hexadecimal takes any 32-bit pattern; decimal must fit the signed range.
    const std::uint64_t Limit = Base == 16 ? 0xFFFFFFFFull
                                : Negative ? 0x80000000ull
                                           : 0x7FFFFFFFull;
    std::uint64_t Magnitude = 0;
    for (; I < Text.size(); ++I) {
        const int D = DigitValue(Text[I], Base);
        if (D < 0)
            return false;
        Magnitude = Magnitude * static_cast<unsigned>(Base) + static_cast<unsigned>(D);
        if (Magnitude > Limit)
            return false;
    }

    if (Base == 16)
        Value = static_cast<std::int32_t>(static_cast<std::uint32_t>(Magnitude));
    else
        Value = static_cast<std::int32_t>(Negative ? -static_cast<std::int64_t>(Magnitude)
                                                   : static_cast<std::int64_t>(Magnitude));
    return true;
}

} // namespace tellaby
