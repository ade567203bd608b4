#pragma once

#include "engine/LinePlayer.h"
#include "engine/Performance.h"
#include "engine/SpeechVoice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tellaby {

// The conductor's words of a performance as samples ready to mix (LinePlayer's cues): each
// word said once by a voice, resampled to the output's rate and brought to one loudness,
// clearly above the bells, and kept for the lines after. Without a voice, or when it fails,
// each word is a short tone of its own instead, and error() says why once.
//
// prepare allocates and may take a while the first time a word is said: call it on the
// controlling thread before the line starts, never from the audio callback. The cues point
// into buffers this object keeps until the next prepare at another rate or its end.
class SpokenCalls {
public:
    // The voice is made when words are first needed (null: tones only).
    explicit SpokenCalls(SpeechVoiceFactory makeVoice = {});

    // The cues of Performance's words at SampleRate.
    std::vector<LinePlayer::Cue> prepare(const Performance& performance, int sampleRate);
    // Why the words are tones, once: empty while they are spoken (or before any was needed),
    // and empty again once taken.
    std::string takeError();
    bool speaking() const { return m_voice != nullptr; }

    // The peak level of every word said, and of the tones.
    static constexpr float Peak = 0.6f;

private:
    // Words said at SampleRate; empty without a voice.
    std::vector<float> samples(const std::string& words, int sampleRate);

    SpeechVoiceFactory m_makeVoice;
    std::unique_ptr<SpeechVoice> m_voice;
    bool m_voiceTried = false;
    std::string m_error;
    int m_sampleRate = 0;
    std::map<std::string, std::vector<float>> m_said;
};

// Samples at From hertz resampled to To hertz (linear interpolation, after a low pass when
// going down).
std::vector<float> resample(const std::vector<float>& samples, int from, int to);
// The tone that stands for a word without speech: a short pair of beeps, distinct from any
// bell, its pitch set by Kind so that calls differ.
std::vector<float> callTone(SpokenCall kind, int sampleRate);

} // namespace tellaby
