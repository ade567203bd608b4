#include "ui/SoundDevice.h"

#include "audio/AudioOutput.h"
#include "engine/LinePlayer.h"
#include "session/SoundOutput.h"

#include <atomic>

namespace tellaby {

namespace {

// The sound device, playing whichever player it was last started with.
class DeviceOutput : public SoundOutput, private AudioSource {
public:
    bool open() override { return m_output.open(*this, 2); }
    int sampleRate() const override { return m_output.sampleRate(); }
    int channels() const override { return m_output.channels(); }
    double latency() const override { return m_output.outputLatency(); }
    bool start(LinePlayer& player) override
    {
        m_player.store(&player, std::memory_order_release);
        return m_output.start();
    }
    void stop() override
    {
        m_output.stop();
        m_player.store(nullptr, std::memory_order_release);
    }
    std::string error() const override { return m_output.errorString(); }

private:
    void render(float* out, int frames, std::int64_t heardAtNs) noexcept override
    {
        if (LinePlayer* player = m_player.load(std::memory_order_acquire))
            player->render(out, frames, heardAtNs);
        else
            std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * m_output.channels(), 0.0f);
    }

    AudioOutput m_output;
    std::atomic<LinePlayer*> m_player{nullptr};
};

SoundOutputFactory& factory()
{
    static SoundOutputFactory f = [] { return std::make_unique<DeviceOutput>(); };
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
