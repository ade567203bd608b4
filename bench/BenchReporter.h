#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tellaby::bench {

// Prints as the console reporter does (of the aggregates of repetitions, only the median
// and the standard deviation) and keeps, for each benchmark, its real time per
// iteration: the median of the repetitions when there are several, else the time of the
// single run. A program reads the results afterwards for its summary rows.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    struct Result {
        std::string name; // as registered, without the suffixes the library adds
        double realNs = 0;
        std::map<std::string, double> counters;
        bool failed = false;
    };

    void ReportRuns(const std::vector<Run>& runs) override;
    const std::vector<Result>& results() const { return m_results; }

private:
    Result& entry(const std::string& name);

    std::vector<Result> m_results;
    std::map<std::string, bool> m_hasMedian;
};

// Runs the benchmarks registered, as the command line asks, then hands their results to
// Summarise. False when the command line names something unknown (it has been said).
bool runBenchmarks(int& argc, char** argv,
                   const std::function<void(const CollectingReporter&)>& summarise);

} // namespace tellaby::bench
