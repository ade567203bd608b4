// Loading the methods file from a folder: writing the built-in library when the file
// is missing or out of date, and every way a file can fail to load.
#include "TempFolder.h"
#include "library/BuiltinMethods.h"
#include "library/MethodsFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

using namespace tellaby;
using tellaby::test::readFile;
using tellaby::test::TempFolder;
using tellaby::test::writeFile;

// The exact bytes of a new methods file: the file the game has always written, which
// ringers' own files grew from and keep working beside, written out here so that any
// change to them shows. What they ring is checked apart from them, against the Council's
// methods library, in tests/engine/CourseTest.cpp.
const std::string BuiltinBytes =
    "Version 1.2\r\n"
    "Plain Bob Doubles^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n"
    "New Bob Doubles^5^3/1/5/3/5/3/5/1/3/125^-1^10\r\n"
    "Winchendon Place Bob Doubles^5^345/1/5/123/5/123/5/1/345/125^-1^10\r\n"
    "St Hilary's Bob Doubles^5^3/145/125/3/5/3/125/145/3/125^-1^10\r\n"
    "Steadman Bob Doubles^5^5/1/5/3/125/3/5/1/5/1^-1^10\r\n"
    "Union Bob Doubles^5^3/1/5/1/345/1/5/1/3/1^-1^10\r\n"
    "St Martin's Bob Doubles^5^5/1/5/123/5/123/5/1/5/125^-1^10\r\n"
    "Shipway Place Bob Doubles^5^3/145/5/1/5/1/5/145/3/125^-1^10\r\n"
    "St Simon's Bob Doubles^5^5/1/5/3/5/3/5/1/5/125^-1^10\r\n"
    "Reverse Canterbury Pleasure Place Bob Doubles^5^345/1/5/1/5/1/5/1/345/125^-1^10\r\n"
    "Grandsire Doubles^5^3/1/5/1/5/1/5/1/5/1^0^10\r\n"
    "Steadman Doubles^5^3/1/5/3/1/3/1/3/5/1/3/1^2^6\r\n"
    "Erin Doubles^5^5/3/1/3/1/3^0^6\r\n"
    "Plain Bob Minor^6^x/16/x/16/x/16/x/16/x/16/x/12^-1^12\r\n"
    "Little Bob Minor^6^x/16/x/14/x/16/x/12^-1^8\r\n"
    "Double Oxford Bob Minor^6^x/14/x/36/x/56/x/36/x/14/x/12^-1^12\r\n"
    "St Clement's College Bob Minor^6^x/16/x/36/x/36/x/36/x/16/x/12^-1^12\r\n"
    "Double Court Bob Minor^6^x/14/x/36/x/16/x/36/x/14/x/16^-1^12\r\n"
    "Single Oxford Bob Minor^6^x/14/x/16/x/16/x/16/x/14/x/12^-1^12\r\n"
    "Kent Treble Bob "
    "Minor^6^34/x/34/16/x/12/x/16/x/12/x/16/x/12/x/16/x/12/x/16/34/x/34/16^-1^24\r\n"
    "Oxford Treble Bob "
    "Minor^6^x/34/x/16/x/12/x/16/x/12/x/16/x/12/x/16/x/12/x/16/x/34/x/16^-1^24\r\n"
    "Norwich Suprise Minor^6^x/34/x/14/x/12/x/36/x/34/x/16/x/34/x/36/x/12/x/14/x/34/x/16^-1^24\r\n"
    "Cambridge Suprise "
    "Minor^6^x/36/x/14/x/12/x/36/x/14/x/56/x/14/x/36/x/12/x/14/x/36/x/12^-1^24\r\n"
    "Beverley Suprise "
    "Minor^6^x/36/x/14/x/12/x/36/14/x/34/56/34/x/14/36/x/12/x/14/x/36/x/12^-1^24\r\n"
    "Surfleet Suprise "
    "Minor^6^x/36/x/14/x/12/x/36/14/x/12/56/12/x/14/36/x/12/x/14/x/36/x/12^-1^24\r\n"
    "Carlisle Suprise "
    "Minor^6^34/x/36/14/x/12/x/36/x/14/x/56/x/14/x/36/x/12/x/14/36/x/34/12^-1^24\r\n"
    "London Suprise "
    "Minor^6^36/x/36/14/x/12/x/36/14/x/14/36/14/x/14/36/x/12/x/14/36/x/36/12^-1^24\r\n"
    "Ipswich Suprise Minor^6^x/36/x/14/x/12/x/36/x/14/x/16/x/14/x/36/x/12/x/14/x/36/x/12^-1^24\r\n"
    "Bourne Suprise Minor^6^x/36/x/14/x/12/x/36/x/34/x/36/x/34/x/36/x/12/x/14/x/36/x/12^-1^24\r\n";

