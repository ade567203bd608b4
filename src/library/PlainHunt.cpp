/*
 * Builds the title and place notation of plain hunt on stages PlainHuntFirstStage to
 * PlainHuntLastStage, and reads a title back into its stage; outside that range each function
 * gives an empty string or 0, so a caller can test any of the three results for that.
 */
#include "library/PlainHunt.h"

#include <cctype>

namespace tellaby {

std::string plainHuntTitle(int stage)
{
    if (stage < PlainHuntFirstStage || stage > PlainHuntLastStage)
        return {};
    return "Plain Hunt on " + std::to_string(stage);
}

std::string plainHuntNotation(int stage)
{
    if (stage < PlainHuntFirstStage || stage > PlainHuntLastStage)
        return {};
    constexpr std::string_view Symbols = "1234567890ETABCD";
    // The stage's own bell symbol as the back place: stage 6 gives '6', stage 12 gives 'T', stage
    // 16 gives 'D'.
    const char n = Symbols[static_cast<std::size_t>(stage - 1)];
    std::string notation;
    // Stage elements of each kind give 2n changes: stage 6 appends "x16" six times; stage 5 gives
    // "5.1", then ".5.1" four more times.
    for (int i = 0; i < stage; ++i) {
        if (stage % 2 == 0) {
            notation += 'x';
            notation += '1';
            notation += n;
        } else {
            if (i > 0)
                notation += '.';
            notation += n;
            notation += ".1";
        }
    }
    return notation;
}

int plainHuntStageOf(std::string_view title)
{
    // The words, lower case, one space between.
    std::string words;
    for (const char c : title) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!words.empty() && words.back() != ' ')
                words += ' ';
            continue;
        }
        words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Leading spaces were never added, and this drops a trailing one, so "  Plain Hunt on 6 "
    // reads as "plain hunt on 6".
    if (!words.empty() && words.back() == ' ')
        words.pop_back();
    constexpr std::string_view Prefix = "plain hunt on ";
    if (words.size() <= Prefix.size() || words.compare(0, Prefix.size(), Prefix) != 0)
        return 0;
    const std::string_view number = std::string_view(words).substr(Prefix.size());
    // The prefix test left at least one character, so front() is safe; this refuses "06" and
    // anything over two digits before the range check.
    if (number.size() > 2 || number.front() == '0')
        return 0;
    int stage = 0;
    for (const char c : number) {
        if (c < '0' || c > '9')
            return 0;
        stage = stage * 10 + (c - '0');
    }
    return stage >= PlainHuntFirstStage && stage <= PlainHuntLastStage ? stage : 0;
}

} // namespace tellaby
