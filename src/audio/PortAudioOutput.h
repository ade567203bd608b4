#pragma once

#include "engine/SoundOutput.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace tellaby {

// The system's default sound output, through PortAudio, in stereo at the device's own rate.
// The library is loaded when an output is first opened, not when the program starts, and
// by the name of the one the program was built against; without it, or without a device
// to play on, open fails with a message and nothing else happens.
class PortAudioOutput : public SoundOutput {
public:
    // The library the build found (its soname).
    PortAudioOutput();
    // Another library file, for tests of a missing one.
    explicit PortAudioOutput(std::string library);
    ~PortAudioOutput() override;
    PortAudioOutput(const PortAudioOutput&) = delete;
    PortAudioOutput& operator=(const PortAudioOutput&) = delete;

    // Between a block rendered and its being heard, by default: enough for a busy desktop.
    // The device's own low latency (a few milliseconds through ALSA's PulseAudio plug-in)
    // runs dry whenever the machine is loaded, and each time the plug-in starts its stream
    // again, leaving a hole of up to seconds. The ringer's own strike is timed on the
    // output's clock, so the latency does not count against the ringer.
    static constexpr double DefaultLatency = 0.06;
    // From the next open, asks for Seconds between a block rendered and its being heard.
    void requestLatency(double seconds) { m_requestedLatency = seconds; }

    // False, with error(), when the library is missing, there is no output device or it
    // cannot be opened.
    bool open() override;
    SoundFormat format() const override { return m_format; }
    bool start(LinePlayer& player) override;
    void stop() override;
    std::string error() const override { return m_error; }
    void close();

    bool isOpen() const;
    // The output's latency as the library reports it for the open stream, in seconds.
    double latency() const { return m_latency; }
    // The device played on.
    const std::string& deviceName() const { return m_deviceName; }
    // The times the device ran dry since it was opened, as the library tells them.
    int underruns() const { return m_underruns.load(std::memory_order_relaxed); }

    // The library's file name that the default constructor loads.
    static const char* defaultLibrary();

protected:
    // The audio thread: one block, the player's or silence. A measurement overrides it to
    // look at the callback from inside, calling this one, and closes the output in its own
    // destructor.
    virtual void renderBlock(float* out, int frames, std::int64_t heardAtNs) noexcept;

private:
    struct Stream;

    std::string m_library;
    std::unique_ptr<Stream> m_stream;
    std::atomic<LinePlayer*> m_player{nullptr};
    std::atomic<int> m_underruns{0};
    double m_requestedLatency = DefaultLatency;
    SoundFormat m_format{0, 0};
    double m_latency = 0;
    std::string m_deviceName;
    std::string m_error;
};

} // namespace tellaby
