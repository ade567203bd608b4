// Loads any bytes as the methods file of a folder, then builds every method it holds
// as the game does when the method is chosen: its course, then its path pieces. Also
// checks that a file with a wrong version line is kept, byte for byte, as the backup and
// the user told so, and that every name and message comes out as valid UTF-8.
#include "FuzzFolder.h"
#include "engine/Course.h"
#include "engine/Pieces.h"
#include "library/BuiltinMethods.h"
#include "library/MethodsFile.h"
#include "library/TMethod.h"
#include "library/TextDecoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace {

using namespace tellaby;

std::filesystem::path& Folder()
{
    static std::filesystem::path Path;
    return Path;
}

void Require(bool Holds, const char* Rule)
{
    if (!Holds) {
        std::fprintf(stderr, "fuzz_methods_file: %s\n", Rule);
        std::abort();
    }
}

void RemoveFolder()
{
    std::error_code Ec;
    std::filesystem::remove_all(Folder(), Ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // One folder for the whole run; each input only rewrites the file in it.
    std::string Template = (fuzz::WorkFolderBase() / "tellaby-fuzz-methods-XXXXXX").string();
    if (mkdtemp(Template.data()) == nullptr) {
        std::perror("fuzz_methods_file: mkdtemp");
        std::abort();
    }
    Folder() = Template;
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string_view Input(reinterpret_cast<const char*>(Data), Size);
    const std::filesystem::path Backup = Folder() / MethodsBackupName;
    std::error_code Ec;
    std::filesystem::remove(Backup, Ec);
    {
        std::ofstream Out(Folder() / MethodsFileName, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
        if (!Out.flush()) {
            std::perror("fuzz_methods_file: cannot write the methods file");
            std::abort();
        }
    }

    auto Methods = std::make_unique<TMethodTable>();
    const TLoadResult Loaded = LoadMethods(Folder(), *Methods);
    // The version line is the first line after a byte-order mark, if there is one; decoding
    // never turns other bytes into it.
    std::string_view Text = Input;
    if (Text.starts_with(Utf8ByteOrderMark))
        Text.remove_prefix(Utf8ByteOrderMark.size());
    const auto Lines = SplitLines(Text);
    if (!Lines.empty() && Lines[0] != BuiltinMethodLines[0]) {
        std::string Kept;
        Require(ReadWholeFile(Backup, Kept) && Kept == Input,
                "a file with a wrong version line was not kept as the backup");
        Require(Loaded.Loaded && Loaded.Count == int(BuiltinMethodLines.size()) - 1,
                "a file with a wrong version line did not load the built-in library");
        Require(Loaded.Backup == Backup && !Loaded.Notice.empty(),
                "a replaced file was not told with its backup");
    } else {
        Require(Loaded.Notice.empty() && Loaded.Backup.empty(),
                "a file that was not replaced was told as replaced");
    }
    for (const std::string& Message : Loaded.Errors)
        Require(Message.find('\n') != std::string::npos, "an error has no second line");
    for (const std::string& Message : Loaded.Errors)
        Require(isValidUtf8(Message), "an error is not valid UTF-8");
    Require(isValidUtf8(Loaded.Notice), "the notice is not valid UTF-8");
    if (!Loaded.Loaded)
        return 0;
    Require(Loaded.Count >= 0 && Loaded.Count <= MaxMethods, "Count is outside 0..301");

    // As the game builds a line: the Notation and Bells of the chosen slot.
    static TRowTable Rows;
    static TPieceTable Pieces;
    for (int I = 0; I < Loaded.Count; ++I) {
        const TMethod& M = (*Methods)[static_cast<std::size_t>(I)];
        Require(isValidUtf8(M.Name) && isValidUtf8(M.Notation), "a method's text is not UTF-8");
        int Changes = 0;
        TCourseProblem Problem;
        if (BuildCourse(M.Notation, M.Bells, Rows, Changes, &Problem).Ok())
            Require(BuildPieces(Rows, M.Bells, Changes, Pieces).Ok(),
                    "BuildPieces failed on a course BuildCourse built");
        else
            Require(isValidUtf8(InputFileErrorMessage(I, M, Problem)),
                    "a course error is not valid UTF-8");
    }
    return 0;
}
