/*
 * Measures recorded sound for tests. A reusable Spectrum windows a slice of samples, zero-pads it
 * and runs a radix-2 transform to magnitudes, and the other analyses build on it. peakNear and
 * energyAbove read one spectrum for a pitch or a share of energy, and findOnsets finds rises in
 * spectral flux, shifted by a lead calibrated on a synthetic tone. strikePitches measures the new
 * partial after each onset, and bellsByPitch groups those pitches into numbered bells. readWav
 * decodes 16-bit PCM WAVE bytes into floats, and mixToMono averages interleaved channels.
 */
#include "SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>

namespace tellaby::test {

namespace {

using Complex = std::complex<double>;

// A radix-2 Fourier transform of one size, with its window, twiddles and buffer made once.
class Spectrum {
public:
    // Spectra of Length samples under a Hann window, zero-padded to Size (a power of two).
    Spectrum(std::size_t length, std::size_t size)
        : m_window(length), m_turns(size / 2), m_buffer(size), m_magnitudes(size / 2)
    {
        // A periodic Hann window: dividing by Length rather than Length - 1 makes w[0] zero and
        // puts the top at index Length / 2.
        for (std::size_t i = 0; i < length; ++i)
            m_window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                               static_cast<double>(length));
        // Only the first half of the twiddles, e^(-2πik/Size), is needed, since each butterfly
        // stage takes every step-th of them.
        for (std::size_t k = 0; k < size / 2; ++k)
            m_turns[k] = std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k) /
                                             static_cast<double>(size));
    }

    // The magnitudes of the samples from First (zero outside the signal).
    const std::vector<double>& of(const std::vector<float>& x, std::int64_t first)
    {
        // Cleared on each call, so samples before the signal, past its end, and from Length up to
        // Size stay zero; Length must not exceed Size.
        std::fill(m_buffer.begin(), m_buffer.end(), Complex{});
        for (std::size_t i = 0; i < m_window.size(); ++i) {
            const std::int64_t at = first + static_cast<std::int64_t>(i);
            if (at >= 0 && at < static_cast<std::int64_t>(x.size()))
                m_buffer[i] = m_window[i] * x[static_cast<std::size_t>(at)];
        }
        transform();
        // Only bins below Size / 2 are kept, as the spectrum of real samples mirrors above; bin k
        // lies at k × rate / Size hertz.
        for (std::size_t k = 0; k < m_magnitudes.size(); ++k)
            m_magnitudes[k] = std::sqrt(std::norm(m_buffer[k]));
        // The returned vector is overwritten by the next call, so a caller needing two spectra at
        // once must copy the first.
        return m_magnitudes;
    }

private:
    void transform()
    {
        std::vector<Complex>& a = m_buffer;
        const std::size_t n = a.size();
        // Bit-reversal permutation: j counts in reversed bit order, and swapping only when i < j
        // swaps each pair once.
        for (std::size_t i = 1, j = 0; i < n; ++i) {
            std::size_t bit = n >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap(a[i], a[j]);
        }
        // Iterative butterflies; in a stage of length len the twiddle for k is m_turns[k × n /
        // len], so n = 8, len = 4 uses m_turns[0] and m_turns[2].
        for (std::size_t len = 2; len <= n; len <<= 1) {
            const std::size_t step = n / len;
            for (std::size_t i = 0; i < n; i += len) {
                for (std::size_t k = 0; k < len / 2; ++k) {
                    // Multiplied by hand: the operator checks for infinities, at a cost.
                    const Complex u = a[i + k];
                    const Complex w = a[i + k + len / 2];
                    const Complex t = m_turns[k * step];
                    const Complex v(w.real() * t.real() - w.imag() * t.imag(),
                                    w.real() * t.imag() + w.imag() * t.real());
                    a[i + k] = u + v;
                    a[i + k + len / 2] = u - v;
                }
            }
        }
    }

    std::vector<double> m_window;
    std::vector<Complex> m_turns;
    std::vector<Complex> m_buffer;
    std::vector<double> m_magnitudes;
};

// Where between I - 1 and I + 1 a peak at I really lies, from the parabola through them.
double refine(const std::vector<double>& v, std::size_t i)
{
    // At either end there is no neighbour on both sides, and a flat top (d = 0) has no vertex, so
    // the bin itself is returned. Values 1, 3, 2 give d = -3 and an offset of 0.5 × (1 - 2) / -3 ≈
    // 0.17 toward the larger neighbour.
    if (i == 0 || i + 1 >= v.size())
        return static_cast<double>(i);
    const double a = v[i - 1], b = v[i], c = v[i + 1];
    const double d = a - 2 * b + c;
    return static_cast<double>(i) + (d == 0 ? 0.0 : 0.5 * (a - c) / d);
}

