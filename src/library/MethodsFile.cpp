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

const std::string& CannotCreateMethodsMessage()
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

std::string CannotCreateMethodsMessage(std::string_view Detail)
{
    const std::string& Plain = CannotCreateMethodsMessage();
    const std::size_t FirstBreak = Plain.find("\n\r");
    return Plain.substr(0, FirstBreak) + "\n\r" + std::string(Detail) + Plain.substr(FirstBreak);
}

std::string MethodLineMessage(std::size_t Line, std::string_view Name, std::string_view What)
{
    std::string Message = "line " + std::to_string(Line);
    if (!Name.empty())
        Message += ", " + shortenUtf8(Name, 60);
    return Message + ": " + std::string(What);
}

std::string PathText(const std::filesystem::path& Path)
{
    const std::u8string Text = Path.u8string();
    return std::string(Text.begin(), Text.end());
}

std::string DecodeMethodsText(std::string_view Bytes)
{
    const std::size_t Nul = Bytes.find('\0');
    if (Nul != std::string_view::npos)
        Bytes = Bytes.substr(0, Nul);
    if (Bytes.starts_with(Utf8ByteOrderMark))
        Bytes.remove_prefix(Utf8ByteOrderMark.size());
    return decodeUtf8OrWindows1252(Bytes);
}

std::vector<std::string_view> SplitLines(std::string_view Text)
{
    const std::size_t Nul = Text.find('\0');
    if (Nul != std::string_view::npos)
        Text = Text.substr(0, Nul);

    std::vector<std::string_view> Lines;
    std::size_t Start = 0;
    while (Start < Text.size()) {
        std::size_t End = Start;
        while (End < Text.size() && Text[End] != '\r' && Text[End] != '\n')
            ++End;
        Lines.push_back(Text.substr(Start, End - Start));
        if (End < Text.size() && Text[End] == '\r' && End + 1 < Text.size() &&
            Text[End + 1] == '\n')
            ++End;
        Start = End + 1;
    }
    return Lines;
}

bool ParseMethodLine(std::string_view Line, TMethod& Method, std::string* Problem)
{
    std::string Buffer(Line);
    Buffer += '^';
    std::string_view Rest = Buffer;

    // The text before the next "^", removed with its "^"; empty, and Missing set, when
    // none is left.
    bool Missing = false;
    auto Take = [&Rest, &Missing]() -> std::string_view {
        const std::size_t Caret = Rest.find('^');
        if (Caret == std::string_view::npos) {
            Missing = true;
            return {};
        }
        const std::string_view Field = Rest.substr(0, Caret);
        Rest.remove_prefix(Caret + 1);
        return Field;
    };
    // Says why the number field Text (called What) is refused, then fails.
    auto Refuse = [&](std::string_view What, std::string_view Text) {
        if (Problem == nullptr)
            return false;
        if (Line.find_first_not_of(" \t") == std::string_view::npos)
            *Problem = "the line is blank; every line after the first must be a method";
        else if (Missing)
            *Problem = "fewer than five fields (found " +
                       std::to_string(std::count(Line.begin(), Line.end(), '^') + 1) +
                       "; a method line is Name^Bells^Notation^LeadEndOffset^LeadLength)";
        else if (Text.empty())
            *Problem = "the " + std::string(What) + " field is empty";
        else
            *Problem = "the " + std::string(What) + " field \"" + shortenUtf8(Text, 30) +
                       "\" is not a number";
        return false;
    };

    std::int32_t Number = 0;
    Method.Name = std::string(Take());
    if (const std::string_view Field = Take(); !TryStrToInt(Field, Number))
        return Refuse("bells", Field);
    Method.Bells = static_cast<std::uint8_t>(Number & 0xFF);
    Method.Notation = std::string(Take());
    if (const std::string_view Field = Take(); !TryStrToInt(Field, Number))
        return Refuse("lead-end offset", Field);
    Method.LeadEndOffset = Number;
    if (const std::string_view Field = Take(); !TryStrToInt(Field, Number))
        return Refuse("lead length", Field);
    Method.LeadLength = Number;
    return true;
}

int ParseMethodLines(const std::vector<std::string_view>& Lines, TMethodTable& Methods,
                     std::size_t* FailedLine, std::string* Problem)
{
    int Count = 0;
    for (std::size_t I = 1; I < Lines.size() && Count < MaxMethods; ++I) {
        TMethod& Method = Methods[static_cast<std::size_t>(Count)];
        std::string What;
        if (!ParseMethodLine(Lines[I], Method, Problem != nullptr ? &What : nullptr)) {
            if (FailedLine != nullptr)
                *FailedLine = I + 1;
            if (Problem != nullptr)
                *Problem = MethodLineMessage(I + 1, Method.Name, What);
            return -1;
        }
        ++Count;
    }
    return Count;
}

bool ReadWholeFile(const std::filesystem::path& Path, std::string& Text)
{
    std::error_code Ec;
    if (!std::filesystem::is_regular_file(Path, Ec))
        return false;
    std::ifstream In(Path, std::ios::binary);
    if (!In)
        return false;
    Text.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    return !In.bad();
}

