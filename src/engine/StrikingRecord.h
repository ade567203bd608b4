#pragma once

#include "engine/Rhythm.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tellaby {

// A blow within this many milliseconds of where it should fall is well struck.
inline constexpr int WellStruckMs = 50;

// What a set of blows says about the ringer's striking.
struct StrikingFigures {
    int blows = 0;         // blows counted
    double meanMs = 0;     // their mean error: below 0 early, above 0 late
    double spreadMs = 0;   // the standard deviation of their errors
    double wellStruck = 0; // the share (0 to 1) within WellStruckMs
};

// The striking of one attempt at Ring, kept with the attempt: one entry per row rung, in
// row order, from the first row's stroke on (the strokes alternate), and the blows that
// belonged to no row. Errors are whole milliseconds, so that the figures read back from the
// text are the figures shown at the end of the attempt.
//
// On handbells one record holds a pair: the first (lower) bell's entries and the second's,
// row by row each, judged apart; the figures count both bells' blows unless one is asked for.
//
// The figures count the blows struck in the right place: a blow in another place is a
// mistake in the method, already counted as one, and its error (a blow's interval or more)
// says nothing of the striking. Such blows and the missed ones are counted apart.
//
// A band that strikes less than perfectly leaves its own scatter in each row: the ringer's
// error is measured from the ideal place in the band's rhythm, not from the bells around, so
// the band's scatter is kept beside it (each row's, in milliseconds) and shown apart.
class StrikingRecord {
public:
    struct Entry {
        int errorMs = 0;
        bool missed = false;
        bool wrongPlace = false;
        int bandMs = 0; // the band's own scatter in the row: the other bells' RMS offset
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    StrikingRecord() = default;
    explicit StrikingRecord(Stroke first) : m_first(first) {}

    void addBlow(int errorMs, bool wrongPlace);
    void addMissed();
    void addExtra() { ++m_extras; }
    // The band's scatter in Entry's row.
    void setBandMs(std::size_t entry, int ms);
    // The band struck less than perfectly in some row.
    bool hasBand() const;
    // The band's scatter over the rows: the RMS of the rows' own, in milliseconds.
    double bandMs() const;
    // Makes this the record of a pair: Second's entries become the second bell's, its extra
    // blows are counted with these.
    void setSecondBell(const StrikingRecord& second);

    Stroke firstStroke() const { return m_first; }
    Stroke strokeOf(std::size_t entry) const
    {
        return (entry % 2 == 0) == (m_first == Stroke::Hand) ? Stroke::Hand : Stroke::Back;
    }
    const std::vector<Entry>& entries() const { return m_entries; }
    bool isPair() const { return m_pair; }
    // A pair's second bell's entries, in row order as entries() (empty for one bell).
    const std::vector<Entry>& secondEntries() const { return m_second; }
    // Kept before rounds was taken to be a backstroke: its strokes were named the other way
    // round (the method's first change at backstroke), and are read as they were kept.
    bool strokesReversed() const { return m_strokesReversed; }
    int missed() const;
    int wrongPlaces() const;
    int extras() const { return m_extras; }

    StrikingFigures figures() const { return figuresOf(std::nullopt); }
    StrikingFigures figures(Stroke stroke) const { return figuresOf(stroke); }
    // One bell of a pair: 0 the first, 1 the second.
    StrikingFigures bellFigures(int bell) const { return figuresOf(std::nullopt, bell); }

    // A compact text for the practice history: "s2", the first stroke ("H" or "B"), then
    // one token per row: the error in milliseconds ("-12", "0", "31"), with "w" after it for
    // a blow in the wrong place, or "m" for a missed blow; then "x" and the count of
    // blows that belonged to no row, when there were any. "s1 H 12 -5 m 240w x1". With the
    // band's scatter, "s3", and each row's token has "~" and the band's milliseconds after
    // it where the band was not perfect: "s3 H 12~4 -5~6 m~5 240w~3 x1". A pair's second
    // bell's tokens follow the first's after "/": "s2 H 12 -5 / 3 m x1".
    std::string toText() const;
    // Reads what toText wrote; nothing for any other text.
    static std::optional<StrikingRecord> fromText(std::string_view text);

    friend bool operator==(const StrikingRecord&, const StrikingRecord&) = default;

private:
    // Of the blows struck in the right place, those of Stroke, or all; of one bell (0, 1) of
    // a pair, or of both (-1).
    StrikingFigures figuresOf(std::optional<Stroke> stroke, int bell = -1) const;

    Stroke m_first = Stroke::Hand;
    std::vector<Entry> m_entries;
    std::vector<Entry> m_second;
    bool m_pair = false;
    int m_extras = 0;
    bool m_strokesReversed = false;
};

} // namespace tellaby
