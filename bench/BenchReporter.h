#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace tellaby::bench {

// Prints as the console reporter does (of the aggregates of repetitions, only the median
// and the standard deviation) and keeps, for each benchmark, its real time per
// iteration: the median of the repetitions when there are several, else the time of the
// single run. A program reads the results afterwards for its summary rows.
class TCollectingReporter : public benchmark::ConsoleReporter {
public:
    struct TResult {
        std::string Name; // as registered, without the suffixes the library adds
        double RealNs = 0;
        std::map<std::string, double> Counters;
        bool Failed = false;
    };

    void ReportRuns(const std::vector<Run>& Runs) override;
    const std::vector<TResult>& Results() const { return FResults; }

private:
    TResult& Entry(const std::string& Name);

    std::vector<TResult> FResults;
    std::map<std::string, bool> FHasMedian;
};

} // namespace tellaby::bench
