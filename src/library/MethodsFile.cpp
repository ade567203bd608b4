/*
 * Loads the methods file into a MethodTable. It creates the file from the built-in lines when it
 * is missing, and replaces it, after keeping a backup, when its first line is not the built-in
 * version line. Bytes go from readWholeFile through decodeMethodsText and splitLines to
 * parseMethodLinesSkipping, which fills the table by way of parseMethodLine and tryStrToInt. The
 * views from splitLines point into the decoded text, so that text must outlive them. Writes go
 * through writeFileReplacing's temporary file, and the remaining functions turn notation into
 * place bitmasks or standard notation and build error and notice texts.
 */
#include "MethodsFile.h"

#include "BuiltinMethods.h"
#include "IntConv.h"
#include "Maker.h"
#include "TextDecoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tellaby {

// Built once on first use, ending with the support contact from Maker.h.
const std::string& cannotCreateMethodsMessage()
{
    // The break between lines is LF CR, in that order.
    static const std::string Message =
        std::string("Cannot create Methods file\n\r"
                    "Please check that disk is not write protected\n\r"
                    "\n\r"
                    "Support available from ") +
        SupportEmail;
    return Message;
}

// Puts Detail on a line of its own after the first line: the second part starts at the first
// break, so the result reads first line, break, Detail, break, then the rest unchanged.
std::string cannotCreateMethodsMessage(std::string_view detail)
{
    const std::string& plain = cannotCreateMethodsMessage();
    const std::size_t firstBreak = plain.find("\n\r");
    return plain.substr(0, firstBreak) + "\n\r" + std::string(detail) + plain.substr(firstBreak);
}

std::string methodLineMessage(std::size_t line, std::string_view name, std::string_view what)
{
    std::string message = "line " + std::to_string(line);
    if (!name.empty())
        message += ", " + shortenUtf8(name, 60);
    return message + ": " + std::string(what);
}

// Turns each "/"-separated element into a bitmask of the places it makes, with bit j for place j +
// 1, stopping at the first element that cannot be rung. Lead is always reset first, so Changes
// holds only the elements read before any wrong one. A stage outside 1 to 8 flags element 0
// without reading anything.
void readMethodsFileLead(std::string_view notation, int bells, MethodsFileLead& lead)
{
    lead.changes.clear();
    lead.wrongElement = -1;
    lead.wrongPlace = 0;
    if (bells < 1 || bells > 8) {
        lead.wrongElement = 0;
        return;
    }
    std::size_t start = 0;
    for (int element = 0;; ++element) {
        const std::size_t slash = notation.find('/', start);
        const std::string_view text = notation.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Only digits matter: bit p is set when the element names place p anywhere.
        unsigned named = 0;
        for (const char c : text)
            if (c >= '1' && c <= '9')
                named |= 1u << (c - '0');
        std::uint32_t made = 0;
        // J walks the row from the front: a named place is made alone, otherwise the bells at j
        // and j + 1 cross. For example, "3" on 6 bells: 1-2 cross, place 3 is made, 4-5 cross, and
        // the unpaired 6th is made, giving "36".
        for (int j = 0; j < bells;) {
            if (named & (1u << (j + 1))) {
                made |= 1u << j;
                j += 1;
            } else if (named & (1u << (j + 2))) {
                lead.wrongElement = element;
                lead.wrongPlace = j + 2;
                return;
            } else if (j + 1 == bells) {
                made |= 1u << j; // an unpaired last place has nothing to cross with
                j += 1;
            } else {
                // A pair with neither place named crosses. An element with no digits, "x" or
                // empty, crosses every pair, and on an odd stage makes the last place: an empty
                // element on 5 bells reads as "5".
                j += 2;
            }
        }
        lead.changes.push_back(made);
        // The last element has no "/" after it, so the count of elements is always the count of
        // slashes plus one.
        if (slash == std::string_view::npos)
            return;
        start = slash + 1;
    }
}

