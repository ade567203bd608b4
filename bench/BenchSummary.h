#pragma once

#include <string>
#include <string_view>

namespace tellaby::bench {

// Adds one row to the summary table that ./benchmark prints after every program has
// run: the file named by TELLABY_BENCH_SUMMARY, one tab-separated row a line. Without
// that variable the row is dropped: each program prints its full figures anyway.
void addSummaryRow(std::string_view figure, std::string_view measured, std::string_view target,
                   std::string_view verdict);

// "met" or "NOT met".
std::string_view verdict(bool met);

// A duration in nanoseconds, in the unit that suits it ("840 ns", "12.3 us", "85.2 ms").
std::string formatNs(double ns);

} // namespace tellaby::bench
