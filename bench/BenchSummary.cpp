#include "BenchSummary.h"

#include <cstdio>
#include <cstdlib>

namespace tellaby::bench {

void AddSummaryRow(std::string_view Figure, std::string_view Measured, std::string_view Target,
                   std::string_view Verdict)
{
    const char* Path = std::getenv("TELLABY_BENCH_SUMMARY");
    if (Path == nullptr || *Path == '\0')
        return;
    std::FILE* F = std::fopen(Path, "a");
    if (F == nullptr)
        return;
    std::fprintf(F, "%.*s\t%.*s\t%.*s\t%.*s\n", int(Figure.size()), Figure.data(),
                 int(Measured.size()), Measured.data(), int(Target.size()), Target.data(),
                 int(Verdict.size()), Verdict.data());
    std::fclose(F);
}

std::string_view Verdict(bool Met)
{
    return Met ? "met" : "NOT met";
}

std::string FormatNs(double Ns)
{
    char Text[32];
    if (Ns < 1e3)
        std::snprintf(Text, sizeof Text, "%.0f ns", Ns);
    else if (Ns < 1e6)
        std::snprintf(Text, sizeof Text, "%.3g us", Ns / 1e3);
    else
        std::snprintf(Text, sizeof Text, "%.3g ms", Ns / 1e6);
    return Text;
}

} // namespace tellaby::bench
