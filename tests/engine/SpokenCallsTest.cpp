// The conductor's words mixed over the bells, checked on rendered samples: each word sounds
// where it is due and nowhere else, in the speech band, and never moves a blow.
#include "SoundAnalysis.h"

#include "engine/LinePlayer.h"
#include "engine/Performance.h"
#include "engine/SpokenCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace tellaby;
using tellaby::test::energyAbove;
using tellaby::test::peakNear;

// A voice that says every word as a burst of 800 Hz, as long as the word has letters.
class HummingVoice : public SpeechVoice {
public:
    bool speak(std::string_view words, std::vector<float>& samples) override
    {
        ++said;
        samples.assign(words.size() * 1100, 0.0f);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] =
                0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 800 * i / 22050.0));
        return true;
    }
    int sampleRate() const override { return 22050; }
    const std::string& error() const override { return m_error; }
    int said = 0;

private:
    std::string m_error;
};

std::vector<float> render(const Performance& band, const SoundFormat& format, double blowSeconds,
                          const std::vector<LinePlayer::Cue>& cues)
{
    LinePlayer player;
    player.prepare(band.rows(), format, BellVoicing{}, blowSeconds);
    player.setRows(band.firstRow(), band.lastRow());
    player.setStartSlot(band.startSlot());
    player.setCues(cues);
    std::vector<float> out;
    renderLine(player, [&](const float* s, std::size_t n) { out.insert(out.end(), s, s + n); });
    return out;
}

double energy(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        sum += double(s[i]) * s[i];
    return sum;
}

struct VoiceCase {
    const char* name;
    bool voice;
};

class SpokenCallsOverBells : public testing::TestWithParam<VoiceCase> {};

TEST_P(SpokenCallsOverBells, EachWordSoundsWhereItIsDueAndTheBellsAreUntouched)
{
    RowBlock line;
    std::string error;
    ASSERT_TRUE(buildPlainCourse("x16x16x16x16x16x12", 6, line, error));
    std::vector<CallKind> calledAt(61, CallKind::Plain);
    calledAt[10] = CallKind::Bob;
    calledAt[34] = CallKind::Single;
    const Performance band(line, 0, 60, calledAt, {2, RingingEnd::Stand, "Plain Bob Minor"});
    const SoundFormat format{22050, 1};
    const double blow = 0.2;

    auto* voice = new HummingVoice;
    SpokenCalls spoken(GetParam().voice ? SpeechVoiceFactory([voice] {
        return std::unique_ptr<SpeechVoice>(voice);
    })
                                        : SpeechVoiceFactory());
    if (!GetParam().voice)
        delete voice;
    const std::vector<LinePlayer::Cue> cues = spoken.prepare(band, format.sampleRate);
    ASSERT_EQ(cues.size(), band.calls().size());
    EXPECT_EQ(spoken.takeError().empty(), GetParam().voice);
    EXPECT_TRUE(spoken.takeError().empty()) << "said once";
    if (GetParam().voice) { // each word said once, however often it is called
        EXPECT_EQ(voice->said, 8);
    }

    const std::vector<float> bells = render(band, format, blow, {});
    const std::vector<float> both = render(band, format, blow, cues);
    ASSERT_GE(both.size(), bells.size());
    std::vector<float> words(both.size());
    for (std::size_t i = 0; i < both.size(); ++i)
        words[i] = both[i] - (i < bells.size() ? bells[i] : 0.0f);

    // Where each word falls, in samples: its slot from the start, at a blow's time a slot.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const LinePlayer::Cue& cue : cues) {
        const auto at = static_cast<std::size_t>(
            std::ceil((cue.slot - band.startSlot()) * blow * format.sampleRate - 1e-6));
        spans.emplace_back(at, at + static_cast<std::size_t>(cue.frames));
    }
    for (const auto& [from, to] : spans) {
        const double seconds = double(to - from) / format.sampleRate;
        EXPECT_GT(energy(words, from, to) / double(to - from), 0.01) << "at " << from;
        // In the speech band, well above the bells' low partials and below their clang.
        EXPECT_GT(
            energyAbove(words, format.sampleRate, double(from) / format.sampleRate, seconds, 300),
            0.95);
        EXPECT_LT(
            energyAbove(words, format.sampleRate, double(from) / format.sampleRate, seconds, 3400),
            0.05);
    }
    // Nothing anywhere else: the bells are the same sample for sample.
    std::size_t elsewhere = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool inWord = std::any_of(spans.begin(), spans.end(), [&](const auto& s) {
            return i >= s.first && i < s.second;
        });
        if (!inWord && words[i] != 0.0f)
            ++elsewhere;
    }
    EXPECT_EQ(elsewhere, 0u);
}

const VoiceCase Voices[] = {{"voice", true}, {"tones", false}};
INSTANTIATE_TEST_SUITE_P(Cases, SpokenCallsOverBells, testing::ValuesIn(Voices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpokenCalls, ResamplingKeepsThePitch)
{
    for (const int to : {8000, 44100, 48000}) {
        std::vector<float> tone(22050);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<float>(std::sin(2 * std::numbers::pi * 440 * i / 22050.0));
        const std::vector<float> out = resample(tone, 22050, to);
        EXPECT_NEAR(double(out.size()), double(to), 2) << to;
        EXPECT_NEAR(peakNear(out, to, 0.1, 0.5, 440).hz, 440, 1) << to;
    }
}

} // namespace
