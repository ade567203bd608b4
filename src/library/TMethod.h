#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tellaby {

// One ringing method, as a line of the methods file describes it.
struct TMethod {
    std::string Name;
    std::uint8_t Bells = 0;         // the stage
    std::string Notation;           // place-notation elements separated by "/"
    std::int32_t LeadEndOffset = 0; // row offset of the lead-end lines
    std::int32_t LeadLength = 0;    // rows between lead-end lines
};

inline constexpr int MaxMethods = 301;
using TMethodTable = std::array<TMethod, MaxMethods>;

} // namespace tellaby
