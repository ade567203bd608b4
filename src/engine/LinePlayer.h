#pragma once

#include "engine/BellSynth.h"
#include "engine/PlainCourse.h"
#include "engine/Rhythm.h"
#include "engine/SpscQueue.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tellaby {

// Rings a line in real time, a block of samples at a time, from an audio callback: every
// bell's blows where the rhythm puts them (Rhythm), each struck by the synthesis
// (BellSynth). For Ring, one bell (or a handbell pair) can be left to the ringer: the player
// does not strike it, and plays the ringer's own strikes as they are handed over.
//
// prepare allocates everything; render never allocates, locks or waits. One controlling
// thread (the window) may pause, stop, change the speed and hand over strikes at any time;
// they take effect at the next block rendered. The rest of the set-up (setRows,
// setSilentBell) is for before the first block.
//
// Positions are in slots (Rhythm): 0 is the first blow of rounds, whatever the speed.
class LinePlayer {
public:
    // Prepares Rows (3 to 16 bells) to ring at BlowSeconds a blow, with the handstroke gap or
    // without, from its first row to its last; the first blow sounds at the first frame
    // rendered.
    void prepare(const RowBlock& rows, const SoundFormat& format, const BellVoicing& voicing,
                 double blowSeconds, bool handstrokeGap = true);
    // Rings only rows FirstRow to LastRow (clamped to the line), from the first blow of
    // FirstRow.
    void setRows(int firstRow, int lastRow);
    // Leaves Bell to the ringer from FromRow on (0: none).
    void setSilentBell(int bell, int fromRow = 0) { setSilentBells(bell, 0, fromRow); }
    // Leaves a pair of bells to the ringer (Second 0: Bell alone).
    void setSilentBells(int bell, int second, int fromRow = 0);
    // The band's own striking: each blow's offset from where the rhythm puts it, in slots
    // (BandStriking), one for every blow of the rows (none: every blow on the beat).
    void setOffsets(std::vector<float> offsets);
    // Starts the line at Slot, before the first row's first blow (after setRows): time for
    // words before the first blow.
    void setStartSlot(double slot);
    // Words to say over the bells: each cue's samples (mono, at the output's rate, kept by
    // the caller until the line is over) mixed in from its slot. Cues in slot order.
    struct Cue {
        double slot = 0;
        const float* samples = nullptr;
        int frames = 0;
    };
    void setCues(std::span<const Cue> cues);

    // From the controlling thread. Pausing stops the line where it is and lets the bells
    // ring on; stopping silences them and ends the line.
    void setPaused(bool paused) { m_paused.store(paused, std::memory_order_relaxed); }
    void stop() { m_stopRequested.store(true, std::memory_order_relaxed); }
    void setBlowSeconds(double seconds) { m_blowSeconds.store(seconds, std::memory_order_relaxed); }
    double blowSeconds() const { return m_blowSeconds.load(std::memory_order_relaxed); }
    // The ringer strikes the silent bell (or Bell of the pair) at Position; one in the past
    // sounds at once. False when too many strikes are waiting to be played.
    bool strikeSilentBell(double position, int bell = 0)
    {
        return m_strikes.push({position, bell == 0 ? m_silentBell : bell});
    }

    // The audio thread: writes the next Frames frames to Out. HeardAtNs is when the first
    // of them will be heard, on the clock positionAt is asked about (0 when unknown). A
    // block heard well after the last one ended follows a hole in the sound (the device ran
    // dry): the line goes on from where it should be by then, so that it keeps time, and
    // the blows that fell in the hole are not struck late all at once.
    void render(float* out, int frames, std::int64_t heardAtNs = 0) noexcept;

