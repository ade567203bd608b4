#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tellaby {

// Something that says words into samples (the game's is EspeakVoice; tests' a fake). Used
// on one controlling thread, never from the audio callback: each word is said once, ahead
// of time.
class SpeechVoice {
public:
    virtual ~SpeechVoice() = default;
    // Words said, as mono samples (-1 to 1) at sampleRate(); false, with error(), when they
    // cannot be (no speech library, or it failed).
    virtual bool speak(std::string_view words, std::vector<float>& samples) = 0;
    virtual int sampleRate() const = 0;
    virtual const std::string& error() const = 0;
};

using SpeechVoiceFactory = std::function<std::unique_ptr<SpeechVoice>()>;

} // namespace tellaby
