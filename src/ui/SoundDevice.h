#pragma once

#include "engine/SoundOutput.h"

#include <memory>

namespace tellaby {

// The output the game plays lines on: the system's default sound device (PortAudioOutput),
// made when a line is first played. Tests replace the factory, to play on a fake or to
// have no device at all.
std::unique_ptr<SoundOutput> makeSoundOutput();
// Replaces the factory; returns the one it replaced.
SoundOutputFactory setSoundOutputFactory(SoundOutputFactory factory);

} // namespace tellaby
