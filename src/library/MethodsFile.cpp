#include "MethodsFile.h"

#include "BuiltinMethods.h"
#include "IntConv.h"
#include "Maker.h"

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

bool ParseMethodLine(std::string_view Line, TMethod& Method)
{
    std::string Buffer(Line);
    Buffer += '^';
    std::string_view Rest = Buffer;

    // The text before the next "^", removed with its "^"; empty when none is left.
    auto Take = [&Rest]() -> std::string_view {
        const std::size_t Caret = Rest.find('^');
        if (Caret == std::string_view::npos)
            return {};
        const std::string_view Field = Rest.substr(0, Caret);
        Rest.remove_prefix(Caret + 1);
        return Field;
    };

    std::int32_t Number = 0;
    Method.Name = std::string(Take());
    if (!TryStrToInt(Take(), Number))
        return false;
    Method.Bells = static_cast<std::uint8_t>(Number & 0xFF);
    Method.Notation = std::string(Take());
    if (!TryStrToInt(Take(), Number))
        return false;
    Method.LeadEndOffset = Number;
    if (!TryStrToInt(Take(), Number))
        return false;
    Method.LeadLength = Number;
    return true;
}

int ParseMethodLines(const std::vector<std::string_view>& Lines, TMethodTable& Methods,
                     std::size_t* FailedLine)
{
    int Count = 0;
    for (std::size_t I = 1; I < Lines.size() && Count < MaxMethods; ++I) {
        if (!ParseMethodLine(Lines[I], Methods[static_cast<std::size_t>(Count)])) {
            if (FailedLine != nullptr)
                *FailedLine = I + 1;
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

bool WriteFileReplacing(const std::filesystem::path& Path, std::string_view Bytes)
{
    std::filesystem::path Temporary = Path;
    Temporary += ".tmp";
    std::error_code Ec;
    {
        std::ofstream Out(Temporary, std::ios::binary | std::ios::trunc);
        if (!Out)
            return false;
        Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
        Out.flush();
        if (!Out) {
            Out.close();
            std::filesystem::remove(Temporary, Ec);
            return false;
        }
    }
    std::filesystem::rename(Temporary, Path, Ec);
    if (Ec) {
        std::filesystem::remove(Temporary, Ec);
        return false;
    }
    return true;
}

TStatus WriteDefaultMethods(const std::filesystem::path& Path)
{
    if (!WriteFileReplacing(Path, BuiltinMethodsText()))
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
    auto Report = [&Result](std::string_view Message) { Result.Errors.emplace_back(Message); };

    std::error_code Ec;
    if (!std::filesystem::exists(Path, Ec)) {
        if (TStatus S = WriteDefaultMethods(Path); !S.Ok())
            Report(S.Message());
    }

    std::string Text;
    if (!ReadWholeFile(Path, Text)) {
        Report(FillComboError);
        return Result;
    }
    std::vector<std::string_view> Lines = SplitLines(Text);
    if (Lines.empty()) {
        Report(FillComboError);
        return Result;
    }

    if (Lines[0] != BuiltinMethodLines[0]) {
        // Keep the user's own file before it is replaced; if that cannot be done, the
        // file stays as it is and its lines are read unchanged.
        const std::filesystem::path Backup = FreeBackupPath(Folder);
        TStatus Written = !Backup.empty() && WriteFileReplacing(Backup, Text)
                              ? WriteDefaultMethods(Path)
                              : TStatus::Fail(CannotCreateMethodsMessage());
        if (!Written.Ok()) {
            Report(Written.Message());
        } else {
            if (!ReadWholeFile(Path, Text)) {
                Report(FillComboError);
                return Result;
            }
            Lines = SplitLines(Text);
        }
    }

    const int Count = ParseMethodLines(Lines, Methods);
    if (Count < 0) {
        Report(FillComboError);
        return Result;
    }
    Result.Loaded = true;
    Result.Count = Count;
    return Result;
}

} // namespace tellaby
