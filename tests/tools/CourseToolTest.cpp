// Runs the tellaby-course companion as a process and checks what it prints.
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using tellaby::test::ReadFile;
using tellaby::test::TTempFolder;
using tellaby::test::WriteFile;

struct TRun {
    int Status = -1;
    std::string Out;
    std::string Err;

    std::vector<std::string> OutLines() const
    {
        std::vector<std::string> Lines;
        std::istringstream In(Out);
        for (std::string L; std::getline(In, L);)
            Lines.push_back(L);
        return Lines;
    }
};

std::string Quote(const std::string& Arg)
{
    std::string Q = "'";
    for (char C : Arg)
        Q += C == '\'' ? std::string("'\\''") : std::string(1, C);
    return Q + "'";
}

class CourseTool : public testing::Test {
protected:
    TTempFolder Folder;

    TRun Run(const std::vector<std::string>& Args)
    {
        std::string Command = Quote(TELLABY_COURSE_EXE);
        for (const std::string& A : Args)
            Command += " " + Quote(A);
        Command +=
            " >" + Quote((Folder / "out").string()) + " 2>" + Quote((Folder / "err").string());
        Command += " </dev/null";
        TRun R;
        const int Raw = std::system(Command.c_str());
        R.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
        R.Out = ReadFile(Folder / "out");
        R.Err = ReadFile(Folder / "err");
        return R;
    }

    // A failure: non-zero status, nothing on standard output, one line on standard error.
    void ExpectOneLineError(const TRun& R, const std::string& Fragment)
    {
        EXPECT_NE(R.Status, 0);
        EXPECT_GT(R.Status, 0) << "exited normally, not by a signal";
        EXPECT_TRUE(R.Out.empty()) << R.Out;
        ASSERT_FALSE(R.Err.empty());
        EXPECT_EQ(R.Err.find('\n'), R.Err.size() - 1) << R.Err;
        EXPECT_NE(R.Err.find(Fragment), std::string::npos) << R.Err;
    }
};

TEST_F(CourseTool, PrintsTheCourseOfANotation)
{
    const TRun R = Run({"--notation", "5/1/5/1/5/1/5/1/5/125", "--bells", "5"});
    EXPECT_EQ(R.Status, 0);
    EXPECT_TRUE(R.Err.empty());
    const auto Lines = R.OutLines();
    ASSERT_EQ(Lines.size(), 41u);
    EXPECT_EQ(Lines[0], "12345");
    EXPECT_EQ(Lines[1], "21435");
    EXPECT_EQ(Lines[10], "13524");
    EXPECT_EQ(Lines[40], "12345");
}

