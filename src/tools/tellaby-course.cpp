// tellaby-course: prints the plain course of a ringing method, its path pieces, or a
// picture of one bell's line, from the same engine as the game. It reads the game's
// methods file but never writes it.
#include "engine/Course.h"
#include "engine/Pieces.h"
#include "library/BuiltinMethods.h"
#include "library/IntConv.h"
#include "library/MethodsFile.h"
#include "library/TMethod.h"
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
    "       tellaby-course [--methods FILE] --list\n"
    "\n"
    "Prints the plain course of a method, one row per line from rounds to rounds.\n"
    "  --methods FILE   the methods file to read (default: Methods.tby beside this\n"
    "                   program, or the built-in methods when there is none)\n"
    "  --list           list the methods with their stage and number of changes\n"
    "  --notation TEXT  place notation, elements separated by \"/\" (with --bells)\n"
    "  --bells N        the number of bells, 1 to 8 (with --notation)\n"
    "  --pieces         print each cell's path piece code (0..15) instead of its bell\n"
    "  --bell N         draw bell N's line: its number in its place, \".\" elsewhere,\n"
    "                   and a rule under each lead end of a named method\n";

struct TOptions {
    std::optional<std::string> MethodsFile;
    std::optional<std::string> Notation;
    std::optional<std::string> Bells;
    std::optional<std::string> Bell;
    std::optional<std::string> Name;
    bool List = false;
    bool Pieces = false;
};

struct TFailure {
    std::string Message;
};

[[noreturn]] void Fail(const std::string& Message, int Status = 1)
{
    std::fprintf(stderr, "tellaby-course: %s\n", Message.c_str());
    std::exit(Status);
}

void SetName(TOptions& O, const char* Name)
{
    if (O.Name)
        Fail("give one method name (quote a name with spaces)", 2);
    O.Name = Name;
}

TOptions ParseArguments(int Argc, char** Argv)
{
    TOptions O;
    auto Value = [&](int& I, std::string_view Flag) -> std::string {
        if (I + 1 >= Argc)
            Fail(std::string(Flag) + " needs a value (see --help)", 2);
        return Argv[++I];
    };
    for (int I = 1; I < Argc; ++I) {
        const std::string_view A = Argv[I];
        if (A == "--help" || A == "-h") {
            std::fputs(Usage, stdout);
            std::exit(0);
        } else if (A == "--methods") {
            O.MethodsFile = Value(I, A);
        } else if (A == "--notation") {
            O.Notation = Value(I, A);
        } else if (A == "--bells") {
            O.Bells = Value(I, A);
        } else if (A == "--bell") {
            O.Bell = Value(I, A);
        } else if (A == "--list") {
            O.List = true;
        } else if (A == "--pieces") {
            O.Pieces = true;
        } else if (A == "--" && I + 1 < Argc) {
            SetName(O, Argv[++I]); // a name that starts with "-"
        } else if (A.size() > 1 && A[0] == '-') {
            Fail("unknown option " + std::string(A) + " (see --help)", 2);
        } else {
            SetName(O, Argv[I]);
        }
    }
    return O;
}

int ToNumber(const std::string& Text, std::string_view What)
{
    std::int32_t N = 0;
    if (!TryStrToInt(Text, N))
        Fail(std::string(What) + " must be a whole number, not \"" + Text + "\"", 2);
    return N;
}

std::filesystem::path ProgramFolder(const char* Argv0)
{
    std::error_code Ec;
    std::filesystem::path Self = std::filesystem::read_symlink("/proc/self/exe", Ec);
    if (Ec)
        Self = std::filesystem::absolute(Argv0, Ec);
    return Self.parent_path();
}

