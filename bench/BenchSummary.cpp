/*
 * Appends tab-separated rows to the summary file named by an environment variable, and formats
 * verdicts and durations for them.
 */
#include "BenchSummary.h"

#include <cstdio>
#include <cstdlib>

namespace tellaby::bench {

void addSummaryRow(std::string_view figure, std::string_view measured, std::string_view target,
                   std::string_view verdict)
{
    // An unset or empty variable, or a file that cannot be opened, drops the row without a word.
    const char* path = std::getenv("TELLABY_BENCH_SUMMARY");
    if (path == nullptr || *path == '\0')
        return;
    std::FILE* f = std::fopen(path, "a");
    if (f == nullptr)
        return;
    // Each field is printed by its length, so views need no ending null.
    std::fprintf(f, "%.*s\t%.*s\t%.*s\t%.*s\n", int(figure.size()), figure.data(),
                 int(measured.size()), measured.data(), int(target.size()), target.data(),
                 int(verdict.size()), verdict.data());
    std::fclose(f);
}

std::string_view verdict(bool met)
{
    return met ? "met" : "NOT met";
}

std::string formatNs(double ns)
{
    char text[32];
    // For example, 12345 ns is under 1e6, so it becomes 12.345 to three figures: "12.3 us".
    if (ns < 1e3)
        std::snprintf(text, sizeof text, "%.0f ns", ns);
    else if (ns < 1e6)
        std::snprintf(text, sizeof text, "%.3g us", ns / 1e3);
    else
        std::snprintf(text, sizeof text, "%.3g ms", ns / 1e6);
    return text;
}

} // namespace tellaby::bench
