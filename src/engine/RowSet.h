#pragma once

#include <cstdint>
#include <vector>

namespace tellaby {

// A set of rows packed four bits a bell (bell b as b - 1, place p in bits 4p..4p+3), so up
// to sixteen bells fit one 64-bit key, each with the index it was first added at. Open
// addressing, linear probing; a row of two or more bells never packs to 0, the empty slot.
// The caller keeps one and reuses it: once grown, clearing and adding allocate nothing.
class RowSet {
public:
    // Empties the set, ready for up to Rows rows (growing only when it must).
    void reset(int rows);
    // Adds Key with Index; when Key is there already, adds nothing and returns the index it
    // was added with, else -1.
    int insert(std::uint64_t key, int index);

private:
    std::vector<std::uint64_t> m_keys;
    std::vector<std::int32_t> m_indices;
    std::uint64_t m_mask = 0;
};

} // namespace tellaby
