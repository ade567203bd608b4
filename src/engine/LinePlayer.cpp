/*
 * Plays a line of rows as bell strikes from the audio callback, with spoken cues mixed in and a
 * clock other threads can read. Positions are counted in slots, one per blow, and map linearly to
 * samples within a segment that restarts whenever the speed changes; positionOf and sampleOf
 * convert each way. render strikes the line's blows and the ringer's queued strikes in time order,
 * skips the silent bells, jumps over holes in the device's timing, and publishes its position
 * through a sequence counter that positionAt reads without locking. prepare sets up the line over
 * its whole length; the setters then narrow or shape it.
 */
#include "engine/LinePlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tellaby {

namespace {

// A block heard this much later than the last one ended follows a hole; less is the
// timing's own jitter.
constexpr std::int64_t HoleNs = 40'000'000;

} // namespace

// The speed and the clock are atomics the audio callback touches; these make the build fail where
// any of them would take a lock.
static_assert(std::atomic<double>::is_always_lock_free, "the audio thread must never lock");
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "the audio thread must never lock");

void LinePlayer::prepare(const RowBlock& rows, const SoundFormat& format,
                         const BellVoicing& voicing, double blowSeconds, bool handstrokeGap)
{
    m_rows = rows;
    m_rhythm = {rows.stage, blowSeconds, handstrokeGap};
    m_synth.configure(format, rows.stage, voicing);
    m_blowSeconds.store(blowSeconds, std::memory_order_relaxed);
    m_paused.store(false, std::memory_order_relaxed);
    m_stopRequested.store(false, std::memory_order_relaxed);
    m_finished.store(false, std::memory_order_relaxed);
    // Drains ringer's strikes left from an earlier line so none sound in this one.
    for (Strike ignored; m_strikes.pop(ignored);) {
    }
    m_silentBell = 0;
    m_silentSecond = 0;
    m_silentFrom = 0;
    m_offsets.clear();
    m_cues.clear();
    setRows(0, rows.changes);
}

void LinePlayer::setRows(int firstRow, int lastRow)
{
    firstRow = std::clamp(firstRow, 0, m_rows.changes);
    lastRow = std::clamp(lastRow, firstRow, m_rows.changes);
    m_firstBlow = firstRow * m_rows.stage;
    // One past the last row's blows, so LastRow itself is rung: stage 8 and rows 0 to 32 give
    // blows 0 to 263 and EndBlow 264.
    m_endBlow = (lastRow + 1) * m_rows.stage;
    m_endPosition = m_rhythm.rowEnds(lastRow);
    m_nextBlow = m_firstBlow;
    m_sample = 0;
    m_stopped = false;
    m_nextHeardNs = 0;
    m_nextCue = 0;
    m_sayingCount = 0;
    m_segmentBlowSeconds = m_blowSeconds.load(std::memory_order_relaxed);
    // Position is in slots and rate in slots per sample: a 0.25 s blow at 48000 Hz is 12000
    // samples, so the rate is 1/12000, with sample 0 at the first row's first slot.
    m_segment = {0, static_cast<double>(m_rhythm.slot(firstRow, 0)),
                 1.0 / (m_segmentBlowSeconds * m_synth.format().sampleRate)};
    publishClock(0, false);
}

void LinePlayer::setSilentBells(int bell, int second, int fromRow)
{
    m_silentBell = bell;
    m_silentSecond = bell == 0 ? 0 : second;
    // Kept in blows, as m_nextBlow counts them; a negative row counts as 0.
    m_silentFrom = std::max(fromRow, 0) * m_rows.stage;
}

void LinePlayer::setOffsets(std::vector<float> offsets)
{
    m_offsets = std::move(offsets);
    // One offset per blow, in slots, added to that blow's slot; a list of any other length is
    // dropped and every blow falls on its slot.
    if (m_offsets.size() != m_rows.bells.size())
        m_offsets.clear();
}

void LinePlayer::setStartSlot(double slot)
{
    // Only moves the start earlier, giving a lead-in before the first blow; a later slot is
    // ignored.
    m_segment.position0 = std::min(slot, m_segment.position0);
    publishClock(0, false);
}

void LinePlayer::setCues(std::span<const Cue> cues)
{
    m_cues.assign(cues.begin(), cues.end());
    // The cue scan starts again and any cue being said is cut off.
    m_nextCue = 0;
    m_sayingCount = 0;
}

void LinePlayer::startCues(std::int64_t end)
{
    while (m_nextCue < m_cues.size()) {
        const std::int64_t at = sampleOf(m_cues[m_nextCue].slot);
        // The first cue not due before End stops the scan, so cues given out of slot order wait
        // behind it.
        if (at >= end)
            return;
        // One whose time went by in a hole in the sound is not said late.
        if (at >= m_sample && m_sayingCount < MaxSaying)
            m_saying[m_sayingCount++] = {static_cast<int>(m_nextCue), m_sample - at};
        ++m_nextCue;
    }
}

