#include "BenchReporter.h"

namespace tellaby::bench {

void CollectingReporter::ReportRuns(const std::vector<Run>& runs)
{
    // With repetitions, only the median and the standard deviation are printed: the
    // figure and its spread.
    std::vector<Run> shown;
    for (const Run& r : runs)
        if (r.run_type != Run::RT_Aggregate || r.aggregate_name == "median" ||
            r.aggregate_name == "stddev")
            shown.push_back(r);
    for (const Run& r : runs) {
        const std::string& name = r.run_name.function_name;
        const bool isMedian = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
        if (r.error_occurred) {
            entry(name).failed = true;
            continue;
        }
        // A median, once there is one, stands for the repetitions; other aggregates
        // (mean, standard deviation) are only printed.
        if (r.run_type == Run::RT_Aggregate && !isMedian)
            continue;
        if (!isMedian && m_hasMedian[name])
            continue;
        Result& e = entry(name);
        e.realNs = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9;
        for (const auto& [Key, Counter] : r.counters)
            e.counters[Key] = Counter.value;
        if (isMedian)
            m_hasMedian[name] = true;
    }
    ConsoleReporter::ReportRuns(shown);
}

CollectingReporter::Result& CollectingReporter::entry(const std::string& name)
{
    for (Result& e : m_results)
        if (e.name == name)
            return e;
    m_results.push_back(Result{name, 0, {}, false});
    return m_results.back();
}

bool runBenchmarks(int& argc, char** argv,
                   const std::function<void(const CollectingReporter&)>& summarise)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summarise(reporter);
    benchmark::Shutdown();
    return true;
}

} // namespace tellaby::bench
