#pragma once

#include <cstdint>
#include <string_view>

namespace tellaby {

// The standard integer conversion of numbers in text files: leading spaces (byte 32
// only), then either an optional "+" or "-" and decimal digits within the signed
// 32-bit range, or, without a sign, a hexadecimal number of up to 32 bits introduced
// by "$", "x", "X", "0x" or "0X". Nothing may follow the digits. Returns false, and
// leaves Value alone, for anything else, an empty text included.
bool tryStrToInt(std::string_view text, std::int32_t& value);

} // namespace tellaby