// Fixture shared by the loading tests: a temporary folder per test and a MethodTable on the heap,
// which load() fills from Methods.tby in that folder and slot() reads back by index, including
// slots past the loaded count.
class LoadMethodsTest : public testing::Test {
protected:
    TempFolder m_folder;
    std::unique_ptr<MethodTable> m_methods = std::make_unique<MethodTable>();

    // The name the loader reads and writes; the backup and temporary names checked below are this
    // name with .bak, .bak2 and so on, .tmp or .bak.tmp appended.
    std::filesystem::path file() const { return m_folder / "Methods.tby"; }
    LoadResult load() { return loadMethods(m_folder.path(), *m_methods); }
    // Casts to size_t for the table's index operator, so tests can pass int expressions such as
    // MaxMethods - 1.
    const Method& slot(int i) const { return (*m_methods)[static_cast<std::size_t>(i)]; }

    // Checks the state after the built-in library loaded: its 29 lines fill slots 0 to 28 in file
    // order, Bourne last, and slot 29 stays empty. Slot 11 is Steadman Doubles, whose lead-end
    // offset of 2 no other built-in line has, so a field read from the wrong column would show.
    void expectBuiltinLoaded(const LoadResult& r)
    {
        EXPECT_TRUE(r.loaded);
        EXPECT_TRUE(r.errors.empty());
        ASSERT_EQ(r.count, 29);
        EXPECT_EQ(slot(0).name, "Plain Bob Doubles");
        EXPECT_EQ(slot(28).name, "Bourne Suprise Minor");
        EXPECT_EQ(slot(28).bells, 6);
        EXPECT_EQ(slot(11).leadEndOffset, 2);
        EXPECT_EQ(slot(11).leadLength, 6);
        EXPECT_TRUE(slot(29).name.empty()) << "slots the file does not fill stay empty";
    }
};

TEST_F(LoadMethodsTest, BuiltinTextIsTheFileByteForByte)
{
    // The built-in text must match the bytes above exactly, CRLF line ends and the spellings in
    // the names included.
    EXPECT_EQ(builtinMethodsText(), BuiltinBytes);
}

// With no file present, load writes the built-in bytes and loads them; writing a missing file
// replaces nothing, so no backup is made.
TEST_F(LoadMethodsTest, MissingFileIsWrittenByteForByteAndLoaded)
{
    expectBuiltinLoaded(load());
    EXPECT_EQ(readFile(file()), BuiltinBytes);
    // The replacement is written through Methods.tby.tmp, as
    // WrongVersionThatCannotBeReplacedIsParsedUnchanged shows by blocking that name; after success
    // neither it nor a backup may remain.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Methods.tby.bak"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Methods.tby.tmp"));
}

// Each parameter is a first line that is not exactly Version 1.2 once a leading byte-order mark is
// dropped; every such file is backed up and replaced.
class WrongVersionTest : public LoadMethodsTest, public testing::WithParamInterface<std::string> {};

TEST_P(WrongVersionTest, IsKeptAsBackupThenReplacedByTheBuiltinLibrary)
{
    // A user's method line follows the bad first line, so comparing the backup with these bytes
    // shows the whole file was kept, not just its first line.
    const std::string old = GetParam() + "\r\nMine^5^5/1^-1^2\r\n";
    writeFile(file(), old);
    const LoadResult r = load();
    expectBuiltinLoaded(r);
    EXPECT_EQ(readFile(file()), BuiltinBytes);
    EXPECT_EQ(readFile(m_folder / "Methods.tby.bak"), old) << "the user's own methods are kept";
    // The user is told where: once, in a notice that does not end the program.
    EXPECT_EQ(r.backup, m_folder / "Methods.tby.bak");
    // The loader drops only one mark, and only at byte 0, so the expected quote loses a mark there
    // but keeps a second mark or one after a space.
    std::string firstLine = GetParam(); // as read: a mark at the very start is not part of it
    if (firstLine.starts_with("\xEF\xBB\xBF"))
        firstLine.erase(0, 3);
    // The notice is two sentences joined by one \n: the first line as read, quoted, then the
    // backup path with advice on what to copy.
    EXPECT_EQ(r.notice, "The first line of Methods.tby was \"" + firstLine +
                            "\", not \"Version 1.2\", so the file has been replaced by the "
                            "built-in methods.\nYour old file is kept as " +
                            (m_folder / "Methods.tby.bak").string() +
                            ": copy your own methods from it into the new file, below its first "
                            "line.");
}

