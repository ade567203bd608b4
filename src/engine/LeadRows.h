#pragma once

#include "engine/ChangeMasks.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace tellaby {

// An open-addressed set of the rows of one lead, each row's first change number: small
// enough to clear for every method, and no allocation once grown.
class LeadRows {
public:
    void reset(std::size_t rows)
    {
        std::size_t size = 16;
        while (size < rows * 2)
            size *= 2;
        m_slots.assign(size, Slot{});
        m_mask = size - 1;
    }
    // Keeps the first change number given for a row.
    void insert(const std::uint8_t* row, int change)
    {
        Slot& slot = find(row);
        if (slot.change == 0) {
            std::memcpy(slot.row, row, RowBytes);
            slot.change = change;
        }
    }
    // The change at which the lead first reaches Row, or 0.
    int changeOf(const std::uint8_t* row) { return find(row).change; }

private:
    struct Slot {
        std::uint8_t row[RowBytes] = {};
        int change = 0; // 0: empty
    };
    Slot& find(const std::uint8_t* row)
    {
        std::uint64_t low;
        std::uint64_t high;
        std::memcpy(&low, row, 8);
        std::memcpy(&high, row + 8, 8);
        std::size_t at = static_cast<std::size_t>(
                             ((low ^ (high * 0x9E3779B97F4A7C15u)) * 0xBF58476D1CE4E5B9u) >> 40) &
                         m_mask;
        while (m_slots[at].change != 0 && std::memcmp(m_slots[at].row, row, RowBytes) != 0)
            at = (at + 1) & m_mask;
        return m_slots[at];
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
};

} // namespace tellaby
