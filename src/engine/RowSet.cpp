#include "engine/RowSet.h"

#include <algorithm>

namespace tellaby {

void RowSet::reset(int rows)
{
    // At most a quarter full: probes stay short.
    std::size_t capacity = 16;
    while (capacity < static_cast<std::size_t>(std::max(rows, 1)) * 4)
        capacity *= 2;
    if (m_keys.size() < capacity) {
        m_keys.assign(capacity, 0);
        m_indices.assign(capacity, 0);
    } else {
        capacity = m_keys.size();
        std::fill(m_keys.begin(), m_keys.end(), 0);
    }
    m_mask = capacity - 1;
}

int RowSet::insert(std::uint64_t key, int index)
{
    // Fibonacci hashing: the high bits of the product mix every bell's nibble.
    std::uint64_t slot = (key * 0x9E3779B97F4A7C15ULL) >> 32;
    for (;; ++slot) {
        slot &= m_mask;
        if (m_keys[slot] == key)
            return m_indices[slot];
        if (m_keys[slot] == 0) {
            m_keys[slot] = key;
            m_indices[slot] = index;
            return -1;
        }
    }
}

} // namespace tellaby
