#include "engine/Room.h"

#include <algorithm>
#include <cmath>

namespace tellaby {

namespace {

// The delays, in samples at 44.1 kHz: mutually prime, so that their echoes do not pile up
// on one another. The combs' lengths set the room's size: a ringing chamber, a few metres.
constexpr std::array<int, 4> CombSamples = {1116, 1188, 1277, 1356};
constexpr std::array<int, 2> AllpassSamples = {556, 441};
constexpr int RightSpread = 23;
// The first echo comes this long after the blow.
constexpr double PreDelaySeconds = 0.012;
// The tail falls by 60 dB in this time.
constexpr double ReverbSeconds = 1.1;
// Share of the comb's feedback kept from the sample before: the higher, the duller.
constexpr float Damping = 0.35f;
// The tail's level beside the blow's.
constexpr float WetGain = 0.03f;
constexpr float AllpassGain = 0.5f;

int scaled(int samples, int sampleRate)
{
    return std::max(1, static_cast<int>(std::lround(samples * sampleRate / 44100.0)));
}

} // namespace

void Room::configure(int sampleRate, int channels)
{
    m_damping = Damping;
    m_channels.assign(static_cast<std::size_t>(std::max(channels, 1)), Channel{});
    for (std::size_t c = 0; c < m_channels.size(); ++c) {
        Channel& ch = m_channels[c];
        const int spread = c == 1 ? RightSpread : 0;
        ch.pre.line.assign(
            static_cast<std::size_t>(std::max(1L, std::lround(PreDelaySeconds * sampleRate))),
            0.0f);
        for (std::size_t i = 0; i < ch.combs.size(); ++i) {
            const int length = scaled(CombSamples[i] + spread, sampleRate);
            ch.combs[i].line.assign(static_cast<std::size_t>(length), 0.0f);
            // Each pass round the comb falls by its share of 60 dB in ReverbSeconds.
            ch.combs[i].ringing =
                static_cast<float>(std::pow(10.0, -3.0 * length / (ReverbSeconds * sampleRate)));
            ch.combs[i].feedback = ch.combs[i].ringing;
        }
        for (std::size_t i = 0; i < ch.allpasses.size(); ++i)
            ch.allpasses[i].line.assign(
                static_cast<std::size_t>(scaled(AllpassSamples[i] + spread, sampleRate)), 0.0f);
    }
}

void Room::damp(int sampleRate)
{
    constexpr double DampSeconds = 0.03;
    for (Channel& ch : m_channels)
        for (Delay& d : ch.combs)
            d.feedback = static_cast<float>(std::pow(
                10.0, -3.0 * static_cast<double>(d.line.size()) / (DampSeconds * sampleRate)));
}

void Room::clear()
{
    for (Channel& ch : m_channels) {
        for (Delay& d : ch.combs)
            d.feedback = d.ringing;
        for (Delay* d : {&ch.pre, &ch.combs[0], &ch.combs[1], &ch.combs[2], &ch.combs[3],
                         &ch.allpasses[0], &ch.allpasses[1]}) {
            std::fill(d->line.begin(), d->line.end(), 0.0f);
            d->at = 0;
            d->store = 0;
        }
    }
}

float Room::processOne(Channel& ch, float in) const
{
    // The pre-delay: the tail starts late, the blow is untouched.
    float& pre = ch.pre.line[ch.pre.at];
    const float delayed = pre;
    pre = in;
    ch.pre.at = ch.pre.at + 1 == ch.pre.line.size() ? 0 : ch.pre.at + 1;

    float sum = 0;
    for (Delay& d : ch.combs) {
        float& slot = d.line[d.at];
        const float out = slot;
        d.store = out * (1.0f - m_damping) + d.store * m_damping;
        slot = delayed + d.store * d.feedback;
        d.at = d.at + 1 == d.line.size() ? 0 : d.at + 1;
        sum += out;
    }
    for (Delay& d : ch.allpasses) {
        float& slot = d.line[d.at];
        const float buffered = slot;
        slot = sum + buffered * AllpassGain;
        sum = buffered - sum;
        d.at = d.at + 1 == d.line.size() ? 0 : d.at + 1;
    }
    return sum * WetGain;
}

void Room::process(float* samples, int frames)
{
    const std::size_t channels = m_channels.size();
    for (int f = 0; f < frames; ++f)
        for (std::size_t c = 0; c < channels; ++c) {
            float& s = samples[static_cast<std::size_t>(f) * channels + c];
            s += processOne(m_channels[c], s);
        }
}

} // namespace tellaby
