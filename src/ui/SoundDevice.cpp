#include "ui/SoundDevice.h"

#include "audio/PortAudioOutput.h"

namespace tellaby {

namespace {

SoundOutputFactory& factory()
{
    static SoundOutputFactory f = [] { return std::make_unique<PortAudioOutput>(); };
    return f;
}

} // namespace

std::unique_ptr<SoundOutput> makeSoundOutput()
{
    return factory()();
}

SoundOutputFactory setSoundOutputFactory(SoundOutputFactory f)
{
    std::swap(factory(), f);
    return f;
}

} // namespace tellaby