// Near misses of the version line: another or older number, lower case, a space after or before
// it, a method line in its place, an empty first line, and marks that count as text.
INSTANTIATE_TEST_SUITE_P(Table, WrongVersionTest,
                         testing::Values("Version 1.3", "version 1.2", "Version 1.2 ",
                                         " Version 1.2", "Version 1.1",
                                         "Plain Bob Doubles^5^5/1^-1^2", "",
                                         // A mark that is not at the very start is text.
                                         " \xEF\xBB\xBFVersion 1.2",
                                         // Two marks: the second is part of the line.
                                         "\xEF\xBB\xBF\xEF\xBB\xBFVersion 1.2"));

// With Methods.tby.bak already present the backup goes to .bak2, and the 500-character first line
// is quoted as its first 40 characters followed by three dots.
TEST_F(LoadMethodsTest, TheNoticeShortensALongFirstLineAndNamesALaterBackup)
{
    writeFile(m_folder / "Methods.tby.bak", "an earlier backup");
    writeFile(file(), std::string(500, 'v') + "\r\n");
    const LoadResult r = load();
    expectBuiltinLoaded(r);
    EXPECT_EQ(r.backup, m_folder / "Methods.tby.bak2");
    EXPECT_NE(r.notice.find("was \"" + std::string(40, 'v') + "...\", not"), std::string::npos)
        << r.notice;
    EXPECT_NE(r.notice.find("kept as " + (m_folder / "Methods.tby.bak2").string() + ":"),
              std::string::npos)
        << r.notice;
}

// Two passes in one folder: the first finds no file and writes the built-in one, the second loads
// a user file with the right version. Neither replaces an existing file, so neither gives a notice
// or names a backup.
TEST_F(LoadMethodsTest, ALoadThatReplacesNothingHasNoNotice)
{
    for (const bool missing : {true, false}) {
        if (!missing)
            writeFile(file(), "Version 1.2\r\nMine^5^5/1^-1^2\r\n");
        const LoadResult r = load();
        EXPECT_TRUE(r.loaded);
        EXPECT_TRUE(r.notice.empty()) << r.notice;
        EXPECT_TRUE(r.backup.empty());
    }
}

// Windows Notepad starts a UTF-8 file with a byte-order mark; the version line follows it.
TEST_F(LoadMethodsTest, AByteOrderMarkBeforeTheVersionLineIsAccepted)
{
    // A byte-order mark before a correct version line: the loader reads past it, keeps the file as
    // it is and loads its one method.
    const std::string bytes = "\xEF\xBB\xBFVersion 1.2\r\nMine^5^5/1^-1^2\r\n";
    writeFile(file(), bytes);
    const LoadResult r = load();
    EXPECT_TRUE(r.loaded);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_TRUE(r.notice.empty()) << r.notice;
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(slot(0).name, "Mine");
    EXPECT_EQ(readFile(file()), bytes) << "not replaced";
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Methods.tby.bak"));
}

// One name-decoding case. other and otherExpected add a second method line, for cases where a byte
// in one line decides how another line's name is read.
struct EncodingCase {
    std::string_view name;
    std::string nameBytes;  // the name as the file holds it
    std::string expected;   // the name loaded, in UTF-8
    std::string other = {}; // the name of a second method line
    std::string otherExpected = {};
};

class EncodingTest : public LoadMethodsTest, public testing::WithParamInterface<EncodingCase> {};

TEST_P(EncodingTest, NamesAreReadAsUtf8OrElseAsWindows1252)
{
    const EncodingCase& c = GetParam();
    // The name bytes sit in an otherwise fixed method line after a correct version line, so only
    // the encoding varies between cases.
    std::string bytes = "Version 1.2\r\n" + c.nameBytes + "^5^5/1^-1^2\r\n";
    if (!c.other.empty())
        bytes += c.other + "^5^5/1^-1^2\r\n";
    writeFile(file(), bytes);
    const LoadResult r = load();
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(slot(0).name, c.expected);
    if (!c.other.empty()) {
        EXPECT_EQ(slot(1).name, c.otherExpected);
    }
    EXPECT_EQ(readFile(file()), bytes) << "the file is never rewritten in another encoding";
}

