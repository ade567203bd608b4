#pragma once

#include "engine/SpeechVoice.h"

#include <string>

namespace tellaby {

// The engine's SpeechVoice over eSpeak NG, loaded by its soname when words are first said
// (as PortAudio is for sound): a program built with it starts without it. eSpeak keeps one
// state for the whole program, so every EspeakVoice shares it; use them from one thread.
class EspeakVoice : public SpeechVoice {
public:
    EspeakVoice();
    // From the library File instead (tests: one that is not there).
    explicit EspeakVoice(std::string library);

    bool speak(std::string_view words, std::vector<float>& samples) override;
    int sampleRate() const override { return m_sampleRate; }
    const std::string& error() const override { return m_error; }

    static const char* defaultLibrary();

private:
    bool open();

    std::string m_library;
    int m_sampleRate = 0;
    bool m_opened = false;
    std::string m_error;
};

} // namespace tellaby
