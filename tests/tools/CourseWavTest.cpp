// The companion's --wav, read back as anyone would read a WAV file: its header, then where
// each blow falls and its pitch, from which the rows are recovered and compared with the rows
// the companion prints for the same line.
#include "SoundAnalysis.h"
#include "TempFolder.h"
#include "engine/Rhythm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using tellaby::test::TempFolder;

struct CourseRun {
    int status = -1;
    std::string out;
};

// Runs the companion with Args (quoted for the shell), standard error with the output.
CourseRun course(const std::vector<std::string>& args)
{
    std::string command = TELLABY_COURSE_EXE;
    for (const std::string& a : args) {
        command += " '";
        for (char c : a)
            command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += "'";
    }
    CourseRun run;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            run.out.append(buffer, n);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// Out without the proof a touch reports on standard error ("tellaby-course: 36 changes, ...").
std::string withoutProof(std::string out)
{
    const std::size_t at = out.find("tellaby-course: ");
    if (at != std::string::npos && out.find(" changes, ", at) != std::string::npos)
        out.erase(at, out.find('\n', at) + 1 - at);
    return out;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        result.push_back(l);
    return result;
}

struct WavCase {
    const char* name;
    std::vector<std::string> line; // the arguments that choose the line
    int bells;
    int pealMinutes;    // 0: the default, 3:00
    double tenorHz;     // 0: the default, 440
    bool cover = false; // --cover: a covering tenor, one bell more, last in every row
};

void PrintTo(const WavCase& c, std::ostream* os)
{
    *os << c.name;
}

class CourseWav : public testing::TestWithParam<WavCase> {
protected:
    TempFolder m_folder;
};

TEST_P(CourseWav, TheFileRingsTheRowsTheCompanionPrints)
{
    const WavCase& c = GetParam();
    const CourseRun printed = course(c.line);
    ASSERT_EQ(printed.status, 0) << printed.out;
    // Covered, the bells heard are the printed rows with the tenor behind.
    const int heardBells = c.bells + (c.cover ? 1 : 0);
    const std::string symbols = "1234567890ETABCD";
    std::vector<std::string> rows = lines(withoutProof(printed.out));
    if (c.cover)
        for (std::string& row : rows)
            row += symbols[static_cast<std::size_t>(heardBells - 1)];

    const std::string file = (m_folder / "line.wav").string();
    std::vector<std::string> args = {"--wav", file};
    if (c.pealMinutes > 0) {
        char speed[16];
        std::snprintf(speed, sizeof speed, "%d:%02d", c.pealMinutes / 60, c.pealMinutes % 60);
        args.insert(args.end(), {"--peal-speed", speed});
    }
    if (c.tenorHz > 0)
        args.insert(args.end(), {"--tenor-hz", std::to_string(c.tenorHz)});
    if (c.cover)
        args.emplace_back("--cover");
    args.insert(args.end(), c.line.begin(), c.line.end());
    const CourseRun written = course(args);
    ASSERT_EQ(written.status, 0) << written.out;
    EXPECT_EQ(withoutProof(written.out), file + "\n");

    tellaby::test::WavData wav;
    std::string error;
    ASSERT_TRUE(tellaby::test::readWav(tellaby::test::readFile(file), wav, error)) << error;
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.bitsPerSample, 16);

    // The blows, as many as the rows hold, the first at the very start.
    const std::vector<double> onsets = tellaby::test::findOnsets(wav.samples, wav.sampleRate);
    const int blows = static_cast<int>(rows.size()) * heardBells;
    ASSERT_EQ(static_cast<int>(onsets.size()), blows);
    EXPECT_NEAR(onsets[0], 0.0, 0.001);

    // The rhythm: evenly spaced, with a blow's gap before each handstroke row: rounds is a
    // backstroke, rows 1, 3, 5 ... handstrokes.
    const int minutes = c.pealMinutes > 0 ? c.pealMinutes : 180;
    const double blow = minutes * 60.0 / (2520.0 * (2 * heardBells + 1));
    for (int i = 1; i < blows; ++i) {
        const bool handstroke = i % (2 * heardBells) == heardBells;
        ASSERT_NEAR(onsets[static_cast<std::size_t>(i)] - onsets[static_cast<std::size_t>(i - 1)],
                    (handstroke ? 2 : 1) * blow, 0.001)
            << "blow " << i;
    }

    // The rows, from the pitches: the highest bell is the treble.
    const std::vector<int> bells = tellaby::test::bellsByPitch(
        tellaby::test::strikePitches(wav.samples, wav.sampleRate, onsets), heardBells);
    ASSERT_EQ(static_cast<int>(bells.size()), blows) << "not " << heardBells << " distinct pitches";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string heard;
        for (int p = 0; p < heardBells; ++p)
            heard += symbols[static_cast<std::size_t>(bells[r * heardBells + p] - 1)];
        EXPECT_EQ(heard, rows[r]) << "row " << r;
    }
    // The tenor sounds at the nominal asked for.
    const std::size_t tenorBlow = static_cast<std::size_t>(heardBells - 1); // last in rounds
    const double tenor =
        tellaby::test::strikePitch(wav.samples, wav.sampleRate, onsets[tenorBlow], 0.8 * blow);
    EXPECT_NEAR(tenor / (c.tenorHz > 0 ? c.tenorHz : 440.0), 1.0, 0.01);

    // It ends as the last bells die away: seconds after the last blow (the tenor's hum, on
    // a medium ring of these tenors, within half a minute), and quiet.
    const double length = static_cast<double>(wav.samples.size()) / wav.sampleRate;
    EXPECT_GT(length - onsets.back(), 1.0);
    EXPECT_LT(length - onsets.back(), 30.0);
    float last = 0;
    for (std::size_t i = wav.samples.size() - 441; i < wav.samples.size(); ++i)
        last = std::max(last, std::abs(wav.samples[i]));
    EXPECT_LT(last, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CourseWav,
    testing::Values(WavCase{"MethodsFileCourse", {"Grandsire Doubles"}, 5, 120, 0},
                    WavCase{"DoublesCovered", {"Grandsire Doubles"}, 5, 120, 0, true},
                    WavCase{"TriplesCovered", {"--pn", "7.1", "--stage", "7"}, 7, 150, 330, true},
                    WavCase{"TouchOfPlainBobMinor",
                            {"--pn", "x16x16x16,12", "--stage", "6", "--touch", "-"},
                            6,
                            125,
                            600},
                    WavCase{"PlainHuntOnTwelve", {"--pn", "x1T", "--stage", "12"}, 12, 150, 350}));