// The smallest power of two at least N: 100 gives 128, 128 gives 128, and zero or less gives 1.
std::size_t powerOfTwoAbove(double n)
{
    std::size_t p = 1;
    while (static_cast<double>(p) < n)
        p <<= 1;
    return p;
}

} // namespace

Peak peakNear(const std::vector<float>& mono, int sampleRate, double start, double seconds,
              double hz)
{
    const auto length = static_cast<std::size_t>(seconds * sampleRate);
    // Zero-padded well beyond the window, so that a bin is a small part of a hertz.
    const std::size_t size = powerOfTwoAbove(std::max(8.0 * static_cast<double>(length), 65536.0));
    Spectrum spectrum(length, size);
    const std::vector<double>& m =
        spectrum.of(mono, static_cast<std::int64_t>(std::lround(start * sampleRate)));
    // A 0.5 s window at 48000 Hz is 24000 samples, padded to the power of two above 192000,
    // 262144, so a bin is about 0.18 Hz.
    const double binHz = static_cast<double>(sampleRate) / static_cast<double>(size);
    // Searches a quarter tone either side of Hz (a factor of 2^(1/24), about 1.029), so 1000 Hz
    // searches about 971.5 to 1029.3 Hz.
    const auto low = static_cast<std::size_t>(hz * std::exp2(-1.0 / 24.0) / binHz);
    const auto high =
        std::min(m.size() - 1, static_cast<std::size_t>(hz * std::exp2(1.0 / 24.0) / binHz));
    std::size_t best = low;
    for (std::size_t k = low; k <= high; ++k)
        if (m[k] > m[best])
            best = k;
    // The frequency is refined between bins, but the magnitude is the strongest bin's own.
    return {refine(m, best) * binHz, m[best]};
}

double energyAbove(const std::vector<float>& mono, int sampleRate, double start, double seconds,
                   double hz)
{
    const auto length = static_cast<std::size_t>(seconds * sampleRate);
    Spectrum spectrum(length, powerOfTwoAbove(static_cast<double>(length)));
    const std::vector<double>& m =
        spectrum.of(mono, static_cast<std::int64_t>(std::lround(start * sampleRate)));
    // m holds Size / 2 bins, so this equals rate / Size.
    const double binHz = static_cast<double>(sampleRate) / (2.0 * static_cast<double>(m.size()));
    double above = 0, all = 0;
    // The result is the share of energy (squared magnitudes) in bins strictly above Hz, and 0 for
    // a silent window.
    for (std::size_t k = 0; k < m.size(); ++k) {
        all += m[k] * m[k];
        if (static_cast<double>(k) * binHz > hz)
            above += m[k] * m[k];
    }
    return all > 0 ? above / all : 0.0;
}

std::vector<float> mixToMono(const std::vector<float>& samples, int channels)
{
    // Samples that do not fill a whole frame are dropped; Channels must be above zero.
    std::vector<float> mono(samples.size() / static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < mono.size(); ++f) {
        float s = 0;
        for (int c = 0; c < channels; ++c)
            s += samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        mono[f] = s / static_cast<float>(channels);
    }
    return mono;
}