// Writes the elements joined by ".", each as its made places in ascending order, or "x" when none.
// "x/16/x/12" on 6 bells gives "x.16.x.12", and "3" on 5 bells gives "3" since 1-2 and 4-5 cross.
std::string standardNotation(std::string_view methodsFileNotation, int bells)
{
    MethodsFileLead lead;
    readMethodsFileLead(methodsFileNotation, bells, lead);
    // A wrong element, reached or not, gives no notation.
    if (lead.wrongElement >= 0)
        return {};
    std::string standard;
    standard.reserve(methodsFileNotation.size() + 1);
    for (const std::uint32_t made : lead.changes) {
        if (!standard.empty())
            standard += '.';
        if (made == 0)
            standard += 'x';
        for (int p = 0; p < bells; ++p)
            if (made & (1u << p))
                standard += static_cast<char>('1' + p);
    }
    return standard;
}

// Copies the path's UTF-8 bytes into a plain string.
std::string pathText(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Anything from the first NUL byte on is dropped, and a leading UTF-8 byte order mark is removed
// before the text is decoded.
std::string decodeMethodsText(std::string_view bytes)
{
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    if (bytes.starts_with(Utf8ByteOrderMark))
        bytes.remove_prefix(Utf8ByteOrderMark.size());
    return decodeUtf8OrWindows1252(bytes);
}

// CR, LF and CR LF each end a line, and CR LF counts as one break. LF CR counts as two breaks, so
// an empty line stands between. Empty lines inside the text are kept, but a break at the very end
// adds no empty last line: "a\r\n\r\nb\r\n" gives "a", "", "b". The views point into Text.
std::vector<std::string_view> splitLines(std::string_view text)
{
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);

    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// The appended "^" lets the last field end like the others, and any text after the fifth field is
// ignored. Only the three number fields can fail: a missing field comes back empty and tryStrToInt
// refuses it. On failure Method is already partly filled, its name at least, which
// parseMethodLines uses in its message.
bool parseMethodLine(std::string_view Line, Method& method, std::string* problem)
{
    std::string buffer(Line);
    buffer += '^';
    std::string_view rest = buffer;

    // The text before the next "^", removed with its "^"; empty, and Missing set, when
    // none is left.
    bool Missing = false;
    auto take = [&rest, &Missing]() -> std::string_view {
        const std::size_t caret = rest.find('^');
        if (caret == std::string_view::npos) {
            Missing = true;
            return {};
        }
        const std::string_view field = rest.substr(0, caret);
        rest.remove_prefix(caret + 1);
        return field;
    };
    // Says why the number field Text (called What) is refused, then fails.
    auto refuse = [&](std::string_view what, std::string_view text) {
        // With no Problem wanted, the field is refused without a reason.
        if (problem == nullptr)
            return false;
        // Reasons are tried in order: a blank line, then too few fields, counted as the carets in
        // the original line plus one, then an empty field, then text that is not a number.
        if (Line.find_first_not_of(" \t") == std::string_view::npos)
            *problem = "the line is blank; every line after the first must be a method";
        else if (Missing)
            *problem = "fewer than five fields (found " +
                       std::to_string(std::count(Line.begin(), Line.end(), '^') + 1) +
                       "; a method line is Name^Bells^Notation^LeadEndOffset^LeadLength)";
        else if (text.empty())
            *problem = "the " + std::string(what) + " field is empty";
        else
            *problem = "the " + std::string(what) + " field \"" + shortenUtf8(text, 30) +
                       "\" is not a number";
        return false;
    };

    std::int32_t number = 0;
    method.name = std::string(take());
    if (const std::string_view field = take(); !tryStrToInt(field, number))
        return refuse("bells", field);
    // Only the low 8 bits of the number are kept, so 261 would be stored as 5.
    method.bells = static_cast<std::uint8_t>(number & 0xFF);
    method.notation = std::string(take());
    if (const std::string_view field = take(); !tryStrToInt(field, number))
        return refuse("lead-end offset", field);
    method.leadEndOffset = number;
    if (const std::string_view field = take(); !tryStrToInt(field, number))
        return refuse("lead length", field);
    method.leadLength = number;
    return true;
}

// Reads every line after the first, the version line, into the table until MaxMethods are read,
// ignoring the rest. It stops at the first bad line and returns -1, setting the failed 1-based
// line and its message when asked. Line is stored 1-based, as i + 1.
int parseMethodLines(const std::vector<std::string_view>& lines, MethodTable& methods,
                     std::size_t* failedLine, std::string* problem)
{
    int count = 0;
    for (std::size_t i = 1; i < lines.size() && count < MaxMethods; ++i) {
        Method& method = methods[static_cast<std::size_t>(count)];
        // Set before parsing, so a failed entry also carries its line number.
        method.line = i + 1;
        std::string what;
        if (!parseMethodLine(lines[i], method, problem != nullptr ? &what : nullptr)) {
            if (failedLine != nullptr)
                *failedLine = i + 1;
            if (problem != nullptr)
                *problem = methodLineMessage(i + 1, method.name, what);
            return -1;
        }
        ++count;
    }
    return count;
}

// Reads as parseMethodLines does but goes on past bad lines. A failed line's slot is reused by the
// next line, since Count does not advance, and Skipped lists the 1-based numbers of all bad lines.
// Problem describes only the first.
int parseMethodLinesSkipping(const std::vector<std::string_view>& lines, MethodTable& methods,
                             std::vector<std::size_t>& skipped, std::string* problem)
{
    skipped.clear();
    int count = 0;
    for (std::size_t i = 1; i < lines.size() && count < MaxMethods; ++i) {
        Method& method = methods[static_cast<std::size_t>(count)];
        method.line = i + 1;
        std::string what;
        if (parseMethodLine(lines[i], method, &what)) {
            ++count;
            continue;
        }
        if (skipped.empty() && problem != nullptr)
            *problem = methodLineMessage(i + 1, method.name, what);
        skipped.push_back(i + 1);
    }
    return count;
}

std::string skippedLinesMessage(const std::vector<std::size_t>& lines)
{
    constexpr std::size_t Named = 10;
    std::string list;
    const std::size_t named = std::min(lines.size(), Named);
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0)
            list += i + 1 == named && lines.size() <= Named ? " and " : ", ";
        list += std::to_string(lines[i]);
    }
    if (lines.size() > Named)
        list += " and " + std::to_string(lines.size() - Named) + " more";
    return std::string("The game left out ") + (lines.size() == 1 ? "line " : "lines ") + list +
           " of " + std::string(MethodsFileName) + " and goes on with the rest of the file.";
}

