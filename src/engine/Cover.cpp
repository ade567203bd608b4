/*
 * Decides which stages take a cover, and builds rows with the cover bell, numbered Stage + 1,
 * struck last.
 */
#include "engine/Cover.h"

namespace tellaby {

namespace {

constexpr int MaxBells = 16;

} // namespace

bool takesCover(int stage)
{
    // Odd stages from 5 to 15; odd stages below five take none.
    return stage >= 5 && stage % 2 != 0 && stage < MaxBells;
}

int bellsHeard(int stage, bool cover)
{
    return cover && takesCover(stage) ? stage + 1 : stage;
}

RowBlock withCover(const RowBlock& rows)
{
    if (!takesCover(rows.stage))
        return rows;
    RowBlock covered;
    covered.stage = rows.stage + 1;
    covered.changes = rows.changes;
    covered.bells.reserve(static_cast<std::size_t>(rows.changes + 1) *
                          static_cast<std::size_t>(covered.stage));
    const auto stage = static_cast<std::size_t>(rows.stage);
    // Each whole row is copied with the cover after it: 21354 on five bells becomes 213546.
    for (std::size_t at = 0; at + stage <= rows.bells.size(); at += stage) {
        covered.bells.insert(covered.bells.end(),
                             rows.bells.begin() + static_cast<std::ptrdiff_t>(at),
                             rows.bells.begin() + static_cast<std::ptrdiff_t>(at + stage));
        covered.bells.push_back(static_cast<std::uint8_t>(covered.stage));
    }
    return covered;
}

} // namespace tellaby
