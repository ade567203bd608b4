#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text files written by hand come in UTF-8 (with or without a byte-order mark) or in the
// Windows code page of Western Europe; everything inside the program is UTF-8.
namespace tellaby {

inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// True when the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing
// above U+10FFFF, no sequence cut short. The empty text is valid.
bool isValidUtf8(std::string_view bytes);

// Windows-1252 to UTF-8. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become U+FFFD, so that no C1 control character reaches a
// terminal or a label.
std::string windows1252ToUtf8(std::string_view bytes);

// The bytes as UTF-8: kept as they are when they are valid UTF-8, otherwise read as
// Windows-1252. A byte-order mark is not removed here.
std::string decodeUtf8OrWindows1252(std::string_view bytes);

// The number of characters (code points) in valid UTF-8 text.
std::size_t utf8Length(std::string_view text);

// At most maxChars characters of valid UTF-8 text, with "..." in place of the rest.
std::string shortenUtf8(std::string_view text, std::size_t maxChars);

} // namespace tellaby
