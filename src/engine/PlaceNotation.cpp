/*
 * Reads and writes place notation. Symbols map to places through a table built at compile time.
 * readChange turns one written change into a set of places, checks it against the stage and fills
 * in the implied end places. expandPlaceNotation splits a whole notation into such changes and
 * unfolds the two halves that a comma marks. changesText writes changes back in the same
 * dot-separated form, and stageName and stageOfName convert between a stage and its name both
 * ways; failures return false with a sentence in the error string.
 */
#include "PlaceNotation.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tellaby {

char placeSymbol(int place)
{
    return place >= 1 && place <= MaxStage ? PlaceSymbols[static_cast<std::size_t>(place - 1)]
                                           : '?';
}

namespace {

// The place of each byte, 0 for none: every notation character is looked up here.
constexpr std::array<std::uint8_t, 256> PlaceOfByte = [] {
    // Bytes that are no symbol stay 0, so placeOfSymbol gives 0 for them.
    std::array<std::uint8_t, 256> places{};
    for (std::size_t i = 0; i < PlaceSymbols.size(); ++i) {
        const char symbol = PlaceSymbols[i];
        places[static_cast<unsigned char>(symbol)] = static_cast<std::uint8_t>(i + 1);
        // Letter symbols are also accepted in lower case, mapped to the same place.
        if (symbol >= 'A' && symbol <= 'Z')
            places[static_cast<unsigned char>(symbol - 'A' + 'a')] =
                static_cast<std::uint8_t>(i + 1);
    }
    return places;
}();

} // namespace

int placeOfSymbol(char symbol)
{
    return PlaceOfByte[static_cast<unsigned char>(symbol)];
}

namespace {

constexpr std::array<std::string_view, MaxStage + 1> StageNames = {
    "",        "",          "",         "Singles",   "Minimus", "Doubles",
    "Minor",   "Triples",   "Major",    "Caters",    "Royal",   "Cinques",
    "Maximus", "Sextuples", "Fourteen", "Septuples", "Sixteen"};

bool isCross(char c)
{
    return c == 'x' || c == 'X' || c == '-';
}

// One change as written, checked against the stage and completed with its implied places.
bool readChange(std::string_view text, int stage, PlaceSet& change, std::string& error)
{
    // A lone cross swaps every pair and makes no places, so it is stored as the empty set.
    if (text.size() == 1 && isCross(text[0])) {
        if (stage % 2 != 0) {
            error = "a cross (x) needs an even number of bells, and " +
                    std::string(stageName(stage)) + " has " + std::to_string(stage);
            return false;
        }
        change = 0;
        return true;
    }
    PlaceSet named = 0;
    for (const char c : text) {
        const int place = placeOfSymbol(c);
        if (place > stage) {
            // Appended in turn: "literal" + std::string(...) makes GCC 12 warn of an
            // overlap (-Wrestrict) that cannot happen.
            error.assign(1, '"')
                .append(text)
                .append("\" names ")
                .append(placeName(place))
                .append(", but ")
                .append(stageName(stage))
                .append(" has only ")
                .append(std::to_string(stage))
                .append(" places");
            return false;
        }
        named |= placeBit(place);
    }
    // Callers pass only text whose characters all have a place, so named is never empty and both
    // searches stop. Lowest and highest end as the 0-based indexes of the outermost named places.
    int lowest = 0;
    while ((named & placeBit(lowest + 1)) == 0)
        ++lowest;
    int highest = stage - 1;
    while ((named & placeBit(highest + 1)) == 0)
        --highest;
    // Places below the lowest and above the highest pair off; an odd count there means
    // the end place is made too.
    if (lowest % 2 != 0)
        named |= 1;
    // Worked: on 6, "4" has lowest 3, which is odd, so 1st is added; above it 6-1-3 = 2 places
    // pair off, giving 14. On 6, "3" has 3 places above it, so 6th is added, giving 36.
    if ((stage - 1 - highest) % 2 != 0)
        named |= placeBit(stage);

    int previous = -1;
    for (int p = 0; p < stage; ++p) {
        if ((named & placeBit(p + 1)) == 0)
            continue;
        // Bells between two made places must cross in pairs: on 6, "13" becomes 136, and the
        // single 2nd between 1 and 3 fails.
        if (previous >= 0 && (p - previous - 1) % 2 != 0) {
            error = placeName(previous + 1) + " and " + placeName(p + 1) +
                    " leave an odd number of places between them in \"" + std::string(text) + "\"";
            return false;
        }
        previous = p;
    }
    change = named;
    return true;
}

} // namespace

std::string placeName(int place)
{
    const char* suffix = place == 1 ? "sts" : place == 2 ? "nds" : place == 3 ? "rds" : "ths";
    return std::to_string(place) + suffix;
}

