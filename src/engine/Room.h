#pragma once

#include <array>
#include <vector>

namespace tellaby {

// The ringing chamber around the bells: a short reverberation, added to what is heard.
// The blow itself passes straight through, so that the room adds nothing to when a blow is
// heard; only its tail, starting after a few milliseconds, is added.
//
// A small reverberator of our own in the manner of Schroeder and Moorer: per channel, a
// pre-delay, four feedback delays (combs) in parallel whose feedback is damped above a
// few kilohertz, as walls and air damp high sounds, then two allpass filters in series that
// thicken the echoes without colouring them. The right channel's delays are a little
// longer than the left's, so that the tail is wide.
//
// configure allocates the delay lines; process and clear never allocate, lock or wait.
class Room {
public:
    void configure(int sampleRate, int channels);
    // Adds the room's tail to Frames interleaved frames of Samples, in place.
    void process(float* samples, int frames);
    // Lets the tail die within a few tens of milliseconds (the bells are being silenced).
    void damp(int sampleRate);
    // Empties the room at once, and lets it ring again as configured.
    void clear();

private:
    struct Delay {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0; // the comb's damping filter
        float feedback = 0;
        float ringing = 0; // the feedback as configured, when not damped
    };
    struct Channel {
        Delay pre;
        std::array<Delay, 4> combs;
        std::array<Delay, 2> allpasses;
    };

    float processOne(Channel& channel, float in) const;

    std::vector<Channel> m_channels;
    float m_damping = 0;
};

} // namespace tellaby