// Valid UTF-8, four-byte sequences included, is kept; otherwise every byte is read as Windows-1252
// and written as UTF-8, a byte Windows-1252 leaves undefined becoming the three-byte replacement
// character. The choice is made once for the whole file, so in the last two cases the first line's
// UTF-8 bytes, or a mark inside the text, are re-encoded one byte at a time.
INSTANTIATE_TEST_SUITE_P(
    Table, EncodingTest,
    testing::Values(
        EncodingCase{"Utf8", "Saint-\xC3\x89milion", "Saint-\xC3\x89milion"},
        EncodingCase{"Windows1252", "Saint-\xC9milion", "Saint-\xC3\x89milion"},
        EncodingCase{"Windows1252Punctuation", "St Mary\x92s \x96 \x80",
                     "St Mary\xE2\x80\x99s \xE2\x80\x93 \xE2\x82\xAC"},
        EncodingCase{"UndefinedByteIsAReplacementCharacter",
                     "A\x81"
                     "B",
                     "A\xEF\xBF\xBD"
                     "B"},
        EncodingCase{"Utf8FourBytes", "Bell \xF0\x9F\x94\x94", "Bell \xF0\x9F\x94\x94"},
        // One byte that is not UTF-8 makes the whole file Windows-1252, the UTF-8 line too.
        EncodingCase{"OneStrayByteDecidesForTheWholeFile", "Saint-\xC3\x89milion",
                     "Saint-\xC3\x83\xE2\x80\xB0milion", "Caf\xE9", "Caf\xC3\xA9"},
        EncodingCase{"AByteOrderMarkInsideTheFileIsText", "\xEF\xBB\xBF",
                     "\xC3\xAF\xC2\xBB\xC2\xBF", "Caf\xE9", "Caf\xC3\xA9"}),
    [](const auto& Info) { return std::string(Info.param.name); });

// A NUL ends the text, so the invalid byte after it never makes the file Windows-1252 and the name
// keeps its UTF-8 bytes.
TEST_F(LoadMethodsTest, TextAfterANulByteDoesNotDecideTheEncoding)
{
    // The whole literal, the NUL and the byte after it included.
    static constexpr char Text[] = "Version 1.2\r\nSaint-\xC3\x89milion^5^5/1^-1^2\r\n\0\xFF";
    // sizeof Text counts the literal's terminating NUL; subtracting one keeps the embedded NUL and
    // the byte after it but drops the terminator.
    writeFile(file(), std::string(Text, sizeof Text - 1));
    const LoadResult r = load();
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(slot(0).name, "Saint-\xC3\x89milion");
}

// One file-content case. A count of -1 means the load fails and detail is its error's second line;
// otherwise detail is the problem of the first line left out, and skipped lists every line left
// out as 1-based file lines.
struct FileCase {
    std::string_view name;
    std::string bytes;
    int count;               // methods loaded, or -1 when the load fails
    std::string detail = {}; // the failure's or the first line left out's second line; "@"
                             // stands for the file's path
    std::vector<std::size_t> skipped = {}; // the lines left out
};

class FileContentTest : public LoadMethodsTest, public testing::WithParamInterface<FileCase> {};

TEST_P(FileContentTest, LoadsOrFailsAndLeavesTheFileAlone)
{
    const FileCase& c = GetParam();
    writeFile(file(), c.bytes);
    const LoadResult r = load();
    if (c.count < 0) {
        std::string detail = c.detail;
        // Only the first @ is replaced; no detail in the table holds more than one.
        if (const std::size_t at = detail.find('@'); at != std::string::npos)
            detail.replace(at, 1, file().string());
        EXPECT_FALSE(r.loaded);
        // A failed load gives exactly one error, whose first line is fixed and whose second line
        // is the case's detail.
        EXPECT_EQ(r.errors,
                  std::vector<std::string>{"Error in fill combo - terminating\n" + detail});
    } else {
        EXPECT_TRUE(r.loaded);
        EXPECT_TRUE(r.errors.empty());
        EXPECT_EQ(r.count, c.count);
        // A line that is not a method is left out, told with the usual first line.
        EXPECT_EQ(r.skippedLines, c.skipped);
        // Only the first skipped line's problem is kept, and it is empty when nothing was skipped.
        EXPECT_EQ(r.skippedProblem,
                  c.skipped.empty() ? "" : "Error in fill combo - terminating\n" + c.detail);
    }
    // This holds for failures too: an empty file is reported, not replaced by the built-in
    // library.
    EXPECT_EQ(readFile(file()), c.bytes) << "only a missing or out-of-date file is written";
}

