// The engine: building a line (buildMethodsFileCourse: the course and its pieces) for each
// built-in method, one benchmark per method; the
// longest library course from its standard notation to a started trace; and a touch of
// 5,040 changes from its calling to a started trace.
#include "BenchReporter.h"
#include "BenchSummary.h"
#include "engine/Course.h"
#include "engine/Pieces.h"
#include "engine/PlainCourse.h"
#include "engine/Touch.h"
#include "engine/Trace.h"
#include "library/BuiltinMethods.h"
#include "library/Method.h"
#include "library/MethodsFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

constexpr double TargetNs = 2000;  // for a 120-change course
constexpr int TargetChanges = 120; // the surprise and treble bob minor methods

void bmBuildLine(benchmark::State& state, const Method& method)
{
    // Storage reused, as in the window.
    RowBlock rows;
    std::vector<std::uint8_t> pieces;
    for (auto _ : state) {
        Status course = buildMethodsFileCourse(method.notation, method.bells, rows, &pieces);
        benchmark::DoNotOptimize(course);
        benchmark::DoNotOptimize(rows.bells.data());
        benchmark::DoNotOptimize(pieces.data());
        benchmark::ClobberMemory();
        if (!course.ok()) {
            state.SkipWithError("the method's line does not build");
            break;
        }
    }
    state.counters["changes"] = rows.changes;
    state.counters["bells"] = method.bells;
}

// The longest plain course the game traces: 5,040 changes on twelve.
constexpr const char* LimitedSlipDifferentialMaximus =
    "-1T-14-1T-14-1T-14-1T-14-1T-14-3T-14-1T-14-1T-14-1T-14-1T-14-1T-14-3T-14-1T-14-1T-14-1T-"
    "14-1T-14-1T-14-1T-14-1T-14-3T-14-123T-14";
constexpr double LongLineTargetNs = 50000;

// What choosing a library method costs before the grid paints: its plain course from
// the notation, the pieces, and the trace started on them (storage reused, as in the
// window).
void bmLongLine(benchmark::State& state)
{
    RowBlock rows;
    std::vector<std::uint8_t> pieces;
    Trace trace;
    std::string error;
    for (auto _ : state) {
        const bool built = buildPlainCourse(LimitedSlipDifferentialMaximus, 12, rows, error,
                                            MaxCourseChanges, nullptr, &pieces);
        trace.start(rows, pieces, 2, true);
        benchmark::DoNotOptimize(rows.bells.data());
        benchmark::DoNotOptimize(pieces.data());
        benchmark::ClobberMemory();
        if (!built) {
            state.SkipWithError("the course does not build");
            break;
        }
    }
    state.counters["changes"] = rows.changes;
    state.counters["bells"] = 12;
}

// Plain Bob Major, five parts of nine courses: 5,040 changes and 50 calls, each part's
// calls found by calling position.
constexpr const char* PlainBobMajorCalling = "sH H M M sM sM W sH H H";
constexpr double TouchTargetNs = 100000;

// What choosing a touch costs before the grid paints: the calling read, the touch's rows,
// pieces and marks, and the trace started on them (storage reused, as in the window).
void bmTouch(benchmark::State& state)
{
    std::vector<PlaceSet> lead;
    std::string error;
    if (!expandPlaceNotation("x18x18x18x18,12", 8, lead, error)) {
        state.SkipWithError("the method does not expand");
        return;
    }
    const MethodCalls calls = defaultCalls(lead, 8);
    Touch touch;
    Trace trace;
    for (auto _ : state) {
        const bool built = buildTouch(lead, 8, calls, PlainBobMajorCalling, touch, error);
        trace.start(touch.rows, touch.pieces, 2, true);
        benchmark::DoNotOptimize(touch.rows.bells.data());
        benchmark::DoNotOptimize(touch.pieces.data());
        benchmark::ClobberMemory();
        if (!built) {
            state.SkipWithError("the touch does not build");
            break;
        }
    }
    state.counters["changes"] = touch.changes();
    state.counters["calls"] = static_cast<double>(touch.calls.size());
}

// The built-in library as the game loads it; static, as registered benchmarks refer to it.
const std::vector<Method>& builtinMethods()
{
    static const std::vector<Method> Methods = [] {
        std::vector<Method> list;
        for (std::size_t i = 1; i < BuiltinMethodLines.size(); ++i) {
            Method m;
            if (parseMethodLine(BuiltinMethodLines[i], m))
                list.push_back(m);
        }
        return list;
    }();
    return Methods;
}

void summarise(const bench::CollectingReporter& reporter)
{
    const bench::CollectingReporter::Result* slowest = nullptr;
    const bench::CollectingReporter::Result* slowest120 = nullptr;
    int count120 = 0;
    int failed = 0;
    for (const auto& r : reporter.results()) {
        if (r.name.rfind("Touch/", 0) == 0) {
            if (!r.failed)
                bench::addSummaryRow("Engine: touch and trace of Plain Bob Major (5,040 changes, "
                                     "50 calls)",
                                     bench::formatNs(r.realNs), "< 100 us",
                                     bench::verdict(r.realNs < TouchTargetNs));
            else
                bench::addSummaryRow("Engine: touch and trace of Plain Bob Major", "failed",
                                     "< 100 us", "NOT met");
            continue;
        }
        if (r.name.rfind("LongLine/", 0) == 0) {
            if (!r.failed)
                bench::addSummaryRow("Engine: course, pieces and trace of Limited Slip "
                                     "Differential Maximus (5,040 changes)",
                                     bench::formatNs(r.realNs), "< 50 us",
                                     bench::verdict(r.realNs < LongLineTargetNs));
            continue;
        }
        if (r.failed) {
            ++failed;
            continue;
        }
        if (slowest == nullptr || r.realNs > slowest->realNs)
            slowest = &r;
        const auto changes = r.counters.find("changes");
        if (changes != r.counters.end() && changes->second == TargetChanges) {
            ++count120;
            if (slowest120 == nullptr || r.realNs > slowest120->realNs)
                slowest120 = &r;
        }
    }
    if (slowest120 != nullptr) {
        const std::string figure = "Engine: buildMethodsFileCourse, slowest " +
                                   std::to_string(TargetChanges) + "-change course (of " +
                                   std::to_string(count120) + ")";
        bench::addSummaryRow(figure,
                             bench::formatNs(slowest120->realNs) + " (" +
                                 slowest120->name.substr(slowest120->name.find('/') + 1) + ")",
                             "< 2 us", bench::verdict(slowest120->realNs < TargetNs));
    }
    if (slowest != nullptr)
        bench::addSummaryRow("Engine: slowest of the " + std::to_string(reporter.results().size()) +
                                 " built-in methods",
                             bench::formatNs(slowest->realNs) + " (" +
                                 slowest->name.substr(slowest->name.find('/') + 1) + ")",
                             "-", "-");
    if (failed > 0)
        bench::addSummaryRow("Engine: methods whose line failed to build", std::to_string(failed),
                             "0", "NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    for (const Method& m : builtinMethods())
        benchmark::RegisterBenchmark(("BuildLine/" + m.name).c_str(), bmBuildLine, m);
    benchmark::RegisterBenchmark("LongLine/Limited Slip Differential Maximus", bmLongLine);
    benchmark::RegisterBenchmark("Touch/Plain Bob Major 5040", bmTouch);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    summarise(reporter);
    return 0;
}