void LinePlayer::mixCues(float* out, int frames)
{
    const int channels = m_synth.format().channels;
    for (int i = 0; i < m_sayingCount;) {
        Saying& saying = m_saying[i];
        const Cue& cue = m_cues[static_cast<std::size_t>(saying.cue)];
        // A cue starting inside the block is mixed from frame -At, one already under way from
        // frame 0; its one sample per frame goes to every channel.
        const auto from = static_cast<int>(std::clamp<std::int64_t>(-saying.at, 0, frames));
        for (int f = from; f < frames; ++f) {
            const std::int64_t k = saying.at + f;
            if (k >= cue.frames)
                break;
            for (int c = 0; c < channels; ++c)
                out[f * channels + c] += cue.samples[k];
        }
        saying.at += frames;
        if (saying.at >= cue.frames)
            m_saying[i] = m_saying[--m_sayingCount];
        else
            ++i;
    }
}

std::int64_t LinePlayer::slotOfBlow(int blow) const
{
    // Blow b is place b mod stage of row b / stage: at stage 8, blow 19 is place 3 of row 2.
    return m_rhythm.slot(blow / m_rows.stage, blow % m_rows.stage);
}

double LinePlayer::positionOfBlow(int blow) const
{
    const auto slot = static_cast<double>(slotOfBlow(blow));
    return m_offsets.empty() ? slot : slot + m_offsets[static_cast<std::size_t>(blow)];
}

double LinePlayer::positionOf(std::int64_t sample) const
{
    return m_segment.position0 + static_cast<double>(sample - m_segment.sample0) * m_segment.rate;
}

// The first sample at or after Position; a slot's own sample when it falls on one.
std::int64_t LinePlayer::sampleOf(double position) const
{
    const double samples = (position - m_segment.position0) / m_segment.rate;
    // Beyond 1e15 samples the result is pinned to the ends of int64 rather than cast.
    if (samples > 1e15)
        return std::numeric_limits<std::int64_t>::max();
    if (!(samples > -1e15)) // long past, or not a number: now
        return std::numeric_limits<std::int64_t>::min();
    // The 1e-6 slack maps a position that lands on a sample within rounding to that sample, not
    // the next.
    return m_segment.sample0 + static_cast<std::int64_t>(std::ceil(samples - 1e-6));
}

void LinePlayer::skipSilentBlows()
{
    // Stops at the first blow of any other bell, and does nothing before SilentFrom or with no
    // silent bell.
    while (m_nextBlow < m_endBlow && m_nextBlow >= m_silentFrom && m_silentBell != 0) {
        const int bell = m_rows.bells[static_cast<std::size_t>(m_nextBlow)];
        if (bell != m_silentBell && bell != m_silentSecond)
            break;
        ++m_nextBlow;
    }
}

