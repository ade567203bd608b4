// Proving touches as the ringer types: the proof alone at the longest touch the program
// rings (10,080 changes on sixteen bells), and the Touch dialog's whole check of a
// 5,040 of Plain Bob Major (the calling read, the touch built, then proved).
#include "BenchReporter.h"
#include "BenchSummary.h"
#include "engine/Touch.h"
#include "engine/TouchProof.h"
#include "session/LineSession.h"
#include "session/LineSource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace {

using namespace tellaby;

// Well under a frame (16.7 ms at 60 Hz).
constexpr double ProofTargetNs = 1e6;

// 10,080 changes of sixteen bells, every row different: each the next in order after the
// one before, so that rows differ mostly in their back bells, the high bits of a key.
RowBlock longestRows()
{
    RowBlock rows;
    rows.stage = 16;
    rows.changes = MaxTouchChanges;
    rows.bells.resize(static_cast<std::size_t>(MaxTouchChanges + 1) * 16);
    std::array<std::uint8_t, 16> row{};
    std::iota(row.begin(), row.end(), std::uint8_t{1});
    for (int r = 0; r < MaxTouchChanges; ++r) {
        std::copy(row.begin(), row.end(), rows.bells.begin() + r * 16);
        std::next_permutation(row.begin(), row.end());
    }
    std::iota(rows.bells.end() - 16, rows.bells.end(), std::uint8_t{1}); // rounds again
    return rows;
}

void bmProveLongest(benchmark::State& state)
{
    const RowBlock rows = longestRows();
    RowSet seen;
    bool isTrue = false;
    for (auto _ : state) {
        const TouchProof proof = proveRows(rows, seen);
        isTrue = proof.isTrue;
        benchmark::DoNotOptimize(isTrue);
    }
    if (!isTrue)
        state.SkipWithError("the rows should prove true");
    state.counters["changes"] = rows.changes;
    state.counters["bells"] = rows.stage;
}

void bmCheckPlainBobMajor(benchmark::State& state)
{
    LineSession session;
    session.setSource(
        LineSource::fromNotation(LineSource::Notation::Standard, "x18x18x18x18,12", 8));
    const QString calling = QStringLiteral("sH H M M sM sM W sH H H");
    TouchVerdict verdict;
    for (auto _ : state) {
        verdict = session.checkTouch(calling, {});
        benchmark::DoNotOptimize(verdict.isTrue);
    }
    if (!verdict.ringable)
        state.SkipWithError("the touch does not build");
    state.counters["changes"] = verdict.changes;
}

void summarise(const bench::CollectingReporter& reporter)
{
    for (const auto& r : reporter.results()) {
        const bool proof = r.name.rfind("ProveLongest", 0) == 0;
        const std::string figure = proof ? "Touch: proof of 10,080 changes on 16 bells"
                                         : "Touch: dialog's check of a 5,040 (build and proof)";
        bench::addSummaryRow(figure, r.failed ? "failed" : bench::formatNs(r.realNs), "< 1 ms",
                             bench::verdict(!r.failed && r.realNs < ProofTargetNs));
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("ProveLongest", bmProveLongest)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("CheckPlainBobMajor5040", bmCheckPlainBobMajor)
        ->Unit(benchmark::kMicrosecond);
    if (!bench::runBenchmarks(argc, argv, summarise))
        return 1;
    return 0;
}