// An empty file and one starting with a NUL both count as empty and fail. A version line alone,
// with or without its break, loads none. Blank, short or badly numbered lines are left out and
// counted by 1-based line, the version line being 1 even after a mark; a sixth field is ignored;
// lone LF or lone CR ends lines as CRLF does.
INSTANTIATE_TEST_SUITE_P(
    Table, FileContentTest,
    testing::Values(
        FileCase{"Empty", "", -1, "@ is empty"},
        FileCase{"OnlyANulByte", std::string("\0Version 1.2\r\n", 14), -1, "@ is empty"},
        FileCase{"OnlyTheVersionLine", "Version 1.2\r\n", 0},
        FileCase{"VersionLineWithoutBreak", "Version 1.2", 0},
        FileCase{"VersionLineAfterAByteOrderMark", "\xEF\xBB\xBFVersion 1.2\r\nA^5^5^0^2\r\n", 1},
        FileCase{"BlankLineBetweenMethods",
                 "Version 1.2\r\nA^5^5^0^2\r\n\r\nB^5^5^0^2\r\n",
                 2,
                 "line 3: the line is blank; every line after the first must be a method",
                 {3}},
        FileCase{"SecondBreakAtTheEnd",
                 "Version 1.2\r\nA^5^5^0^2\r\n\r\n",
                 1,
                 "line 3: the line is blank; every line after the first must be a method",
                 {3}},
        FileCase{"FourFields",
                 "Version 1.2\r\nA^5^5^0\r\n",
                 0,
                 "line 2, A: fewer than five fields (found 4; a method line is "
                 "Name^Bells^Notation^LeadEndOffset^LeadLength)",
                 {2}},
        FileCase{"SixFields", "Version 1.2\r\nA^5^5^0^2^extra\r\n", 1},
        FileCase{"LfOnly", "Version 1.2\nA^5^5^0^2\nB^6^x^-1^2\n", 2},
        FileCase{"CrOnly", "Version 1.2\rA^5^5^0^2\rB^6^x^-1^2\r", 2},
        FileCase{"NulEndsTheText", std::string("Version 1.2\r\nA^5^5^0^2\r\n\0junk\r\n", 31), 1},
        FileCase{"BadNumber",
                 "Version 1.2\r\nA^5^5^0^2\r\nB^5^5^zero^2\r\n",
                 1,
                 "line 3, B: the lead-end offset field \"zero\" is not a number",
                 {3}},
        FileCase{"TrailingSpaceInBells",
                 "Version 1.2\r\nA^5 ^5^0^2\r\n",
                 0,
                 "line 2, A: the bells field \"5 \" is not a number",
                 {2}},
        // Every bad line is left out, the first told; the good ones load.
        FileCase{"SeveralBadLines",
                 "Version 1.2\r\nA^5^5^0\r\nB^5^5^0^2\r\n\r\nC^x^5^0^2\r\n",
                 1,
                 "line 2, A: fewer than five fields (found 4; a method line is "
                 "Name^Bells^Notation^LeadEndOffset^LeadLength)",
                 {2, 4, 5}},
        // The line number counts the version line after a byte-order mark as line 1.
        FileCase{"LineNumberAfterAByteOrderMark",
                 "\xEF\xBB\xBFVersion 1.2\nA^5^5^0^2\nB^5^5^0^2\nC^^5^0^2\n",
                 2,
                 "line 4, C: the bells field is empty",
                 {4}},
        // A name in Windows-1252 is named in UTF-8.
        FileCase{"Windows1252NameInTheMessage",
                 "Version 1.2\r\nCaf\xE9^5^5^0\r\n",
                 0,
                 "line 2, Caf\xC3\xA9: fewer than five fields (found 4; a method line is "
                 "Name^Bells^Notation^LeadEndOffset^LeadLength)",
                 {2}}),
    [](const auto& Info) { return std::string(Info.param.name); });

