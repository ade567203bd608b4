#pragma once

#include "Method.h"
#include "Status.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tellaby {

inline constexpr std::string_view MethodsFileName = "Methods.tby";
inline constexpr std::string_view MethodsBackupName = "Methods.tby.bak";
inline constexpr std::string_view FillComboError = "Error in fill combo - terminating";

// "Cannot create Methods file" and its advice, four lines separated by LF CR.
const std::string& cannotCreateMethodsMessage();
// The same with Detail (what could not be written, and why) as its second line.
std::string cannotCreateMethodsMessage(std::string_view detail);

// The line of the methods file that holds the method of slot Slot: the version line is
// line 1, and no line is skipped.
constexpr std::size_t methodLineNumber(int slot)
{
    return static_cast<std::size_t>(slot) + 2;
}

// Where a problem of the methods file lies and what it is, so that a ringer can find it:
// "line 5, Name: What", or "line 5: What" for a line without a name. A long name is
// shortened.
std::string methodLineMessage(std::size_t line, std::string_view name, std::string_view what);

// A methods-file notation as the file reads it: each element between "/" one change. An
// element makes the places 1 to 9 it names anywhere in it, and a last place left without a
// partner; every other pair of places crosses. Changes holds bit p - 1 for each place p made.
// Reading stops at the first element that names a place after an odd number of unnamed ones
// (or beyond Bells): Changes then holds the elements before it, and WrongElement is its
// 0-based index and WrongPlace the place it names; WrongElement is -1 when there is none.
struct MethodsFileLead {
    std::vector<std::uint32_t> changes;
    int wrongElement = -1;
    int wrongPlace = 0;
};
// Bells is 1 to 8; outside that, Changes is empty and WrongElement 0.
void readMethodsFileLead(std::string_view notation, int bells, MethodsFileLead& lead);

// A methods-file notation ("x/16/x/16", elements between "/") on Bells bells written as
// standard place notation ("x.16.x.16") of the same changes: each element becomes the
// places the file's own reading makes (the places 1 to 9 it names, and a last place left
// without a partner), or "x" when it makes none. Empty when the file's reading fails (a
// place after an odd number of unnamed ones, Bells outside 1..8), where the file has no
// course either. For the built-in methods this is the notation with each "/" made a ".".
std::string standardNotation(std::string_view methodsFileNotation, int bells);

// The changes of one lead of a methods-file method: the file writes out a whole lead,
// element by element, one change each ("/" between them). Its LeadLength only places the
// drawn rules (Grandsire's and Steadman's are offset), so the place bells go by this.
int leadElementCount(std::string_view methodsFileNotation);

// A path as UTF-8 text, for messages.
std::string pathText(const std::filesystem::path& path);

// The text of a methods file as UTF-8. It ends at a NUL byte; a UTF-8 byte-order mark at
// its start is dropped; the rest is kept as it is when it is valid UTF-8 and read as
// Windows-1252 otherwise, so that names typed in either encoding show as typed.
std::string decodeMethodsText(std::string_view bytes);

// Splits text into lines: CR LF, a lone CR and a lone LF each end a line; a break at
// the very end adds no empty line; a NUL byte ends the text.
std::vector<std::string_view> splitLines(std::string_view text);

// Parses one method line ("Name^Bells^Notation^LeadEndOffset^LeadLength") into
// Method, storing each field as it is read, so a failing line leaves the fields read
// before the failure. Fields after the fifth are ignored. Returns false when a number
// field is missing, empty or not a number; Problem then says which, in a ringer's words
// ("fewer than five fields (found 4)", "the bells field \"five\" is not a number").
bool parseMethodLine(std::string_view line, Method& method, std::string* problem = nullptr);

// Parses the method lines (every line after the version line) into the table, at most
// MaxMethods of them; later lines are ignored. Returns the number of methods, or -1
// when a line fails to parse; FailedLine then gets that line's 1-based number, and
// Problem the line, the method and what is wrong (MethodLineMessage).
int parseMethodLines(const std::vector<std::string_view>& lines, MethodTable& methods,
                     std::size_t* failedLine = nullptr, std::string* problem = nullptr);

// The same, leaving out every line that fails to parse: at most MaxMethods methods, the lines
// after them ignored. Skipped gets the 1-based numbers of the lines left out, and Problem
// (when given) the first one's line, method and what is wrong (methodLineMessage).
int parseMethodLinesSkipping(const std::vector<std::string_view>& lines, MethodTable& methods,
                             std::vector<std::size_t>& skipped, std::string* problem = nullptr);

// The words for lines of the methods file that were left out: "The game left out line 3 of
// Methods.tby and goes on with the rest of the file." (the first ten lines named, then how
// many more).
std::string skippedLinesMessage(const std::vector<std::size_t>& lines);

// Reads a whole file as bytes; false when it cannot be opened or read.
bool readWholeFile(const std::filesystem::path& path, std::string& text);

// Writes bytes to a temporary file beside Path and renames it into place, so that
// Path is never left half-written. False when anything fails; Error then gets the
// system's reason.
bool writeFileReplacing(const std::filesystem::path& path, std::string_view bytes,
                        std::error_code* error = nullptr);

// Where an out-of-date methods file is kept before it is replaced: Methods.tby.bak, or
// Methods.tby.bak2, .bak3 ... when earlier backups exist; empty when all are taken.
inline constexpr int MaxBackups = 99;
std::filesystem::path freeBackupPath(const std::filesystem::path& folder);

// Creates or replaces the methods file with the built-in library. On failure, Error gets
// the system's reason.
Status writeDefaultMethods(const std::filesystem::path& path, std::error_code* error = nullptr);

struct LoadResult {
    bool loaded = false; // false: the table must not be used, and the program ends
    int count = 0;       // methods loaded into slots 0 .. Count - 1
    // The messages to show, in order; each one ends the program. Each keeps its usual
    // first line and has a second that says where the problem lies and what it is.
    std::vector<std::string> errors;
    // When a file with a wrong version line was replaced: where the old one is kept, and
    // the message that tells the user so. It is shown once, before any error, and does
    // not end the program.
    std::filesystem::path backup;
    std::string notice;
    // Method lines that could not be read were left out, the rest of the file loaded (the
    // file is not changed): their numbers, and the message for the first, with its usual
    // first line (FillComboError) though the program goes on.
    std::vector<std::size_t> skippedLines;
    std::string skippedProblem;
};

// Loads the methods file in Folder into the table (decoded by DecodeMethodsText). A
// missing file is first written from the built-in library; a file whose first line is
// not the version line is kept as a backup (freeBackupPath) and replaced by the built-in
// library. A method line that cannot be read is left out (skippedLines). Shows nothing:
// the result says what the user must be told.
LoadResult loadMethods(const std::filesystem::path& folder, MethodTable& methods);

} // namespace tellaby
