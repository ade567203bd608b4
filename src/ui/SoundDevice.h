#pragma once

#include "engine/SoundOutput.h"
#include "engine/SpeechVoice.h"

#include <memory>

namespace tellaby {

// The output the game plays lines on: the system's default sound device (PortAudioOutput),
// made when a line is first played. Tests replace the factory, to play on a fake or to
// have no device at all.
std::unique_ptr<SoundOutput> makeSoundOutput();
// Replaces the factory; returns the one it replaced.
SoundOutputFactory setSoundOutputFactory(SoundOutputFactory factory);

// The voice the calls are spoken in: eSpeak NG (EspeakVoice), made when words are first
// needed. Tests replace the factory (an empty one: no speech).
std::unique_ptr<SpeechVoice> makeSpeechVoice();
SpeechVoiceFactory setSpeechVoiceFactory(SpeechVoiceFactory factory);

} // namespace tellaby
