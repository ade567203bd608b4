#include "engine/Rhythm.h"

#include <algorithm>
#include <cmath>

namespace tellaby {

Rhythm Rhythm::forPealTime(int stage, double pealSeconds, bool handstrokeGap)
{
    const double pull = 2.0 * stage + (handstrokeGap ? 1.0 : 0.0);
    return {stage, pealSeconds / ((PealChanges / 2.0) * pull), handstrokeGap};
}

double Rhythm::rowBegins(int row) const
{
    if (row <= 0)
        return -0.5;
    // Between the last blow of the row before and the first of this one.
    return (static_cast<double>(slot(row - 1, stage - 1)) + static_cast<double>(slot(row, 0))) /
           2.0;
}

int Rhythm::rowAt(double slot) const
{
    // A whole pull (a handstroke row, its backstroke, and the gap before the next
    // handstroke) is 2 x stage + 1 slots. Row 0 (a backstroke) holds everything up to the
    // middle of the gap before row 1; from there each pull's handstroke row's time is
    // stage + 1/2 slots (from the middle of its gap), its backstroke's the rest.
    if (!handstrokeGap) {
        // Each row's time runs from half a blow before its first blow.
        const double rows = std::clamp((slot + 0.5) / stage, 0.0, 1e9);
        return rows >= 0 ? static_cast<int>(rows) : 0;
    }
    const int pull = 2 * stage + 1;
    // Within the rows an int counts (and 0 for a time that is not a number).
    const double fromBegin = std::clamp(slot - stage, -1.0, 1e9);
    if (!(fromBegin >= 0))
        return 0;
    const auto k = static_cast<std::int64_t>(fromBegin / pull);
    const double into = fromBegin - static_cast<double>(k * pull);
    return static_cast<int>(1 + 2 * k + (into < stage + 0.5 ? 0 : 1));
}

int Rhythm::placeAt(int row, double slot) const
{
    const double offset = slot - static_cast<double>(this->slot(row, 0));
    if (!(offset > 0))
        return 0;
    return static_cast<int>(std::lround(std::min(offset, static_cast<double>(stage - 1))));
}

bool parsePealTime(std::string_view text, int& minutes, std::string& error)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const std::size_t colon = text.find(':');
    bool ok =
        colon != std::string_view::npos && colon >= 1 && colon <= 2 && text.size() == colon + 3;
    int hours = 0;
    int mins = 0;
    for (std::size_t i = 0; ok && i < text.size(); ++i) {
        if (i == colon)
            continue;
        ok = digit(text[i]);
        if (ok && i < colon)
            hours = hours * 10 + (text[i] - '0');
        else if (ok)
            mins = mins * 10 + (text[i] - '0');
    }
    const std::string range =
        "a time from " + std::to_string(MinPealMinutes / 60) + ":" +
        (MinPealMinutes % 60 < 10 ? "0" : "") + std::to_string(MinPealMinutes % 60) + " to " +
        std::to_string(MaxPealMinutes / 60) + ":" + (MaxPealMinutes % 60 < 10 ? "0" : "") +
        std::to_string(MaxPealMinutes % 60);
    if (!ok || mins >= 60) {
        error = "must be written H:MM, " + range + ", not \"" + std::string(text) + "\"";
        return false;
    }
    const int total = hours * 60 + mins;
    if (total < MinPealMinutes || total > MaxPealMinutes) {
        error = "must be " + range + ", not " + std::string(text);
        return false;
    }
    minutes = total;
    return true;
}

} // namespace tellaby
