// The engine, through the line session as the game builds its lines: the course and pieces
// of each built-in method, one benchmark per method; the longest library course from its
// standard notation to a started trace; and a touch of 5,040 changes from its calling to a
// started trace.
#include "BenchReporter.h"
#include "BenchSummary.h"
#include "engine/Trace.h"
#include "library/BuiltinMethods.h"
#include "library/Method.h"
#include "library/MethodsFile.h"
#include "session/LineSession.h"
#include "session/LineSource.h"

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
    // The source is worked out once, as the game does when a method is chosen.
    const LineSource source = LineSource::fromMethodsFile(method);
    LineSession session;
    for (auto _ : state) {
        const bool built = session.buildPlainCourse(source);
        benchmark::DoNotOptimize(session.rows().bells.data());
        benchmark::DoNotOptimize(session.pieces().data());
        benchmark::ClobberMemory();
        if (!built) {
            state.SkipWithError("the method's line does not build");
            break;
        }
    }
    state.counters["changes"] = session.rows().changes;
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
    const LineSource source = LineSource::fromNotation(LineSource::Notation::Standard,
                                                       LimitedSlipDifferentialMaximus, 12);
    LineSession session;
    Trace trace;
    for (auto _ : state) {
        const bool built = session.buildPlainCourse(source);
        trace.start(session.rows(), session.pieces(), 2, true);
        benchmark::DoNotOptimize(session.rows().bells.data());
        benchmark::DoNotOptimize(session.pieces().data());
        benchmark::ClobberMemory();
        if (!built) {
            state.SkipWithError("the course does not build");
            break;
        }
    }
    state.counters["changes"] = session.rows().changes;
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
    LineSession session;
    session.setSource(
        LineSource::fromNotation(LineSource::Notation::Standard, "x18x18x18x18,12", 8));
    const QString calling = QString::fromLatin1(PlainBobMajorCalling);
    Trace trace;
    for (auto _ : state) {
        const bool built = session.ringTouch(calling);
        trace.start(session.rows(), session.pieces(), 2, true);
        benchmark::DoNotOptimize(session.rows().bells.data());
        benchmark::DoNotOptimize(session.pieces().data());
        benchmark::ClobberMemory();
        if (!built) {
            state.SkipWithError("the touch does not build");
            break;
        }
    }
    state.counters["changes"] = session.touch().changes();
    state.counters["calls"] = static_cast<double>(session.touch().calls.size());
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
        const std::string figure = "Engine: a methods-file line (course and pieces), slowest " +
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
    if (!bench::runBenchmarks(argc, argv, summarise))
        return 1;
    return 0;
}