// Only a regular file is read, in binary so the bytes come unchanged. Reaching the end sets the
// stream's fail and eof flags, so only bad() counts as an error.
bool readWholeFile(const std::filesystem::path& path, std::string& text)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes the whole text to Path plus ".tmp" and only then renames it over Path, so Path is touched
// only after the write and flush have succeeded. On any failure the temporary file is removed and
// Error receives the reason, or io_error when none is known.
bool writeFileReplacing(const std::filesystem::path& path, std::string_view bytes,
                        std::error_code* error)
{
    // The streams do not say why they failed; the C library's errno usually does.
    auto fail = [&](std::error_code why) {
        if (error != nullptr)
            *error = why ? why : std::make_error_code(std::errc::io_error);
        return false;
    };
    auto lastError = [] { return std::error_code(errno, std::generic_category()); };

    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::error_code ec;
    {
        // Errno is cleared so an earlier value is not reported. An errno still zero gives an empty
        // code, which fail turns into io_error.
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return fail(lastError());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            const std::error_code why = lastError();
            out.close();
            std::filesystem::remove(temporary, ec);
            return fail(why);
        }
    }
    // The rename replaces an existing file at Path.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        const std::error_code why = ec;
        std::filesystem::remove(temporary, ec);
        return fail(why);
    }
    return true;
}

// On failure the Status carries the plain cannot-create message, while Error receives the system's
// reason.
Status writeDefaultMethods(const std::filesystem::path& path, std::error_code* error)
{
    if (!writeFileReplacing(path, builtinMethodsText(), error))
        return Status::fail(cannotCreateMethodsMessage());
    return {};
}

// Tries the backup name, then the name with 2 to MaxBackups appended, returning the first that
// does not exist, or an empty path when all are taken. Symlink status is used, so a dangling link
// counts as taken.
std::filesystem::path freeBackupPath(const std::filesystem::path& folder)
{
    // An earlier backup may hold the user's own methods: it is never overwritten.
    for (int n = 1; n <= MaxBackups; ++n) {
        std::filesystem::path candidate = folder / MethodsBackupName;
        if (n > 1)
            candidate += std::to_string(n);
        std::error_code ec;
        if (std::filesystem::symlink_status(candidate, ec).type() ==
            std::filesystem::file_type::not_found)
            return candidate;
    }
    return {};
}

