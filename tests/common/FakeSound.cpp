/*
 * Plays a line on a simulated device clock: an Output from makeOutput stores its LinePlayer in the
 * FakeSound on start. runTo then renders 10 ms blocks into one shared buffer until the next block
 * would be heard after the new time plus the latency.
 */
#include "FakeSound.h"

#include "engine/LinePlayer.h"

namespace tellaby::test {

class FakeSound::Output : public SoundOutput {
public:
    // The open result is copied when the output is made, so a later setOpens affects only outputs
    // made after it.
    explicit Output(FakeSound& sound) : m_sound(sound), m_opens(sound.m_opens) {}

    bool open() override { return m_opens; }
    SoundFormat format() const override { return m_sound.m_format; }
    bool start(LinePlayer& player) override
    {
        m_sound.m_player = &player;
        m_sound.m_startedAt = m_sound.m_nextBlock = m_sound.m_now + m_sound.m_latencyNs;
        return true;
    }
    void stop() override { m_sound.m_player = nullptr; }
    std::string error() const override { return m_sound.m_error; }

private:
    FakeSound& m_sound;
    bool m_opens;
};

FakeSound::FakeSound(SoundFormat format, std::int64_t latencyNs, std::int64_t now)
    : m_format(format), m_latencyNs(latencyNs), m_now(now),
      m_block(static_cast<std::size_t>(format.sampleRate / 100 * format.channels))
{
    setOpens(true);
}

void FakeSound::setOpens(bool opens, std::string error)
{
    m_opens = opens;
    m_error = std::move(error);
}

std::unique_ptr<SoundOutput> FakeSound::makeOutput()
{
    ++m_outputsMade;
    return std::make_unique<Output>(*this);
}

void FakeSound::runTo(std::int64_t at)
{
    const int frames = m_format.sampleRate / 100;
    while (m_player != nullptr && m_nextBlock <= at + m_latencyNs) {
        m_player->render(m_block.data(), frames, m_nextBlock);
        // At 48000 Hz a block is 480 frames and moves the time on by 10 000 000 ns.
        m_nextBlock += std::int64_t{frames} * 1'000'000'000 / m_format.sampleRate;
    }
    m_now = at;
}

} // namespace tellaby::test
