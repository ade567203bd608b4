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
using tellaby::test::ReadFile;
using tellaby::test::TTempFolder;
using tellaby::test::WriteFile;

// The exact bytes of a new methods file.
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

class LoadMethodsTest : public testing::Test {
protected:
    TTempFolder Folder;
    std::unique_ptr<TMethodTable> Methods = std::make_unique<TMethodTable>();

    std::filesystem::path File() const { return Folder / "Methods.tby"; }
    TLoadResult Load() { return LoadMethods(Folder.Path(), *Methods); }
    const TMethod& Slot(int I) const { return (*Methods)[static_cast<std::size_t>(I)]; }

    void ExpectBuiltinLoaded(const TLoadResult& R)
    {
        EXPECT_TRUE(R.Loaded);
        EXPECT_TRUE(R.Errors.empty());
        ASSERT_EQ(R.Count, 29);
        EXPECT_EQ(Slot(0).Name, "Plain Bob Doubles");
        EXPECT_EQ(Slot(28).Name, "Bourne Suprise Minor");
        EXPECT_EQ(Slot(28).Bells, 6);
        EXPECT_EQ(Slot(11).LeadEndOffset, 2);
        EXPECT_EQ(Slot(11).LeadLength, 6);
        EXPECT_TRUE(Slot(29).Name.empty()) << "slots the file does not fill stay empty";
    }
};

TEST_F(LoadMethodsTest, BuiltinTextIsTheFileByteForByte)
{
    EXPECT_EQ(BuiltinMethodsText(), BuiltinBytes);
}

TEST_F(LoadMethodsTest, MissingFileIsWrittenByteForByteAndLoaded)
{
    ExpectBuiltinLoaded(Load());
    EXPECT_EQ(ReadFile(File()), BuiltinBytes);
    EXPECT_FALSE(std::filesystem::exists(Folder / "Methods.tby.bak"));
    EXPECT_FALSE(std::filesystem::exists(Folder / "Methods.tby.tmp"));
}

class WrongVersionTest : public LoadMethodsTest, public testing::WithParamInterface<std::string> {};

TEST_P(WrongVersionTest, IsKeptAsBackupThenReplacedByTheBuiltinLibrary)
{
    const std::string Old = GetParam() + "\r\nMine^5^5/1^-1^2\r\n";
    WriteFile(File(), Old);
    const TLoadResult R = Load();
    ExpectBuiltinLoaded(R);
    EXPECT_EQ(ReadFile(File()), BuiltinBytes);
    EXPECT_EQ(ReadFile(Folder / "Methods.tby.bak"), Old) << "the user's own methods are kept";
    // The user is told where: once, in a notice that does not end the program.
    EXPECT_EQ(R.Backup, Folder / "Methods.tby.bak");
    std::string FirstLine = GetParam(); // as read: a mark at the very start is not part of it
    if (FirstLine.starts_with("\xEF\xBB\xBF"))
        FirstLine.erase(0, 3);
    EXPECT_EQ(R.Notice, "The first line of Methods.tby was \"" + FirstLine +
                            "\", not \"Version 1.2\", so the file has been replaced by the "
                            "built-in methods.\nYour old file is kept as " +
                            (Folder / "Methods.tby.bak").string() +
                            ": copy your own methods from it into the new file, below its first "
                            "line.");
}

INSTANTIATE_TEST_SUITE_P(Table, WrongVersionTest,
                         testing::Values("Version 1.3", "version 1.2", "Version 1.2 ",
                                         " Version 1.2", "Version 1.1",
                                         "Plain Bob Doubles^5^5/1^-1^2", "",
                                         // A mark that is not at the very start is text.
                                         " \xEF\xBB\xBFVersion 1.2",
                                         // Two marks: the second is part of the line.
                                         "\xEF\xBB\xBF\xEF\xBB\xBFVersion 1.2"));

TEST_F(LoadMethodsTest, TheNoticeShortensALongFirstLineAndNamesALaterBackup)
{
    WriteFile(Folder / "Methods.tby.bak", "an earlier backup");
    WriteFile(File(), std::string(500, 'v') + "\r\n");
    const TLoadResult R = Load();
    ExpectBuiltinLoaded(R);
    EXPECT_EQ(R.Backup, Folder / "Methods.tby.bak2");
    EXPECT_NE(R.Notice.find("was \"" + std::string(40, 'v') + "...\", not"), std::string::npos)
        << R.Notice;
    EXPECT_NE(R.Notice.find("kept as " + (Folder / "Methods.tby.bak2").string() + ":"),
              std::string::npos)
        << R.Notice;
}