// A missing file is first written from the built-ins. The file is then read, decoded and split,
// and replaced if its first line is wrong, and its method lines are parsed. A file that cannot be
// read, or has no lines, returns with the error and Loaded left false.
LoadResult loadMethods(const std::filesystem::path& folder, MethodTable& methods)
{
    LoadResult result;
    const std::filesystem::path path = folder / MethodsFileName;
    auto report = [&result](std::string message) { result.errors.push_back(std::move(message)); };
    auto fillCombo = [&report](std::string_view detail) {
        report(std::string(FillComboError) + '\n' + std::string(detail));
    };
    auto cannotWrite = [](const std::filesystem::path& file, const std::error_code& why) {
        return "could not write " + pathText(file) + ": " + why.message();
    };

    std::error_code ec;
    // A failed write is only reported: the read that follows then decides whether loading goes on.
    if (!std::filesystem::exists(path, ec)) {
        std::error_code why;
        if (!writeDefaultMethods(path, &why).ok())
            report(cannotCreateMethodsMessage(cannotWrite(path, why)));
    }

    std::string bytes;
    if (!readWholeFile(path, bytes)) {
        fillCombo("cannot read " + pathText(path));
        return result;
    }
    std::string text = decodeMethodsText(bytes);
    std::vector<std::string_view> lines = splitLines(text);
    if (lines.empty()) {
        fillCombo(pathText(path) + " is empty");
        return result;
    }

    // The backup must be written before the defaults replace the file, so the user's lines are
    // never lost. Each step runs only if the one before succeeded.
    if (lines[0] != BuiltinMethodLines[0]) {
        // Keep the user's own file before it is replaced; if that cannot be done, the
        // file stays as it is and its lines are read unchanged.
        const std::filesystem::path backup = freeBackupPath(folder);
        std::string failure;
        std::error_code why;
        if (backup.empty())
            failure = "the old file was not replaced, because " +
                      pathText(folder / MethodsBackupName) + " and .bak2 to .bak" +
                      std::to_string(MaxBackups) + " are all taken";
        else if (!writeFileReplacing(backup, bytes, &why))
            failure = "could not keep the old file as " + pathText(backup) + ": " + why.message() +
                      "; it was not replaced";
        else if (!writeDefaultMethods(path, &why).ok())
            failure = cannotWrite(path, why);
        // On any failure the old file's lines, first line included, are parsed as they stand.
        if (!failure.empty()) {
            report(cannotCreateMethodsMessage(failure));
        } else {
            result.backup = backup;
            result.notice = "The first line of " + std::string(MethodsFileName) + " was \"" +
                            shortenUtf8(lines[0], 40) + "\", not \"" +
                            std::string(BuiltinMethodLines[0]) +
                            "\", so the file has been replaced by the built-in methods.\n"
                            "Your old file is kept as " +
                            pathText(backup) +
                            ": copy your own methods from it into the new file, below its "
                            "first line.";
            if (!readWholeFile(path, bytes)) {
                fillCombo("cannot read " + pathText(path));
                return result;
            }
            // Lines still point into the old Text, so they are split again at once from the new
            // one.
            text = decodeMethodsText(bytes);
            lines = splitLines(text);
        }
    }

    std::string problem;
    // The first line is never parsed as a method. Loaded is set even when no line gave a method,
    // and a skipped-lines problem is recorded only when some line was left out.
    result.count = parseMethodLinesSkipping(lines, methods, result.skippedLines, &problem);
    if (!result.skippedLines.empty())
        result.skippedProblem = std::string(FillComboError) + '\n' + problem;
    result.loaded = true;
    return result;
}

// Counts the slashes plus one, so an empty notation counts as one element, as readMethodsFileLead
// reads it.
int leadElementCount(std::string_view methodsFileNotation)
{
    return static_cast<int>(
               std::count(methodsFileNotation.begin(), methodsFileNotation.end(), '/')) +
           1;
}

} // namespace tellaby
