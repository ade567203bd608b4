// A stand-in for the PortAudio library, loaded by the audio output in place of the real one,
// to try what the output does when the library finds no device or refuses it. What it does
// is chosen by TELLABY_FAKE_PORTAUDIO: "init-fails", "no-device", "refuses", else a device
// that opens (and never plays).
#include <portaudio.h>

#include <cstdlib>
#include <cstring>

namespace {

int initialised = 0;
int streamsOpen = 0;
PaDeviceInfo device = {2, "fake output", 0, 0, 2, 0.01, 0.02, 0.01, 0.02, 44100.0};
int stream; // what a stream handle points at

bool mode(const char* name)
{
    const char* m = std::getenv("TELLABY_FAKE_PORTAUDIO");
    return m != nullptr && std::strcmp(m, name) == 0;
}

} // namespace

extern "C" {

// For the test: initialisations not yet ended, streams not yet closed.
int fakePortAudioInitialisations()
{
    return initialised;
}
int fakePortAudioStreams()
{
    return streamsOpen;
}

PaError Pa_Initialize(void)
{
    if (mode("init-fails"))
        return paInternalError;
    ++initialised;
    return paNoError;
}

PaError Pa_Terminate(void)
{
    if (initialised == 0)
        return paNotInitialized;
    --initialised;
    return paNoError;
}

const char* Pa_GetErrorText(PaError code)
{
    return code == paInternalError ? "Internal PortAudio error" : "Invalid device";
}

PaDeviceIndex Pa_GetDefaultOutputDevice(void)
{
    return mode("no-device") ? paNoDevice : 0;
}

const PaDeviceInfo* Pa_GetDeviceInfo(PaDeviceIndex index)
{
    return index == 0 ? &device : nullptr;
}

PaError Pa_OpenStream(PaStream** handle, const PaStreamParameters*, const PaStreamParameters*,
                      double, unsigned long, PaStreamFlags, PaStreamCallback*, void*)
{
    if (mode("refuses"))
        return paInvalidDevice;
    *handle = &stream;
    ++streamsOpen;
    return paNoError;
}

PaError Pa_StartStream(PaStream*)
{
    return paNoError;
}

PaError Pa_StopStream(PaStream*)
{
    return paNoError;
}

PaError Pa_CloseStream(PaStream*)
{
    --streamsOpen;
    return paNoError;
}

const PaStreamInfo* Pa_GetStreamInfo(PaStream*)
{
    static const PaStreamInfo info = {1, 0.0, 0.025, 44100.0};
    return &info;
}

} // extern "C"