TEST_F(LoadMethodsTest, ALoadThatReplacesNothingHasNoNotice)
{
    for (const bool Missing : {true, false}) {
        if (!Missing)
            WriteFile(File(), "Version 1.2\r\nMine^5^5/1^-1^2\r\n");
        const TLoadResult R = Load();
        EXPECT_TRUE(R.Loaded);
        EXPECT_TRUE(R.Notice.empty()) << R.Notice;
        EXPECT_TRUE(R.Backup.empty());
    }
}

// Windows Notepad starts a UTF-8 file with a byte-order mark; the version line follows it.
TEST_F(LoadMethodsTest, AByteOrderMarkBeforeTheVersionLineIsAccepted)
{
    const std::string Bytes = "\xEF\xBB\xBFVersion 1.2\r\nMine^5^5/1^-1^2\r\n";
    WriteFile(File(), Bytes);
    const TLoadResult R = Load();
    EXPECT_TRUE(R.Loaded);
    EXPECT_TRUE(R.Errors.empty());
    EXPECT_TRUE(R.Notice.empty()) << R.Notice;
    ASSERT_EQ(R.Count, 1);
    EXPECT_EQ(Slot(0).Name, "Mine");
    EXPECT_EQ(ReadFile(File()), Bytes) << "not replaced";
    EXPECT_FALSE(std::filesystem::exists(Folder / "Methods.tby.bak"));
}

struct TEncodingCase {
    std::string_view Name;
    std::string NameBytes;  // the name as the file holds it
    std::string Expected;   // the name loaded, in UTF-8
    std::string Other = {}; // the name of a second method line
    std::string OtherExpected = {};
};

class EncodingTest : public LoadMethodsTest, public testing::WithParamInterface<TEncodingCase> {};

TEST_P(EncodingTest, NamesAreReadAsUtf8OrElseAsWindows1252)
{
    const TEncodingCase& C = GetParam();
    std::string Bytes = "Version 1.2\r\n" + C.NameBytes + "^5^5/1^-1^2\r\n";
    if (!C.Other.empty())
        Bytes += C.Other + "^5^5/1^-1^2\r\n";
    WriteFile(File(), Bytes);
    const TLoadResult R = Load();
    ASSERT_TRUE(R.Loaded);
    EXPECT_EQ(Slot(0).Name, C.Expected);
    if (!C.Other.empty()) {
        EXPECT_EQ(Slot(1).Name, C.OtherExpected);
    }
    EXPECT_EQ(ReadFile(File()), Bytes) << "the file is never rewritten in another encoding";
}

