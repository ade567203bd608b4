#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tellaby {

enum class Stroke : std::uint8_t { Hand, Back };

// The speeds a ringer may choose, as the minutes a peal (5,040 changes) would take, and the
// one given when none is.
inline constexpr int PealChanges = 5040;
inline constexpr int MinPealMinutes = 2 * 60;
inline constexpr int MaxPealMinutes = 6 * 60;
inline constexpr int DefaultPealMinutes = 3 * 60;

// How rows are rung: the bells strike evenly, one blow apart; rows alternate handstroke and
// backstroke, and one blow's gap is left before each handstroke row (an open handstroke
// lead). The method's first change is rung at a handstroke, so the rounds it starts from
// (row 0) is a backstroke: rows 1, 3, 5 ... are handstrokes, the even rows backstrokes.
// Time 0 is the first blow of rounds.
//
// Without the handstroke gap (as handbells are often rung) every blow is evenly spaced.
//
// A slot is one blow's time: the blows and the gaps, counted from the first blow of rounds.
struct Rhythm {
    int stage = 0;
    double blowSeconds = 0; // the interval between blows
    bool handstrokeGap = true;

    // The interval that rings a peal of 5,040 changes in PealSeconds:
    // peal time / (2,520 x (2 x stage + 1)), a whole pull being 2 x stage + 1 slots (2 x
    // stage without the gap).
    static Rhythm forPealTime(int stage, double pealSeconds, bool handstrokeGap = true);

    static Stroke strokeOf(int row) { return row % 2 != 0 ? Stroke::Hand : Stroke::Back; }

    // The slot of the blow in Place (0-based) of Row (from 0, rounds).
    std::int64_t slot(int row, int place) const
    {
        return std::int64_t{row} * stage + place + (handstrokeGap ? (row + 1) / 2 : 0);
    }
    double strikeTime(int row, int place) const
    {
        return static_cast<double>(slot(row, place)) * blowSeconds;
    }
    // Where Row's time begins and ends for a blow that belongs to it, in slots: half-way
    // between its first blow and the last blow of the row before (the middle of the gap
    // before a handstroke), and likewise after its last blow. Row 0, a backstroke, begins
    // half a slot before its first blow, as if a handstroke had been rung before it.
    double rowBegins(int row) const;
    double rowEnds(int row) const { return rowBegins(row + 1); }
    // The row whose time holds Slot (a position in slots, fractional): 0 before rounds.
    int rowAt(double slot) const;
    // The place (0-based) in Row nearest to Slot, within the row.
    int placeAt(int row, double slot) const;
};

// Reads a peal time written H:MM ("3:00", "2:45") into minutes. Fails for any other form or
// a time outside MinPealMinutes..MaxPealMinutes, with Error in a ringer's words to follow
// the name of the field: "must be written H:MM, ...".
bool parsePealTime(std::string_view text, int& minutes, std::string& error);

} // namespace tellaby
