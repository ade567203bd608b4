#include "engine/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tellaby {

namespace {

// WAV is little-endian, whatever the machine.
void put(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

} // namespace

std::string wavFileBytes(const std::vector<float>& samples, int channels, int sampleRate)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4); // the size of the format chunk
    put(out, 1, 2);  // PCM
    put(out, static_cast<std::uint32_t>(channels), 2);
    put(out, static_cast<std::uint32_t>(sampleRate), 4);
    put(out, static_cast<std::uint32_t>(sampleRate) * blockAlign, 4);
    put(out, blockAlign, 2);
    put(out, 16, 2); // bits per sample
    out += "data";
    put(out, dataBytes, 4);
    for (float s : samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xffff, 2);
    }
    return out;
}

} // namespace tellaby
