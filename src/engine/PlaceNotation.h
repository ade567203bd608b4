#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tellaby {

// The stages the library, the user's own methods and the companion's --pn ring.
inline constexpr int MinStage = 3;
inline constexpr int MaxStage = 16;

// Bells and places 1 to 16 as ringers write them: 10 is 0, then E T A B C D.
inline constexpr std::string_view PlaceSymbols = "1234567890ETABCD";

// The symbol of a bell or place 1..16; '?' outside.
char placeSymbol(int place);
// The place (1..16) a symbol names, case-insensitively; 0 for any other character.
int placeOfSymbol(char symbol);
// "Singles" (3) to "Sixteen" (16); empty outside MinStage..MaxStage.
std::string_view stageName(int stage);
// The stage a word names ("major", "Maximus", case-insensitively), or 0.
int stageOfName(std::string_view word);

// One change: bit p - 1 is set when place p is made. No bit set is the cross.
using PlaceSet = std::uint32_t;

// The change that makes place P (1-based) alone; places combine with |.
constexpr PlaceSet placeBit(int place)
{
    return PlaceSet{1} << (place - 1);
}

// "1sts", "2nds", "10ths": a place as ringers say it.
std::string placeName(int place);
// Changes as ringers read them back: each change's made places in symbols, "x" for a
// cross, joined by "." ("x.14.x.12").
std::string changesText(const std::vector<PlaceSet>& changes, int stage);

// Expands standard place notation into the changes of one lead, implied places added
// and a comma's halves unfolded as palindromes. Clears Lead first; on failure Lead is
// meaningless and Error says what is wrong in a ringer's words (for example "1sts and
// 3rds leave an odd number of places between them in "13""), else Error is cleared.
bool expandPlaceNotation(std::string_view notation, int stage, std::vector<PlaceSet>& lead,
                         std::string& error);

} // namespace tellaby