namespace {

// The peaks of the spectral flux, in seconds from the first sample, uncorrected.
std::vector<double> fluxPeaks(const std::vector<float>& mono, int sampleRate, double minGap)
{
    constexpr std::size_t Window = 256;
    constexpr std::size_t Hop = 64;
    // The first window lies wholly before the signal, so that a sound from its first sample
    // has an onset too.
    constexpr std::size_t Lead = Window / Hop;
    // The last window ends with the signal: a signal cut off is no onset.
    const std::size_t frames = (mono.size() + Window / 2) / Hop + Lead - Window / Hop + 1;
    // For 1000 samples, frames is (1000 + 128) / 64 + 4 - 4 + 1 = 18, and frame i centres on
    // sample (i - 4) × 64, from -256 to 832.
    std::vector<double> flux(frames, 0.0);
    Spectrum spectrum(Window, Window);
    std::vector<double> previous(Window / 2), current(Window / 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::int64_t centre =
            static_cast<std::int64_t>(i * Hop) - static_cast<std::int64_t>(Lead * Hop);
        // Each window spans 128 samples either side of its centre, so frame 0, centred at -256,
        // covers -384 to -129.
        const std::vector<double>& m = spectrum.of(mono, centre - std::int64_t{Window / 2});
        // Compressed, so that a new partial counts beside a loud one dying away.
        for (std::size_t k = 0; k < m.size(); ++k)
            current[k] = std::log1p(100.0 * m[k]);
        // Frame 0 has no predecessor and keeps zero flux; only rises are summed, so a sound fading
        // away adds nothing.
        if (i > 0)
            for (std::size_t k = 0; k < m.size(); ++k)
                flux[i] += std::max(0.0, current[k] - previous[k]);
        std::swap(previous, current);
    }
    const double loudest = *std::max_element(flux.begin(), flux.end());
    // Reach is minGap in hops: 0.04 s at 48000 Hz is 1920 samples, 30 hops.
    const auto reach = static_cast<std::int64_t>(minGap * sampleRate / Hop);
    std::vector<double> peaks;
    for (std::size_t i = 1; i + 1 < frames; ++i) {
        // Frames under a fifth of the loudest flux are not peaks.
        if (flux[i] < 0.2 * loudest)
            continue;
        bool peak = true;
        for (std::int64_t j = -reach; j <= reach && peak; ++j) {
            const std::int64_t k = static_cast<std::int64_t>(i) + j;
            if (j == 0 || k < 0 || k >= static_cast<std::int64_t>(frames))
                continue;
            // A peak must beat earlier frames within reach strictly and later ones at least
            // equally, so of equal frames only the first counts.
            peak = j < 0 ? flux[static_cast<std::size_t>(k)] < flux[i]
                         : flux[static_cast<std::size_t>(k)] <= flux[i];
        }
        if (peak)
            peaks.push_back((refine(flux, i) - static_cast<double>(Lead)) * Hop / sampleRate);
    }
    return peaks;
}

// How far before a sound's true start the flux peaks: measured once on a tone of known
// start (a decaying 1 kHz sine from 0.2 s), as one calibrates any detector.
double fluxLead(int sampleRate)
{
    // Half a second, silent until sample rate / 5, i.e. 0.2 s.
    std::vector<float> tone(static_cast<std::size_t>(sampleRate) / 2);
    const auto start = static_cast<std::size_t>(sampleRate) / 5;
    for (std::size_t i = start; i < tone.size(); ++i) {
        const double t = static_cast<double>(i - start) / sampleRate;
        tone[i] =
            static_cast<float>(0.3 * std::exp(-t * 5) * std::sin(2 * std::numbers::pi * 1000 * t));
    }
    const std::vector<double> peaks = fluxPeaks(tone, sampleRate, 0.04);
    // The lead is how much later the true start is than the first peak found; with no peak there
    // is no correction.
    return peaks.empty() ? 0.0 : 0.2 - peaks[0];
}

} // namespace

std::vector<double> findOnsets(const std::vector<float>& mono, int sampleRate, double minGap)
{
    std::vector<double> onsets = fluxPeaks(mono, sampleRate, minGap);
    // The calibration is recomputed on every call.
    const double lead = fluxLead(sampleRate);
    for (double& t : onsets)
        t += lead;
    return onsets;
}

namespace {

double strikePitchWith(Spectrum& spectrum, const std::vector<float>& mono, int sampleRate,
                       double onset, std::size_t length, std::size_t size)
{
    const auto at = static_cast<std::int64_t>(std::llround(onset * sampleRate));
    // Copies, not references: both spectra come from the one buffer, which the second call
    // overwrites.
    const std::vector<double> after = spectrum.of(mono, at);
    const std::vector<double> before = spectrum.of(mono, at - static_cast<std::int64_t>(length));
    const double binHz = static_cast<double>(sampleRate) / static_cast<double>(size);
    // Starting at 50 Hz, keeps the bin whose magnitude rose most from the window just before the
    // onset to the window from it.
    std::size_t risen = static_cast<std::size_t>(50.0 / binHz);
    for (std::size_t k = risen; k < after.size(); ++k)
        if (after[k] - before[k] > after[risen] - before[risen])
            risen = k;
    // The peak of the new sound itself near there, placed by a parabola through the
    // logarithms of its top three bins (exact for a Gaussian, close for a Hann window).
    std::size_t top = risen;
    // Climbs from that bin to a local maximum of the later spectrum, first upward in frequency,
    // then downward.
    while (top + 1 < after.size() && after[top + 1] > after[top])
        ++top;
    while (top > 0 && after[top - 1] > after[top])
        --top;
    // Only the three bins around top are filled, as refine reads just those; the 1e-12 keeps the
    // logarithm finite on a zero bin.
    std::vector<double> logs(after.size());
    for (std::size_t k = top > 0 ? top - 1 : 0; k <= top + 1 && k < after.size(); ++k)
        logs[k] = std::log(after[k] + 1e-12);
    return refine(logs, top) * binHz;
}

} // namespace

