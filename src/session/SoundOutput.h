#pragma once

#include <string>

namespace tellaby {

class LinePlayer;

// Where a line being played goes: the sound device in the game, a fake in tests. Opened once,
// then started and stopped for each line.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Opens the output; false, with error(), when there is no sound.
    virtual bool open() = 0;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    // Seconds between a block rendered and its being heard, as the output reports it.
    virtual double latency() const = 0;
    // Calls Player::render from the output's own thread until stop; false, with error(),
    // when the device refuses.
    virtual bool start(LinePlayer& player) = 0;
    // When it returns, the player is no longer in use.
    virtual void stop() = 0;
    // Why open or start failed, in a sentence that starts "no sound".
    virtual std::string error() const = 0;
};

} // namespace tellaby