    // Any thread: every blow has been struck and the last row's time is over (or the line
    // was stopped), and the bells are silent.
    bool isFinished() const { return m_finished.load(std::memory_order_acquire); }
    // The position being heard at Ns, from the latest block rendered: it stands still while
    // paused. Before the first block, the position the line starts at.
    double positionAt(std::int64_t ns) const;
    // A block has been rendered with the time it is heard: positionAt follows the clock.
    bool clockRunning() const { return lastHeardNs() != 0; }
    // When the latest block rendered is heard (0 before the first): an output that has
    // stopped asking for blocks leaves it behind the clock.
    std::int64_t lastHeardNs() const { return m_clockHeardNs.load(std::memory_order_acquire); }

    const SoundFormat& format() const { return m_synth.format(); }
    int stage() const { return m_rows.stage; }

private:
    // A stretch of samples at one speed: position = position0 + (sample - sample0) x rate.
    struct Strike {
        double position = 0;
        int bell = 0;
    };
    struct Segment {
        std::int64_t sample0 = 0;
        double position0 = 0;
        double rate = 0; // slots per sample
    };

    std::int64_t sampleOf(double position) const;
    double positionOf(std::int64_t sample) const;
    std::int64_t slotOfBlow(int blow) const;
    // Where Blow is struck: its slot and the band's offset.
    double positionOfBlow(int blow) const;
    void skipSilentBlows();
    void catchUp(std::int64_t heardAtNs, bool moving);
    void publishClock(std::int64_t heardAtNs, bool moving);
    void startCues(std::int64_t end);
    void mixCues(float* out, int frames);

    RowBlock m_rows;
    Rhythm m_rhythm;
    BellSynth m_synth;
    int m_firstBlow = 0;      // index into m_rows.bells
    int m_endBlow = 0;        // one past the last
    double m_endPosition = 0; // where the last row's time ends: the line is over
    int m_silentBell = 0;
    int m_silentSecond = 0;
    int m_silentFrom = 0;         // the first blow index left to the ringer
    std::vector<float> m_offsets; // empty, or one per blow of m_rows
    std::vector<Cue> m_cues;
    // Cues being said: the index of each and the frames of it said so far (or, before it
    // starts, minus the frames still to wait within the block).
    struct Saying {
        int cue = 0;
        std::int64_t at = 0;
    };
    static constexpr int MaxSaying = 4;
    Saying m_saying[MaxSaying];
    int m_sayingCount = 0;
    std::size_t m_nextCue = 0;

    // The audio thread's own.
    int m_nextBlow = 0;
    std::int64_t m_sample = 0; // samples of the line played (not counting pauses)
    Segment m_segment;
    double m_segmentBlowSeconds = 0;
    bool m_stopped = false;
    std::int64_t m_nextHeardNs = 0; // when the block after the latest should be heard

    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<double> m_blowSeconds{0};
    std::atomic<bool> m_finished{false};
    SpscQueue<Strike, 64> m_strikes;

    // The clock: the position at the start of the latest block, when it is heard, and how
    // fast the position moves (0 while still), written by the audio thread under a
    // sequence count that readers check.
    std::atomic<std::uint32_t> m_clockSequence{0};
    std::atomic<double> m_clockPosition{0};
    std::atomic<std::int64_t> m_clockHeardNs{0};
    std::atomic<double> m_clockSlotsPerSecond{0};
};

// Rings the whole of Rows: the samples a LinePlayer renders from its first blow (the first
// frame) until the last row's time is over and its bells have died away below the 16-bit
// output's last bit, handed to Write a block at a time (Count values, whole frames).
void renderLine(const RowBlock& rows, const SoundFormat& format, const BellVoicing& voicing,
                double blowSeconds,
                const std::function<void(const float* samples, std::size_t count)>& write,
                bool handstrokeGap = true);
// The same for a player already set up (rows, silent bell, cues).
void renderLine(LinePlayer& player,
                const std::function<void(const float* samples, std::size_t count)>& write);
// The same, all at once.
std::vector<float> renderLine(const RowBlock& rows, const SoundFormat& format,
                              const BellVoicing& voicing, double blowSeconds,
                              bool handstrokeGap = true);

} // namespace tellaby