void LinePlayer::catchUp(std::int64_t heardAtNs, bool moving)
{
    // Within a minute: a longer wait is no hole but a clock gone wrong.
    const std::int64_t late = heardAtNs - m_nextHeardNs;
    // Only a moving line jumps, and only when both times are known and the block is heard at least
    // HoleNs and at most a minute after the previous one was due to end.
    if (heardAtNs == 0 || m_nextHeardNs == 0 || late < HoleNs || late > 60'000'000'000 || !moving)
        return;
    // The sample jumps by the lateness (100 ms at 48000 Hz is 4800 samples), and blows whose time
    // fell in the hole are passed over unrung.
    m_sample += late * m_synth.format().sampleRate / 1'000'000'000;
    const double now = positionOf(m_sample);
    while (m_nextBlow < m_endBlow && positionOfBlow(m_nextBlow) < now)
        ++m_nextBlow;
}

void LinePlayer::publishClock(std::int64_t heardAtNs, bool moving)
{
    // A sequence lock: the count is odd while the fields are written, and the fences let
    // positionAt take all three fields from one publish.
    const std::uint32_t s = m_clockSequence.load(std::memory_order_relaxed);
    m_clockSequence.store(s + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    m_clockPosition.store(positionOf(m_sample), std::memory_order_relaxed);
    m_clockHeardNs.store(heardAtNs, std::memory_order_relaxed);
    m_clockSlotsPerSecond.store(moving ? 1.0 / m_segmentBlowSeconds : 0.0,
                                std::memory_order_relaxed);
    m_clockSequence.store(s + 2, std::memory_order_release);
}

double LinePlayer::positionAt(std::int64_t ns) const
{
    for (;;) {
        const std::uint32_t before = m_clockSequence.load(std::memory_order_acquire);
        const double position = m_clockPosition.load(std::memory_order_relaxed);
        const std::int64_t heard = m_clockHeardNs.load(std::memory_order_relaxed);
        const double speed = m_clockSlotsPerSecond.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        // An odd or changed count means a write overlapped the reads, so they are taken again.
        if ((before & 1) != 0 || m_clockSequence.load(std::memory_order_relaxed) != before)
            continue;
        if (heard == 0)
            return position;
        // Extrapolates from when the block is heard; paused or stopped the speed is 0, so the
        // position holds.
        return position + static_cast<double>(ns - heard) * 1e-9 * speed;
    }
}

void LinePlayer::render(float* out, int frames, std::int64_t heardAtNs) noexcept
{
    // A stop request damps the bells on the first block after it and is then held in m_stopped.
    if (m_stopRequested.load(std::memory_order_relaxed) && !m_stopped) {
        m_stopped = true;
        m_synth.damp();
    }
    // A new speed starts a new stretch here, so the line goes on from where it is.
    const double blowSeconds = m_blowSeconds.load(std::memory_order_relaxed);
    if (blowSeconds != m_segmentBlowSeconds && blowSeconds > 0) {
        // The new segment starts at the current sample and position, so a change of speed does not
        // jump the line; a speed of 0 or less is ignored.
        m_segment = {m_sample, positionOf(m_sample),
                     1.0 / (blowSeconds * m_synth.format().sampleRate)};
        m_segmentBlowSeconds = blowSeconds;
    }
    const bool moving = !m_stopped && !m_paused.load(std::memory_order_relaxed);
    catchUp(heardAtNs, moving);
    if (heardAtNs != 0)
        m_nextHeardNs =
            heardAtNs + std::int64_t{frames} * 1'000'000'000 / m_synth.format().sampleRate;
    skipSilentBlows();
    publishClock(heardAtNs, moving);

    const int channels = m_synth.format().channels;
    Strike strike;
    if (m_stopped) {
        // Once stopped, queued ringer's strikes are thrown away, cues being said are cut and no
        // further cue begins.
        while (m_strikes.pop(strike)) {
        }
        m_sayingCount = 0;
        m_nextCue = m_cues.size();
    } else if (moving) {
        startCues(m_sample + frames);
    }
    float* const block = out;
    // The line's sample of the next frame to write; it stands still unless moving.
    std::int64_t at = m_sample;
    const std::int64_t end = m_sample + frames;
    while (at < end) {
        // The next strike due: the line's own, or the ringer's.
        std::int64_t due = end;
        bool own = false;
        if (moving && m_nextBlow < m_endBlow) {
            // A blow already overdue is struck at the current frame rather than skipped.
            due = std::max(at, sampleOf(positionOfBlow(m_nextBlow)));
            own = true;
        }
        if (m_strikes.peek(strike)) {
            // A ringer's strike sounds at its own position while moving and at once while paused;
            // on a tie it goes before the line's blow.
            const std::int64_t ringer = moving ? std::max(at, sampleOf(strike.position)) : at;
            if (ringer <= due) {
                due = ringer;
                own = false;
            }
        }
        // The synth renders up to the next strike, then the loop strikes and looks again, so
        // several strikes due at one frame all sound there.
        if (due > at) {
            const auto n = static_cast<int>(std::min(due, end) - at);
            m_synth.render(out, n);
            out += n * channels;
            at += n;
        } else if (own) {
            m_synth.strike(m_rows.bells[static_cast<std::size_t>(m_nextBlow++)]);
            skipSilentBlows();
        } else {
            m_strikes.pop(strike);
            m_synth.strike(strike.bell);
        }
    }
    mixCues(block, frames);
    // Paused, the line's sample stays put while the synth still sounds out its bells.
    if (moving)
        m_sample = end;
    // Finished only when the line is over (stopped, or every blow struck and the position past the
    // last row's end) and every bell and cue has died away.
    const bool over =
        m_stopped || (m_nextBlow >= m_endBlow && positionOf(m_sample) >= m_endPosition);
    if (over && m_synth.ringing() == 0 && m_sayingCount == 0)
        m_finished.store(true, std::memory_order_release);
}

void renderLine(const RowBlock& rows, const SoundFormat& format, const BellVoicing& voicing,
                double blowSeconds,
                const std::function<void(const float* samples, std::size_t count)>& write,
                bool handstrokeGap)
{
    LinePlayer player;
    player.prepare(rows, format, voicing, blowSeconds, handstrokeGap);
    renderLine(player, write);
}

void renderLine(LinePlayer& player,
                const std::function<void(const float* samples, std::size_t count)>& write)
{
    constexpr int Block = 4096;
    const auto channels = static_cast<std::size_t>(player.format().channels);
    std::vector<float> block(Block * channels);
    while (!player.isFinished()) {
        player.render(block.data(), Block);
        std::size_t count = block.size();
        // The bells fell silent within the last block: down to the last frame that sounds.
        if (player.isFinished()) {
            while (count > 0 && block[count - 1] == 0.0f)
                --count;
            // Trailing zero samples are cut, rounded up to whole frames: stereo with 7 samples
            // left keeps 8.
            count = (count + channels - 1) / channels * channels;
        }
        write(block.data(), count);
    }
}

std::vector<float> renderLine(const RowBlock& rows, const SoundFormat& format,
                              const BellVoicing& voicing, double blowSeconds, bool handstrokeGap)
{
    std::vector<float> samples;
    renderLine(
        rows, format, voicing, blowSeconds,
        [&](const float* block, std::size_t count) {
            // Each block is appended, so the vector ends with the whole line's interleaved
            // samples.
            samples.insert(samples.end(), block, block + count);
        },
        handstrokeGap);
    return samples;
}

} // namespace tellaby
