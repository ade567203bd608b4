#pragma once

#include <string>
#include <vector>

namespace tellaby {

// Samples (interleaved Channels, from -1 to 1; beyond is clipped) as the bytes of a WAV
// file of 16-bit PCM at SampleRate: the RIFF header, its "fmt " chunk and the "data" chunk.
std::string wavFileBytes(const std::vector<float>& samples, int channels, int sampleRate);

} // namespace tellaby