struct OptionCase {
    std::vector<std::string> args;
    const char* message;
};

class CourseWavOptions : public testing::TestWithParam<OptionCase> {};

// A wrong option is one line and status 2, and no file.
TEST_P(CourseWavOptions, AreCheckedLikeTheOthers)
{
    TempFolder folder;
    const std::string file = (folder / "x.wav").string();
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args)
        if (a == "FILE")
            a = file;
    const CourseRun run = course(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, std::string("tellaby-course: ") + GetParam().message + "\n");
    EXPECT_FALSE(std::filesystem::exists(file));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, CourseWavOptions,
    testing::Values(
        OptionCase{{"--wav", "FILE", "--peal-speed", "3.00", "Plain Bob Minor"},
                   "--peal-speed must be written H:MM, a time from 2:00 to 6:00, not \"3.00\""},
        OptionCase{{"--wav", "FILE", "--peal-speed", "1:30", "Plain Bob Minor"},
                   "--peal-speed must be a time from 2:00 to 6:00, not 1:30"},
        OptionCase{{"--wav", "FILE", "--tenor-hz", "2500", "Plain Bob Minor"},
                   "--tenor-hz must be a frequency from 100 to 2000 (hertz), not \"2500\""},
        OptionCase{{"--wav", "FILE", "--tenor-hz", "440Hz", "Plain Bob Minor"},
                   "--tenor-hz must be a frequency from 100 to 2000 (hertz), not \"440Hz\""},
        OptionCase{{"--tenor-hz", "440", "Plain Bob Minor"}, "--tenor-hz goes with --wav"},
        OptionCase{{"--ring", "heavy", "Plain Bob Minor"}, "--ring goes with --wav"},
        OptionCase{{"--room", "off", "Plain Bob Minor"}, "--room goes with --wav"},
        OptionCase{{"--cover", "Grandsire Doubles"}, "--cover goes with --wav"},
        OptionCase{{"--handbells", "Plain Bob Minor"}, "--handbells goes with --wav"},
        OptionCase{{"--wav", "FILE", "--ring", "huge", "Plain Bob Minor"},
                   "--ring must be light, medium or heavy, not \"huge\""},
        OptionCase{{"--wav", "FILE", "--room", "yes", "Plain Bob Minor"},
                   "--room must be on or off, not \"yes\""},
        OptionCase{{"--peal-speed", "3:00", "Plain Bob Minor"}, "--peal-speed goes with --wav"},
        OptionCase{{"--wav", "FILE", "--bell", "2", "Plain Bob Minor"},
                   "--wav takes no --pieces, --bell, --list or --find"},
        OptionCase{{"--wav"}, "--wav needs a value (see --help)"},
        OptionCase{{"--rounds", "2", "Plain Bob Minor"}, "--rounds goes with --wav"},
        OptionCase{{"--calls", "Plain Bob Minor"}, "--calls goes with --wav"},
        OptionCase{{"--wav", "FILE", "--rounds", "11", "Plain Bob Minor"},
                   "--rounds must be 0 to 10, not 11"},
        OptionCase{{"--wav", "FILE", "--rounds", "two", "Plain Bob Minor"},
                   "--rounds must be a whole number, not \"two\""},
        OptionCase{{"--wav", "FILE", "--notation", "1", "--bells", "2"},
                   "--wav rings 3 to 16 bells, not 2"}));

