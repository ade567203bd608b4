// The band in Ring: from a key press to the judged blow through LinePlayback::strike (the
// clock read, the blow struck, judged on the band's clock, checked on the line, and the
// band's pace followed), the band's pace updated for a row (BandPace::addBlow), and the
// allocations of the audio callback while a whole course is rendered with the band's
// scatter and following on.
#include "AllocationCounter.h"
#include "BenchReporter.h"
#include "BenchSummary.h"
#include "FakeSound.h"

#include "engine/BandPace.h"
#include "engine/BandStriking.h"
#include "engine/LinePlayer.h"
#include "engine/PlainCourse.h"
#include "engine/Rhythm.h"
#include "session/LinePlayback.h"
#include "session/LineSession.h"
#include "session/LineSource.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

constexpr const char* Notation = "x1Dx1Dx1Dx1Dx1Dx1Dx1Dx1D,12"; // Plain Bob Sixteen
constexpr int Stage = 16;
constexpr int Bell = 5;
// A ringer a little out: late, early, on time, late again, in turn.
constexpr double ErrorsMs[] = {12, -8, 3, 25, -15, 6};

// One key press in Ring, from LinePlayback::strike to its return: the line's position read
// from the output's clock, the ringer's blow handed to the player, judged, traced on the
// session, and the band's pace taken up. Between presses the fake output renders up to the
// next due blow (not timed).
void bmStrike(benchmark::State& state)
{
    LineSession session;
    const std::int64_t start = 1'000'000'000;
    test::FakeSound sound({48000, 2}, 20'000'000, start);
    LinePlayback playback(session, [&] { return sound.makeOutput(); });
    playback.setClock([&] { return sound.now(); });
    playback.setBandFollows(true);
    playback.setBandStriking(BandStriking::Good);
    playback.setPealMinutes(180);
    session.buildPlainCourse(
        LineSource::fromNotation(LineSource::Notation::Standard, Notation, Stage));
    const Rhythm rhythm = Rhythm::forPealTime(Stage, 180 * 60.0);
    auto begin = [&] {
        session.start(Bell, true, false);
        playback.start(PlaybackMode::Ring);
    };
    begin();
    int row = 0;
    double at = 0; // the ringer's own time, in seconds of the line
    for (auto _ : state) {
        if (!playback.isPlaying() || row > session.rows().changes) {
            state.PauseTiming();
            begin();
            row = 0;
            at = 0;
            state.ResumeTiming();
        }
        // The ringer strikes at the speed chosen, a little out; the band follows.
        at = rhythm.strikeTime(row, session.rows().placeOf(row, Bell) - 1) +
             ErrorsMs[row % 6] / 1000.0;
        sound.runTo(sound.startedAt() + std::llround(at * 1e9));
        const auto t0 = std::chrono::steady_clock::now();
        const PlaybackStep step = playback.strike();
        benchmark::DoNotOptimize(step.moves.data());
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ++row;
    }
    playback.stop();
}

// The band's pace after one of the ringer's blows: the ringer's pace from the last few blows
// (the median of their pairs) and the pace for the rows to come.
void bmFollowRow(benchmark::State& state)
{
    const double blow = Rhythm::forPealTime(Stage, 180 * 60.0).blowSeconds;
    BandPace pace;
    pace.start(blow, 2 * Stage + 1);
    double slot = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        slot += Stage + (i % 2 == 0 ? 1 : 0);
        pace.addBlow(slot, ErrorsMs[i++ % 6]);
        benchmark::DoNotOptimize(pace.blowSeconds());
    }
}

// A whole course rendered as the audio callback renders it, 256 frames a block, the band's
// scatter on (learners' striking, the widest) and following a ringer who is a tenth of a
// blow late whatever the band does (so the band slows to its limit): the window's side (the
// ringer's strikes, the new pace each row) between blocks, not counted.
void measureCallbackAllocations()
{
    std::printf("\n---- The audio callback over a course, the band scattered and following\n");
    RowBlock rows;
    std::string error;
    if (!buildPlainCourse(Notation, Stage, rows, error)) {
        std::printf("not measured: %s\n", error.c_str());
        return;
    }
    const SoundFormat format{48000, 2};
    const double blow = Rhythm::forPealTime(Stage, 180 * 60.0).blowSeconds;
    const Rhythm rhythm{Stage, blow};
    LinePlayer player;
    player.prepare(rows, format, {}, blow);
    player.setSilentBell(Bell);
    player.setOffsets(strikingOffsets(rows, BandStriking::Learners, blow, 1));
    BandPace pace;
    pace.start(blow, 2 * Stage + 1);
    std::vector<float> out(256 * 2);
    long blocks = 0;
    int row = 0;
    bench::AllocationCounter::start();
    bench::AllocationCounter::countThisThread(false);
    while (!player.isFinished() && blocks < 10'000'000) {
        bench::AllocationCounter::countThisThread(true);
        player.render(out.data(), 256);
        bench::AllocationCounter::countThisThread(false);
        ++blocks;
        const double position = player.positionAt(0);
        if (row <= rows.changes &&
            position >= static_cast<double>(rhythm.slot(row, rows.placeOf(row, Bell) - 1))) {
            // A ringer who holds up: a tenth of a blow late, and the band follows.
            player.strikeSilentBell(position + 0.1);
            pace.addBlow(static_cast<double>(rhythm.slot(row, rows.placeOf(row, Bell) - 1)),
                         0.1 * player.blowSeconds() * 1000);
            player.setBlowSeconds(pace.blowSeconds());
            ++row;
        }
    }
    const bench::AllocationCount count = bench::AllocationCounter::stop();
    std::printf("%ld blocks of 256 frames (%d rows); the band's pace ended at %.1f%% of the "
                "speed chosen\n",
                blocks, row, 100.0 * player.blowSeconds() / blow);
    std::printf("allocations in the callback: %ld (%ld new, %ld malloc, %ld bytes)\n",
                count.total(), count.news, count.mallocs, count.bytes);
    for (const bench::AllocationSite& site : count.sites)
        std::printf("  %d x %s <- %s\n", site.count, site.allocator.c_str(),
                    site.gameFrame.c_str());
    bench::addSummaryRow("Band: allocations in the audio callback (a course, scattered, "
                         "following)",
                         std::to_string(count.total()), "0", bench::verdict(count.total() == 0));
}

void summarise(const bench::CollectingReporter& reporter)
{
    for (const auto& r : reporter.results()) {
        if (r.name == "Strike")
            bench::addSummaryRow("Band: key press to judged blow (LinePlayback::strike)",
                                 bench::formatNs(r.realNs), "< 1 ms",
                                 bench::verdict(!r.failed && r.realNs < 1e6));
        else if (r.name == "FollowRow")
            bench::addSummaryRow("Band: following the ringer, per row (BandPace::addBlow)",
                                 bench::formatNs(r.realNs), "< 10 us",
                                 bench::verdict(!r.failed && r.realNs < 1e4));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The fake output's rendering between presses is slow beside the press itself: a fixed
    // number of presses keeps the run short.
    benchmark::RegisterBenchmark("Strike", bmStrike)->UseManualTime()->Iterations(400);
    benchmark::RegisterBenchmark("FollowRow", bmFollowRow);
    if (!bench::runBenchmarks(argc, argv, [](const bench::CollectingReporter& reporter) {
            summarise(reporter);
            measureCallbackAllocations();
        }))
        return 1;
    return 0;
}
