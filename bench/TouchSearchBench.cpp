// Suggested touches: the search the Touch dialog and tellaby-course --suggest run, to 600
// changes, for Plain Bob Major and Cambridge Surprise Major (by calling positions) and
// Stedman Triples (by six ends): its time, the callings it tried and the touches it found.
#include "BenchReporter.h"
#include "BenchSummary.h"
#include "engine/TouchSearch.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace tellaby;

// What a ringer waits for without minding.
constexpr double SearchTargetNs = 1e9;

// A method as the search takes it: its place notation, read at its stage, and a name that also
// names its benchmark after "Search600/".
struct Method {
    const char* name;
    const char* notation;
    int stage;
};

constexpr Method Methods[] = {
    {"Plain Bob Major", "x18x18x18x18,12", 8},
    {"Cambridge Surprise Major", "x38x14x1258x36x14x58x16x78,12", 8},
    {"Stedman Triples", "3.1.7.3.1.3,1", 7},
};

// Expands the notation into one lead of place sets. A notation that will not expand skips the
// benchmark with that error and sets no counters. The counters come from the result of the last
// timed search.
void bmSearch(benchmark::State& state, const Method& method)
{
    std::vector<PlaceSet> lead;
    std::string error;
    if (!expandPlaceNotation(method.notation, method.stage, lead, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const MethodCalls calls = defaultCalls(lead, method.stage);
    TouchSearchResult result;
    for (auto _ : state) {
        result = searchTouches(lead, method.stage, calls);
        benchmark::DoNotOptimize(result.touches.data());
    }
    // An empty result still gets its counters below, so the summary can show 0 touches.
    if (!result.problem.empty() || result.touches.empty())
        state.SkipWithError("the search found no touches");
    state.counters["tried"] = static_cast<double>(result.tried);
    state.counters["touches"] = static_cast<double>(result.touches.size());
    // The first touch's changes, or 0 when the search found none.
    state.counters["shortest"] = result.touches.empty() ? 0 : result.touches.front().changes;
}

void summarise(const bench::CollectingReporter& reporter)
{
    for (const auto& r : reporter.results()) {
        // A counter the run never set, as after a notation that did not expand, reads as 0.
        const auto count = [&](const char* name) {
            const auto it = r.counters.find(name);
            return it == r.counters.end() ? 0L : static_cast<long>(it->second);
        };
        // The text after the first '/', e.g. "Search600/Stedman Triples" gives "Stedman Triples".
        const std::string method = r.name.substr(r.name.find('/') + 1);
        const std::string figure = "Suggested touches to 600, " + method + " (" +
                                   std::to_string(count("tried")) + " callings, " +
                                   std::to_string(count("touches")) + " touches)";
        // A run passes only if it did not fail and took under a second.
        bench::addSummaryRow(figure, r.failed ? "failed" : bench::formatNs(r.realNs), "< 1 s",
                             bench::verdict(!r.failed && r.realNs < SearchTargetNs));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Each search runs exactly three times, since one search may take most of a second.
    for (const Method& method : Methods)
        benchmark::RegisterBenchmark((std::string("Search600/") + method.name).c_str(), bmSearch,
                                     method)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    if (!bench::runBenchmarks(argc, argv, summarise))
        return 1;
    return 0;
}
