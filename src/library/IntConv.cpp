/*
 * Converts text to a 32-bit integer as the header describes. It makes one left-to-right pass that
 * picks the base from the first character after the spaces, then builds the magnitude digit by
 * digit. Value is written only after the whole text has been accepted.
 */
#include "IntConv.h"

#include <cstdint>

namespace tellaby {

namespace {

// Gives C's value as a digit in Base, or -1. Letters a-f and A-F count 10 to 15, so in base 10 the
// final comparison turns them into -1.
int digitValue(char c, int base)
{
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    return d < base ? d : -1;
}

} // namespace

bool tryStrToInt(std::string_view text, std::int32_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i == text.size())
        return false;

    int base = 10;
    bool negative = false;
    // A sign is looked for only when there is no hexadecimal prefix, so "-$10" and "+0x10" are
    // both refused.
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
        base = 16;
        ++i;
    } else if (text[i] == '0' && i + 1 < text.size() &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    } else if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return false;

    // Hexadecimal takes any 32-bit pattern; decimal must fit the signed range.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull
                                : negative ? 0x80000000ull
                                           : 0x7FFFFFFFull;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            return false;
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        // This is checked after every digit, so Magnitude is at most 0xFFFFFFFF before each
        // multiply and cannot overflow 64 bits. "-2147483648" fits, but "2147483648" does not.
        if (magnitude > limit)
            return false;
    }

    // Hexadecimal keeps the bit pattern: "$FFFFFFFF" gives -1.
    if (base == 16)
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    else
        value = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                                   : static_cast<std::int64_t>(magnitude));
    return true;
}

} // namespace tellaby
