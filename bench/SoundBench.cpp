// Sound: the synthesis against real time on sixteen bells, with the room and without, and
// the allocations made while rendering, judging one of the ringer's
// blows in Ring, and, through the real sound output playing to a PulseAudio server of the
// program's own, the allocations made in the audio callback and the output latency the
// library reports.
#include "AllocationCounter.h"
#include "BenchReporter.h"
#include "BenchSummary.h"
#include "PulseServer.h"

#include "audio/PortAudioOutput.h"
#include "engine/LinePlayer.h"
#include "engine/PlainCourse.h"
#include "engine/Rhythm.h"
#include "engine/RingJudge.h"
#include "engine/SoundOutput.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tellaby;

// Plain Bob Sixteen's plain course: 480 changes.
const RowBlock& sixteen()
{
    static const RowBlock Rows = [] {
        RowBlock rows;
        std::string error;
        if (!buildPlainCourse("x1Dx1Dx1Dx1Dx1Dx1Dx1Dx1D,12", 16, rows, error))
            std::fprintf(stderr, "bench_sound: %s\n", error.c_str());
        return rows;
    }();
    return Rows;
}

// Seconds of audio rendered in one iteration.
constexpr double RenderedSeconds = 20.0;

// Renders RenderedSeconds of the line as the audio callback does, a block of 256 frames at a
// time, the line going on from one iteration to the next (begun again, untimed, at its end),
// in a ring of Size, with the room or without; the allocations made while rendering are
// counted.
void bmSynthesis(benchmark::State& state, int pealMinutes, SoundFormat format, bool room,
                 RingSize size)
{
    const RowBlock& rows = sixteen();
    const double blow = Rhythm::forPealTime(16, pealMinutes * 60.0).blowSeconds;
    BellVoicing voicing;
    voicing.room = room;
    voicing.ring = size;
    voicing.workingBell = 5;
    voicing.workingGain = 1.4;
    voicing.workingPan = format.channels == 2 ? 0.5 : 0.0;
    LinePlayer player;
    player.prepare(rows, format, voicing, blow);
    constexpr int Block = 256;
    std::vector<float> out(static_cast<std::size_t>(Block * format.channels));
    const auto blocks = static_cast<int>(RenderedSeconds * format.sampleRate / Block);
    bench::AllocationCounter::start();
    bench::AllocationCounter::countThisThread(false);
    for (auto _ : state) {
        bench::AllocationCounter::countThisThread(true);
        for (int b = 0; b < blocks; ++b)
            player.render(out.data(), Block);
        bench::AllocationCounter::countThisThread(false);
        benchmark::DoNotOptimize(out.data());
        if (player.positionAt(0) >
            static_cast<double>(Rhythm{16, blow}.slot(rows.changes - 40, 0))) {
            state.PauseTiming();
            player.prepare(rows, format, voicing, blow);
            state.ResumeTiming();
        }
    }
    const bench::AllocationCount count = bench::AllocationCounter::stop();
    state.counters["allocations"] = static_cast<double>(count.total());
    state.counters["blows_per_s"] = 1.0 / blow;
    // Seconds of audio per second of the processor's time: how much of a core ringing needs.
    state.counters["x_realtime"] = benchmark::Counter(
        RenderedSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// From a key press to the blow judged: the player's clock read for the time the key was
// heard at, and the judgement. Blows on time, early, late and in the wrong place in turn.
void bmJudgeBlow(benchmark::State& state)
{
    const RowBlock& rows = sixteen();
    const Rhythm rhythm = Rhythm::forPealTime(16, 3 * 3600);
    LinePlayer player;
    player.prepare(rows, {48000, 2}, {}, rhythm.blowSeconds);
    player.setSilentBell(5);
    std::vector<float> block(2 * 256);
    player.render(block.data(), 256, steadyNs());
    RingJudge judge;
    judge.start(rows, 5, rhythm, 0, rows.changes);
    int row = 0;
    const double offsets[] = {0.0, -0.03, 0.045, 0.14};
    for (auto _ : state) {
        if (row > rows.changes) {
            judge.start(rows, 5, rhythm, 0, rows.changes);
            row = 0;
        }
        const double due = rhythm.strikeTime(row, rows.placeOf(row, 5) - 1) +
                           offsets[static_cast<std::size_t>(row % 4)];
        const auto begin = std::chrono::steady_clock::now();
        // The clock is read as the window reads it; the blow's time is the rows' own, so that
        // each is nearest the bell's own due blow in its row.
        benchmark::DoNotOptimize(player.positionAt(steadyNs()));
        const std::span<const JudgedBlow> judged = judge.strike(due);
        benchmark::DoNotOptimize(judged.data());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        ++row;
    }
}

// The real output, counting the allocations of its callback only.
class CountedOutput : public PortAudioOutput {
public:
    ~CountedOutput() override { close(); }
    long callbacks() const { return m_callbacks.load(); }
    long frames() const { return m_frames.load(); }
    double slowest() const { return m_slowest; }

protected:
    void renderBlock(float* out, int frames, std::int64_t heardAtNs) noexcept override
    {
        const auto begin = std::chrono::steady_clock::now();
        bench::AllocationCounter::countThisThread(true);
        PortAudioOutput::renderBlock(out, frames, heardAtNs);
        bench::AllocationCounter::countThisThread(false);
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        m_slowest = std::max(m_slowest, took);
        m_frames.fetch_add(frames, std::memory_order_relaxed);
        m_callbacks.fetch_add(1, std::memory_order_relaxed);
    }

private:
    std::atomic<long> m_callbacks{0};
    std::atomic<long> m_frames{0};
    double m_slowest = 0;
};

// Plays sixteen bells for a few seconds through the output, with the ringer's strikes
// handed over, a pause and a new speed on the way, and prints what it saw.
void measureOutput()
{
    std::printf(
        "\n---- The sound output, through a PulseAudio server of its own with a null sink\n");
    test::PulseServer server;
    if (!server.isRunning()) {
        std::printf("not measured: %s\n", server.problem().c_str());
        bench::addSummaryRow("Sound: allocations in the audio callback", "not measured", "0", "-");
        bench::addSummaryRow("Sound: output latency reported (PulseAudio null sink)",
                             "not measured", "-", "-");
        return;
    }
    server.useInThisProcess();
    const RowBlock& rows = sixteen();
    const Rhythm rhythm = Rhythm::forPealTime(16, 2 * 3600);
    LinePlayer player;
    CountedOutput output;
    const auto opening = std::chrono::steady_clock::now();
    if (!output.open()) {
        std::printf("not measured: %s\n", output.error().c_str());
        bench::addSummaryRow("Sound: allocations in the audio callback", "not measured", "0",
                             "NOT met");
        return;
    }
    const double openMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opening)
            .count();
    player.prepare(rows, output.format(), {}, rhythm.blowSeconds);
    player.setSilentBell(5);

    bench::AllocationCounter::start();
    bench::AllocationCounter::countThisThread(false);
    output.start(player);
    const auto begin = std::chrono::steady_clock::now();
    double last = -1;
    while (std::chrono::steady_clock::now() - begin < std::chrono::seconds(4)) {
        const double position = player.positionAt(steadyNs());
        if (position - last >= 16) { // the ringer strikes once a row
            player.strikeSilentBell(position);
            last = position;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        player.setPaused(seconds > 2.0 && seconds < 2.5);
        if (seconds > 3.0)
            player.setBlowSeconds(rhythm.blowSeconds * 1.3);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    output.stop();
    const bench::AllocationCount count = bench::AllocationCounter::stop();
    const SoundFormat format = output.format();
    const double blockMs = 1e3 * static_cast<double>(output.frames()) /
                           static_cast<double>(std::max(1L, output.callbacks())) /
                           format.sampleRate;
    std::printf("device \"%s\", %d Hz, %d channels, opened in %.1f ms\n",
                output.deviceName().c_str(), format.sampleRate, format.channels, openMs);
    std::printf("output latency reported: %.1f ms\n", output.latency() * 1e3);
    std::printf("callbacks: %ld of %.2f ms on average; the slowest render took %.3f ms\n",
                output.callbacks(), blockMs, output.slowest() * 1e3);
    std::printf("allocations in the callback: %ld (%ld new, %ld malloc, %ld bytes)\n",
                count.total(), count.news, count.mallocs, count.bytes);
    for (const bench::AllocationSite& site : count.sites)
        std::printf("  %d x %s <- %s\n", site.count, site.allocator.c_str(),
                    site.gameFrame.c_str());
    output.close();

    char latency[64];
    std::snprintf(latency, sizeof latency, "%.1f ms", output.latency() * 1e3);
    bench::addSummaryRow("Sound: allocations in the audio callback (" +
                             std::to_string(output.callbacks()) + " callbacks)",
                         std::to_string(count.total()), "0", bench::verdict(count.total() == 0));
    bench::addSummaryRow("Sound: output latency reported (PulseAudio null sink)", latency, "-",
                         "-");
}

void summarise(const bench::CollectingReporter& reporter)
{
    for (const auto& r : reporter.results()) {
        if (r.name.rfind("Synthesis/", 0) == 0) {
            const auto cpu = r.counters.find("x_realtime");
            const double multiple = r.failed || cpu == r.counters.end() ? 0 : cpu->second;
            const double byClock = r.failed ? 0 : RenderedSeconds * 1e9 / r.realNs;
            const auto allocations = r.counters.find("allocations");
            const double allocated = allocations == r.counters.end() ? -1 : allocations->second;
            char measured[128];
            std::snprintf(measured, sizeof measured,
                          "%.0f x real time (%.0f x by the clock), %.0f allocations", multiple,
                          byClock, allocated);
            bench::addSummaryRow("Sound: synthesis, " + r.name.substr(10), measured, ">= 100 x",
                                 bench::verdict(multiple >= 100 && allocated == 0));
        } else if (r.name == "JudgeBlow") {
            bench::addSummaryRow("Sound: key press to judged blow (Ring)",
                                 bench::formatNs(r.realNs), "< 1 ms",
                                 bench::verdict(!r.failed && r.realNs < 1e6));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    struct Case {
        int minutes;
        SoundFormat format;
        const char* output;
    };
    for (const bool room : {true, false})
        for (const Case& c :
             {Case{120, {48000, 2}, "48 kHz stereo"}, Case{180, {48000, 2}, "48 kHz stereo"},
              Case{120, {44100, 1}, "44.1 kHz mono (--wav)"},
              Case{180, {44100, 1}, "44.1 kHz mono (--wav)"}}) {
            const std::string name = "Synthesis/16 bells at " + std::to_string(c.minutes / 60) +
                                     ":00, " + c.output + (room ? ", room" : ", no room");
            benchmark::RegisterBenchmark(name.c_str(), bmSynthesis, c.minutes, c.format, room,
                                         RingSize::Medium)
                ->Unit(benchmark::kMillisecond);
        }
    // The most ringing at once: a heavy ring, its hums longest, in the room.
    benchmark::RegisterBenchmark("Synthesis/16 bells at 2:00, 48 kHz stereo, room, heavy ring",
                                 bmSynthesis, 120, SoundFormat{48000, 2}, true, RingSize::Heavy)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("JudgeBlow", bmJudgeBlow)->UseManualTime();
    if (!bench::runBenchmarks(argc, argv, [](const bench::CollectingReporter& reporter) {
            summarise(reporter);
            measureOutput();
        }))
        return 1;
    return 0;
}
