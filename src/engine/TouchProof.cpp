/*
 * Proves a block of rows by packing each row into a 64-bit key and inserting it, with its change
 * number, into the caller's set. The first key met again fills in the proof, and later repeats
 * only add to the count.
 */
#include "engine/TouchProof.h"

namespace tellaby {

std::string TouchProof::words() const
{
    if (isTrue)
        return "true";
    return "false: " + row + " at changes " + std::to_string(firstAt) + " and " +
           std::to_string(againAt);
}

TouchProof proveRows(const RowBlock& rows, RowSet& seen)
{
    TouchProof proof;
    const int stage = rows.stage;
    // Stages outside 2 to 16, or no changes, keep the default true proof.
    if (stage < 2 || stage > 16 || rows.changes <= 0)
        return proof;
    seen.reset(rows.changes);
    const std::uint8_t* row = rows.bells.data();
    for (int change = 0; change < rows.changes; ++change, row += stage) {
        std::uint64_t key = 0;
        for (int p = 0; p < stage; ++p)
            key |= static_cast<std::uint64_t>((row[p] - 1) & 0xF) << (4 * p);
        const int before = seen.insert(key, change);
        if (before < 0)
            continue;
        // Only the first repeat records its row and changes.
        if (proof.isTrue) {
            proof.isTrue = false;
            proof.row = rows.rowText(change);
            proof.firstAt = before;
            proof.againAt = change;
        }
        ++proof.repeated;
    }
    return proof;
}

} // namespace tellaby