// Loads the methods: the named file, or the one beside the program, or the built-in
// library. Nothing is written.
int LoadLibrary(const TOptions& O, const char* Argv0, TMethodTable& Methods, std::string& Source)
{
    std::filesystem::path Path;
    std::string Text;
    if (O.MethodsFile) {
        Path = *O.MethodsFile;
        if (!ReadWholeFile(Path, Text))
            Fail("cannot read the methods file \"" + Path.string() + "\"");
    } else {
        Path = ProgramFolder(Argv0) / MethodsFileName;
        if (!ReadWholeFile(Path, Text)) {
            Text = BuiltinMethodsText();
            Path = "the built-in methods";
        }
    }
    Source = Path.string();

    // Decoded as the game decodes it, so that names print as UTF-8.
    const std::string Decoded = DecodeMethodsText(Text);
    const std::vector<std::string_view> Lines = SplitLines(Decoded);
    if (Lines.empty() || Lines[0] != BuiltinMethodLines[0])
        Fail("\"" + Source + "\" is not a methods file: its first line must be \"" +
             std::string(BuiltinMethodLines[0]) + "\"");
    std::size_t FailedLine = 0;
    const int Count = ParseMethodLines(Lines, Methods, &FailedLine);
    if (Count < 0)
        Fail("\"" + Source + "\" line " + std::to_string(FailedLine) +
             ": not a method line (Name^Bells^Notation^LeadEndOffset^LeadLength)");
    return Count;
}

struct TLine {
    TRowTable Rows{};
    TPieceTable Pieces{};
    int Changes = 0;
};

// Builds a course and its pieces, or says why not.
std::optional<TFailure> Build(std::string_view Notation, int Bells, TLine& Line)
{
    if (Bells < 1 || Bells > MaxPlaces)
        return TFailure{"the number of bells must be 1 to 8, not " + std::to_string(Bells)};
    TCourseProblem Problem;
    if (TStatus S = BuildCourse(Notation, Bells, Line.Rows, Line.Changes, &Problem); !S.Ok()) {
        std::string Why = "cannot build the course: " + CourseProblemText(Problem, Notation, Bells);
        if (Problem.Fault == TCourseFault::WrongElement)
            Why += " (elements are separated by \"/\")";
        else if (Problem.Fault == TCourseFault::NoRounds)
            Why += "; longer courses are not possible with --notation or a methods file";
        return TFailure{Why};
    }
    if (TStatus S = BuildPieces(Line.Rows, Bells, Line.Changes, Line.Pieces); !S.Ok())
        return TFailure{std::string(S.Message())};
    return std::nullopt;
}

// Folds the case of ASCII letters and of the accented capitals of Latin-1 (U+00C0..U+00DE
// but U+00D7, the second byte of whose UTF-8 form is 0x80..0x9E after 0xC3), which are
// what a Western European methods file holds.
std::string FoldCase(std::string_view Text)
{
    std::string Folded(Text);
    for (std::size_t I = 0; I < Folded.size(); ++I) {
        const auto C = static_cast<unsigned char>(Folded[I]);
        if (C >= 'A' && C <= 'Z') {
            Folded[I] = static_cast<char>(C - 'A' + 'a');
        } else if (C == 0xC3 && I + 1 < Folded.size()) {
            const auto Next = static_cast<unsigned char>(Folded[I + 1]);
            if (Next >= 0x80 && Next <= 0x9E && Next != 0x97)
                Folded[I + 1] = static_cast<char>(Next + 0x20);
            ++I;
        }
    }
    return Folded;
}

bool SameIgnoringCase(std::string_view A, std::string_view B)
{
    return A.size() == B.size() && FoldCase(A) == FoldCase(B);
}

// The method of that name; failing that, the only one whose name differs in case alone.
const TMethod* FindMethod(const TMethodTable& Methods, int Count, const std::string& Name)
{
    const TMethod* Found = nullptr;
    int Alike = 0;
    for (int I = 0; I < Count; ++I) {
        const TMethod& M = Methods[static_cast<std::size_t>(I)];
        if (M.Name == Name)
            return &M;
        if (SameIgnoringCase(M.Name, Name)) {
            Found = &M;
            ++Alike;
        }
    }
    return Alike == 1 ? Found : nullptr;
}

bool LeadEndUnder(int Row, const TMethod* Method)
{
    if (Method == nullptr || Method->LeadLength == 0)
        return false;
    // In 64 bits: the offset may be any 32-bit number, and INT_MIN % -1 traps.
    return (std::int64_t{Row} - Method->LeadEndOffset) % std::int64_t{Method->LeadLength} == 0;
}

