/*
 * Turns hand-written bytes into UTF-8, and counts and shortens UTF-8 text. decodeUtf8OrWindows1252
 * checks the whole text first and re-encodes it byte by byte only when that check fails, so a file
 * is never part kept and part re-encoded. utf8Length and shortenUtf8 count characters by their
 * lead bytes alone, and so rely on the text already being valid UTF-8.
 */
#include "TextDecoding.h"

#include <array>
#include <cstdint>

namespace tellaby {

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char32_t, 32> Windows1252High = {
    U'\u20AC', U'\uFFFD', U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', U'\uFFFD', U'\u017D', U'\uFFFD',
    U'\uFFFD', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', U'\uFFFD', U'\u017E', U'\u0178',
};

// Encodes one code point below U+10000: for example U+00E9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Every character of the code page lies in the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
    auto inRange = [&](std::size_t k, std::uint8_t low, std::uint8_t high) {
        return k < n && at(k) >= low && at(k) <= high;
    };
    while (i < n) {
        const std::uint8_t b = at(i);
        if (b < 0x80) {
            i += 1;
            continue;
        }
        // The well-formed sequences: the second byte's range depends on the first, so
        // that overlong forms, surrogates and values past U+10FFFF are refused.
        std::uint8_t low = 0x80, high = 0xBF;
        std::size_t length = 0;
        // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and 0x80 to 0xBF and 0xF5
        // upward start nothing, so all of these fail below.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // inRange also fails past the end, so a sequence cut short at the end of the text makes
        // the whole text invalid.
        if (!inRange(i + 1, low, high))
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if (!inRange(i + k, 0x80, 0xBF))
                return false;
        i += length;
    }
    return true;
}

std::string windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // Every byte gives at least one output byte, so the input size is a lower bound.
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        // Bytes from 0xA0 upward keep their value as the code point: 0xE9 becomes U+00E9, written
        // as 0xC3 0xA9.
        if (b >= 0x80 && b <= 0x9F)
            appendUtf8(out, Windows1252High[b - 0x80u]);
        else
            appendUtf8(out, b);
    }
    return out;
}

std::string decodeUtf8OrWindows1252(std::string_view bytes)
{
    return isValidUtf8(bytes) ? std::string(bytes) : windows1252ToUtf8(bytes);
}

std::size_t utf8Length(std::string_view text)
{
    std::size_t count = 0;
    for (const char ch : text)
        count += (static_cast<std::uint8_t>(ch) & 0xC0) != 0x80;
    return count;
}

std::string shortenUtf8(std::string_view text, std::size_t maxChars)
{
    if (utf8Length(text) <= maxChars)
        return std::string(text);
    std::size_t end = 0;
    // Stops at the lead byte of the character after the first maxChars: "abcdef" with maxChars 3
    // stops at 'd', end 3, giving "abc...".
    for (std::size_t chars = 0; end < text.size(); ++end) {
        if ((static_cast<std::uint8_t>(text[end]) & 0xC0) != 0x80 && chars++ == maxChars)
            break;
    }
    return std::string(text.substr(0, end)) + "...";
}

} // namespace tellaby
