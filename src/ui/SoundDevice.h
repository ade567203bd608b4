#pragma once

#include <functional>
#include <memory>

namespace tellaby {

class SoundOutput;

using SoundOutputFactory = std::function<std::unique_ptr<SoundOutput>()>;

// The output the game plays lines on: the system's default sound device (AudioOutput),
// made when a line is first played. Tests replace the factory, to play on a fake or to
// have no device at all.
std::unique_ptr<SoundOutput> makeSoundOutput();
// Replaces the factory; returns the one it replaced.
SoundOutputFactory setSoundOutputFactory(SoundOutputFactory factory);

} // namespace tellaby
