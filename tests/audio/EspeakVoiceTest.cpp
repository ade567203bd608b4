// The calls said by eSpeak NG, loaded when first needed: each word as speech (most of its
// energy in the speech band, of a word's length), and a library that is not there said so.
#include "SoundAnalysis.h"

#include "audio/EspeakVoice.h"
#include "engine/Performance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

TEST(EspeakVoice, SaysEachCallAsSpeech)
{
    EspeakVoice voice;
    const Performance band;
    for (const SpokenCall call :
         {SpokenCall::LookTo, SpokenCall::TreblesGoing, SpokenCall::ShesGone, SpokenCall::Go,
          SpokenCall::Bob, SpokenCall::Single, SpokenCall::ThatsAll, SpokenCall::Stand}) {
        const std::string words = band.spoken(call);
        std::vector<float> samples;
        ASSERT_TRUE(voice.speak(words, samples)) << words << ": " << voice.error();
        ASSERT_GT(voice.sampleRate(), 8000);
        const double seconds = static_cast<double>(samples.size()) / voice.sampleRate();
        EXPECT_GT(seconds, 0.15) << words;
        EXPECT_LT(seconds, 2.0) << words;
        // Trimmed: it starts and ends with the words, not with silence.
        EXPECT_GE(std::abs(samples.front()), 1e-3f) << words;
        EXPECT_GE(std::abs(samples.back()), 1e-3f) << words;
        const double speech = test::energyAbove(samples, voice.sampleRate(), 0, seconds, 150) -
                              test::energyAbove(samples, voice.sampleRate(), 0, seconds, 4000);
        EXPECT_GT(speech, 0.8) << words;
    }
}

TEST(EspeakVoice, ALibraryThatIsNotThereSaysSo)
{
    EspeakVoice voice("libtellaby-no-such-speech.so.1");
    std::vector<float> samples{1.0f};
    EXPECT_FALSE(voice.speak("Bob", samples));
    EXPECT_TRUE(samples.empty());
    EXPECT_NE(voice.error().find("no speech library"), std::string::npos) << voice.error();
}

} // namespace