// At most ten line numbers are listed: with twelve lines left out, 2 to 11 are named and the other
// two counted as 2 more. The last two items are joined by and.
TEST(SkippedLinesMessage, NamesTheLinesLeftOut)
{
    EXPECT_EQ(skippedLinesMessage({3}),
              "The game left out line 3 of Methods.tby and goes on with the rest of the file.");
    EXPECT_EQ(skippedLinesMessage({2, 4, 5}), "The game left out lines 2, 4 and 5 of Methods.tby "
                                              "and goes on with the rest of the file.");
    EXPECT_EQ(skippedLinesMessage({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}),
              "The game left out lines 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 and 2 more of Methods.tby "
              "and goes on with the rest of the file.");
}

// A bad line takes no slot: the methods after it fill the table as far as it goes.
TEST_F(LoadMethodsTest, ABadLineTakesNoSlot)
{
    // A bad second line, then MaxMethods + 5 good ones named M0 upward. Slots fill from M0 without
    // a gap, so M300 in the last slot shows MaxMethods is 301 and the bad line took no slot.
    std::string text = "Version 1.2\r\nBad\r\n";
    for (int i = 0; i < MaxMethods + 5; ++i) {
        // Appended piece by piece: GCC 12 sees a false overlap in "..." + std::string.
        text += 'M';
        text += std::to_string(i);
        text += "^5^5/1^-1^2\r\n";
    }
    writeFile(file(), text);
    const LoadResult r = load();
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.count, MaxMethods);
    EXPECT_EQ(r.skippedLines, std::vector<std::size_t>{2});
    EXPECT_EQ(slot(0).name, "M0");
    EXPECT_EQ(slot(0).line, 3u);
    EXPECT_EQ(slot(MaxMethods - 1).name, "M300");
}

// Duplicate names are neither merged nor refused: each line fills the next slot, and the second
// keeps its own bells and notation.
TEST_F(LoadMethodsTest, TwoLinesWithTheSameNameFillTheirOwnSlots)
{
    writeFile(file(), "Version 1.2\r\nTwin^5^5/1^-1^2\r\nTwin^6^x/16^0^12\r\n");
    const LoadResult r = load();
    ASSERT_TRUE(r.loaded);
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(slot(0).bells, 5);
    EXPECT_EQ(slot(1).bells, 6);
    EXPECT_EQ(slot(1).notation, "x/16");
}

// The table takes MaxMethods lines, M0 to M300; the five after it, M301 to M305, are dropped and
// the load still succeeds.
TEST_F(LoadMethodsTest, LinesBeyondTheTableAreIgnored)
{
    std::string bytes = "Version 1.2\r\n";
    for (int i = 0; i < MaxMethods + 5; ++i)
        bytes.append("M").append(std::to_string(i)).append("^5^5/1^-1^10\r\n");
    writeFile(file(), bytes);
    const LoadResult r = load();
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.count, MaxMethods);
    EXPECT_EQ(slot(MaxMethods - 1).name, "M300");
}

// A folder named Methods.tby exists, so nothing is written, and reading it as a file fails; the
// single error is the read failure with the path as its second line.
TEST_F(LoadMethodsTest, AFileThatCannotBeReadFails)
{
    std::filesystem::create_directory(file());
    const LoadResult r = load();
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(r.errors, std::vector<std::string>{"Error in fill combo - terminating\ncannot read " +
                                                 file().string()});
}

// "Cannot create Methods file" with its second line, then the usual advice.
std::string cannotCreate(const std::string& detail)
{
    // The expected cannot-create text: heading, detail, then the usual advice and support line,
    // separated by LF then CR.
    return "Cannot create Methods file\n\r" + detail +
           "\n\rPlease check that disk is not write protected\n\r\n\r"
           "Support available from tellaby@quenfold.example";
}

// The platform's own text for an error code, so the expected messages match whatever wording the
// standard library gives.
std::string reason(std::errc code)
{
    return std::make_error_code(code).message();
}

// The folder given is a regular file, so creating Methods.tby below it fails with not_a_directory.
// The loader reports that first, then still tries to read the file and reports the read failure
// second.
TEST_F(LoadMethodsTest, AFolderThatCannotBeWrittenGivesBothMessagesInOrder)
{
    // A path below a regular file cannot be created, even by root.
    writeFile(m_folder / "plain-file", "x");
    const std::string path = (m_folder / "plain-file" / "Methods.tby").string();
    const LoadResult r = loadMethods(m_folder / "plain-file", *m_methods);
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(r.errors,
              (std::vector<std::string>{cannotCreate("could not write " + path + ": " +
                                                     reason(std::errc::not_a_directory)),
                                        "Error in fill combo - terminating\ncannot read " + path}));
}

