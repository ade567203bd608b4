#include "engine/BellSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace tellaby {

namespace {

// Each strike's nominal at this amplitude leaves room for many bells ringing at once below
// full scale.
constexpr double StrikeGain = 0.1;
// A partial below the 16-bit output's last bit is inaudible and leaves.
constexpr float SilentLevel = 1.0f / 32768.0f;
// Partials above this share of the sample rate would alias, and are left out.
constexpr double HighestShare = 0.45;
// Damped bells fall by 60 dB more within this time.
constexpr double DampSeconds = 0.03;

// How far one bell's partials stray from the table: cents of tuning, share of level.
constexpr double StrayCents = 6.0;
constexpr double StrayLevel = 0.15;
// The beat of a split partial: its twin is this many hertz above it, at most.
constexpr double SlowestBeatHz = 0.25;
constexpr double FastestBeatHz = 1.6;

// A number from -1 to 1 that is the same for the same Bell, Ring and Which every time.
double stray(int bell, RingSize ring, int which)
{
    std::uint64_t x = (static_cast<std::uint64_t>(bell) << 32) ^
                      (static_cast<std::uint64_t>(ring) << 16) ^ static_cast<std::uint64_t>(which);
    // splitmix64's finaliser.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<double>(x >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

// How a ring of this size weighs its partials: a heavy ring's low partials stronger, a
// light ring's strike brighter.
double ringWeight(RingSize ring, double ratio)
{
    const double weight = ring == RingSize::Heavy ? 1.3 : ring == RingSize::Light ? 0.75 : 1.0;
    if (ratio < 1.0)
        return weight;
    if (ratio > 2.0)
        return 1.0 / weight;
    return 1.0;
}

// A handbell: the twelfth's level against the fundamental's, each partial's fall of 60 dB
// at the reference pitch, and a gain that gives it the tower bell's loudness at the strike.
constexpr double HandbellTwelfthLevel = 0.35;
constexpr double HandbellFundamentalSeconds = 1.6;
constexpr double HandbellTwelfthSeconds = 0.5;
constexpr double HandbellReferenceHz = 440.0;
constexpr double HandbellGain = 1.5;

// Per-sample factor for a fall of 60 dB in Seconds.
double decayPerSample(double seconds, int sampleRate)
{
    return std::pow(10.0, -3.0 / (seconds * sampleRate));
}

} // namespace

void BellSynth::configure(const SoundFormat& format, int stage, const BellVoicing& voicing,
                          int maxStrikes)
{
    m_format = format;
    m_format.channels = format.channels == 2 ? 2 : 1;
    m_stage = stage;
    m_capacity = std::max(1, maxStrikes) * MaxBellPartials;
    m_capacity = (m_capacity + Lanes - 1) / Lanes * Lanes;
    m_count = 0;
    for (auto* v : {&m_re, &m_im, &m_stepRe, &m_stepIm, &m_left, &m_right})
        v->assign(static_cast<std::size_t>(m_capacity), 0.0f);

    m_bells.assign(static_cast<std::size_t>(std::max(stage, 0)), BellSteps{});
    for (int bell = 1; bell <= stage; ++bell) {
        BellSteps& b = m_bells[static_cast<std::size_t>(bell - 1)];
        const bool second = bell == voicing.secondWorkingBell;
        const bool working = bell == voicing.workingBell || second;
        const double gain = StrikeGain * (working ? voicing.workingGain : 1.0);
        // Equal power across the two channels; a centred bell has the gain of mono. A pair's
        // bells sound from either side, as from the ringer's two hands.
        const double side = voicing.secondWorkingBell != 0 && !second ? -1.0 : 1.0;
        const double pan = working && format.channels == 2 ? side * voicing.workingPan : 0.0;
        const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
        b.left = static_cast<float>(std::numbers::sqrt2 * std::cos(angle));
        b.right = static_cast<float>(std::numbers::sqrt2 * std::sin(angle));
        if (voicing.handbells)
            voiceHandbell(bell, voicing, gain);
        else
            voiceBell(bell, voicing, gain);
    }
    m_roomOn = voicing.room;
    m_roomHolds = false;
    if (m_roomOn)
        m_room.configure(m_format.sampleRate, m_format.channels);
}

void BellSynth::voiceBell(int bell, const BellVoicing& voicing, double gain)
{
    BellSteps& b = m_bells[static_cast<std::size_t>(bell - 1)];
    const int rate = m_format.sampleRate;
    const double nominal = bellNominal(m_stage, bell, voicing.tenorHz);
    auto add = [&](double hz, double amplitude, double seconds) {
        if (hz >= HighestShare * rate || b.count >= MaxBellPartials)
            return;
        const double turn = 2.0 * std::numbers::pi * hz / rate;
        const double decay = decayPerSample(seconds, rate);
        b.amplitude[b.count] = static_cast<float>(gain * amplitude);
        b.stepRe[b.count] = static_cast<float>(decay * std::cos(turn));
        b.stepIm[b.count] = static_cast<float>(decay * std::sin(turn));
        ++b.count;
    };
    for (std::size_t i = 0; i < BellPartials.size(); ++i) {
        const BellPartial& p = BellPartials[i];
        const int which = static_cast<int>(i) * 4;
        const bool nominalPartial = i == NominalPartial;
        const double cents = nominalPartial ? 0.0 : StrayCents * stray(bell, voicing.ring, which);
        const double hz = nominal * p.ratio * std::exp2(cents / 1200.0);
        const double level =
            p.amplitude * ringWeight(voicing.ring, p.ratio) *
            (nominalPartial ? 1.0 : 1.0 + StrayLevel * stray(bell, voicing.ring, which + 1));
        const double seconds = partialDecaySeconds(p, nominal, voicing.ring) *
                               (1.0 + 0.1 * stray(bell, voicing.ring, which + 2));
        add(hz, level, seconds);
        if (p.split > 0) {
            const double beat = SlowestBeatHz + (FastestBeatHz - SlowestBeatHz) * 0.5 *
                                                    (1.0 + stray(bell, voicing.ring, which + 3));
            add(hz + beat, level * p.split, seconds);
        }
    }
}

void BellSynth::voiceHandbell(int bell, const BellVoicing& voicing, double gain)
{
    BellSteps& b = m_bells[static_cast<std::size_t>(bell - 1)];
    const int rate = m_format.sampleRate;
    // The note: where a tower bell has its nominal, a handbell has its fundamental.
    const double note = bellNominal(m_stage, bell, voicing.tenorHz);
    // Smaller bells die away sooner.
    const double size = std::sqrt(HandbellReferenceHz / note);
    const std::pair<double, std::array<double, 2>> partials[] = {
        {1.0, {1.0, HandbellFundamentalSeconds * size}},
        {3.0, {HandbellTwelfthLevel, HandbellTwelfthSeconds * size}}};
    b.count = 0;
    for (const auto& [ratio, shape] : partials) {
        const double hz = note * ratio;
        if (hz >= HighestShare * rate)
            continue;
        const double turn = 2.0 * std::numbers::pi * hz / rate;
        const double decay = decayPerSample(shape[1], rate);
        b.amplitude[b.count] = static_cast<float>(gain * HandbellGain * shape[0]);
        b.stepRe[b.count] = static_cast<float>(decay * std::cos(turn));
        b.stepIm[b.count] = static_cast<float>(decay * std::sin(turn));
        ++b.count;
    }
}

void BellSynth::removeAt(int i)
{
    const int last = --m_count;
    for (auto* v : {&m_re, &m_im, &m_stepRe, &m_stepIm, &m_left, &m_right}) {
        float* d = v->data();
        d[i] = d[last];
        d[last] = 0.0f;
    }
}

void BellSynth::makeRoom(int needed)
{
    while (m_count > 0 && m_count + needed > m_capacity) {
        int quietest = 0;
        float least = 0;
        for (int i = 0; i < m_count; ++i) {
            const float level = (m_re[std::size_t(i)] * m_re[std::size_t(i)] +
                                 m_im[std::size_t(i)] * m_im[std::size_t(i)]) *
                                std::max(m_left[std::size_t(i)], m_right[std::size_t(i)]);
            if (i == 0 || level < least) {
                least = level;
                quietest = i;
            }
        }
        removeAt(quietest);
    }
}

void BellSynth::strike(int bell)
{
    if (bell < 1 || bell > m_stage)
        return;
    const BellSteps& b = m_bells[static_cast<std::size_t>(bell - 1)];
    m_roomHolds = true;
    makeRoom(b.count);
    for (int j = 0; j < b.count && m_count < m_capacity; ++j) {
        const auto i = static_cast<std::size_t>(m_count++);
        m_re[i] = b.amplitude[j];
        m_im[i] = 0.0f;
        m_stepRe[i] = b.stepRe[j];
        m_stepIm[i] = b.stepIm[j];
        m_left[i] = b.left;
        m_right[i] = b.right;
    }
}

void BellSynth::damp()
{
    const auto extra =
        static_cast<float>(decayPerSample(DampSeconds, std::max(1, m_format.sampleRate)));
    for (int i = 0; i < m_count; ++i) {
        m_stepRe[std::size_t(i)] *= extra;
        m_stepIm[std::size_t(i)] *= extra;
    }
    if (m_roomOn)
        m_room.damp(m_format.sampleRate);
}

void BellSynth::removeSilent()
{
    for (int i = m_count - 1; i >= 0; --i) {
        const auto k = static_cast<std::size_t>(i);
        const float gain = std::max(m_left[k], m_right[k]);
        const float level = (m_re[k] * m_re[k] + m_im[k] * m_im[k]) * gain * gain;
        if (level < SilentLevel * SilentLevel)
            removeAt(i);
    }
}

namespace {

// Adds Frames frames of Count partials (a multiple of Lanes) to Sums, lane by lane, and leaves
// each partial's phasor where the next frame begins.
template <int Channels, int Lanes>
[[gnu::always_inline]] inline void mix(float* re, float* im, const float* stepRe,
                                       const float* stepIm, const float* left, const float* right,
                                       int count, float* __restrict sumsLeft,
                                       float* __restrict sumsRight, int frames)
{
    for (int g = 0; g < count; g += Lanes) {
        alignas(32) float pr[Lanes], pi[Lanes], sr[Lanes], si[Lanes], l[Lanes], r[Lanes];
        std::copy_n(re + g, Lanes, pr);
        std::copy_n(im + g, Lanes, pi);
        std::copy_n(stepRe + g, Lanes, sr);
        std::copy_n(stepIm + g, Lanes, si);
        std::copy_n(left + g, Lanes, l);
        std::copy_n(right + g, Lanes, r);
        for (int f = 0; f < frames; ++f) {
            float* __restrict sumLeft = sumsLeft + f * Lanes;
            float* __restrict sumRight = sumsRight + f * Lanes;
            for (int j = 0; j < Lanes; ++j) {
                sumLeft[j] += pi[j] * l[j];
                if constexpr (Channels == 2)
                    sumRight[j] += pi[j] * r[j];
                const float nr = pr[j] * sr[j] - pi[j] * si[j];
                const float ni = pr[j] * si[j] + pi[j] * sr[j];
                pr[j] = nr;
                pi[j] = ni;
            }
        }
        std::copy_n(pr, Lanes, re + g);
        std::copy_n(pi, Lanes, im + g);
    }
}

using Mixer = void (*)(float*, float*, const float*, const float*, const float*, const float*, int,
                       float*, float*, int);

template <int Channels>
void mixPlain(float* re, float* im, const float* stepRe, const float* stepIm, const float* left,
              const float* right, int count, float* sumsLeft, float* sumsRight, int frames)
{
    mix<Channels, 8>(re, im, stepRe, stepIm, left, right, count, sumsLeft, sumsRight, frames);
}

// The same arithmetic built for processors with AVX2, which take the eight lanes in one
// instruction. Chosen at run time by asking the processor, which every x86 compiler and
// platform offers (unlike ifunc-based clones, which need ELF).
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TELLABY_HAS_AVX2_BUILD 1
template <int Channels>
[[gnu::target("avx2")]] void mixAvx2(float* re, float* im, const float* stepRe, const float* stepIm,
                                     const float* left, const float* right, int count,
                                     float* sumsLeft, float* sumsRight, int frames)
{
    mix<Channels, 8>(re, im, stepRe, stepIm, left, right, count, sumsLeft, sumsRight, frames);
}
#endif

bool processorHasAvx2()
{
#ifdef TELLABY_HAS_AVX2_BUILD
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// Asked once, before main, so that the audio callback never waits on a guarded static.
const bool HasAvx2 = processorHasAvx2();

template <int Channels> Mixer chooseMixer()
{
#ifdef TELLABY_HAS_AVX2_BUILD
    if (HasAvx2)
        return &mixAvx2<Channels>;
#endif
    return &mixPlain<Channels>;
}

const Mixer MonoMixer = chooseMixer<1>();
const Mixer StereoMixer = chooseMixer<2>();

} // namespace

template <int Channels> void BellSynth::renderChunk(float* out, int frames)
{
    static_assert(Lanes == 8, "the mixers take eight lanes");
    // Each lane of each frame sums on its own, so that the inner loop has no dependence
    // from one partial to the next; the lanes are added once at the end.
    alignas(32) float sums[Channels * Chunk * Lanes] = {};
    (Channels == 2 ? StereoMixer : MonoMixer)(
        m_re.data(), m_im.data(), m_stepRe.data(), m_stepIm.data(), m_left.data(), m_right.data(),
        m_count, sums, sums + (Channels - 1) * Chunk * Lanes, frames);
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < Channels; ++c) {
            const float* lanes = sums + (c * Chunk + f) * Lanes;
            float s = 0;
            for (int j = 0; j < Lanes; ++j)
                s += lanes[j];
            out[f * Channels + c] = s;
        }
    }
}

void BellSynth::render(float* out, int frames)
{
    while (frames > 0) {
        const int n = std::min(frames, Chunk);
        if (m_format.channels == 2)
            renderChunk<2>(out, n);
        else
            renderChunk<1>(out, n);
        if (m_roomOn && m_roomHolds)
            m_room.process(out, n);
        removeSilent();
        // The bells have died below the output's last bit, and the room's tail, fed by
        // them, with them: it is emptied, so that silence is silence.
        if (m_roomOn && m_roomHolds && m_count == 0) {
            m_room.clear();
            m_roomHolds = false;
        }
        out += n * m_format.channels;
        frames -= n;
    }
}

} // namespace tellaby
