// Loads any bytes as the methods file of a folder, then builds every method it holds
// as the game does when the method is chosen: its course, then its path pieces. Also
// checks that a file with a wrong version line is kept, byte for byte, as the backup and
// the user told so, and that every name and message comes out as valid UTF-8.
#include "FuzzFolder.h"
#include "engine/Course.h"
#include "engine/Pieces.h"
#include "library/BuiltinMethods.h"
#include "library/Method.h"
#include "library/MethodsFile.h"
#include "library/TextDecoding.h"

#include <algorithm>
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

std::filesystem::path& folder()
{
    static std::filesystem::path path;
    return path;
}

void require(bool holds, const char* rule)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz_methods_file: %s\n", rule);
        std::abort();
    }
}

void removeFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // One folder for the whole run; each input only rewrites the file in it.
    std::string Template = (fuzz::workFolderBase() / "tellaby-fuzz-methods-XXXXXX").string();
    if (mkdtemp(Template.data()) == nullptr) {
        std::perror("fuzz_methods_file: mkdtemp");
        std::abort();
    }
    folder() = Template;
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path backup = folder() / MethodsBackupName;
    std::error_code ec;
    std::filesystem::remove(backup, ec);
    {
        std::ofstream out(folder() / MethodsFileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out.flush()) {
            std::perror("fuzz_methods_file: cannot write the methods file");
            std::abort();
        }
    }

    auto methods = std::make_unique<MethodTable>();
    const LoadResult loaded = loadMethods(folder(), *methods);
    // The version line is the first line after a byte-order mark, if there is one; decoding
    // never turns other bytes into it.
    std::string_view text = input;
    if (text.starts_with(Utf8ByteOrderMark))
        text.remove_prefix(Utf8ByteOrderMark.size());
    const auto lines = splitLines(text);
    if (!lines.empty() && lines[0] != BuiltinMethodLines[0]) {
        std::string kept;
        require(readWholeFile(backup, kept) && kept == input,
                "a file with a wrong version line was not kept as the backup");
        require(loaded.loaded && loaded.count == int(BuiltinMethodLines.size()) - 1,
                "a file with a wrong version line did not load the built-in library");
        require(loaded.backup == backup && !loaded.notice.empty(),
                "a replaced file was not told with its backup");
    } else {
        require(loaded.notice.empty() && loaded.backup.empty(),
                "a file that was not replaced was told as replaced");
    }
    for (const std::string& message : loaded.errors)
        require(message.find('\n') != std::string::npos, "an error has no second line");
    for (const std::string& message : loaded.errors)
        require(isValidUtf8(message), "an error is not valid UTF-8");
    require(isValidUtf8(loaded.notice), "the notice is not valid UTF-8");
    if (!loaded.loaded)
        return 0;
    require(loaded.count >= 0 && loaded.count <= MaxMethods, "Count is outside 0..301");
    // Lines left out: told once, in order, each a line after the version line.
    require(loaded.skippedLines.empty() == loaded.skippedProblem.empty(),
            "lines left out and their message disagree");
    for (std::size_t i = 0; i < loaded.skippedLines.size(); ++i)
        require(loaded.skippedLines[i] >= 2 &&
                    (i == 0 || loaded.skippedLines[i] > loaded.skippedLines[i - 1]),
                "the lines left out are not lines after the first, in order");
    require(isValidUtf8(loaded.skippedProblem),
            "a line left out is told in text that is not UTF-8");
    for (int i = 0; i < loaded.count; ++i)
        require(std::find(loaded.skippedLines.begin(), loaded.skippedLines.end(),
                          (*methods)[static_cast<std::size_t>(i)].line) ==
                    loaded.skippedLines.end(),
                "a method was read from a line left out");

    // As the game builds a line: the Notation and Bells of the chosen slot.
    static RowBlock rows;
    static std::vector<std::uint8_t> pieces;
    for (int i = 0; i < loaded.count; ++i) {
        const Method& m = (*methods)[static_cast<std::size_t>(i)];
        require(isValidUtf8(m.name) && isValidUtf8(m.notation), "a method's text is not UTF-8");
        CourseProblem problem;
        if (buildMethodsFileCourse(m.notation, m.bells, rows, &pieces, &problem).ok())
            require(buildPieces(rows, pieces).ok(),
                    "buildPieces failed on a course buildMethodsFileCourse built");
        else
            require(isValidUtf8(inputFileErrorMessage(m, problem)),
                    "a course error is not valid UTF-8");
    }
    return 0;
}
