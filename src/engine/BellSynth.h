#pragma once

#include "engine/BellTuning.h"
#include "engine/Room.h"

#include <vector>

namespace tellaby {

// The samples wanted: their rate and the channels, interleaved (1 or 2).
struct SoundFormat {
    int sampleRate = 44100;
    int channels = 1;
};

// How the bells sound: the tenor's nominal, the ring's size, the room around them, and the
// ringer's own bell picked out by being a little louder or set to one side (in stereo). On
// handbells the ringer's pair is picked out, the left hand's bell to the left and the right
// hand's to the right, and every bell has a handbell's voice.
struct BellVoicing {
    double tenorHz = DefaultTenorHz;
    RingSize ring = RingSize::Medium;
    bool room = true;          // heard from the ringing chamber (Room); false: the bells alone
    int workingBell = 0;       // none when 0
    double workingGain = 1.0;  // its loudness against the others'
    double workingPan = 0.0;   // -1 all left .. 1 all right; 0 centred like the others
    int secondWorkingBell = 0; // a handbell pair's higher bell, panned the other way
    // Handbells: a strong fundamental (the note; the largest bell's is the key note), a
    // partial a twelfth above it, and a short decay.
    bool handbells = false;
};

// Bells struck and ringing: each strike a sum of its bell's partials (BellPartials), each
// partial a decaying sine computed by turning a phasor one sample's angle and decay a
// sample. No two bells are quite alike: each bell's partials but the nominal are a few
// cents off the table and a little louder or softer, the same for the same bell and ring
// every time; the split partials are two sines a fraction of a hertz apart, which beat.
// The room (BellVoicing::room) adds its tail to what the bells render.
//
// The partials of every strike are kept side by side, eight at a time, so that the loop over
// them runs on the processor's vector units; a partial leaves once it has died below the
// 16-bit output's last bit.
//
// configure allocates (the room for MaxStrikes strikes' partials); strike, damp and render
// never allocate, lock or wait, so they may run in an audio callback. When the room is full
// a strike takes the place of the quietest partials.
class BellSynth {
public:
    void configure(const SoundFormat& format, int stage, const BellVoicing& voicing,
                   int maxStrikes = 128);

    const SoundFormat& format() const { return m_format; }
    int stage() const { return m_stage; }

    // Strikes Bell (1 to stage): it sounds from the next frame rendered.
    void strike(int bell);
    // Stops every bell ringing within a few tens of milliseconds, without a click.
    void damp();
    // Writes Frames frames of what is ringing to Out (frames x channels values).
    void render(float* out, int frames);
    // Partials still ringing; 0 when the bells are silent.
    int ringing() const { return m_count; }

private:
    static constexpr int Lanes = 8;  // partials computed together
    static constexpr int Chunk = 64; // frames between checks for partials that have died

    template <int Channels> void renderChunk(float* out, int frames);
    void removeSilent();
    void removeAt(int i);
    void makeRoom(int needed);
    void voiceBell(int bell, const BellVoicing& voicing, double gain);
    void voiceHandbell(int bell, const BellVoicing& voicing, double gain);

    SoundFormat m_format;
    int m_stage = 0;
    int m_capacity = 0; // a multiple of Lanes
    int m_count = 0;    // ringing partials, at the front; the rest are zero
    // One value per ringing partial. The phasor is (re, im); each sample it is multiplied
    // by (stepRe, stepIm), which turns it by the partial's angle and shrinks it by its
    // decay. The output is im, so that every partial starts from zero.
    std::vector<float> m_re, m_im, m_stepRe, m_stepIm, m_left, m_right;
    // Per bell, its partials' start values: amplitude, step, gains.
    struct BellSteps {
        int count = 0;
        float amplitude[MaxBellPartials];
        float stepRe[MaxBellPartials];
        float stepIm[MaxBellPartials];
        float left;
        float right;
    };
    std::vector<BellSteps> m_bells; // [bell - 1]
    Room m_room;
    bool m_roomOn = false;
    bool m_roomHolds = false; // the room has heard something since it was last emptied
};

} // namespace tellaby