std::string changesText(const std::vector<PlaceSet>& changes, int stage)
{
    std::string text;
    for (const PlaceSet change : changes) {
        if (!text.empty())
            text += '.';
        // A cross is written as x with no places after it.
        if (change == 0)
            text += 'x';
        for (int p = 1; p <= stage; ++p)
            if ((change & placeBit(p)) != 0)
                text += placeSymbol(p);
    }
    return text;
}

std::string_view stageName(int stage)
{
    return stage >= MinStage && stage <= MaxStage ? StageNames[static_cast<std::size_t>(stage)]
                                                  : std::string_view();
}

int stageOfName(std::string_view word)
{
    // Names are compared case-insensitively, so "minor" and "MINOR" both give 6; no match gives 0.
    for (int stage = MinStage; stage <= MaxStage; ++stage) {
        const std::string_view name = StageNames[static_cast<std::size_t>(stage)];
        if (name.size() != word.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) ==
                   std::tolower(static_cast<unsigned char>(word[i]));
        if (same)
            return stage;
    }
    return 0;
}

bool expandPlaceNotation(std::string_view notation, int stage, std::vector<PlaceSet>& lead,
                         std::string& error)
{
    lead.clear();
    error.clear();
    if (stage < MinStage || stage > MaxStage) {
        error = "the stage must be " + std::to_string(MinStage) + " to " +
                std::to_string(MaxStage) + " bells, not " + std::to_string(stage);
        return false;
    }

    // The changes of each half as written; a comma starts the second half.
    std::size_t halfStart[2] = {0, 0};
    int halves = 1;
    std::string change; // the places of the change being read
    auto endChange = [&]() {
        if (change.empty())
            return true;
        PlaceSet set = 0;
        if (!readChange(change, stage, set, error))
            return false;
        lead.push_back(set);
        change.clear();
        return true;
    };

    for (const char c : notation) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        // x and X are always read as crosses, never as places, whatever the table holds for them.
        if (placeOfSymbol(c) != 0 && c != 'x' && c != 'X') {
            change += c;
            continue;
        }
        // Any non-place character ends the change being read; several such characters in a row add
        // nothing, since an empty change is skipped.
        if (!endChange())
            return false;
        if (isCross(c)) {
            // A cross is a change of its own even with no dot around it, as in "x16x16".
            if (!readChange(std::string_view(&c, 1), stage, lead.emplace_back(), error))
                return false;
        } else if (c == ',') {
            if (halves == 2) {
                error = "more than one comma: a comma splits the lead into two halves";
                return false;
            }
            if (lead.empty()) {
                error = "nothing before the comma";
                return false;
            }
            // halfStart[1] records how many changes the first half holds.
            halfStart[halves++] = lead.size();
        } else if (c != '.') {
            error.assign(1, '"').append(1, c).append(
                "\" is not a place, a cross (x), \".\" or \",\"");
            // A control or non-ASCII byte is not echoed into the message.
            if (static_cast<unsigned char>(c) >= 0x80 || c < ' ')
                error = "a character that is not a place, a cross (x), \".\" or \",\"";
            return false;
        }
    }
    if (!endChange())
        return false;
    if (lead.empty()) {
        error = "no changes";
        return false;
    }
    if (halves == 1)
        return true;
    if (lead.size() == halfStart[1]) {
        error = "nothing after the comma";
        return false;
    }

    // Each half is a palindrome about its last change: unfold both in place, the second
    // first (moved to where it ends up, then mirrored), so that the first half's changes
    // stay where they are and the lead needs no other storage.
    const std::size_t first = halfStart[1];
    const std::size_t second = lead.size() - first;
    // Each half of n written changes unfolds to 2n-1. Worked: a.b.c,d gives first 3 and second 1,
    // so 3+3+1+1-2 = 6 changes: a b c b a d.
    lead.resize(2 * first + 2 * second - 2);
    const auto at = [&lead](std::size_t i) {
        return lead.begin() + static_cast<std::ptrdiff_t>(i);
    };
    // The second half moves first so that it ends at index 2*first-1+second, clear of where the
    // first half's mirror will be written.
    std::move_backward(at(first), at(first + second), at(2 * first - 1 + second));
    for (std::size_t i = 1; i < second; ++i)
        lead[2 * first - 1 + second - 1 + i] = lead[2 * first - 1 + second - 1 - i];
    // The mirror copies the first half backwards after its last change. Its source indexes stay
    // below first, so they are read before anything overwrites them.
    for (std::size_t i = 1; i < first; ++i)
        lead[first - 1 + i] = lead[first - 1 - i];
    return true;
}

} // namespace tellaby
