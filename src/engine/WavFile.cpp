/*
 * Writes 16-bit PCM WAV data. wavHeader writes the RIFF, "fmt " and "data" heads for a sample
 * count known in advance, appendPcm16 turns floats into little-endian 16-bit samples, and
 * wavFileBytes does both into one string. The header carries the final sizes, so streaming callers
 * must know the total count before writing it.
 */
#include "engine/WavFile.h"

#include <algorithm>
#include <cmath>

namespace tellaby {

namespace {

// WAV is little-endian, whatever the machine.
void put(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

} // namespace

std::string wavHeader(std::uint64_t samples, int channels, int sampleRate)
{
    // Capping at MaxWavSamples keeps dataBytes plus the 36 header bytes after the RIFF size within
    // 32 bits.
    const auto dataBytes = static_cast<std::uint32_t>(std::min(samples, MaxWavSamples) * 2);
    // Two bytes per sample per channel: stereo gives 4.
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    std::string out;
    out += "RIFF";
    put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4); // the size of the format chunk
    put(out, 1, 2);  // PCM
    put(out, static_cast<std::uint32_t>(channels), 2);
    put(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Byte rate: 44100 Hz stereo gives 44100 × 4 = 176400.
    put(out, static_cast<std::uint32_t>(sampleRate) * blockAlign, 4);
    put(out, blockAlign, 2);
    put(out, 16, 2); // bits per sample
    out += "data";
    put(out, dataBytes, 4);
    return out;
}

void appendPcm16(const float* samples, std::size_t count, std::string& out)
{
    for (std::size_t i = 0; i < count; ++i) {
        // Clamped first, so 1.0 gives 32767 and -1.0 gives -32767.
        const long v = std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
        // Masking keeps the two's-complement low 16 bits: -1 becomes 0xffff.
        put(out, static_cast<std::uint32_t>(v) & 0xffff, 2);
    }
}

std::string wavFileBytes(const std::vector<float>& samples, int channels, int sampleRate)
{
    std::string out = wavHeader(samples.size(), channels, sampleRate);
    out.reserve(out.size() + 2 * samples.size());
    appendPcm16(samples.data(), samples.size(), out);
    return out;
}

} // namespace tellaby
