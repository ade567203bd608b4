#pragma once

#include <string>
#include <vector>

namespace tellaby::test {

// A small analysis of recorded bells, written without the synthesis's code, as anyone
// reading a recording would do it: where each strike begins, and its loudest partial.

// Where sounds begin, in seconds: the peaks of the spectral flux (how much the magnitude
// spectrum grows from one short window to the next), at least MinGap seconds apart.
std::vector<double> findOnsets(const std::vector<float>& mono, int sampleRate,
                               double minGap = 0.04);

// The frequency, in hertz, of the partial that rose most at Onset: the magnitude spectrum
// of the Seconds after it less that of the Seconds before, the peak placed on the spectrum
// after. Seconds: about two thirds of the time to the next onset.
double strikePitch(const std::vector<float>& mono, int sampleRate, double onset, double seconds);

// The pitch of each strike at Onsets, over four fifths of the shortest time between two of
// them, and at most 0.1 s (the nominal is the loudest at the strike, and dies sooner than the
// hum).
std::vector<double> strikePitches(const std::vector<float>& mono, int sampleRate,
                                  const std::vector<double>& onsets);

// The bells of pitched strikes: the distinct pitches (within a quarter tone of one another)
// ranked from the highest, which is bell 1. Empty when there are not Bells such pitches.
std::vector<int> bellsByPitch(const std::vector<double>& pitches, int bells);

// The strongest partial within a quarter tone of Hz in the Seconds from Start: its
// frequency (to a small part of a hertz: the spectrum is finely interpolated) and its
// magnitude (a sine of amplitude 1 over the whole window is about Seconds x rate / 4).
struct Peak {
    double hz = 0;
    double magnitude = 0;
};
Peak peakNear(const std::vector<float>& mono, int sampleRate, double start, double seconds,
              double hz);

// The share (0 to 1) of the energy of the Seconds from Start that lies above Hz.
double energyAbove(const std::vector<float>& mono, int sampleRate, double start, double seconds,
                   double hz);

// Interleaved channels mixed to one.
std::vector<float> mixToMono(const std::vector<float>& samples, int channels);

// A WAV file read as a plain RIFF reader would: 16-bit PCM only. False, with Error, for
// anything else.
struct WavData {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<float> samples; // interleaved, -1 to 1
};
bool readWav(const std::string& bytes, WavData& wav, std::string& error);

} // namespace tellaby::test
