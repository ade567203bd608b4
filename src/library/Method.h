#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tellaby {

// One ringing method, as a line of the methods file describes it.
struct Method {
    std::string name;
    std::uint8_t bells = 0;         // the stage
    std::string notation;           // place-notation elements separated by "/"
    std::int32_t leadEndOffset = 0; // row offset of the lead-end lines
    std::int32_t leadLength = 0;    // rows between lead-end lines
    std::size_t line = 0;           // its line in the methods file (1-based), 0 for none
};

inline constexpr int MaxMethods = 301;
using MethodTable = std::array<Method, MaxMethods>;

} // namespace tellaby
