#include "engine/WorkHint.h"

#include "engine/PlaceNotation.h"

#include <cctype>

namespace tellaby {

namespace {

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

std::string hintForPiece(const std::string& words)
{
    if (words.empty())
        return words;
    // A place is something the ringer does: "make", "lead", "lie behind"; so is a call.
    if (startsWith(words, "lead") || startsWith(words, "lie behind") ||
        startsWith(words, "make ") || startsWith(words, "run "))
        return "Here you " + words;
    // Going in and coming out, told as "goes in quick", are the ringer's own here.
    if (startsWith(words, "goes in "))
        return "Here you go in " + words.substr(8);
    if (startsWith(words, "comes out "))
        return "Here you come out " + words.substr(10);
    if (startsWith(words, "long "))
        return "Here you make " + words;
    if (std::isdigit(static_cast<unsigned char>(words[0])))
        return "Here you ring " + words;
    std::string hint = words;
    hint[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(hint[0])));
    return hint;
}

std::string workDueAt(const std::vector<LeadWork>& work, const RowBlock& rows, int bell, int row)
{
    if (row < 1 || row > rows.changes)
        return {};
    if (const WorkPiece* piece = pieceDueAt(work, row, rows.changes))
        return hintForPiece(piece->words);
    const int from = rows.placeOf(row - 1, bell);
    const int to = rows.placeOf(row, bell);
    if (from == 0 || to == 0)
        return {};
    if (to == from)
        return "Here you stay in " + placeName(to);
    return std::string("Here you go ") + (to > from ? "up" : "down") + " to " + placeName(to);
}

} // namespace tellaby
