/*
 * Turns a performance's calls into cues for LinePlayer, caching one buffer per spoken text at the
 * current rate. prepare looks each text up and, on a miss, asks samples for speech, falling back
 * to callTone when that comes back empty. samples makes the voice on first need and drops it on
 * any failure, so later texts become tones. It brings speech to the output rate with resample and
 * scales it to Peak.
 */
#include "engine/SpokenCalls.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tellaby {

SpokenCalls::SpokenCalls(SpeechVoiceFactory makeVoice) : m_makeVoice(std::move(makeVoice)) {}

std::vector<LinePlayer::Cue> SpokenCalls::prepare(const Performance& performance, int sampleRate)
{
    // A new rate makes every cached buffer unusable, so the cache is emptied and refilled as calls
    // come.
    if (sampleRate != m_sampleRate) {
        m_said.clear();
        m_sampleRate = sampleRate;
    }
    std::vector<LinePlayer::Cue> cues;
    cues.reserve(performance.calls().size());
    for (const PerformanceCall& call : performance.calls()) {
        const std::string words = performance.spoken(call.call);
        const std::vector<float>* said = nullptr;
        if (const auto it = m_said.find(words); it != m_said.end()) {
            said = &it->second;
        } else {
            std::vector<float> made = samples(words, sampleRate);
            if (made.empty())
                made = callTone(call.call, sampleRate);
            // std::map keeps each node in place on later inserts, so pointers handed out in
            // earlier cues stay valid until the cache is cleared.
            said = &m_said.emplace(words, std::move(made)).first->second;
        }
        cues.push_back({call.slot, said->data(), static_cast<int>(said->size())});
    }
    return cues;
}

std::vector<float> SpokenCalls::samples(const std::string& words, int sampleRate)
{
    if (!m_voiceTried) {
        m_voiceTried = true;
        m_voice = m_makeVoice ? m_makeVoice() : nullptr;
        if (!m_voice)
            m_error = "no speech: the calls are shown and marked by a tone";
    }
    if (!m_voice)
        return {};
    std::vector<float> said;
    if (!m_voice->speak(words, said) || said.empty()) {
        m_error = "The calls cannot be spoken (" + m_voice->error() +
                  "): they are shown and marked by a tone.";
        // With the voice gone and m_voiceTried still set, every later text becomes a tone without
        // another attempt.
        m_voice.reset();
        return {};
    }
    said = resample(said, m_voice->sampleRate(), sampleRate);
    float peak = 0;
    for (const float s : said)
        peak = std::max(peak, std::abs(s));
    // Scales so that the loudest sample reaches Peak; a result that is all silence is left as it
    // is.
    if (peak > 0)
        for (float& s : said)
            s *= Peak / peak;
    return said;
}

std::string SpokenCalls::takeError()
{
    return std::exchange(m_error, std::string());
}

std::vector<float> resample(const std::vector<float>& samples, int from, int to)
{
    if (from == to || samples.empty() || from <= 0 || to <= 0)
        return samples;
    std::vector<float> source = samples;
    if (to < from) {
        // A moving average over the ratio keeps what lies above the new Nyquist from folding
        // back into the speech.
        const int width = std::max(1, static_cast<int>(std::lround(double(from) / to)));
        double sum = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            sum += samples[i];
            if (i >= static_cast<std::size_t>(width))
                sum -= samples[i - static_cast<std::size_t>(width)];
            source[i] = static_cast<float>(sum / width);
        }
    }
    const double step = double(from) / to;
    // The last output lands at or before the last input: 3 samples taken from 22050 to 44100 Hz,
    // with a step of 0.5, give 5.
    const auto count = static_cast<std::size_t>(double(source.size() - 1) / step) + 1;
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto k = static_cast<std::size_t>(at);
        const double f = at - static_cast<double>(k);
        // Past the end the last sample is held, so the final point needs no neighbour.
        const float next = k + 1 < source.size() ? source[k + 1] : source[k];
        out[i] = static_cast<float>(source[k] * (1 - f) + next * f);
    }
    return out;
}

std::vector<float> callTone(SpokenCall kind, int sampleRate)
{
    // Two 70 ms beeps 40 ms apart, faded in and out over 5 ms, a little higher for each kind.
    const double hz = 1100.0 + 120.0 * static_cast<int>(kind);
    const auto beep = static_cast<std::size_t>(0.070 * sampleRate);
    const auto gap = static_cast<std::size_t>(0.040 * sampleRate);
    const double fade = 0.005 * sampleRate;
    std::vector<float> out(2 * beep + gap, 0.0f);
    for (const std::size_t start : {std::size_t{0}, beep + gap})
        for (std::size_t i = 0; i < beep; ++i) {
            // At 44100 Hz a beep is 3087 samples and the fade 220.5, so the level ramps over about
            // 220 samples at each edge; the whole tone is 7938 samples.
            const double edge = std::min({1.0, double(i) / fade, double(beep - i) / fade});
            out[start + i] =
                static_cast<float>(SpokenCalls::Peak * edge *
                                   std::sin(2 * std::numbers::pi * hz * double(i) / sampleRate));
        }
    return out;
}

} // namespace tellaby
