// Speech: what saying one of the conductor's words costs when a line starts, eSpeak NG's
// synthesis, the resampling to the output's rate and the levelling (a SpokenCalls made
// afresh, so nothing is kept from the last time), and a whole performance's words when they
// have been said before (kept: what a line started again costs).
#include "BenchReporter.h"
#include "BenchSummary.h"

#include "audio/EspeakVoice.h"
#include "engine/Performance.h"
#include "engine/PlainCourse.h"
#include "engine/SpokenCalls.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

// Plain Bob Minor's plain course as a band rings it, two pulls of rounds, a bob called on row
// CalledOn (none: -1); its words are the performance's.
Performance band(int calledOn)
{
    RowBlock rows;
    std::string error;
    if (!buildPlainCourse("x16x16x16x16x16x12", 6, rows, error))
        std::fprintf(stderr, "bench_speech: %s\n", error.c_str());
    std::vector<CallKind> calledAt(static_cast<std::size_t>(rows.changes + 1), CallKind::Plain);
    if (calledOn >= 0)
        calledAt[static_cast<std::size_t>(calledOn)] = CallKind::Bob;
    return Performance(rows, 0, rows.changes, calledAt, {2, RingingEnd::Stand, "Plain Bob Minor"});
}

// One word said afresh at 48 kHz.
void bmSayCall(benchmark::State& state, SpokenCall call)
{
    const Performance performance = band(10);
    const std::string words = performance.spoken(call);
    EspeakVoice voice;
    std::vector<float> said;
    if (!voice.speak(words, said)) {
        state.SkipWithError(("no speech: " + voice.error()).c_str());
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        std::vector<float> samples;
        voice.speak(words, samples);
        const std::vector<float> out = resample(samples, voice.sampleRate(), 48000);
        benchmark::DoNotOptimize(out.data());
        seconds = static_cast<double>(out.size()) / 48000;
    }
    state.counters["spoken_s"] = seconds;
}

// Every word of a performance, each said before: the cues of a line started again.
void bmPreparedAgain(benchmark::State& state)
{
    const Performance performance = band(10);
    SpokenCalls spoken([] { return std::make_unique<EspeakVoice>(); });
    spoken.prepare(performance, 48000);
    for (auto _ : state)
        benchmark::DoNotOptimize(spoken.prepare(performance, 48000).data());
}

void summarise(const bench::CollectingReporter& reporter)
{
    for (const auto& r : reporter.results())
        if (r.name.rfind("SayCall/", 0) == 0)
            bench::addSummaryRow("Speech: \"" + r.name.substr(8) + "\" said, 48 kHz",
                                 r.failed ? "not measured" : bench::formatNs(r.realNs), "-", "-");
}

} // namespace

int main(int argc, char** argv)
{
    const Performance performance = band(10);
    for (const SpokenCall call :
         {SpokenCall::LookTo, SpokenCall::TreblesGoing, SpokenCall::ShesGone, SpokenCall::Go,
          SpokenCall::Bob, SpokenCall::Single, SpokenCall::ThatsAll, SpokenCall::Stand})
        benchmark::RegisterBenchmark(("SayCall/" + performance.spoken(call)).c_str(), bmSayCall,
                                     call)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PreparedAgain/all words", bmPreparedAgain)
        ->Unit(benchmark::kMicrosecond);
    return bench::runBenchmarks(argc, argv, summarise) ? 0 : 1;
}