void Print(const TLine& Line, int Bells, const TOptions& O, int Bell, const TMethod* Method)
{
    std::string Out;
    for (int R = 0; R <= Line.Changes; ++R) {
        const auto& Row = Line.Rows[static_cast<std::size_t>(R)];
        const auto& Piece = Line.Pieces[static_cast<std::size_t>(R)];
        for (int P = 0; P < Bells; ++P) {
            const auto K = static_cast<std::size_t>(P);
            if (O.Pieces) {
                char Cell[8];
                std::snprintf(Cell, sizeof Cell, P == 0 ? "%2d" : " %2d", Piece[K]);
                Out += Cell;
            } else if (Bell > 0) {
                Out += Row[K] == Bell ? static_cast<char>('0' + Bell) : '.';
            } else {
                Out += static_cast<char>('0' + Row[K]);
            }
        }
        Out += '\n';
        if (Bell > 0 && R < Line.Changes && LeadEndUnder(R, Method))
            Out += std::string(static_cast<std::size_t>(Bells), '-') + '\n';
    }
    std::fputs(Out.c_str(), stdout);
}

int List(const TMethodTable& Methods, int Count)
{
    auto Line = std::make_unique<TLine>();
    for (int I = 0; I < Count; ++I) {
        const TMethod& M = Methods[static_cast<std::size_t>(I)];
        // The name is padded to 46 characters, not bytes, so that the columns stay in line.
        const std::string Name =
            M.Name + std::string(46 - std::min<std::size_t>(46, utf8Length(M.Name)), ' ');
        if (auto F = Build(M.Notation, M.Bells, *Line))
            std::printf("%s %d bells  error: %s\n", Name.c_str(), M.Bells, F->Message.c_str());
        else
            std::printf("%s %d bells  %3d changes\n", Name.c_str(), M.Bells, Line->Changes);
    }
    return 0;
}

} // namespace

int main(int Argc, char** Argv)
{
    const TOptions O = ParseArguments(Argc, Argv);
    if (O.Pieces && O.Bell)
        Fail("--pieces and --bell cannot be used together", 2);

    auto Methods = std::make_unique<TMethodTable>();
    auto Line = std::make_unique<TLine>();
    std::string Source;
    const TMethod* Method = nullptr;
    std::string Notation;
    int Bells = 0;

    if (O.List) {
        if (O.Name || O.Notation || O.Bells)
            Fail("--list takes no method name, notation or bells", 2);
        const int Count = LoadLibrary(O, Argv[0], *Methods, Source);
        return List(*Methods, Count);
    }
    if (O.Notation || O.Bells) {
        if (!O.Notation || !O.Bells)
            Fail("--notation and --bells go together", 2);
        if (O.Name || O.MethodsFile)
            Fail("give either --notation with --bells, or a method name", 2);
        Notation = *O.Notation;
        Bells = ToNumber(*O.Bells, "--bells");
    } else {
        if (!O.Name) {
            std::fputs(Usage, stderr);
            return 2;
        }
        const int Count = LoadLibrary(O, Argv[0], *Methods, Source);
        // A name typed in a terminal that is not UTF-8 is read as the methods file is.
        const std::string Name = decodeUtf8OrWindows1252(*O.Name);
        Method = FindMethod(*Methods, Count, Name);
        if (Method == nullptr)
            Fail("no method named \"" + Name + "\" in " + Source + " (see --list)");
        Notation = Method->Notation;
        Bells = Method->Bells;
    }

    if (auto F = Build(Notation, Bells, *Line))
        Fail(F->Message);

    int Bell = 0;
    if (O.Bell) {
        Bell = ToNumber(*O.Bell, "--bell");
        if (Bell < 1 || Bell > Bells)
            Fail("--bell must be 1 to " + std::to_string(Bells) + ", not " + *O.Bell, 2);
    }
    Print(*Line, Bells, O, Bell, Method);
    return 0;
}
