#include "audio/PortAudioOutput.h"

#include "engine/LinePlayer.h"
#include "platform/SharedLibrary.h"

#include <portaudio.h>

#include <algorithm>

namespace tellaby {

namespace {

// PortAudio's functions, resolved from the library when it is first needed, with the types
// of the header built against: a library of another interface fails to build.
struct PortAudio {
    decltype(&Pa_Initialize) initialize = nullptr;
    decltype(&Pa_Terminate) terminate = nullptr;
    decltype(&Pa_GetErrorText) errorText = nullptr;
    decltype(&Pa_GetDefaultOutputDevice) defaultOutputDevice = nullptr;
    decltype(&Pa_GetDeviceInfo) deviceInfo = nullptr;
    decltype(&Pa_OpenStream) openStream = nullptr;
    decltype(&Pa_StartStream) startStream = nullptr;
    decltype(&Pa_StopStream) stopStream = nullptr;
    decltype(&Pa_CloseStream) closeStream = nullptr;
    decltype(&Pa_GetStreamInfo) streamInfo = nullptr;
    // Optional: ALSA's own, for a callback thread the scheduler puts first.
    decltype(&Pa_GetHostApiInfo) hostApiInfo = nullptr;
    void (*alsaRealtime)(PaStream*, int) = nullptr;
    std::string problem; // empty when every function is there
};

// ALSA and JACK print their every failed probe of a device to standard error; the output
// says in one message what it could not do.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
extern "C" void quietJack(const char*) {}

void quietenBackends(const SharedLibrary& library)
{
    using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetAlsaHandler = int (*)(AlsaHandler);
    using JackHandler = void (*)(const char*);
    using SetJackHandler = void (*)(JackHandler);
    // Looked up through PortAudio's own handle, which reaches the libraries it needs.
    if (SetAlsaHandler set = nullptr; library.resolve("snd_lib_error_set_handler", set))
        set(quietAlsa);
    for (const char* name : {"jack_set_error_function", "jack_set_info_function"})
        if (SetJackHandler set = nullptr; library.resolve(name, set))
            set(quietJack);
}

PortAudio findPortAudio(const SharedLibrary& library)
{
    PortAudio pa;
    if (!library.isLoaded()) {
        pa.problem = "no sound: the audio library " + library.file() + " is not installed";
        return pa;
    }
    const bool all = library.resolve("Pa_Initialize", pa.initialize) &&
                     library.resolve("Pa_Terminate", pa.terminate) &&
                     library.resolve("Pa_GetErrorText", pa.errorText) &&
                     library.resolve("Pa_GetDefaultOutputDevice", pa.defaultOutputDevice) &&
                     library.resolve("Pa_GetDeviceInfo", pa.deviceInfo) &&
                     library.resolve("Pa_OpenStream", pa.openStream) &&
                     library.resolve("Pa_StartStream", pa.startStream) &&
                     library.resolve("Pa_StopStream", pa.stopStream) &&
                     library.resolve("Pa_CloseStream", pa.closeStream) &&
                     library.resolve("Pa_GetStreamInfo", pa.streamInfo);
    if (!all) {
        pa.problem =
            "no sound: the audio library " + library.file() + " lacks functions Tellaby needs";
        return pa;
    }
    library.resolve("Pa_GetHostApiInfo", pa.hostApiInfo);
    library.resolve("PaAlsa_EnableRealtimeScheduling", pa.alsaRealtime);
    quietenBackends(library);
    return pa;
}

constexpr int Channels = 2;

} // namespace

// An open stream, with the library's initialisation it holds.
struct PortAudioOutput::Stream {
    const PortAudio* pa = nullptr;
    PaStream* stream = nullptr;
    bool started = false;