// A folder at Methods.tby.tmp, with something inside it, stops the replacement from being written,
// so the error names Methods.tby and is_a_directory. The wrong-version file is kept as it is and
// its method lines are loaded anyway.
TEST_F(LoadMethodsTest, WrongVersionThatCannotBeReplacedIsParsedUnchanged)
{
    const std::string old = "Version 9\r\nMine^5^5/1^-1^2\r\n";
    writeFile(file(), old);
    // The temporary file the replacement is written to cannot be created.
    std::filesystem::create_directories(m_folder / "Methods.tby.tmp" / "busy");
    const LoadResult r = load();
    EXPECT_EQ(r.errors,
              std::vector<std::string>{cannotCreate("could not write " + file().string() + ": " +
                                                    reason(std::errc::is_a_directory))});
    EXPECT_TRUE(r.notice.empty()) << "nothing was replaced";
    ASSERT_TRUE(r.loaded);
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(slot(0).name, "Mine");
    EXPECT_EQ(readFile(file()), old);
}

// Here the backup's own temporary file is blocked. The loader then makes no replacement at all,
// and its error says so after the backup path and reason; no notice is given.
TEST_F(LoadMethodsTest, WrongVersionIsNotReplacedWhenItsBackupCannotBeMade)
{
    const std::string old = "Version 9\r\nMine^5^5/1^-1^2\r\n";
    writeFile(file(), old);
    // The temporary file the backup is written to cannot be created.
    std::filesystem::create_directories(m_folder / "Methods.tby.bak.tmp" / "busy");
    const LoadResult r = load();
    EXPECT_EQ(r.errors,
              std::vector<std::string>{cannotCreate(
                  "could not keep the old file as " + (m_folder / "Methods.tby.bak").string() +
                  ": " + reason(std::errc::is_a_directory) + "; it was not replaced")});
    EXPECT_TRUE(r.notice.empty());
    EXPECT_EQ(readFile(file()), old) << "never replaced without a backup";
}

// Two replacements in one folder: the first file goes to .bak, the second to .bak2, so the first
// is still there. A lower-case version line counts as wrong, like an older number.
TEST_F(LoadMethodsTest, AnEarlierBackupIsNeverOverwritten)
{
    const std::string first = "Version 1.0\r\nMine^5^5/1^-1^2\r\n";
    const std::string second = "version 1.2\r\nBuiltin, edited^5^5/1^-1^2\r\n";
    writeFile(file(), first);
    expectBuiltinLoaded(load());
    writeFile(file(), second);
    expectBuiltinLoaded(load());
    EXPECT_EQ(readFile(m_folder / "Methods.tby.bak"), first);
    EXPECT_EQ(readFile(m_folder / "Methods.tby.bak2"), second);
}

// Every backup name from .bak (n is 1) up to MaxBackups is taken before loading. With no name free
// the loader leaves the file as it is and reports that the old file was not replaced.
TEST_F(LoadMethodsTest, WithEveryBackupNameTakenTheFileIsNotReplaced)
{
    for (int n = 1; n <= MaxBackups; ++n)
        writeFile(m_folder / ("Methods.tby.bak" + (n > 1 ? std::to_string(n) : std::string())),
                  "x");
    const std::string old = "Version 9\r\nMine^5^5/1^-1^2\r\n";
    writeFile(file(), old);
    const LoadResult r = load();
    EXPECT_EQ(r.errors,
              std::vector<std::string>{cannotCreate("the old file was not replaced, because " +
                                                    (m_folder / "Methods.tby.bak").string() +
                                                    " and .bak2 to .bak99 are all taken")});
    EXPECT_EQ(readFile(file()), old);
}

// ok() must report success, and the file afterwards holds exactly the built-in bytes with nothing
// of the longer old content left.
TEST_F(LoadMethodsTest, WriteDefaultMethodsReplacesAnExistingFile)
{
    writeFile(file(), "old content that is longer than nothing");
    EXPECT_TRUE(writeDefaultMethods(file()).ok());
    EXPECT_EQ(readFile(file()), BuiltinBytes);
}

} // namespace