TEST_F(CourseTool, PrintsABuiltinMethodByName)
{
    const TRun R = Run({"Cambridge Suprise Minor"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    const auto Lines = R.OutLines();
    ASSERT_EQ(Lines.size(), 121u);
    EXPECT_EQ(Lines[1], "214365");
    EXPECT_EQ(Lines[2], "124635");
    EXPECT_EQ(Lines[120], "123456");
}

TEST_F(CourseTool, FindsAMethodWhoseNameDiffersInCaseAlone)
{
    const TRun R = Run({"plain bob DOUBLES"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.OutLines().size(), 41u);
}

TEST_F(CourseTool, ListsTheBuiltinMethodsWithStageAndChanges)
{
    const TRun R = Run({"--list"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    const auto Lines = R.OutLines();
    ASSERT_EQ(Lines.size(), 29u);
    EXPECT_NE(Lines[0].find("Plain Bob Doubles"), std::string::npos);
    EXPECT_NE(Lines[0].find("5 bells"), std::string::npos);
    EXPECT_NE(Lines[0].find(" 40 changes"), std::string::npos);
    EXPECT_NE(Lines[11].find("Steadman Doubles"), std::string::npos);
    EXPECT_NE(Lines[11].find(" 60 changes"), std::string::npos);
    EXPECT_NE(Lines[28].find("Bourne Suprise Minor"), std::string::npos);
    EXPECT_NE(Lines[28].find("120 changes"), std::string::npos);
}

TEST_F(CourseTool, ReadsAMethodsFileWithoutWritingIt)
{
    const std::string Bytes = "Version 1.2\nShort^4^x/14^-1^2\n";
    WriteFile(Folder / "mine.tby", Bytes);
    const TRun R = Run({"--methods", (Folder / "mine.tby").string(), "Short"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.OutLines(), (std::vector<std::string>{"1234", "2143", "2413", "4231", "4321",
                                                      "3412", "3142", "1324", "1234"}));
    EXPECT_EQ(ReadFile(Folder / "mine.tby"), Bytes);
}

TEST_F(CourseTool, DrawsLeadEndsForExtremeOffsetsAndLengths)
{
    // The lead-end test must not overflow or trap (INT_MIN % -1) on numbers a methods
    // file may hold.
    WriteFile(Folder / "extreme.tby", "Version 1.2\r\nMin^5^5/1^-2147483648^-1\r\n"
                                      "Max^5^5/1^2147483647^-2147483648\r\n");
    for (const char* Name : {"Min", "Max"}) {
        const TRun R = Run({"--methods", (Folder / "extreme.tby").string(), "--bell", "2", Name});
        EXPECT_EQ(R.Status, 0) << Name << ": " << R.Err;
        EXPECT_FALSE(R.Out.empty());
    }
}

TEST_F(CourseTool, PrintsPieceCodes)
{
    const TRun R = Run({"--pieces", "Plain Bob Doubles"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    const auto Lines = R.OutLines();
    ASSERT_EQ(Lines.size(), 41u);
    EXPECT_EQ(Lines[0], " 3  1  3  1  2");
    EXPECT_EQ(Lines[1], "14  7 13  7  9");
    EXPECT_EQ(Lines[40], " 8  8 12  4  8");
}

TEST_F(CourseTool, DrawsOneBellsLineWithLeadEnds)
{
    const TRun R = Run({"--bell", "2", "Plain Bob Doubles"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    const auto Lines = R.OutLines();
    // 41 rows and a rule under rows 9, 19, 29 and 39.
    ASSERT_EQ(Lines.size(), 45u);
    EXPECT_EQ(Lines[0], ".2...");
    EXPECT_EQ(Lines[1], "2....");
    EXPECT_EQ(Lines[2], "2....");
    EXPECT_EQ(Lines[3], ".2...");
    EXPECT_EQ(Lines[10], "-----");
    EXPECT_EQ(Lines[11], "...2.") << "row 10: 13524";
}

struct TBadCase {
    std::string_view Name;
    std::vector<std::string> Args;
    std::string Fragment;
};

class CourseToolErrors : public CourseTool, public testing::WithParamInterface<TBadCase> {};

TEST_P(CourseToolErrors, SayWhatIsWrongOnOneLine)
{
    const TBadCase& C = GetParam();
    std::vector<std::string> Args = C.Args;
    for (std::string& A : Args)
        if (A == "@missing")
            A = (Folder / "missing.tby").string();
    ExpectOneLineError(Run(Args), C.Fragment);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CourseToolErrors,
    testing::Values(
        TBadCase{"UnknownMethod", {"No Such Method"}, "no method named \"No Such Method\""},
        TBadCase{"WrongElement",
                 {"--notation", "5/1/5/13", "--bells", "5"},
                 "cannot build the course: element 4 (13) makes places 1 and 3 with an odd "
                 "number of bells between them, so one of them has no bell to swap with "
                 "(elements are separated by \"/\")"},
        TBadCase{"WrongElementInFront",
                 {"--notation", "2", "--bells", "5"},
                 "cannot build the course: element 1 (2) makes place 2 with an odd number of "
                 "bells in front of it"},
        TBadCase{"NoRoundsWithin130Changes",
                 {"--notation",
                  "x/38/x/14/x/1258/x/36/x/14/x/58/x/16/x/78/x/16/x/58/x/14/x/36/x/"
                  "1258/x/14/x/38/x/12",
                  "--bells", "8"},
                 "cannot build the course: not back in rounds within 130 changes; longer "
                 "courses are not possible with --notation or a methods file"},
        TBadCase{"MissingFile", {"--methods", "@missing", "Plain Bob Doubles"}, "cannot read"},
        TBadCase{"NineBells", {"--notation", "x", "--bells", "9"}, "1 to 8"},
        TBadCase{"NoBells", {"--notation", "x", "--bells", "0"}, "1 to 8"},
        TBadCase{"BellsNotANumber", {"--notation", "x", "--bells", "six"}, "whole number"},
        TBadCase{"BellBeyondTheStage", {"--bell", "6", "Plain Bob Doubles"}, "1 to 5"},
        TBadCase{"UnknownOption", {"--frobnicate"}, "unknown option"},
        TBadCase{"MissingValue", {"--bells"}, "needs a value"},
        TBadCase{"NotationWithoutBells", {"--notation", "x"}, "go together"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(CourseTool, ReportsABadMethodsFileByLine)
{
    WriteFile(Folder / "bad.tby", "Version 1.2\r\nGood^5^5/1^-1^10\r\nBad^5^5/1^-1\r\n");
    ExpectOneLineError(Run({"--methods", (Folder / "bad.tby").string(), "--list"}), "line 3");
    WriteFile(Folder / "old.tby", "Version 1.1\r\nGood^5^5/1^-1^10\r\n");
    ExpectOneLineError(Run({"--methods", (Folder / "old.tby").string(), "--list"}),
                       "first line must be \"Version 1.2\"");
}

TEST_F(CourseTool, ListShowsAMethodThatCannotBeBuilt)
{
    WriteFile(Folder / "mixed.tby", "Version 1.2\r\nGood^5^5/1^-1^10\r\nWrong^5^2^-1^10\r\n");
    const TRun R = Run({"--methods", (Folder / "mixed.tby").string(), "--list"});
    EXPECT_EQ(R.Status, 0);
    const auto Lines = R.OutLines();
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_NE(Lines[1].find("error: cannot build the course: element 1 (2) makes place 2"),
              std::string::npos)
        << Lines[1];
}

TEST_F(CourseTool, ReadsAFileWithAByteOrderMark)
{
    WriteFile(Folder / "bom.tby", "\xEF\xBB\xBFVersion 1.2\r\nShort^4^x/14^-1^2\r\n");
    const TRun R = Run({"--methods", (Folder / "bom.tby").string(), "--list"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.OutLines().size(), 1u);
}

// Names print as UTF-8 whichever encoding the file uses, padded by characters, and are
// found by their UTF-8 name, in any case.
TEST_F(CourseTool, NamesAreUtf8WhateverTheFileEncoding)
{
    const std::string Utf8 = "Saint-\xC3\x89milion Bob Doubles";
    for (const std::string& NameBytes : {Utf8, std::string("Saint-\xC9milion Bob Doubles")}) {
        WriteFile(Folder / "names.tby", "Version 1.2\r\nPlain^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n" +
                                            NameBytes + "^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n");
        const std::string File = (Folder / "names.tby").string();
        const TRun List = Run({"--methods", File, "--list"});
        EXPECT_EQ(List.Status, 0) << List.Err;
        const auto Lines = List.OutLines();
        ASSERT_EQ(Lines.size(), 2u);
        EXPECT_EQ(Lines[1].substr(0, Utf8.size()), Utf8);
        // The columns line up: the name takes 46 characters, one of them two bytes long.
        EXPECT_EQ(Lines[0].find(" 5 bells"), 46u) << Lines[0];
        EXPECT_EQ(Lines[1].find(" 5 bells"), 47u) << Lines[1];

        for (const std::string& Asked : {Utf8, std::string("SAINT-\xC3\x89MILION BOB DOUBLES"),
                                         std::string("saint-\xC3\xA9milion bob doubles"),
                                         std::string("Saint-\xC9milion Bob Doubles")}) {
            const TRun R = Run({"--methods", File, Asked});
            EXPECT_EQ(R.Status, 0) << R.Err;
            EXPECT_EQ(R.OutLines().size(), 41u);
        }
    }
}

TEST_F(CourseTool, AnUnknownNameIsEchoedInUtf8)
{
    const TRun R = Run({"Caf\xE9"});
    ExpectOneLineError(R, "no method named \"Caf\xC3\xA9\"");
}

} // namespace
