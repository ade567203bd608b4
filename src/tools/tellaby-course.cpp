// tellaby-course: prints the plain course of a ringing method, its path pieces, or a
// picture of one bell's line, from the same engine as the game. It reads the game's
// methods file but never writes it.
#include "engine/Course.h"
#include "engine/Pieces.h"
#include "engine/PlaceNotation.h"
#include "engine/PlainCourse.h"
#include "library/BuiltinMethods.h"
#include "library/IntConv.h"
#include "library/Method.h"
#include "library/MethodsFile.h"
#include "library/TextDecoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using namespace tellaby;

constexpr const char* Usage =
    "usage: tellaby-course [--methods FILE] [--pieces | --bell N] METHOD-NAME\n"
    "       tellaby-course --notation NOTATION --bells N [--pieces | --bell N]\n"
    "       tellaby-course --pn NOTATION --stage N [--pieces | --bell N]\n"
    "       tellaby-course [--methods FILE] --list\n"
    "\n"
    "Prints the plain course of a method, one row per line from rounds to rounds.\n"
    "  --methods FILE   the methods file to read (default: Methods.tby beside this\n"
    "                   program, or the built-in methods when there is none)\n"
    "  --list           list the methods with their stage and number of changes\n"
    "  --notation TEXT  place notation, elements separated by \"/\" (with --bells)\n"
    "  --bells N        the number of bells, 1 to 8 (with --notation)\n"
    "  --pn TEXT        standard place notation, such as \"x16x16x16,12\" (with --stage)\n"
    "  --stage N        the number of bells, 3 to 16 (with --pn); rows are written\n"
    "                   with the symbols 1234567890ETABCD\n"
    "  --pieces         print each cell's path piece code (0..15) instead of its bell\n"
    "  --bell N         draw bell N's line: its number in its place, \".\" elsewhere,\n"
    "                   and a rule under each lead end of a named method\n";

struct Options {
    std::optional<std::string> methodsFile;
    std::optional<std::string> notation;
    std::optional<std::string> bells;
    std::optional<std::string> pn;
    std::optional<std::string> stage;
    std::optional<std::string> bell;
    std::optional<std::string> name;
    bool list = false;
    bool pieces = false;
};

struct Failure {
    std::string message;
};

[[noreturn]] void fail(const std::string& message, int status = 1)
{
    std::fprintf(stderr, "tellaby-course: %s\n", message.c_str());
    std::exit(status);
}

void setName(Options& o, const char* name)
{
    if (o.name)
        fail("give one method name (quote a name with spaces)", 2);
    o.name = name;
}

Options parseArguments(int Argc, char** argv)
{
    Options o;
    auto value = [&](int& i, std::string_view flag) -> std::string {
        if (i + 1 >= Argc)
            fail(std::string(flag) + " needs a value (see --help)", 2);
        return argv[++i];
    };
    for (int i = 1; i < Argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(Usage, stdout);
            std::exit(0);
        } else if (a == "--methods") {
            o.methodsFile = value(i, a);
        } else if (a == "--notation") {
            o.notation = value(i, a);
        } else if (a == "--bells") {
            o.bells = value(i, a);
        } else if (a == "--pn") {
            o.pn = value(i, a);
        } else if (a == "--stage") {
            o.stage = value(i, a);
        } else if (a == "--bell") {
            o.bell = value(i, a);
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--pieces") {
            o.pieces = true;
        } else if (a == "--" && i + 1 < Argc) {
            setName(o, argv[++i]); // a name that starts with "-"
        } else if (a.size() > 1 && a[0] == '-') {
            fail("unknown option " + std::string(a) + " (see --help)", 2);
        } else {
            setName(o, argv[i]);
        }
    }
    return o;
}

int toNumber(const std::string& text, std::string_view what)
{
    std::int32_t n = 0;
    if (!tryStrToInt(text, n))
        fail(std::string(what) + " must be a whole number, not \"" + text + "\"", 2);
    return n;
}

