/*
 * Holds one factory for the sound output and one for the speech voice, each a function-local
 * static made on first use and defaulting to PortAudio and eSpeak; the setters swap a new factory
 * in and return the old one, so a caller can put it back.
 */
#include "ui/SoundDevice.h"

#include "audio/EspeakVoice.h"
#include "audio/PortAudioOutput.h"

namespace tellaby {

namespace {

SoundOutputFactory& factory()
{
    static SoundOutputFactory f = [] { return std::make_unique<PortAudioOutput>(); };
    return f;
}

SpeechVoiceFactory& voiceFactory()
{
    static SpeechVoiceFactory f = [] { return std::make_unique<EspeakVoice>(); };
    return f;
}

} // namespace

std::unique_ptr<SpeechVoice> makeSpeechVoice()
{
    // An empty voice factory gives no voice rather than a call on an empty function.
    return voiceFactory() ? voiceFactory()() : nullptr;
}

SpeechVoiceFactory setSpeechVoiceFactory(SpeechVoiceFactory f)
{
    std::swap(voiceFactory(), f);
    return f;
}

std::unique_ptr<SoundOutput> makeSoundOutput()
{
    return factory()();
}

SoundOutputFactory setSoundOutputFactory(SoundOutputFactory f)
{
    std::swap(factory(), f);
    return f;
}

} // namespace tellaby