TEST(CourseWavFile, AFileThatCannotBeWrittenIsSaidSoAndLeavesNothing)
{
    TempFolder folder;
    const std::string file = (folder / "no-such-folder" / "x.wav").string();
    const CourseRun run = course({"--wav", file, "Plain Bob Minor"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.rfind("tellaby-course: cannot write \"" + file + "\": ", 0), 0u) << run.out;
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The bells as a ringer with a good ear would hear them in the file: six bells at a 440 Hz
// tenor are F sharp, E, D, C sharp, B, A, each within 5 cents, so rounds comes home on the
// key note; the same with and without the room, in every ring.
struct KeyCase {
    const char* name;
    std::vector<std::string> extra;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class CourseWavKey : public testing::TestWithParam<KeyCase> {};

TEST_P(CourseWavKey, SixBellsAt440AreFSharpDownToA)
{
    TempFolder folder;
    const std::string file = (folder / "six.wav").string();
    std::vector<std::string> args = {"--wav", file, "--tenor-hz", "440"};
    args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
    args.push_back("Plain Bob Minor");
    const CourseRun run = course(args);
    ASSERT_EQ(run.status, 0) << run.out;
    tellaby::test::WavData wav;
    std::string error;
    ASSERT_TRUE(tellaby::test::readWav(tellaby::test::readFile(file), wav, error)) << error;
    const std::vector<double> onsets = tellaby::test::findOnsets(wav.samples, wav.sampleRate);
    ASSERT_GE(onsets.size(), 12u);
    // Rounds is a backstroke: a blow's gap before the first change, a handstroke.
    const double blow = onsets[1] - onsets[0];
    EXPECT_NEAR(onsets[6] - onsets[5], 2 * blow, 0.001) << "the gap before the first change";
    const double expected[] = {739.99, 659.26, 587.33, 554.37, 493.88, 440.0};
    for (std::size_t b = 0; b < 6; ++b) {
        const double hz =
            tellaby::test::peakNear(wav.samples, wav.sampleRate, onsets[b], 0.5, expected[b]).hz;
        EXPECT_NEAR(1200.0 * std::log2(hz / expected[b]), 0.0, 5.0) << "bell " << b + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Rings, CourseWavKey,
                         testing::Values(KeyCase{"Default", {}},
                                         KeyCase{"LightDry", {"--ring", "light", "--room", "off"}},
                                         KeyCase{"Heavy", {"--ring", "heavy"}}));

// On handbells: no handstroke gap, every blow evenly spaced at the speed asked, each bell's
// note its fundamental, in the tower bells' key.
TEST(CourseWavHandbells, RingEvenlyWithoutTheGapInTheSameKey)
{
    TempFolder folder;
    const std::string file = (folder / "hand.wav").string();
    const CourseRun run = course(
        {"--wav", file, "--tenor-hz", "440", "--room", "off", "--handbells", "Plain Bob Minor"});
    ASSERT_EQ(run.status, 0) << run.out;
    tellaby::test::WavData wav;
    std::string error;
    ASSERT_TRUE(tellaby::test::readWav(tellaby::test::readFile(file), wav, error)) << error;
    const std::vector<double> onsets = tellaby::test::findOnsets(wav.samples, wav.sampleRate);
    ASSERT_EQ(onsets.size(), 61u * 6u);
    const double blow = tellaby::Rhythm::forPealTime(6, 3 * 3600, false).blowSeconds;
    for (std::size_t i = 1; i < 24; ++i)
        EXPECT_NEAR(onsets[i] - onsets[i - 1], blow, 0.001) << "blow " << i;
    const double expected[] = {739.99, 659.26, 587.33, 554.37, 493.88, 440.0};
    for (std::size_t b = 0; b < 6; ++b) {
        const double hz =
            tellaby::test::peakNear(wav.samples, wav.sampleRate, onsets[b], blow, expected[b]).hz;
        EXPECT_NEAR(1200.0 * std::log2(hz / expected[b]), 0.0, 5.0) << "bell " << b + 1;
    }
}

// A heavy ring and a light one at the same pitch sound different: the heavy one rings on.
TEST(CourseWavRing, AHeavyRingRingsLongerThanALightOne)
{
    TempFolder folder;
    auto length = [&](const char* ring) {
        const std::string file = (folder / (std::string(ring) + ".wav")).string();
        const CourseRun run =
            course({"--wav", file, "--ring", ring, "--pn", "x16x16x16,12", "--stage", "6"});
        EXPECT_EQ(run.status, 0) << run.out;
        tellaby::test::WavData wav;
        std::string error;
        EXPECT_TRUE(tellaby::test::readWav(tellaby::test::readFile(file), wav, error)) << error;
        return static_cast<double>(wav.samples.size()) / wav.sampleRate;
    };
    EXPECT_GT(length("heavy"), length("light") + 3.0);
}

// --rounds rings whole pulls of rounds before the course and after it comes round, and
// --calls speaks the conductor's words where they fall over the same bells: here a touch of
// three leads, a bob at each lead end (called a pull before the lead end's change, on the
// line's rows 9, 21 and 33), "That's all" on row 34, two pulls.
TEST(CourseWavRounds, RoundsAroundTheCourseAndTheCallsSpokenWhereTheyFall)
{
    TempFolder folder;
    const std::vector<std::string> line = {"--peal-speed", "2:00", "--pn",    "x16x16x16,12",
                                           "--stage",      "6",    "--touch", "-",
                                           "--rounds",     "2"};
    auto write = [&](const std::string& name, bool calls) {
        std::vector<std::string> args = {"--wav", (folder / name).string()};
        args.insert(args.end(), line.begin(), line.end());
        if (calls)
            args.push_back("--calls");
        const CourseRun run = course(args);
        EXPECT_EQ(run.status, 0) << run.out;
        return tellaby::test::readFile(folder / name);
    };
    const std::string bellsOnly = write("bells.wav", false);
    const std::string spoken = write("spoken.wav", true);
    EXPECT_EQ(write("again.wav", true), spoken) << "the same options write the same file";
    tellaby::test::WavData bells, both;
    std::string error;
    ASSERT_TRUE(tellaby::test::readWav(bellsOnly, bells, error)) << error;
    ASSERT_TRUE(tellaby::test::readWav(spoken, both, error)) << error;
    const int rate = bells.sampleRate;

    // Rows 1 to 3 of rounds and the touch's own rounds, the touch's 36 changes, then two
    // pulls of rounds ending at a backstroke: 44 rows of six, in the rhythm.
    const std::vector<double> onsets = tellaby::test::findOnsets(bells.samples, rate);
    constexpr int Rows = 44;
    ASSERT_EQ(onsets.size(), std::size_t{Rows * 6});
    const double blow = 120 * 60.0 / (2520.0 * 13);
    for (std::size_t i = 1; i < onsets.size(); ++i)
        ASSERT_NEAR(onsets[i] - onsets[i - 1], (i % 12 == 0 ? 2 : 1) * blow, 0.001) << i;
    const std::vector<int> order =
        tellaby::test::bellsByPitch(tellaby::test::strikePitches(bells.samples, rate, onsets), 6);
    ASSERT_EQ(order.size(), onsets.size());
    for (const int row : {0, 1, 2, 3, 39, 40, 41, 42, 43}) // rounds: the line's are 3 and 39
        for (int p = 0; p < 6; ++p)
            EXPECT_EQ(order[static_cast<std::size_t>(row * 6 + p)], p + 1) << "row " << row;
    EXPECT_NE(order[4 * 6 + 0], 1) << "the first change follows the rounds";

    // The bells are the same sample for sample; what --calls adds is the words alone.
    ASSERT_EQ(both.samples.size(), bells.samples.size());
    std::vector<float> words(bells.samples.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = both.samples[i] - bells.samples[i];
    // Where each word is said: before the first blow three times; "Go" in the gap before the
    // last handstroke of rounds; each bob and "That's all" as its row's time begins (half a
    // blow before a backstroke's first blow, a blow before a handstroke's); "Stand" at the
    // last handstroke. The band's row R (1 the first rung) starts at onset (R - 1) x 6.
    auto rowBegins = [&](int bandRow) {
        return onsets[static_cast<std::size_t>((bandRow - 1) * 6)] -
               (bandRow % 2 ? 1.0 : 0.5) * blow;
    };
    const double starts[] = {rowBegins(3),  rowBegins(13), rowBegins(25),
                             rowBegins(37), rowBegins(38), rowBegins(43)};
    std::vector<std::pair<double, double>> said; // from, to, in seconds
    for (std::size_t i = 0; i < words.size();) {
        if (words[i] == 0.0f) {
            ++i;
            continue;
        }
        std::size_t end = i, quiet = 0;
        // A word ends after a quarter of a second without it.
        for (std::size_t j = i; j < words.size() && quiet < std::size_t(rate / 4); ++j) {
            quiet = words[j] == 0.0f ? quiet + 1 : 0;
            if (quiet == 0)
                end = j;
        }
        said.emplace_back(double(i) / rate, double(end + 1) / rate);
        i = end + 1;
    }
    ASSERT_EQ(said.size(), 9u) << "Look to, Treble's going, She's gone, Go, three bobs, "
                                  "That's all, Stand";
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_LT(said[k].second, onsets[0]) << "before the first blow";
    for (std::size_t k = 3; k < said.size(); ++k)
        EXPECT_NEAR(said[k].first, starts[k - 3], 0.005) << "word " << k;
    for (const auto& [from, to] : said) {
        // Speech: most of its energy above the bells' hum and below their clang.
        EXPECT_GT(tellaby::test::energyAbove(words, rate, from, to - from, 250), 0.8) << from;
        EXPECT_LT(tellaby::test::energyAbove(words, rate, from, to - from, 5000), 0.1) << from;
    }
}

} // namespace