    static int callback(const void*, void* output, unsigned long frames,
                        const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags,
                        void* self)
    {
        auto* o = static_cast<PortAudioOutput*>(self);
        if ((flags & paOutputUnderflow) != 0)
            o->m_underruns.fetch_add(1, std::memory_order_relaxed);
        // When the first frame will be heard: the library's own estimate, else the latency.
        double ahead = o->m_latency;
        if (time != nullptr && time->outputBufferDacTime > 0 && time->currentTime > 0)
            ahead = std::clamp(time->outputBufferDacTime - time->currentTime, 0.0, 1.0);
        o->renderBlock(static_cast<float*>(output), static_cast<int>(frames),
                       steadyNs() + static_cast<std::int64_t>(ahead * 1e9));
        return paContinue;
    }
};

const char* PortAudioOutput::defaultLibrary()
{
    return TELLABY_PORTAUDIO_SONAME;
}

PortAudioOutput::PortAudioOutput() : PortAudioOutput(defaultLibrary()) {}

PortAudioOutput::PortAudioOutput(std::string library) : m_library(std::move(library)) {}

PortAudioOutput::~PortAudioOutput()
{
    close();
}

bool PortAudioOutput::isOpen() const
{
    return m_stream != nullptr;
}

void PortAudioOutput::renderBlock(float* out, int frames, std::int64_t heardAtNs) noexcept
{
    if (LinePlayer* player = m_player.load(std::memory_order_acquire))
        player->render(out, frames, heardAtNs);
    else
        std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * Channels, 0.0f);
}

bool PortAudioOutput::open()
{
    close();
    m_error.clear();
    const PortAudio& pa = SharedLibrary::functions<PortAudio>(m_library, findPortAudio);
    if (!pa.problem.empty()) {
        m_error = pa.problem;
        return false;
    }
    // Initialised for each stream, so that a device that has come since is found.
    if (PaError e = pa.initialize(); e != paNoError) {
        m_error = std::string("no sound: ") + pa.errorText(e);
        return false;
    }
    auto fail = [&](const std::string& why) {
        pa.terminate();
        m_error = why;
        return false;
    };
    const PaDeviceIndex device = pa.defaultOutputDevice();
    const PaDeviceInfo* info = device == paNoDevice ? nullptr : pa.deviceInfo(device);
    if (info == nullptr || info->maxOutputChannels < 1)
        return fail("no sound device: there is no output to play on");
    auto stream = std::make_unique<Stream>();
    stream->pa = &pa;
    PaStreamParameters out{};
    out.device = device;
    out.channelCount = Channels;
    out.sampleFormat = paFloat32;
    out.suggestedLatency = std::max(m_requestedLatency, info->defaultLowOutputLatency);
    const double rate = info->defaultSampleRate > 0 ? info->defaultSampleRate : 48000.0;
    if (PaError e = pa.openStream(&stream->stream, nullptr, &out, rate,
                                  paFramesPerBufferUnspecified, paNoFlag, &Stream::callback, this);
        e != paNoError)
        return fail(std::string("no sound device: ") + info->name + " cannot be opened (" +
                    pa.errorText(e) + ")");
    // Through ALSA the callback runs on an ordinary thread unless asked: on a loaded desktop
    // it waits behind every busy process and the device runs dry. Where the system does not
    // allow it, the thread is an ordinary one, as before.
    const PaHostApiInfo* api = pa.hostApiInfo != nullptr ? pa.hostApiInfo(info->hostApi) : nullptr;
    if (api != nullptr && api->type == paALSA && pa.alsaRealtime != nullptr)
        pa.alsaRealtime(stream->stream, 1);
    const PaStreamInfo* streamInfo = pa.streamInfo(stream->stream);
    m_latency = streamInfo != nullptr ? streamInfo->outputLatency : out.suggestedLatency;
    m_format = {static_cast<int>(streamInfo != nullptr ? streamInfo->sampleRate : rate), Channels};
    m_deviceName = info->name;
    m_underruns.store(0, std::memory_order_relaxed);
    m_stream = std::move(stream);
    return true;
}

bool PortAudioOutput::start(LinePlayer& player)
{
    if (!m_stream)
        return false;
    m_player.store(&player, std::memory_order_release);
    if (m_stream->started)
        return true;
    if (PaError e = m_stream->pa->startStream(m_stream->stream); e != paNoError) {
        m_error =
            "no sound: " + m_deviceName + " does not start (" + m_stream->pa->errorText(e) + ")";
        return false;
    }
    m_stream->started = true;
    return true;
}

void PortAudioOutput::stop()
{
    if (m_stream && m_stream->started) {
        m_stream->pa->stopStream(m_stream->stream);
        m_stream->started = false;
    }
    m_player.store(nullptr, std::memory_order_release);
}

void PortAudioOutput::close()
{
    if (!m_stream)
        return;
    stop();
    m_stream->pa->closeStream(m_stream->stream);
    m_stream->pa->terminate();
    m_stream.reset();
}

} // namespace tellaby
