#pragma once

#include "engine/SoundOutput.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tellaby::test {

// A sound device that plays nothing, on the test's own clock: as the test moves the clock
// on, the blocks a device would have asked for by then are rendered, each heard a latency
// after it is rendered, as on a device. The outputs it makes play on it; it outlives them.
class FakeSound {
public:
    // 10 ms blocks of Format, heard LatencyNs after they are rendered; the clock at Now.
    FakeSound(SoundFormat format, std::int64_t latencyNs, std::int64_t now);

    // Whether the outputs made from now on open, and what they say when they do not.
    void setOpens(bool opens, std::string error = "no sound device: the test has none");
    // An output playing on this device, for a factory; counted in outputsMade().
    std::unique_ptr<SoundOutput> makeOutput();
    int outputsMade() const { return m_outputsMade; }

    // The clock, in nanoseconds (for LinePlayback::setClock).
    std::int64_t now() const { return m_now; }
    // When the line last started was first heard: a latency after it started.
    std::int64_t startedAt() const { return m_startedAt; }
    // Moves the clock to At, rendering every block the output would have asked for by then.
    void runTo(std::int64_t at);

private:
    class Output;

    SoundFormat m_format;
    std::int64_t m_latencyNs;
    std::int64_t m_now;
    bool m_opens = true;
    std::string m_error;
    int m_outputsMade = 0;
    LinePlayer* m_player = nullptr; // the line being played, if any
    std::int64_t m_startedAt = 0;
    std::int64_t m_nextBlock = 0; // when the next block rendered will be heard
    std::vector<float> m_block;
};

} // namespace tellaby::test
