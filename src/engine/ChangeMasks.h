#pragma once

// Rows and changes as the builders of courses and touches step them: whole rows in one
// register, a change as masks. Only the engine's builders include this.

#include "engine/PlaceNotation.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tellaby {

// A row of up to 16 bells, one byte a place, place 1 in the lowest byte. A change is then a
// few shifts and masks on the whole row: SSE2 registers where there are (every x86-64),
// else a 128-bit integer.
#if defined(__SSE2__)
using Row128 = __m128i;

inline Row128 loadRow(const std::uint8_t* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}
inline void storeRow(std::uint8_t* bytes, Row128 row)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), row);
}
inline Row128 addCodes(Row128 a, Row128 b)
{
    return _mm_add_epi8(a, b);
}
inline bool sameRow(Row128 a, Row128 b)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi8(a, b)) == 0xFFFF;
}
inline Row128 applyChange(Row128 row, Row128 left)
{
    const Row128 right = _mm_slli_si128(left, 1);
    const Row128 stay = _mm_andnot_si128(_mm_or_si128(left, right), row);
    return _mm_or_si128(stay, _mm_or_si128(_mm_slli_si128(_mm_and_si128(row, left), 1),
                                           _mm_srli_si128(_mm_and_si128(row, right), 1)));
}
#else
// Byte by byte: the same results on any machine, whatever its byte order.
struct Row128 {
    std::array<std::uint8_t, 16> bytes;
};

inline Row128 loadRow(const std::uint8_t* bytes)
{
    Row128 row;
    std::memcpy(row.bytes.data(), bytes, 16);
    return row;
}
inline void storeRow(std::uint8_t* bytes, Row128 row)
{
    std::memcpy(bytes, row.bytes.data(), 16);
}
inline Row128 addCodes(Row128 a, Row128 b) // no byte exceeds 15: no carries
{
    for (std::size_t i = 0; i < 16; ++i)
        a.bytes[i] = static_cast<std::uint8_t>(a.bytes[i] + b.bytes[i]);
    return a;
}
inline bool sameRow(Row128 a, Row128 b)
{
    return a.bytes == b.bytes;
}
inline Row128 applyChange(Row128 row, Row128 left)
{
    Row128 next = row;
    for (std::size_t i = 0; i + 1 < 16; ++i)
        if (left.bytes[i] != 0) {
            next.bytes[i] = row.bytes[i + 1];
            next.bytes[i + 1] = row.bytes[i];
        }
    return next;
}
#endif

inline constexpr std::size_t RowBytes = 16;

// One change as masks over the row: the bytes that swap with their right-hand neighbour,
// and the piece codes it gives the row above (exits) and the row below (entries).
struct ChangeMasks {
    Row128 left;    // 0xFF in the left byte of each swapping pair
    Row128 exits;   // 1 towards the front, 2 the same place, 3 towards the back
    Row128 entries; // 4 x the direction the bell came from
};

inline ChangeMasks changeMasks(PlaceSet made, int stage)
{
    std::uint8_t left[RowBytes] = {};
    std::uint8_t exits[RowBytes] = {};
    std::uint8_t entries[RowBytes] = {};
    for (int p = 0; p < stage;) {
        if ((made & placeBit(p + 1)) != 0 || p + 1 == stage) {
            exits[p] = 2;
            entries[p] = 8;
            p += 1;
        } else {
            left[p] = 0xFF;
            exits[p] = 3;
            exits[p + 1] = 1;
            entries[p] = 12;
            entries[p + 1] = 4;
            p += 2;
        }
    }
    return {loadRow(left), loadRow(exits), loadRow(entries)};
}

// The rounds row of a stage.
inline Row128 roundsRow(int stage)
{
    std::uint8_t bytes[RowBytes] = {};
    for (int p = 0; p < stage; ++p)
        bytes[p] = static_cast<std::uint8_t>(p + 1);
    return loadRow(bytes);
}

// Rings a line from rounds one change at a time: writes each row after the first, and, where
// there are codes to write, each row's piece code once the change out of it is known. Every
// write is 16 bytes; the bytes past the stage land where the next row goes. Keep it a local
// of the loop that rings, so that its pointers stay in registers.
class RowWriter {
public:
    RowWriter(std::uint8_t* rows, std::uint8_t* codes, int stage)
        : m_next(rows), m_codes(codes), m_width(static_cast<std::size_t>(stage)),
          m_row(roundsRow(stage)), m_entries(loadRow(std::array<std::uint8_t, RowBytes>{}.data()))
    {
        storeRow(m_next, m_row);
    }

    // The next row, by Change.
    void ring(const ChangeMasks& change)
    {
        if (m_codes != nullptr) {
            storeRow(m_codes, addCodes(m_entries, change.exits));
            m_codes += m_width;
        }
        m_entries = change.entries;
        m_row = applyChange(m_row, change.left);
        m_next += m_width;
        storeRow(m_next, m_row);
    }
    Row128 row() const { return m_row; }
    // The last row's code, which has no change out of it: for a line that has ended.
    void finish()
    {
        if (m_codes != nullptr)
            storeRow(m_codes, m_entries);
    }

private:
    std::uint8_t* m_next;
    std::uint8_t* m_codes;
    std::size_t m_width;
    Row128 m_row;
    Row128 m_entries; // of the row being built
};

} // namespace tellaby
