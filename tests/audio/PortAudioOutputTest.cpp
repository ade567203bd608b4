// The sound output: a line played through a PulseAudio server that the test starts, recorded
// from its null sink and read back as a listener would; and what the output says when the
// library or a device is missing.
#include "PulseServer.h"
#include "SoundAnalysis.h"

#include "audio/PortAudioOutput.h"
#include "engine/LinePlayer.h"
#include "engine/PlainCourse.h"
#include "engine/Rhythm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tellaby;
using tellaby::test::PulseServer;

// The first rows of plain hunt on six, fast: a few seconds, and each bell struck again only
// once its last blow has died down.
TEST(PortAudioOutput, ALinePlayedIsHeardOnTheSoundServer)
{
    PulseServer server;
    if (!server.isRunning())
        GTEST_SKIP() << "PulseAudio cannot be started here, so nothing can be played: "
                     << server.problem();
    server.useInThisProcess();

    RowBlock rows;
    std::string error;
    ASSERT_TRUE(buildPlainCourse("x16", 6, rows, error)) << error;
    rows.changes = 4;
    rows.bells.resize(5 * 6);
    const Rhythm rhythm{6, 0.1};
    LinePlayer player;
    PortAudioOutput output;
    // A generous latency: the machine running the tests may be busy.
    output.requestLatency(0.1);
    ASSERT_TRUE(output.open()) << output.error();
    EXPECT_GT(output.format().sampleRate, 0);
    EXPECT_EQ(output.format().channels, 2);
    EXPECT_GT(output.latency(), 0.0);
    EXPECT_LT(output.latency(), 0.5);
    player.prepare(rows, output.format(), {}, rhythm.blowSeconds);

    const int rate = 48000;
    ASSERT_TRUE(server.startRecording(rate)) << server.problem();
    ASSERT_TRUE(output.start(player)) << output.error();
    // Until the last blow has been heard, by the player's clock, and a little more.
    const double last = static_cast<double>(rhythm.slot(rows.changes, 5));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (player.positionAt(steadyNs()) < last + 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(player.positionAt(steadyNs()), last + 5) << "the line did not play in time";
    // The recording ends while the bells still ring: a sound cut off there is no onset.
    const std::vector<float> recording = server.stopRecording();
    output.stop();
    output.close();

    // Every blow, in the rhythm, each bell where the rows put it.
    const std::vector<double> onsets = tellaby::test::findOnsets(recording, rate);
    const int blows = (rows.changes + 1) * 6;
    std::string heard;
    for (double t : onsets)
        heard += std::to_string(t) + " ";
    ASSERT_EQ(static_cast<int>(onsets.size()), blows)
        << "in " << recording.size() << " samples recorded, at " << heard;
    const std::vector<double> pitches = tellaby::test::strikePitches(recording, rate, onsets);
    const std::vector<int> bells = tellaby::test::bellsByPitch(pitches, 6);
    std::string heardPitches;
    for (double p : pitches)
        heardPitches += std::to_string(static_cast<int>(p)) + " ";
    ASSERT_EQ(static_cast<int>(bells.size()), blows) << "not six pitches: " << heardPitches;
    for (int r = 0; r <= rows.changes; ++r) {
        for (int p = 0; p < 6; ++p) {
            const auto i = static_cast<std::size_t>(r * 6 + p);
            EXPECT_EQ(bells[i], rows.bellAt(r, p)) << "row " << r << " place " << p;
            // A server on a busy machine may slip a little; a blow out of its rhythm would
            // be a whole interval out.
            EXPECT_NEAR(onsets[i] - onsets[0], rhythm.strikeTime(r, p), 0.02)
                << "row " << r << " place " << p;
        }
    }
}

// Stretches of dead silence in Mono from From to To seconds (an output that underruns is
// cut off dead; a ring of bells never falls to nothing within a course), longer than
// MinSeconds: their lengths.
std::vector<double> silences(const std::vector<float>& mono, int rate, double from, double to,
                             double minSeconds)
{
    std::vector<double> found;
    const auto begin = static_cast<std::size_t>(std::max(from, 0.0) * rate);
    const auto end = std::min(mono.size(), static_cast<std::size_t>(to * rate));
    std::size_t run = 0;
    for (std::size_t i = begin; i <= end; ++i) {
        if (i < end && std::abs(mono[i]) < 1e-5f) {
            ++run;
            continue;
        }
        if (run > static_cast<std::size_t>(minSeconds * rate))
            found.push_back(static_cast<double>(run) / rate);
        run = 0;
    }
    return found;
}

// A plain course of Plain Bob Minor played through the test's sound server, as the game
// opens the output, with and without every core kept busy by the test: recorded, it has no
// silence longer than two blows, and the line's clock has kept time with the sound.
class SteadySound : public testing::TestWithParam<bool> {};

TEST_P(SteadySound, ACoursePlaysWithoutHoles)
{
    const bool loaded = GetParam();
    PulseServer server;
    if (!server.isRunning())
        GTEST_SKIP() << "PulseAudio cannot be started here, so nothing can be played: "
                     << server.problem();
    server.useInThisProcess();

    RowBlock rows;
    std::string error;
    ASSERT_TRUE(buildPlainCourse("x16x16x16x16x16x12", 6, rows, error)) << error;
    // Faster than any peal speed offered (a 2:00 peal is 220 ms a blow on six), to keep
    // the test short: two blows are a stricter limit than they are in the game.
    const Rhythm rhythm{6, 0.15};
    LinePlayer player;
    PortAudioOutput output; // the latency the game asks for
    ASSERT_TRUE(output.open()) << output.error();
    player.prepare(rows, output.format(), {}, rhythm.blowSeconds);

    std::atomic<bool> busy{loaded};
    std::vector<std::thread> load;
    for (unsigned i = 0; loaded && i < std::max(2u, std::thread::hardware_concurrency()); ++i)
        load.emplace_back([&busy] {
            volatile double x = 1;
            while (busy.load(std::memory_order_relaxed))
                x = x * 1.0000001 + 1e-9;
        });
    const int rate = 48000;
    ASSERT_TRUE(server.startRecording(rate)) << server.problem();
    ASSERT_TRUE(output.start(player)) << output.error();
    const auto started = std::chrono::steady_clock::now();
    const double last = static_cast<double>(rhythm.slot(rows.changes, 5));
    const auto deadline = started + std::chrono::seconds(120);
    while (player.positionAt(steadyNs()) < last + 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::vector<float> recording = server.stopRecording();
    busy = false;
    for (std::thread& t : load)
        t.join();
    output.stop();
    output.close();

    const std::vector<double> onsets = tellaby::test::findOnsets(recording, rate);
    ASSERT_FALSE(onsets.empty());
    const double course = (last + 5) * rhythm.blowSeconds;
    const std::vector<double> holes = silences(recording, rate, onsets.front(),
                                               onsets.front() + last * rhythm.blowSeconds, 0.005);
    double longest = 0;
    double total = 0;
    for (double h : holes) {
        longest = std::max(longest, h);
        total += h;
    }
    std::printf("%s: %zu holes over 5 ms, longest %.3f s, %.3f s in all; the course took "
                "%.2f s for %.2f s; %s, latency %.1f ms, %d underruns\n",
                loaded ? "loaded" : "unloaded", holes.size(), longest, total, seconds, course,
                output.deviceName().c_str(), output.latency() * 1000, output.underruns());
    EXPECT_LE(longest, 2 * rhythm.blowSeconds) << holes.size() << " holes";
}

INSTANTIATE_TEST_SUITE_P(Load, SteadySound, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Loaded" : "Unloaded";
                         });

// The library the output loads, as the build names it, and the fake one beside the tests.
TEST(PortAudioOutput, TheLibraryIsNamedByTheBuild)
{
    EXPECT_STREQ(PortAudioOutput::defaultLibrary(), TELLABY_EXPECTED_PORTAUDIO);
}

struct FakeCase {
    const char* mode;
    bool opens;
    const char* message;
};

class FakeLibrary : public testing::TestWithParam<FakeCase> {
protected:
    void TearDown() override { unsetenv("TELLABY_FAKE_PORTAUDIO"); }
};

// Whatever the library says, the output says it in a sentence and holds nothing open.
TEST_P(FakeLibrary, OpeningSaysWhatWentWrongAndHoldsNothing)
{
    const FakeCase& c = GetParam();
    setenv("TELLABY_FAKE_PORTAUDIO", c.mode, 1);
    {
        LinePlayer player;
        PortAudioOutput output(TELLABY_FAKE_PORTAUDIO);
        EXPECT_EQ(output.open(), c.opens) << output.error();
        EXPECT_EQ(output.isOpen(), c.opens);
        EXPECT_EQ(output.error(), c.message);
        if (c.opens) {
            EXPECT_EQ(output.format().sampleRate, 44100);
            EXPECT_DOUBLE_EQ(output.latency(), 0.025);
            EXPECT_EQ(output.deviceName(), "fake output");
            EXPECT_TRUE(output.start(player));
        }
    }
    // The library's own count of what is still open, once the output has gone.
    void* fake = dlopen(TELLABY_FAKE_PORTAUDIO, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(fake, nullptr);
    auto initialisations = reinterpret_cast<int (*)()>(dlsym(fake, "fakePortAudioInitialisations"));
    auto streams = reinterpret_cast<int (*)()>(dlsym(fake, "fakePortAudioStreams"));
    ASSERT_TRUE(initialisations && streams);
    EXPECT_EQ(initialisations(), 0);
    EXPECT_EQ(streams(), 0);
    dlclose(fake);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FakeLibrary,
    testing::Values(FakeCase{"plays", true, ""},
                    FakeCase{"no-device", false, "no sound device: there is no output to play on"},
                    FakeCase{"refuses", false,
                             "no sound device: fake output cannot be opened (Invalid device)"},
                    FakeCase{"init-fails", false, "no sound: Internal PortAudio error"}));

TEST(PortAudioOutput, AMissingLibraryIsNoSound)
{
    PortAudioOutput missing("libtellaby-no-such-library.so.7");
    EXPECT_FALSE(missing.open());
    EXPECT_EQ(missing.error(),
              "no sound: the audio library libtellaby-no-such-library.so.7 is not installed");
    LinePlayer player;
    EXPECT_FALSE(missing.start(player));
    // A library that is not PortAudio.
    PortAudioOutput other("libm.so.6");
    EXPECT_FALSE(other.open());
    EXPECT_EQ(other.error(), "no sound: the audio library libm.so.6 lacks functions "
                             "Tellaby needs");
}

// The real library with no sound server to reach: a device or a message, never a crash or
// a hang (the test's time limit would end a hang).
TEST(PortAudioOutput, NoServerToReachIsAMessageOrADevice)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("PULSE_SERVER", "unix:/nonexistent/tellaby-no-server", 1);
            PortAudioOutput output;
            const bool opened = output.open();
            std::fprintf(stderr, "%s\n", opened ? "opened" : output.error().c_str());
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^(opened|no sound[^\n]*)\n");
}

} // namespace