INSTANTIATE_TEST_SUITE_P(
    Table, EncodingTest,
    testing::Values(
        TEncodingCase{"Utf8", "Saint-\xC3\x89milion", "Saint-\xC3\x89milion"},
        TEncodingCase{"Windows1252", "Saint-\xC9milion", "Saint-\xC3\x89milion"},
        TEncodingCase{"Windows1252Punctuation", "St Mary\x92s \x96 \x80",
                      "St Mary\xE2\x80\x99s \xE2\x80\x93 \xE2\x82\xAC"},
        TEncodingCase{"UndefinedByteIsAReplacementCharacter",
                      "A\x81"
                      "B",
                      "A\xEF\xBF\xBD"
                      "B"},
        TEncodingCase{"Utf8FourBytes", "Bell \xF0\x9F\x94\x94", "Bell \xF0\x9F\x94\x94"},
        // One byte that is not UTF-8 makes the whole file Windows-1252, the UTF-8 line too.
        TEncodingCase{"OneStrayByteDecidesForTheWholeFile", "Saint-\xC3\x89milion",
                      "Saint-\xC3\x83\xE2\x80\xB0milion", "Caf\xE9", "Caf\xC3\xA9"},
        TEncodingCase{"AByteOrderMarkInsideTheFileIsText", "\xEF\xBB\xBF",
                      "\xC3\xAF\xC2\xBB\xC2\xBF", "Caf\xE9", "Caf\xC3\xA9"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(LoadMethodsTest, TextAfterANulByteDoesNotDecideTheEncoding)
{
    WriteFile(File(), std::string("Version 1.2\r\nSaint-\xC3\x89milion^5^5/1^-1^2\r\n\0\xFF", 50));
    const TLoadResult R = Load();
    ASSERT_TRUE(R.Loaded);
    EXPECT_EQ(Slot(0).Name, "Saint-\xC3\x89milion");
}

struct TFileCase {
    std::string_view Name;
    std::string Bytes;
    int Count;               // methods loaded, or -1 when the load fails
    std::string Detail = {}; // the failure's second line; "@" stands for the file's path
};

class FileContentTest : public LoadMethodsTest, public testing::WithParamInterface<TFileCase> {};

TEST_P(FileContentTest, LoadsOrFailsAndLeavesTheFileAlone)
{
    const TFileCase& C = GetParam();
    WriteFile(File(), C.Bytes);
    const TLoadResult R = Load();
    if (C.Count < 0) {
        std::string Detail = C.Detail;
        if (const std::size_t At = Detail.find('@'); At != std::string::npos)
            Detail.replace(At, 1, File().string());
        EXPECT_FALSE(R.Loaded);
        EXPECT_EQ(R.Errors,
                  std::vector<std::string>{"Error in fill combo - terminating\n" + Detail});
    } else {
        EXPECT_TRUE(R.Loaded);
        EXPECT_TRUE(R.Errors.empty());
        EXPECT_EQ(R.Count, C.Count);
    }
    EXPECT_EQ(ReadFile(File()), C.Bytes) << "only a missing or out-of-date file is written";
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileContentTest,
    testing::Values(
        TFileCase{"Empty", "", -1, "@ is empty"},
        TFileCase{"OnlyANulByte", std::string("\0Version 1.2\r\n", 14), -1, "@ is empty"},
        TFileCase{"OnlyTheVersionLine", "Version 1.2\r\n", 0},
        TFileCase{"VersionLineWithoutBreak", "Version 1.2", 0},
        TFileCase{"VersionLineAfterAByteOrderMark", "\xEF\xBB\xBFVersion 1.2\r\nA^5^5^0^2\r\n", 1},
        TFileCase{"BlankLineBetweenMethods", "Version 1.2\r\nA^5^5^0^2\r\n\r\nB^5^5^0^2\r\n", -1,
                  "line 3: the line is blank; every line after the first must be a method"},
        TFileCase{"SecondBreakAtTheEnd", "Version 1.2\r\nA^5^5^0^2\r\n\r\n", -1,
                  "line 3: the line is blank; every line after the first must be a method"},
        TFileCase{"FourFields", "Version 1.2\r\nA^5^5^0\r\n", -1,
                  "line 2, A: fewer than five fields (found 4; a method line is "
                  "Name^Bells^Notation^LeadEndOffset^LeadLength)"},
        TFileCase{"SixFields", "Version 1.2\r\nA^5^5^0^2^extra\r\n", 1},
        TFileCase{"LfOnly", "Version 1.2\nA^5^5^0^2\nB^6^x^-1^2\n", 2},
        TFileCase{"CrOnly", "Version 1.2\rA^5^5^0^2\rB^6^x^-1^2\r", 2},
        TFileCase{"NulEndsTheText", std::string("Version 1.2\r\nA^5^5^0^2\r\n\0junk\r\n", 31), 1},
        TFileCase{"BadNumber", "Version 1.2\r\nA^5^5^0^2\r\nB^5^5^zero^2\r\n", -1,
                  "line 3, B: the lead-end offset field \"zero\" is not a number"},
        TFileCase{"TrailingSpaceInBells", "Version 1.2\r\nA^5 ^5^0^2\r\n", -1,
                  "line 2, A: the bells field \"5 \" is not a number"},
        // The line number counts the version line after a byte-order mark as line 1.
        TFileCase{"LineNumberAfterAByteOrderMark",
                  "\xEF\xBB\xBFVersion 1.2\nA^5^5^0^2\nB^5^5^0^2\nC^^5^0^2\n", -1,
                  "line 4, C: the bells field is empty"},
        // A name in Windows-1252 is named in UTF-8.
        TFileCase{"Windows1252NameInTheMessage", "Version 1.2\r\nCaf\xE9^5^5^0\r\n", -1,
                  "line 2, Caf\xC3\xA9: fewer than five fields (found 4; a method line is "
                  "Name^Bells^Notation^LeadEndOffset^LeadLength)"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(LoadMethodsTest, TwoLinesWithTheSameNameFillTheirOwnSlots)
{
    WriteFile(File(), "Version 1.2\r\nTwin^5^5/1^-1^2\r\nTwin^6^x/16^0^12\r\n");
    const TLoadResult R = Load();
    ASSERT_TRUE(R.Loaded);
    ASSERT_EQ(R.Count, 2);
    EXPECT_EQ(Slot(0).Bells, 5);
    EXPECT_EQ(Slot(1).Bells, 6);
    EXPECT_EQ(Slot(1).Notation, "x/16");
}

TEST_F(LoadMethodsTest, LinesBeyondTheTableAreIgnored)
{
    std::string Bytes = "Version 1.2\r\n";
    for (int I = 0; I < MaxMethods + 5; ++I)
        Bytes += "M" + std::to_string(I) + "^5^5/1^-1^10\r\n";
    WriteFile(File(), Bytes);
    const TLoadResult R = Load();
    ASSERT_TRUE(R.Loaded);
    EXPECT_EQ(R.Count, MaxMethods);
    EXPECT_EQ(Slot(MaxMethods - 1).Name, "M300");
}

TEST_F(LoadMethodsTest, AFileThatCannotBeReadFails)
{
    std::filesystem::create_directory(File());
    const TLoadResult R = Load();
    EXPECT_FALSE(R.Loaded);
    EXPECT_EQ(R.Errors, std::vector<std::string>{"Error in fill combo - terminating\ncannot read " +
                                                 File().string()});
}

// "Cannot create Methods file" with its second line, then the usual advice.
std::string CannotCreate(const std::string& Detail)
{
    return "Cannot create Methods file\n\r" + Detail +
           "\n\rPlease check that disk is not write protected\n\r\n\r"
           "Support available from tellaby@quenfold.example";
}

std::string Reason(std::errc Code)
{
    return std::make_error_code(Code).message();
}

TEST_F(LoadMethodsTest, AFolderThatCannotBeWrittenGivesBothMessagesInOrder)
{
    // A path below a regular file cannot be created, even by root.
    WriteFile(Folder / "plain-file", "x");
    const std::string Path = (Folder / "plain-file" / "Methods.tby").string();
    const TLoadResult R = LoadMethods(Folder / "plain-file", *Methods);
    EXPECT_FALSE(R.Loaded);
    EXPECT_EQ(R.Errors,
              (std::vector<std::string>{CannotCreate("could not write " + Path + ": " +
                                                     Reason(std::errc::not_a_directory)),
                                        "Error in fill combo - terminating\ncannot read " + Path}));
}

TEST_F(LoadMethodsTest, WrongVersionThatCannotBeReplacedIsParsedUnchanged)
{
    const std::string Old = "Version 9\r\nMine^5^5/1^-1^2\r\n";
    WriteFile(File(), Old);
    // The temporary file the replacement is written to cannot be created.
    std::filesystem::create_directories(Folder / "Methods.tby.tmp" / "busy");
    const TLoadResult R = Load();
    EXPECT_EQ(R.Errors,
              std::vector<std::string>{CannotCreate("could not write " + File().string() + ": " +
                                                    Reason(std::errc::is_a_directory))});
    EXPECT_TRUE(R.Notice.empty()) << "nothing was replaced";
    ASSERT_TRUE(R.Loaded);
    ASSERT_EQ(R.Count, 1);
    EXPECT_EQ(Slot(0).Name, "Mine");
    EXPECT_EQ(ReadFile(File()), Old);
}

TEST_F(LoadMethodsTest, WrongVersionIsNotReplacedWhenItsBackupCannotBeMade)
{
    const std::string Old = "Version 9\r\nMine^5^5/1^-1^2\r\n";
    WriteFile(File(), Old);
    // The temporary file the backup is written to cannot be created.
    std::filesystem::create_directories(Folder / "Methods.tby.bak.tmp" / "busy");
    const TLoadResult R = Load();
    EXPECT_EQ(R.Errors,
              std::vector<std::string>{CannotCreate(
                  "could not keep the old file as " + (Folder / "Methods.tby.bak").string() + ": " +
                  Reason(std::errc::is_a_directory) + "; it was not replaced")});
    EXPECT_TRUE(R.Notice.empty());
    EXPECT_EQ(ReadFile(File()), Old) << "never replaced without a backup";
}

TEST_F(LoadMethodsTest, AnEarlierBackupIsNeverOverwritten)
{
    const std::string First = "Version 1.0\r\nMine^5^5/1^-1^2\r\n";
    const std::string Second = "version 1.2\r\nBuiltin, edited^5^5/1^-1^2\r\n";
    WriteFile(File(), First);
    ExpectBuiltinLoaded(Load());
    WriteFile(File(), Second);
    ExpectBuiltinLoaded(Load());
    EXPECT_EQ(ReadFile(Folder / "Methods.tby.bak"), First);
    EXPECT_EQ(ReadFile(Folder / "Methods.tby.bak2"), Second);
}

TEST_F(LoadMethodsTest, WithEveryBackupNameTakenTheFileIsNotReplaced)
{
    for (int N = 1; N <= MaxBackups; ++N)
        WriteFile(Folder / ("Methods.tby.bak" + (N > 1 ? std::to_string(N) : std::string())), "x");
    const std::string Old = "Version 9\r\nMine^5^5/1^-1^2\r\n";
    WriteFile(File(), Old);
    const TLoadResult R = Load();
    EXPECT_EQ(R.Errors,
              std::vector<std::string>{CannotCreate("the old file was not replaced, because " +
                                                    (Folder / "Methods.tby.bak").string() +
                                                    " and .bak2 to .bak99 are all taken")});
    EXPECT_EQ(ReadFile(File()), Old);
}

TEST_F(LoadMethodsTest, WriteDefaultMethodsReplacesAnExistingFile)
{
    WriteFile(File(), "old content that is longer than nothing");
    EXPECT_TRUE(WriteDefaultMethods(File()).Ok());
    EXPECT_EQ(ReadFile(File()), BuiltinBytes);
}

} // namespace
