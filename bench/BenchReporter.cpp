#include "BenchReporter.h"

namespace tellaby::bench {

void TCollectingReporter::ReportRuns(const std::vector<Run>& Runs)
{
    // With repetitions, only the median and the standard deviation are printed: the
    // figure and its spread.
    std::vector<Run> Shown;
    for (const Run& R : Runs)
        if (R.run_type != Run::RT_Aggregate || R.aggregate_name == "median" ||
            R.aggregate_name == "stddev")
            Shown.push_back(R);
    for (const Run& R : Runs) {
        const std::string& Name = R.run_name.function_name;
        const bool IsMedian = R.run_type == Run::RT_Aggregate && R.aggregate_name == "median";
        if (R.error_occurred) {
            Entry(Name).Failed = true;
            continue;
        }
        // A median, once there is one, stands for the repetitions; other aggregates
        // (mean, standard deviation) are only printed.
        if (R.run_type == Run::RT_Aggregate && !IsMedian)
            continue;
        if (!IsMedian && FHasMedian[Name])
            continue;
        TResult& E = Entry(Name);
        E.RealNs = R.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(R.time_unit) * 1e9;
        for (const auto& [Key, Counter] : R.counters)
            E.Counters[Key] = Counter.value;
        if (IsMedian)
            FHasMedian[Name] = true;
    }
    ConsoleReporter::ReportRuns(Shown);
}

TCollectingReporter::TResult& TCollectingReporter::Entry(const std::string& Name)
{
    for (TResult& E : FResults)
        if (E.Name == Name)
            return E;
    FResults.push_back(TResult{Name, 0, {}, false});
    return FResults.back();
}

} // namespace tellaby::bench
