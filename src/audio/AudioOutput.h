#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tellaby {

// What the audio output plays. Render is called on the audio thread, block after block, and
// must not allocate, lock or wait.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Writes Frames frames of the output's channels, interleaved, to Out. The first frame
    // will be heard at HeardAtNs, in nanoseconds of std::chrono::steady_clock.
    virtual void render(float* out, int frames, std::int64_t heardAtNs) noexcept = 0;
};

// The system's default sound output, through PortAudio. The library is loaded when an
// output is first opened, not when the program starts, and by the name of the one the
// program was built against; without it, or without a device to play on, open fails with a
// message and nothing else happens.
//
// One object plays one source at a time. Open and close from one thread (the window's);
// opening may take a moment, as the library looks for devices.
class AudioOutput {
public:
    // The library the build found (its soname).
    AudioOutput();
    // Another library file, for tests of a missing one.
    explicit AudioOutput(std::string library);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default output for Channels (1 or 2) channels of float samples at the
    // device's own rate, to be played from Source once started, asking for Latency seconds
    // between a block rendered and its being heard (0: the device's low latency, which keeps
    // the ringer's own strike close to the key; more is safer on a busy machine). False,
    // with errorString(), when the library is missing, there is no output device or it
    // cannot be opened.
    bool open(AudioSource& source, int channels = 2, double latency = 0);
    // Starts calling the source; false, with errorString(), when the device refuses.
    bool start();
    // Stops calling the source: when it returns, the source is no longer in use.
    void stop();
    void close();

    bool isOpen() const;
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    // The output's latency as the library reports it for the open stream, in seconds.
    double outputLatency() const { return m_latency; }
    // The device played on.
    const std::string& deviceName() const { return m_deviceName; }
    // Why the last open or start failed, in a sentence that starts "no sound".
    const std::string& errorString() const { return m_error; }

    // The library's file name that the default constructor loads.
    static const char* defaultLibrary();

private:
    struct Stream;

    std::string m_library;
    std::unique_ptr<Stream> m_stream;
    int m_sampleRate = 0;
    int m_channels = 0;
    double m_latency = 0;
    std::string m_deviceName;
    std::string m_error;
};

} // namespace tellaby
