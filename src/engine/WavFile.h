#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tellaby {

// WAV files of 16-bit PCM, written in pieces: the header, then the samples in as many pieces
// as suit. Samples are interleaved channels from -1 to 1; beyond is clipped.

// The most samples (over all channels) a WAV file holds: its sizes are 32-bit.
inline constexpr std::uint64_t MaxWavSamples = (0xffffffffu - 36) / 2;

// The RIFF header, its "fmt " chunk and the head of the "data" chunk for Samples samples
// (at most MaxWavSamples).
std::string wavHeader(std::uint64_t samples, int channels, int sampleRate);
// Appends Count samples to Out as 16-bit little-endian PCM.
void appendPcm16(const float* samples, std::size_t count, std::string& out);

// A whole file at once.
std::string wavFileBytes(const std::vector<float>& samples, int channels, int sampleRate);

} // namespace tellaby