double strikePitch(const std::vector<float>& mono, int sampleRate, double onset, double seconds)
{
    const auto length = static_cast<std::size_t>(seconds * sampleRate);
    const std::size_t size = powerOfTwoAbove(static_cast<double>(length));
    Spectrum spectrum(length, size);
    return strikePitchWith(spectrum, mono, sampleRate, onset, length, size);
}

std::vector<double> strikePitches(const std::vector<float>& mono, int sampleRate,
                                  const std::vector<double>& onsets)
{
    // The window is 0.8 of the smallest gap between onsets, at most 0.125 s: gaps of 0.2 and 0.1 s
    // give 0.08 s, 3840 samples at 48000 Hz. One spectrum then serves every onset.
    double gap = 0.125;
    for (std::size_t i = 1; i < onsets.size(); ++i)
        gap = std::min(gap, onsets[i] - onsets[i - 1]);
    const auto length = static_cast<std::size_t>(0.8 * gap * sampleRate);
    const std::size_t size = powerOfTwoAbove(static_cast<double>(length));
    Spectrum spectrum(length, size);
    std::vector<double> pitches;
    for (double onset : onsets)
        pitches.push_back(strikePitchWith(spectrum, mono, sampleRate, onset, length, size));
    return pitches;
}

std::vector<int> bellsByPitch(const std::vector<double>& pitches, int bells)
{
    std::vector<double> sorted = pitches;
    // Sorted high to low, a pitch starts a new group when the one before it is more than a quarter
    // tone higher; 1000, 990 and 900 Hz make groups topped by 1000 and 900.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    const double quarterTone = std::exp2(1.0 / 24.0);
    std::vector<double> distinct; // the highest pitch of each group
    double last = 0;
    for (double p : sorted) {
        if (distinct.empty() || last / p > quarterTone)
            distinct.push_back(p);
        last = p;
    }
    // An empty result means the pitches do not form exactly Bells groups.
    if (static_cast<int>(distinct.size()) != bells)
        return {};
    std::vector<int> result;
    for (double p : pitches) {
        // Bell 1 is the highest group; a pitch gets the lowest group whose top, raised an eighth
        // tone, still reaches it.
        int bell = 1;
        for (std::size_t g = 1; g < distinct.size(); ++g)
            if (p <= distinct[g] * std::exp2(1.0 / 48.0))
                bell = static_cast<int>(g) + 1;
        result.push_back(bell);
    }
    return result;
}

bool readWav(const std::string& bytes, WavData& wav, std::string& error)
{
    // Little-endian readers, as RIFF stores numbers; they do no bounds checks, so each use is
    // preceded by a size check.
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return v;
    };
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) |
                                          static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    // The RIFF size counts everything after the first eight bytes, so it must be the file size
    // less 8.
    if (u32(4) + 8 != bytes.size()) {
        error = "the RIFF size " + std::to_string(u32(4)) + " does not match the file's " +
                std::to_string(bytes.size()) + " bytes";
        return false;
    }
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) {
            error = "chunk \"" + id + "\" runs past the end of the file";
            return false;
        }
        if (id == "fmt ") {
            if (size < 16 || u16(body) != 1) {
                error = "not PCM";
                return false;
            }
            wav.channels = static_cast<int>(u16(body + 2));
            wav.sampleRate = static_cast<int>(u32(body + 4));
            wav.bitsPerSample = static_cast<int>(u16(body + 14));
            // Accepts only 16-bit PCM whose block align is 2 × channels and byte rate is rate ×
            // block align; stereo at 48000 Hz needs 4 and 192000.
            if (wav.bitsPerSample != 16 || u16(body + 12) != 2 * u16(body + 2) ||
                u32(body + 8) != u32(body + 4) * 2 * u16(body + 2)) {
                error = "not consistent 16-bit PCM";
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = "data before the format";
                return false;
            }
            // Samples stay interleaved; a 16-bit value v becomes v / 32768, so -32768 maps to -1
            // and 32767 to just under 1.
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] =
                    static_cast<float>(static_cast<std::int16_t>(u16(body + 2 * i))) / 32768.0f;
        }
        // Chunks are padded to an even length, so an odd size skips one byte more.
        at = body + size + (size & 1);
    }
    if (!haveFormat || wav.samples.empty()) {
        error = "no format or no data";
        return false;
    }
    return true;
}

} // namespace tellaby::test