std::filesystem::path programFolder(const char* argv0)
{
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

// Loads the methods: the named file, or the one beside the program, or the built-in
// library. Nothing is written.
int loadLibrary(const Options& o, const char* argv0, MethodTable& methods, std::string& source)
{
    std::filesystem::path path;
    std::string text;
    if (o.methodsFile) {
        path = *o.methodsFile;
        if (!readWholeFile(path, text))
            fail("cannot read the methods file \"" + path.string() + "\"");
    } else {
        path = programFolder(argv0) / MethodsFileName;
        if (!readWholeFile(path, text)) {
            text = builtinMethodsText();
            path = "the built-in methods";
        }
    }
    source = path.string();

    // Decoded as the game decodes it, so that names print as UTF-8.
    const std::string decoded = decodeMethodsText(text);
    const std::vector<std::string_view> lines = splitLines(decoded);
    if (lines.empty() || lines[0] != BuiltinMethodLines[0])
        fail("\"" + source + "\" is not a methods file: its first line must be \"" +
             std::string(BuiltinMethodLines[0]) + "\"");
    std::size_t failedLine = 0;
    const int count = parseMethodLines(lines, methods, &failedLine);
    if (count < 0)
        fail("\"" + source + "\" line " + std::to_string(failedLine) +
             ": not a method line (Name^Bells^Notation^LeadEndOffset^LeadLength)");
    return count;
}

struct Line {
    RowBlock rows;
    std::vector<std::uint8_t> pieces;
};

// Builds a course of the methods file's kind and its pieces, or says why not.
std::optional<Failure> build(std::string_view notation, int bells, Line& line)
{
    if (bells < 1 || bells > MaxPlaces)
        return Failure{"the number of bells must be 1 to 8, not " + std::to_string(bells) +
                       " (for 3 to 16 bells give standard notation with --pn and --stage)"};
    auto rows = std::make_unique<RowTable>();
    int changes = 0;
    CourseProblem problem;
    if (Status s = buildCourse(notation, bells, *rows, changes, &problem); !s.ok()) {
        std::string why = "cannot build the course: " + courseProblemText(problem, notation, bells);
        if (problem.fault == CourseFault::WrongElement)
            why += " (elements are separated by \"/\")";
        else if (problem.fault == CourseFault::NoRounds)
            why += "; for a longer course give standard notation with --pn and --stage";
        return Failure{why};
    }
    toRowBlock(*rows, bells, changes, line.rows);
    if (Status s = buildPieces(line.rows, line.pieces); !s.ok())
        return Failure{std::string(s.message())};
    return std::nullopt;
}

// Builds the plain course of standard place notation and its pieces, or says why not.
std::optional<Failure> buildStandard(std::string_view notation, int stage, Line& line)
{
    std::string error;
    if (!buildPlainCourse(notation, stage, line.rows, error, MaxCourseChanges, nullptr,
                          &line.pieces))
        return Failure{"cannot build the course: " + error};
    return std::nullopt;
}

// Folds the case of ASCII letters and of the accented capitals of Latin-1 (U+00C0..U+00DE
// but U+00D7, the second byte of whose UTF-8 form is 0x80..0x9E after 0xC3), which are
// what a Western European methods file holds.
std::string foldCase(std::string_view text)
{
    std::string folded(text);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const auto c = static_cast<unsigned char>(folded[i]);
        if (c >= 'A' && c <= 'Z') {
            folded[i] = static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xC3 && i + 1 < folded.size()) {
            const auto next = static_cast<unsigned char>(folded[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                folded[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
    return folded;
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && foldCase(a) == foldCase(b);
}

// The method of that name; failing that, the only one whose name differs in case alone.
const Method* findMethod(const MethodTable& methods, int count, const std::string& name)
{
    const Method* found = nullptr;
    int alike = 0;
    for (int i = 0; i < count; ++i) {
        const Method& m = methods[static_cast<std::size_t>(i)];
        if (m.name == name)
            return &m;
        if (sameIgnoringCase(m.name, name)) {
            found = &m;
            ++alike;
        }
    }
    return alike == 1 ? found : nullptr;
}

bool leadEndUnder(int row, const Method* method)
{
    if (method == nullptr || method->leadLength == 0)
        return false;
    // In 64 bits: the offset may be any 32-bit number, and INT_MIN % -1 traps.
    return (std::int64_t{row} - method->leadEndOffset) % std::int64_t{method->leadLength} == 0;
}

void print(const Line& line, const Options& o, int bell, const Method* method)
{
    const int bells = line.rows.stage;
    std::string out;
    for (int r = 0; r <= line.rows.changes; ++r) {
        for (int p = 0; p < bells; ++p) {
            const int here = line.rows.bellAt(r, p);
            if (o.pieces) {
                char cell[8];
                std::snprintf(cell, sizeof cell, p == 0 ? "%2d" : " %2d",
                              line.pieces[static_cast<std::size_t>(r * bells + p)]);
                out += cell;
            } else if (bell > 0) {
                out += here == bell ? placeSymbol(bell) : '.';
            } else {
                out += placeSymbol(here);
            }
        }
        out += '\n';
        if (bell > 0 && r < line.rows.changes && leadEndUnder(r, method))
            out += std::string(static_cast<std::size_t>(bells), '-') + '\n';
    }
    std::fputs(out.c_str(), stdout);
}

int list(const MethodTable& methods, int count)
{
    auto line = std::make_unique<Line>();
    for (int i = 0; i < count; ++i) {
        const Method& m = methods[static_cast<std::size_t>(i)];
        // The name is padded to 46 characters, not bytes, so that the columns stay in line.
        const std::string name =
            m.name + std::string(46 - std::min<std::size_t>(46, utf8Length(m.name)), ' ');
        if (auto f = build(m.notation, m.bells, *line))
            std::printf("%s %d bells  error: %s\n", name.c_str(), m.bells, f->message.c_str());
        else
            std::printf("%s %d bells  %3d changes\n", name.c_str(), m.bells, line->rows.changes);
    }
    return 0;
}

} // namespace

int main(int Argc, char** Argv)
{
    const Options o = parseArguments(Argc, Argv);
    if (o.pieces && o.bell)
        fail("--pieces and --bell cannot be used together", 2);

    auto methods = std::make_unique<MethodTable>();
    auto line = std::make_unique<Line>();
    std::string source;
    const Method* method = nullptr;
    std::string notation;
    int bells = 0;

    if (o.list) {
        if (o.name || o.notation || o.bells || o.pn || o.stage)
            fail("--list takes no method name, notation or bells", 2);
        const int count = loadLibrary(o, Argv[0], *methods, source);
        return list(*methods, count);
    }
    bool standard = false;
    if (o.pn || o.stage) {
        if (!o.pn || !o.stage)
            fail("--pn and --stage go together", 2);
        if (o.name || o.methodsFile || o.notation || o.bells)
            fail("give one of --pn with --stage, --notation with --bells, or a method name", 2);
        notation = *o.pn;
        bells = toNumber(*o.stage, "--stage");
        if (bells < MinStage || bells > MaxStage)
            fail("--stage must be 3 to 16, not " + *o.stage, 2);
        standard = true;
    } else if (o.notation || o.bells) {
        if (!o.notation || !o.bells)
            fail("--notation and --bells go together", 2);
        if (o.name || o.methodsFile)
            fail("give either --notation with --bells, or a method name", 2);
        notation = *o.notation;
        bells = toNumber(*o.bells, "--bells");
    } else {
        if (!o.name) {
            std::fputs(Usage, stderr);
            return 2;
        }
        const int count = loadLibrary(o, Argv[0], *methods, source);
        // A name typed in a terminal that is not UTF-8 is read as the methods file is.
        const std::string name = decodeUtf8OrWindows1252(*o.name);
        method = findMethod(*methods, count, name);
        if (method == nullptr)
            fail("no method named \"" + name + "\" in " + source + " (see --list)");
        notation = method->notation;
        bells = method->bells;
    }

    if (auto f = standard ? buildStandard(notation, bells, *line) : build(notation, bells, *line))
        fail(f->message);

    int bell = 0;
    if (o.bell) {
        bell = toNumber(*o.bell, "--bell");
        if (bell < 1 || bell > bells)
            fail("--bell must be 1 to " + std::to_string(bells) + ", not " + *o.bell, 2);
    }
    print(*line, o, bell, method);
    return 0;
}
