#pragma once

#include "engine/BellSynth.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tellaby {

class LinePlayer;

// Where a line being played goes: the system's sound device in the game (PortAudioOutput), a
// fake in tests. Opened once, then started and stopped for each line, all from one thread
// (the window's).
//
// Once started, the output calls LinePlayer::render from a thread of its own, block after
// block, each block with the time its first frame will be heard on steadyNs's clock; no
// output allocates, locks or waits in that call.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Opens the output; false, with error(), when there is no sound. It may take a moment,
    // as the system looks for devices.
    virtual bool open() = 0;
    // The samples it plays, once open.
    virtual SoundFormat format() const = 0;
    // Plays Player until stop; false, with error(), when the device refuses.
    virtual bool start(LinePlayer& player) = 0;
    // When it returns, the player is no longer in use.
    virtual void stop() = 0;
    // Why open or start failed, in a sentence that starts "no sound".
    virtual std::string error() const = 0;
};

// Makes the output to play on; replaced in tests.
using SoundOutputFactory = std::function<std::unique_ptr<SoundOutput>()>;

// Now, in nanoseconds of std::chrono::steady_clock: the clock blocks are timed on.
inline std::int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace tellaby
