// The engine: building a line (BuildCourse, then BuildPieces) for each built-in method,
// into the same fixed tables the main window uses. One benchmark per method.
#include "BenchReporter.h"
#include "BenchSummary.h"
#include "engine/Course.h"
#include "engine/Pieces.h"
#include "library/BuiltinMethods.h"
#include "library/MethodsFile.h"
#include "library/TMethod.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

constexpr double TargetNs = 2000;  // for a 120-change course
constexpr int TargetChanges = 120; // the surprise and treble bob minor methods

void BM_BuildLine(benchmark::State& State, const TMethod& Method)
{
    // On the heap, as in the window: the tables are too big for a benchmark's stack.
    auto Rows = std::make_unique<TRowTable>();
    auto Pieces = std::make_unique<TPieceTable>();
    int Changes = 0;
    for (auto _ : State) {
        TStatus Course = BuildCourse(Method.Notation, Method.Bells, *Rows, Changes);
        TStatus Paths = BuildPieces(*Rows, Method.Bells, Changes, *Pieces);
        benchmark::DoNotOptimize(Course);
        benchmark::DoNotOptimize(Paths);
        benchmark::DoNotOptimize(Rows->data());
        benchmark::DoNotOptimize(Pieces->data());
        benchmark::ClobberMemory();
        if (!Course.Ok() || !Paths.Ok()) {
            State.SkipWithError("the method's line does not build");
            break;
        }
    }
    State.counters["changes"] = Changes;
    State.counters["bells"] = Method.Bells;
}

// The built-in library as the game loads it; static, as registered benchmarks refer to it.
const std::vector<TMethod>& BuiltinMethods()
{
    static const std::vector<TMethod> Methods = [] {
        std::vector<TMethod> List;
        for (std::size_t I = 1; I < BuiltinMethodLines.size(); ++I) {
            TMethod M;
            if (ParseMethodLine(BuiltinMethodLines[I], M))
                List.push_back(M);
        }
        return List;
    }();
    return Methods;
}

void Summarise(const bench::TCollectingReporter& Reporter)
{
    const bench::TCollectingReporter::TResult* Slowest = nullptr;
    const bench::TCollectingReporter::TResult* Slowest120 = nullptr;
    int Count120 = 0;
    int Failed = 0;
    for (const auto& R : Reporter.Results()) {
        if (R.Failed) {
            ++Failed;
            continue;
        }
        if (Slowest == nullptr || R.RealNs > Slowest->RealNs)
            Slowest = &R;
        const auto Changes = R.Counters.find("changes");
        if (Changes != R.Counters.end() && Changes->second == TargetChanges) {
            ++Count120;
            if (Slowest120 == nullptr || R.RealNs > Slowest120->RealNs)
                Slowest120 = &R;
        }
    }
    if (Slowest120 != nullptr) {
        const std::string Figure = "Engine: BuildCourse+BuildPieces, slowest " +
                                   std::to_string(TargetChanges) + "-change course (of " +
                                   std::to_string(Count120) + ")";
        bench::AddSummaryRow(Figure,
                             bench::FormatNs(Slowest120->RealNs) + " (" +
                                 Slowest120->Name.substr(Slowest120->Name.find('/') + 1) + ")",
                             "< 2 us", bench::Verdict(Slowest120->RealNs < TargetNs));
    }
    if (Slowest != nullptr)
        bench::AddSummaryRow("Engine: slowest of the " + std::to_string(Reporter.Results().size()) +
                                 " built-in methods",
                             bench::FormatNs(Slowest->RealNs) + " (" +
                                 Slowest->Name.substr(Slowest->Name.find('/') + 1) + ")",
                             "-", "-");
    if (Failed > 0)
        bench::AddSummaryRow("Engine: methods whose line failed to build", std::to_string(Failed),
                             "0", "NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    for (const TMethod& M : BuiltinMethods())
        benchmark::RegisterBenchmark(("BuildLine/" + M.Name).c_str(), BM_BuildLine, M);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::TCollectingReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    Summarise(Reporter);
    return 0;
}
