// Runs the tellaby-course companion as a process and checks what it prints.
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using tellaby::test::readFile;
using tellaby::test::TempFolder;
using tellaby::test::writeFile;

struct ProcessResult {
    int status = -1;
    std::string out;
    std::string err;

    std::vector<std::string> outLines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
};

std::string quote(const std::string& arg)
{
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class CourseTool : public testing::Test {
protected:
    TempFolder m_folder;

    ProcessResult run(const std::vector<std::string>& args)
    {
        std::string command = quote(TELLABY_COURSE_EXE);
        for (const std::string& a : args)
            command += " " + quote(a);
        command +=
            " >" + quote((m_folder / "out").string()) + " 2>" + quote((m_folder / "err").string());
        command += " </dev/null";
        ProcessResult r;
        const int raw = std::system(command.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = readFile(m_folder / "out");
        r.err = readFile(m_folder / "err");
        return r;
    }

    // A failure: non-zero status, nothing on standard output, one line on standard error.
    void expectOneLineError(const ProcessResult& r, const std::string& fragment)
    {
        EXPECT_NE(r.status, 0);
        EXPECT_GT(r.status, 0) << "exited normally, not by a signal";
        EXPECT_TRUE(r.out.empty()) << r.out;
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_NE(r.err.find(fragment), std::string::npos) << r.err;
    }
};

TEST_F(CourseTool, PrintsTheCourseOfANotation)
{
    const ProcessResult r = run({"--notation", "5/1/5/1/5/1/5/1/5/125", "--bells", "5"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty());
    const auto lines = r.outLines();
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[0], "12345");
    EXPECT_EQ(lines[1], "21435");
    EXPECT_EQ(lines[10], "13524");
    EXPECT_EQ(lines[40], "12345");
}

// Standard notation on any stage: rows in ringers' symbols, rounds to rounds.
struct StandardCase {
    std::string_view name;
    std::string notation;
    std::string stage;
    std::size_t rows; // the course's changes + 1
    std::size_t at;   // a row to look at
    std::string row;
};

class CourseToolStandard : public CourseTool, public testing::WithParamInterface<StandardCase> {};

TEST_P(CourseToolStandard, PrintsThePlainCourse)
{
    const StandardCase& c = GetParam();
    const ProcessResult r = run({"--pn", c.notation, "--stage", c.stage});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const auto lines = r.outLines();
    ASSERT_EQ(lines.size(), c.rows);
    EXPECT_EQ(lines[c.at], c.row);
    EXPECT_EQ(lines.front(), lines.back());
}

INSTANTIATE_TEST_SUITE_P(
    KnownMethods, CourseToolStandard,
    testing::Values(StandardCase{"PlainBobMinor", "x16x16x16,12", "6", 61, 12, "135264"},
                    StandardCase{"GrandsireDoubles", "3,1.5.1.5.1", "5", 31, 10, "12534"},
                    StandardCase{"CambridgeRoyal", "-30-14-1250-36-1470-58-16-70-18-90,12", "10",
                                 361, 40, "1573920486"},
                    StandardCase{"CambridgeMaximus",
                                 "-3T-14-125T-36-147T-58-169T-70-18-9T-10-ET,12", "12", 529, 48,
                                 "157392E4T608"},
                    StandardCase{"PlainBobSixteen", "x1Dx1Dx1Dx1Dx1Dx1Dx1Dx1D,12", "16", 481, 32,
                                 "13527496E8A0CTDB"}),
    [](const auto& Info) { return std::string(Info.param.name); });

TEST_F(CourseTool, DrawsABellOfTwelveWithItsSymbol)
{
    const ProcessResult r = run({"--pn", "x1Tx1Tx1Tx1Tx1Tx1T,12", "--stage", "12", "--bell", "11"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = r.outLines();
    ASSERT_EQ(lines.size(), 265u);
    EXPECT_EQ(lines[0], "..........E.");
    EXPECT_EQ(lines[1], "...........E");
    const ProcessResult pieces =
        run({"--pn", "x1Tx1Tx1Tx1Tx1Tx1T,12", "--stage", "12", "--pieces"});
    ASSERT_EQ(pieces.outLines().size(), 265u);
    // Row 0: every bell crosses; the exits alternate towards the back and the front.
    EXPECT_EQ(pieces.outLines()[0], " 3  1  3  1  3  1  3  1  3  1  3  1");
}

TEST_F(CourseTool, PrintsABuiltinMethodByName)
{
    const ProcessResult r = run({"Cambridge Suprise Minor"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = r.outLines();
    ASSERT_EQ(lines.size(), 121u);
    EXPECT_EQ(lines[1], "214365");
    EXPECT_EQ(lines[2], "124635");
    EXPECT_EQ(lines[120], "123456");
}

TEST_F(CourseTool, FindsAMethodWhoseNameDiffersInCaseAlone)
{
    const ProcessResult r = run({"plain bob DOUBLES"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines().size(), 41u);
}

TEST_F(CourseTool, ListsTheBuiltinMethodsWithStageAndChanges)
{
    const ProcessResult r = run({"--list"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = r.outLines();
    ASSERT_EQ(lines.size(), 29u);
    EXPECT_NE(lines[0].find("Plain Bob Doubles"), std::string::npos);
    EXPECT_NE(lines[0].find("5 bells"), std::string::npos);
    EXPECT_NE(lines[0].find(" 40 changes"), std::string::npos);
    EXPECT_NE(lines[11].find("Steadman Doubles"), std::string::npos);
    EXPECT_NE(lines[11].find(" 60 changes"), std::string::npos);
    EXPECT_NE(lines[28].find("Bourne Suprise Minor"), std::string::npos);
    EXPECT_NE(lines[28].find("120 changes"), std::string::npos);
}

TEST_F(CourseTool, ReadsAMethodsFileWithoutWritingIt)
{
    const std::string bytes = "Version 1.2\nShort^4^x/14^-1^2\n";
    writeFile(m_folder / "mine.tby", bytes);
    const ProcessResult r = run({"--methods", (m_folder / "mine.tby").string(), "Short"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines(), (std::vector<std::string>{"1234", "2143", "2413", "4231", "4321",
                                                      "3412", "3142", "1324", "1234"}));
    EXPECT_EQ(readFile(m_folder / "mine.tby"), bytes);
}

TEST_F(CourseTool, DrawsLeadEndsForExtremeOffsetsAndLengths)
{
    // The lead-end test must not overflow or trap (INT_MIN % -1) on numbers a methods
    // file may hold.
    writeFile(m_folder / "extreme.tby", "Version 1.2\r\nMin^5^5/1^-2147483648^-1\r\n"
                                        "Max^5^5/1^2147483647^-2147483648\r\n");
    for (const char* name : {"Min", "Max"}) {
        const ProcessResult r =
            run({"--methods", (m_folder / "extreme.tby").string(), "--bell", "2", name});
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_FALSE(r.out.empty());
    }
}

TEST_F(CourseTool, PrintsPieceCodes)
{
    const ProcessResult r = run({"--pieces", "Plain Bob Doubles"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = r.outLines();
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[0], " 3  1  3  1  2");
    EXPECT_EQ(lines[1], "14  7 13  7  9");
    EXPECT_EQ(lines[40], " 8  8 12  4  8");
}

TEST_F(CourseTool, DrawsOneBellsLineWithLeadEnds)
{
    const ProcessResult r = run({"--bell", "2", "Plain Bob Doubles"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = r.outLines();
    // 41 rows and a rule under rows 9, 19, 29 and 39.
    ASSERT_EQ(lines.size(), 45u);
    EXPECT_EQ(lines[0], ".2...");
    EXPECT_EQ(lines[1], "2....");
    EXPECT_EQ(lines[2], "2....");
    EXPECT_EQ(lines[3], ".2...");
    EXPECT_EQ(lines[10], "-----");
    EXPECT_EQ(lines[11], "...2.") << "row 10: 13524";
}

struct BadCase {
    std::string_view name;
    std::vector<std::string> args;
    std::string fragment;
};

class CourseToolErrors : public CourseTool, public testing::WithParamInterface<BadCase> {};

TEST_P(CourseToolErrors, SayWhatIsWrongOnOneLine)
{
    const BadCase& c = GetParam();
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
        if (a == "@missing")
            a = (m_folder / "missing.tby").string();
    expectOneLineError(run(args), c.fragment);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CourseToolErrors,
    testing::Values(
        BadCase{"UnknownMethod", {"No Such Method"}, "no method named \"No Such Method\""},
        BadCase{"WrongElement",
                {"--notation", "5/1/5/13", "--bells", "5"},
                "cannot build the course: element 4 (13) makes places 1 and 3 with an odd "
                "number of bells between them, so one of them has no bell to swap with "
                "(elements are separated by \"/\")"},
        BadCase{"WrongElementInFront",
                {"--notation", "2", "--bells", "5"},
                "cannot build the course: element 1 (2) makes place 2 with an odd number of "
                "bells in front of it"},
        BadCase{"NoRoundsWithin130Changes",
                {"--notation",
                 "x/38/x/14/x/1258/x/36/x/14/x/58/x/16/x/78/x/16/x/58/x/14/x/36/x/"
                 "1258/x/14/x/38/x/12",
                 "--bells", "8"},
                "cannot build the course: not back in rounds within 130 changes; for a longer "
                "course give standard notation with --pn and --stage"},
        BadCase{"MissingFile", {"--methods", "@missing", "Plain Bob Doubles"}, "cannot read"},
        BadCase{"NineBells", {"--notation", "x", "--bells", "9"}, "1 to 8"},
        BadCase{"NoBells", {"--notation", "x", "--bells", "0"}, "1 to 8"},
        BadCase{"BellsNotANumber", {"--notation", "x", "--bells", "six"}, "whole number"},
        BadCase{"BellBeyondTheStage", {"--bell", "6", "Plain Bob Doubles"}, "1 to 5"},
        BadCase{"UnknownOption", {"--frobnicate"}, "unknown option"},
        BadCase{"MissingValue", {"--bells"}, "needs a value"},
        BadCase{"NotationWithoutBells", {"--notation", "x"}, "go together"},
        BadCase{"StandardWrongPlace",
                {"--pn", "x17", "--stage", "6"},
                "cannot build the course: \"17\" names 7ths, but Minor has only 6 places"},
        BadCase{"StandardCrossOnOdd",
                {"--pn", "x.1", "--stage", "7"},
                "a cross (x) needs an even number of bells"},
        BadCase{"StandardNoRounds",
                {"--pn", "x1Dx1Dx1Dx1Dx1Dx1Dx1Dx1Dx1D.12ET,1D", "--stage", "16"},
                "not back in rounds within 5040 changes"},
        BadCase{"StageOutOfRange", {"--pn", "x", "--stage", "17"}, "3 to 16, not 17"},
        BadCase{"StageTwo", {"--pn", "12", "--stage", "2"}, "3 to 16, not 2"},
        BadCase{"PnWithoutStage", {"--pn", "x16"}, "go together"},
        BadCase{"PnWithBells", {"--pn", "x16", "--stage", "6", "--bells", "6"}, "give one of"}),
    [](const auto& Info) { return std::string(Info.param.name); });

TEST_F(CourseTool, ReportsABadMethodsFileByLine)
{
    writeFile(m_folder / "bad.tby", "Version 1.2\r\nGood^5^5/1^-1^10\r\nBad^5^5/1^-1\r\n");
    expectOneLineError(run({"--methods", (m_folder / "bad.tby").string(), "--list"}), "line 3");
    writeFile(m_folder / "old.tby", "Version 1.1\r\nGood^5^5/1^-1^10\r\n");
    expectOneLineError(run({"--methods", (m_folder / "old.tby").string(), "--list"}),
                       "first line must be \"Version 1.2\"");
}

TEST_F(CourseTool, ListShowsAMethodThatCannotBeBuilt)
{
    writeFile(m_folder / "mixed.tby", "Version 1.2\r\nGood^5^5/1^-1^10\r\nWrong^5^2^-1^10\r\n");
    const ProcessResult r = run({"--methods", (m_folder / "mixed.tby").string(), "--list"});
    EXPECT_EQ(r.status, 0);
    const auto lines = r.outLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("error: cannot build the course: element 1 (2) makes place 2"),
              std::string::npos)
        << lines[1];
}

TEST_F(CourseTool, ReadsAFileWithAByteOrderMark)
{
    writeFile(m_folder / "bom.tby", "\xEF\xBB\xBFVersion 1.2\r\nShort^4^x/14^-1^2\r\n");
    const ProcessResult r = run({"--methods", (m_folder / "bom.tby").string(), "--list"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines().size(), 1u);
}

// Names print as UTF-8 whichever encoding the file uses, padded by characters, and are
// found by their UTF-8 name, in any case.
TEST_F(CourseTool, NamesAreUtf8WhateverTheFileEncoding)
{
    const std::string utf8 = "Saint-\xC3\x89milion Bob Doubles";
    for (const std::string& nameBytes : {utf8, std::string("Saint-\xC9milion Bob Doubles")}) {
        writeFile(m_folder / "names.tby", "Version 1.2\r\nPlain^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n" +
                                              nameBytes + "^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n");
        const std::string file = (m_folder / "names.tby").string();
        const ProcessResult list = run({"--methods", file, "--list"});
        EXPECT_EQ(list.status, 0) << list.err;
        const auto lines = list.outLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].substr(0, utf8.size()), utf8);
        // The columns line up: the name takes 46 characters, one of them two bytes long.
        EXPECT_EQ(lines[0].find(" 5 bells"), 46u) << lines[0];
        EXPECT_EQ(lines[1].find(" 5 bells"), 47u) << lines[1];

        for (const std::string& asked : {utf8, std::string("SAINT-\xC3\x89MILION BOB DOUBLES"),
                                         std::string("saint-\xC3\xA9milion bob doubles"),
                                         std::string("Saint-\xC9milion Bob Doubles")}) {
            const ProcessResult r = run({"--methods", file, asked});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.outLines().size(), 41u);
        }
    }
}

TEST_F(CourseTool, AnUnknownNameIsEchoedInUtf8)
{
    const ProcessResult r = run({"Caf\xE9"});
    expectOneLineError(r, "no method named \"Caf\xC3\xA9\"");
}

} // namespace