bool WriteFileReplacing(const std::filesystem::path& Path, std::string_view Bytes,
                        std::error_code* Error)
{
    // The streams do not say why they failed; the C library's errno usually does.
    auto Fail = [Error](std::error_code Why) {
        if (Error != nullptr)
            *Error = Why ? Why : std::make_error_code(std::errc::io_error);
        return false;
    };
    auto LastError = [] { return std::error_code(errno, std::generic_category()); };

    std::filesystem::path Temporary = Path;
    Temporary += ".tmp";
    std::error_code Ec;
    {
        errno = 0;
        std::ofstream Out(Temporary, std::ios::binary | std::ios::trunc);
        if (!Out)
            return Fail(LastError());
        Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
        Out.flush();
        if (!Out) {
            const std::error_code Why = LastError();
            Out.close();
            std::filesystem::remove(Temporary, Ec);
            return Fail(Why);
        }
    }
    std::filesystem::rename(Temporary, Path, Ec);
    if (Ec) {
        const std::error_code Why = Ec;
        std::filesystem::remove(Temporary, Ec);
        return Fail(Why);
    }
    return true;
}

TStatus WriteDefaultMethods(const std::filesystem::path& Path, std::error_code* Error)
{
    if (!WriteFileReplacing(Path, BuiltinMethodsText(), Error))
        return TStatus::Fail(CannotCreateMethodsMessage());
    return {};
}

std::filesystem::path FreeBackupPath(const std::filesystem::path& Folder)
{
    // An earlier backup may hold the user's own methods: it is never overwritten.
    for (int N = 1; N <= MaxBackups; ++N) {
        std::filesystem::path Candidate = Folder / MethodsBackupName;
        if (N > 1)
            Candidate += std::to_string(N);
        std::error_code Ec;
        if (std::filesystem::symlink_status(Candidate, Ec).type() ==
            std::filesystem::file_type::not_found)
            return Candidate;
    }
    return {};
}

TLoadResult LoadMethods(const std::filesystem::path& Folder, TMethodTable& Methods)
{
    TLoadResult Result;
    const std::filesystem::path Path = Folder / MethodsFileName;
    auto Report = [&Result](std::string Message) { Result.Errors.push_back(std::move(Message)); };
    auto FillCombo = [&Report](std::string_view Detail) {
        Report(std::string(FillComboError) + '\n' + std::string(Detail));
    };
    auto CannotWrite = [](const std::filesystem::path& File, const std::error_code& Why) {
        return "could not write " + PathText(File) + ": " + Why.message();
    };

    std::error_code Ec;
    if (!std::filesystem::exists(Path, Ec)) {
        std::error_code Why;
        if (!WriteDefaultMethods(Path, &Why).Ok())
            Report(CannotCreateMethodsMessage(CannotWrite(Path, Why)));
    }

    std::string Bytes;
    if (!ReadWholeFile(Path, Bytes)) {
        FillCombo("cannot read " + PathText(Path));
        return Result;
    }
    std::string Text = DecodeMethodsText(Bytes);
    std::vector<std::string_view> Lines = SplitLines(Text);
    if (Lines.empty()) {
        FillCombo(PathText(Path) + " is empty");
        return Result;
    }

    if (Lines[0] != BuiltinMethodLines[0]) {
        // Keep the user's own file before it is replaced; if that cannot be done, the
        // file stays as it is and its lines are read unchanged.
        const std::filesystem::path Backup = FreeBackupPath(Folder);
        std::string Failure;
        std::error_code Why;
        if (Backup.empty())
            Failure = "the old file was not replaced, because " +
                      PathText(Folder / MethodsBackupName) + " and .bak2 to .bak" +
                      std::to_string(MaxBackups) + " are all taken";
        else if (!WriteFileReplacing(Backup, Bytes, &Why))
            Failure = "could not keep the old file as " + PathText(Backup) + ": " + Why.message() +
                      "; it was not replaced";
        else if (!WriteDefaultMethods(Path, &Why).Ok())
            Failure = CannotWrite(Path, Why);
        if (!Failure.empty()) {
            Report(CannotCreateMethodsMessage(Failure));
        } else {
            Result.Backup = Backup;
            Result.Notice = "The first line of " + std::string(MethodsFileName) + " was \"" +
                            shortenUtf8(Lines[0], 40) + "\", not \"" +
                            std::string(BuiltinMethodLines[0]) +
                            "\", so the file has been replaced by the built-in methods.\n"
                            "Your old file is kept as " +
                            PathText(Backup) +
                            ": copy your own methods from it into the new file, below its "
                            "first line.";
            if (!ReadWholeFile(Path, Bytes)) {
                FillCombo("cannot read " + PathText(Path));
                return Result;
            }
            Text = DecodeMethodsText(Bytes);
            Lines = SplitLines(Text);
        }
    }

    std::string Problem;
    const int Count = ParseMethodLines(Lines, Methods, nullptr, &Problem);
    if (Count < 0) {
        FillCombo(Problem);
        return Result;
    }
    Result.Loaded = true;
    Result.Count = Count;
    return Result;
}

} // namespace tellaby
