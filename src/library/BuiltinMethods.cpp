/*
 * Holds the built-in methods file as a fixed table of lines and joins them into the file's text.
 * The first entry is the version line that loadMethods compares with a file's first line. Each
 * later entry is a method written Name^Bells^Notation^LeadEndOffset^LeadLength, with notation
 * elements separated by "/" and "x" for a cross.
 */
#include "BuiltinMethods.h"

namespace tellaby {

// Thirty entries: the version line, then 29 methods, the Doubles methods with stage 5 and the
// Minor methods with stage 6. An extra initializer would not compile, and a missing one would
// leave an empty view at the end of the array.
const std::array<std::string_view, 30> BuiltinMethodLines = {
    "Version 1.2",
    "Plain Bob Doubles^5^5/1/5/1/5/1/5/1/5/125^-1^10",
    "New Bob Doubles^5^3/1/5/3/5/3/5/1/3/125^-1^10",
    "Winchendon Place Bob Doubles^5^345/1/5/123/5/123/5/1/345/125^-1^10",
    "St Hilary's Bob Doubles^5^3/145/125/3/5/3/125/145/3/125^-1^10",
    "Steadman Bob Doubles^5^5/1/5/3/125/3/5/1/5/1^-1^10",
    "Union Bob Doubles^5^3/1/5/1/345/1/5/1/3/1^-1^10",
    "St Martin's Bob Doubles^5^5/1/5/123/5/123/5/1/5/125^-1^10",
    "Shipway Place Bob Doubles^5^3/145/5/1/5/1/5/145/3/125^-1^10",
    "St Simon's Bob Doubles^5^5/1/5/3/5/3/5/1/5/125^-1^10",
    "Reverse Canterbury Pleasure Place Bob Doubles^5^345/1/5/1/5/1/5/1/345/125^-1^10",
    "Grandsire Doubles^5^3/1/5/1/5/1/5/1/5/1^0^10",
    "Steadman Doubles^5^3/1/5/3/1/3/1/3/5/1/3/1^2^6",
    "Erin Doubles^5^5/3/1/3/1/3^0^6",
    "Plain Bob Minor^6^x/16/x/16/x/16/x/16/x/16/x/12^-1^12",
    "Little Bob Minor^6^x/16/x/14/x/16/x/12^-1^8",
    "Double Oxford Bob Minor^6^x/14/x/36/x/56/x/36/x/14/x/12^-1^12",
    "St Clement's College Bob Minor^6^x/16/x/36/x/36/x/36/x/16/x/12^-1^12",
    "Double Court Bob Minor^6^x/14/x/36/x/16/x/36/x/14/x/16^-1^12",
    "Single Oxford Bob Minor^6^x/14/x/16/x/16/x/16/x/14/x/12^-1^12",
    "Kent Treble Bob Minor^6^34/x/34/16/x/12/x/16/x/12/x/16/x/12/x/16/x/12/x/16/34/x/34/16^-1^24",
    "Oxford Treble Bob Minor^6^x/34/x/16/x/12/x/16/x/12/x/16/x/12/x/16/x/12/x/16/x/34/x/16^-1^24",
    "Norwich Suprise Minor^6^x/34/x/14/x/12/x/36/x/34/x/16/x/34/x/36/x/12/x/14/x/34/x/16^-1^24",
    "Cambridge Suprise Minor^6^x/36/x/14/x/12/x/36/x/14/x/56/x/14/x/36/x/12/x/14/x/36/x/12^-1^24",
    "Beverley Suprise Minor^6^x/36/x/14/x/12/x/36/14/x/34/56/34/x/14/36/x/12/x/14/x/36/x/12^-1^24",
    "Surfleet Suprise Minor^6^x/36/x/14/x/12/x/36/14/x/12/56/12/x/14/36/x/12/x/14/x/36/x/12^-1^24",
    "Carlisle Suprise Minor^6^34/x/36/14/x/12/x/36/x/14/x/56/x/14/x/36/x/12/x/14/36/x/34/12^-1^24",
    "London Suprise Minor^6^36/x/36/14/x/12/x/36/14/x/14/36/14/x/14/36/x/12/x/14/36/x/36/12^-1^24",
    "Ipswich Suprise Minor^6^x/36/x/14/x/12/x/36/x/14/x/16/x/14/x/36/x/12/x/14/x/36/x/12^-1^24",
    "Bourne Suprise Minor^6^x/36/x/14/x/12/x/36/x/34/x/36/x/34/x/36/x/12/x/14/x/36/x/12^-1^24",
};

std::string builtinMethodsText()
{
    std::string text;
    // Every line, the last included, ends with CR LF, which splitLines reads as one break, so
    // splitting this text gives back exactly these 30 lines.
    for (std::string_view line : BuiltinMethodLines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace tellaby
