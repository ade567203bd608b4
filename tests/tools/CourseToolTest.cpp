// Runs the tellaby-course companion as a process and checks what it prints. Each run has
// a home and data folder of its own, where a test may prepare the game's methods database
// with the store.
#include "StoreFixture.h"
#include "TempFolder.h"

#include "store/LibraryImport.h"
#include "store/MethodDatabase.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <tuple>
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

    // Where the game keeps its methods database under this test's data folder.
    std::filesystem::path databasePath() const
    {
        return m_folder / "data" / "Tellaby" / "tellaby.sqlite";
    }

    // The game's database with the library fixture imported, and the given own methods
    // (title, stage, notation).
    void prepareDatabase(const std::vector<std::tuple<QString, int, QString>>& own = {})
    {
        tellaby::MethodDatabase database(QString::fromStdString(databasePath().string()));
        ASSERT_TRUE(database.open()) << database.errorString().toStdString();
        const tellaby::ImportReport report =
            tellaby::importLibrary(database, tellaby::test::fixtureXmlPath());
        ASSERT_TRUE(report.ok) << report.summary().toStdString();
        for (const auto& [title, stage, notation] : own) {
            QString error;
            ASSERT_TRUE(database.addOwnMethod(title, stage, notation, &error))
                << error.toStdString();
        }
    }

    // The library fixture zipped, as the Council publishes it.
    std::string fixtureZip() const
    {
        const std::string path = (m_folder / "library.zip").string();
        tellaby::test::writeZip(QString::fromStdString(path),
                                {{"methods.xml", tellaby::test::fixtureXml()}});
        return path;
    }

    // The ringer's own calls for a method, kept in the game's database as the game keeps
    // them (the database prepared first).
    void setOwnCalls(const tellaby::MethodRef& ref, const tellaby::MethodCallTexts& texts)
    {
        tellaby::MethodDatabase database(QString::fromStdString(databasePath().string()));
        ASSERT_TRUE(database.open()) << database.errorString().toStdString();
        QString error;
        ASSERT_TRUE(database.setCalls(ref, texts, &error)) << error.toStdString();
    }

    ProcessResult run(const std::vector<std::string>& args, const std::string& input = {})
    {
        const std::string home = m_folder.path().string();
        std::string command =
            "env HOME=" + quote(home) + " XDG_DATA_HOME=" + quote(home + "/data") +
            " XDG_CONFIG_HOME=" + quote(home + "/config") +
            " XDG_CACHE_HOME=" + quote(home + "/cache") + " " + quote(TELLABY_COURSE_EXE);
        for (const std::string& a : args)
            command.append(" ").append(quote(a));
        command +=
            " >" + quote((m_folder / "out").string()) + " 2>" + quote((m_folder / "err").string());
        if (input.empty()) {
            command += " </dev/null";
        } else {
            writeFile(m_folder / "in", input);
            command += " <" + quote((m_folder / "in").string());
        }
        ProcessResult r;
        const int raw = std::system(command.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = readFile(m_folder / "out");
        r.err = readFile(m_folder / "err");
        return r;
    }

    // A failure: its exit status (1, or 2 for a mistake in the options), nothing on
    // standard output, one line on standard error.
    void expectOneLineError(const ProcessResult& r, const std::string& fragment, int status = 1)
    {
        EXPECT_EQ(r.status, status) << r.err;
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

// --help (or -h) prints the usage, every option in it, and succeeds; with no method at all
// the usage goes to standard error as a mistake in the options.
TEST_F(CourseTool, HelpPrintsTheUsageWithEveryOption)
{
    for (const char* help : {"--help", "-h"}) {
        const ProcessResult r = run({help});
        EXPECT_EQ(r.status, 0) << help;
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_EQ(r.out.rfind("usage: tellaby-course ", 0), 0u) << r.out;
        for (const char* option :
             {"--methods", "--library", "--list",  "--find",       "--notation", "--bells",
              "--pn",      "--stage",   "--touch", "--touch-file", "--bob",      "--single",
              "--pieces",  "--bell",    "--work",  "--prove",      "--diagram",  "--numbers",
              "--grid",    "--wav",     "--cover", "--course-ends"})
            EXPECT_NE(r.out.find(std::string("\n  ") + option + " "), std::string::npos)
                << option << " is not explained";
    }
    const ProcessResult none = run({});
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(none.out.empty()) << none.out;
    EXPECT_EQ(none.err.rfind("usage: tellaby-course ", 0), 0u) << none.err;
}

// A handbell pair's work side by side: each bell's lines as --bell alone tells them, under
// its number, the second bell's in a column of its own.
TEST_F(CourseTool, TellsAPairsWorkSideBySide)
{
    const ProcessResult pair = run({"--bell", "3,4", "--work", "Plain Bob Minor"});
    ASSERT_EQ(pair.status, 0) << pair.err;
    auto linesOf = [](const std::string& text) {
        std::vector<std::string> result;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);)
            result.push_back(l);
        return result;
    };
    const std::vector<std::string> three =
        linesOf(run({"--bell", "3", "--work", "Plain Bob Minor"}).out);
    const std::vector<std::string> four =
        linesOf(run({"--bell", "4", "--work", "Plain Bob Minor"}).out);
    const std::vector<std::string> both = linesOf(pair.out);
    ASSERT_EQ(three.size(), 5u);
    ASSERT_EQ(both.size(), three.size() + 1);
    const std::size_t column = both[0].find("Bell 4");
    ASSERT_NE(column, std::string::npos);
    EXPECT_EQ(both[0].rfind("Bell 3", 0), 0u);
    for (std::size_t i = 0; i < three.size(); ++i) {
        EXPECT_EQ(both[i + 1].substr(0, three[i].size()), three[i]);
        EXPECT_EQ(both[i + 1].substr(column), four[i]);
    }
}

// A name that starts with "-" follows "--"; without it, it is taken for an option.
TEST_F(CourseTool, ANameThatStartsWithADashFollowsTwoDashes)
{
    writeFile(m_folder / "dash.tby",
              "Version 1.2\r\n-Minus Doubles^5^5/1/5/1/5/1/5/1/5/125^-1^10\r\n");
    const std::string file = (m_folder / "dash.tby").string();
    const ProcessResult r = run({"--methods", file, "--bell", "2", "--", "-Minus Doubles"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = r.outLines();
    ASSERT_EQ(lines.size(), 45u) << "41 rows and 4 lead-end rules";
    EXPECT_EQ(lines[0], ".2...");
    expectOneLineError(run({"--methods", file, "--bell", "2", "-Minus Doubles"}),
                       "unknown option -Minus Doubles", 2);
}

// Plain Hunt on 3 to 16, listed after the methods file.
constexpr std::size_t PlainHunts = 14;

// A --list line: the title padded to 46 characters, the stage and the changes.
std::string listLine(const std::string& title, int bells, int changes)
{
    char tail[32];
    std::snprintf(tail, sizeof tail, " %d bells  %3d changes", bells, changes);
    return title + std::string(46 - std::min<std::size_t>(46, title.size()), ' ') + tail;
}

// A touch whose part runs on, a touch of Stedman at its six ends, and the rules of a line
// of Stedman, under its six ends (the third change, then every sixth).
TEST_F(CourseTool, RingsTouchesAsRingersCallThem)
{
    const ProcessResult major = run({"--touch", "W", "--pn", "x18x18x18x18,12", "--stage", "8"});
    EXPECT_EQ(major.status, 0) << major.err;
    EXPECT_EQ(major.outLines().size(), 337u);
    const ProcessResult stedman = run({"--touch", "-", "--pn", "3.1.7.3.1.3,1", "--stage", "7"});
    EXPECT_EQ(stedman.status, 0) << stedman.err;
    const auto rows = stedman.outLines();
    ASSERT_EQ(rows.size(), 61u);
    EXPECT_EQ(rows[3], "3241576");
    const ProcessResult line =
        run({"--bell", "2", "--touch", "ppppppp", "--pn", "3.1.7.3.1.3,1", "--stage", "7"});
    EXPECT_EQ(line.status, 0) << line.err;
    const auto drawn = line.outLines();
    // Rows 0 to 2, the rule, rows 3 to 8, the rule ...
    ASSERT_GT(drawn.size(), 12u);
    EXPECT_EQ(drawn[3], "-------");
    EXPECT_EQ(drawn[10], "-------");
    EXPECT_NE(drawn[12], "-------");
}

// --suggest lists touches one a line, shortest first, each as the calling --touch rings: the
// companion rings and proves the shortest ones and those with a single again.
TEST_F(CourseTool, SuggestsTouchesThatRingTrue)
{
    const ProcessResult help = run({"--help"});
    for (const char* option : {"--suggest", "--max-changes"})
        EXPECT_NE(help.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    const ProcessResult r = run({"--suggest", "--max-changes", "240", "Plain Bob Minor"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("callings tried"), std::string::npos) << r.err;
    const auto lines = r.outLines();
    ASSERT_GT(lines.size(), 5u);
    int previous = 0;
    int proved = 0;
    bool single = false;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos);
        const std::string calling = line.substr(0, tab);
        const int changes = std::atoi(line.c_str() + tab + 1);
        EXPECT_GE(changes, previous);
        EXPECT_LE(changes, 240);
        previous = changes;
        EXPECT_EQ(line.substr(line.size() - 6), ", true");
        const bool hasSingle = calling.find('s') != std::string::npos;
        if (proved < 5 || (hasSingle && !single)) {
            const ProcessResult ring = run({"--touch", calling, "--prove", "Plain Bob Minor"});
            EXPECT_EQ(ring.status, 0) << ring.out << ring.err;
            const ProcessResult rows = run({"--touch", calling, "Plain Bob Minor"});
            EXPECT_EQ(rows.outLines().size(), static_cast<std::size_t>(changes) + 1);
            ++proved;
        }
        single = single || hasSingle;
    }
    EXPECT_TRUE(single);
    expectOneLineError(run({"--max-changes", "240", "Plain Bob Minor"}),
                       "--max-changes goes with --suggest", 2);
    expectOneLineError(run({"--suggest", "--pn", "-16", "--stage", "6"}),
                       "cannot search for touches: touches are suggested for methods with a "
                       "hunt bell, and for Stedman and Erin");
}

// A principle without sixes has neither leads nor six ends to rule, in a plain course or a
// touch (Original Minor leads every two changes: a rule there would cut every other row),
// as its diagram and its work in words have none.
TEST_F(CourseTool, RulesNothingInAPrincipleWithoutSixes)
{
    writeFile(m_folder / "original.xml",
              tellaby::test::libraryXml(tellaby::test::methodXml("Original Minor", "-16"), 6)
                  .toStdString());
    const std::vector<std::vector<std::string>> lines = {
        {"--library", (m_folder / "original.xml").string(), "--bell", "1", "Original Minor"},
        {"--bell", "1", "--touch", "-p", "--pn", "-16", "--stage", "6"}};
    const std::size_t rows[] = {13, 17};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ProcessResult r = run(lines[i]);
        EXPECT_EQ(r.status, 0) << r.err;
        const auto drawn = r.outLines();
        EXPECT_EQ(drawn.size(), rows[i]) << lines[i].back();
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "------"), 0) << lines[i].back();
    }
}

TEST_F(CourseTool, ListsTheBuiltinMethodsWithStageAndChanges)
{
    const ProcessResult r = run({"--list"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = r.outLines();
    ASSERT_EQ(lines.size(), 29u + PlainHunts);
    // Plain hunt on 3 to 16 after the methods file: 2n changes, one lead.
    for (int stage = 3; stage <= 16; ++stage)
        EXPECT_EQ(lines[29 + static_cast<std::size_t>(stage) - 3],
                  listLine("Plain Hunt on " + std::to_string(stage), stage, 2 * stage));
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
    int status = 1; // 2: a mistake in the options
};

class CourseToolErrors : public CourseTool, public testing::WithParamInterface<BadCase> {};

TEST_P(CourseToolErrors, SayWhatIsWrongOnOneLine)
{
    const BadCase& c = GetParam();
    std::vector<std::string> args = c.args;
    for (std::string& a : args) {
        if (a == "@missing") {
            a = (m_folder / "missing.tby").string();
        } else if (a.rfind("@file/", 0) == 0) {
            // A path through a file, as if it were a folder: unwritable, even for root.
            writeFile(m_folder / "file", "not a folder");
            a = (m_folder / "file" / a.substr(6)).string();
        }
    }
    expectOneLineError(run(args), c.fragment, c.status);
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
        BadCase{"BellsNotANumber", {"--notation", "x", "--bells", "six"}, "whole number", 2},
        BadCase{"BellBeyondTheStage", {"--bell", "6", "Plain Bob Doubles"}, "1 to 5", 2},
        BadCase{"UnknownOption", {"--frobnicate"}, "unknown option", 2},
        BadCase{"MissingValue", {"--bells"}, "needs a value", 2},
        BadCase{"NotationWithoutBells", {"--notation", "x"}, "go together", 2},
        BadCase{"StandardWrongPlace",
                {"--pn", "x17", "--stage", "6"},
                "cannot build the course: \"17\" names 7ths, but Minor has only 6 places"},
        BadCase{"StandardCrossOnOdd",
                {"--pn", "x.1", "--stage", "7"},
                "a cross (x) needs an even number of bells"},
        BadCase{"StandardNoRounds",
                {"--pn", "x1Dx1Dx1Dx1Dx1Dx1Dx1Dx1Dx1D.12ET,1D", "--stage", "16"},
                "not back in rounds within 5040 changes"},
        BadCase{"StageOutOfRange", {"--pn", "x", "--stage", "17"}, "3 to 16, not 17", 2},
        BadCase{"StageTwo", {"--pn", "12", "--stage", "2"}, "3 to 16, not 2", 2},
        BadCase{"PnWithoutStage", {"--pn", "x16"}, "go together", 2},
        BadCase{"PnWithBells", {"--pn", "x16", "--stage", "6", "--bells", "6"}, "give one of", 2},
        BadCase{"WorkWithoutBell", {"--work", "Plain Bob Minor"}, "--work goes with --bell", 2},
        BadCase{"PairWithoutWork",
                {"--bell", "3,4", "Plain Bob Minor"},
                "--bell N,M goes with --work",
                2},
        BadCase{"PairOfOneBell",
                {"--bell", "3,3", "--work", "Plain Bob Minor"},
                "--bell N,M takes two bells, not 3,3",
                2},
        BadCase{"PairBeyondTheStage",
                {"--bell", "3,9", "--work", "Plain Bob Minor"},
                "--bell must be 1 to 6, not 3,9",
                2},
        BadCase{"WorkWithoutBellOrMethod", {"--work"}, "--work goes with --bell", 2},
        BadCase{"WorkBellBeyondTheStage",
                {"--work", "--bell", "7", "--pn", "x16x16x16,12", "--stage", "6"},
                "--bell must be 1 to 6, not 7",
                2},
        BadCase{"WorkBellZero", {"--work", "--bell", "0", "Plain Bob Minor"}, "1 to 6, not 0", 2},
        BadCase{"WorkBellBeyondATouch",
                {"--touch", "H H H", "--work", "--bell", "9", "Plain Bob Minor"},
                "--bell must be 1 to 6, not 9",
                2},
        BadCase{"WorkBellNotANumber",
                {"--work", "--bell", "two", "Plain Bob Minor"},
                "whole number",
                2},
        BadCase{"WorkWithPieces",
                {"--pieces", "--work", "--bell", "2", "Plain Bob Minor"},
                "--pieces and --bell cannot be used together",
                2},
        BadCase{"WorkWithList", {"--list", "--work", "--bell", "2"}, "--list takes no", 2},
        BadCase{"DiagramWithoutBell",
                {"--diagram", "line.pdf", "Plain Bob Minor"},
                "--diagram goes with --bell",
                2},
        BadCase{"DiagramOfUnknownFormat",
                {"--diagram", "line.gif", "--bell", "2", "Plain Bob Minor"},
                "cannot tell the format of \"line.gif\": give a name ending .pdf, .svg or .png",
                2},
        BadCase{"DiagramWithoutExtension",
                {"--diagram", "line", "--bell", "2", "Plain Bob Minor"},
                "cannot tell the format",
                2},
        BadCase{"DiagramWithWork",
                {"--diagram", "line.pdf", "--work", "--bell", "2", "Plain Bob Minor"},
                "give either --work or --diagram",
                2},
        BadCase{"NumbersWithoutDiagram",
                {"--numbers", "--bell", "2", "Plain Bob Minor"},
                "--numbers goes with --diagram",
                2},
        BadCase{
            "GridWithoutDiagram", {"--grid", "Plain Bob Minor"}, "--grid goes with --diagram", 2},
        BadCase{"DiagramUnwritablePdf",
                {"--diagram", "@file/line.pdf", "--bell", "2", "Plain Bob Minor"},
                "cannot write"},
        BadCase{
            "DiagramUnwritablePng",
            {"--diagram", "@file/line.png", "--bell", "2", "--pn", "x16x16x16,12", "--stage", "6"},
            "cannot write"},
        BadCase{"DiagramOfABadMethod",
                {"--diagram", "line.pdf", "--bell", "2", "No Such Method"},
                "no method named"}),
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
    ASSERT_EQ(lines.size(), 2u + PlainHunts);
    EXPECT_NE(lines[1].find("error: cannot build the course: element 1 (2) makes place 2"),
              std::string::npos)
        << lines[1];
}

TEST_F(CourseTool, ReadsAFileWithAByteOrderMark)
{
    writeFile(m_folder / "bom.tby", "\xEF\xBB\xBFVersion 1.2\r\nShort^4^x/14^-1^2\r\n");
    const ProcessResult r = run({"--methods", (m_folder / "bom.tby").string(), "--list"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines().size(), 1u + PlainHunts);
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
        ASSERT_EQ(lines.size(), 2u + PlainHunts);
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

// --- The methods library and the ringer's own methods ---------------------------------

// The fixture's 24 methods that the import keeps, in the database's title order.
const std::vector<std::string> FixtureTitles = {"Cambridge Surprise Major",
                                                "Cambridge Surprise Maximus",
                                                "Cambridge Surprise Minor",
                                                "Cambridge Surprise Royal",
                                                "Cambridge Surprise Sixteen",
                                                "Grandsire Caters",
                                                "Grandsire Cinques",
                                                "Grandsire Doubles",
                                                "Grandsire Septuples",
                                                "Grandsire Triples",
                                                "Limited Slip Differential Maximus",
                                                "Original Singles",
                                                "Peter & Helen Surprise Major",
                                                "Plain Bob Doubles",
                                                "Plain Bob Fourteen",
                                                "Plain Bob Major",
                                                "Plain Bob Maximus",
                                                "Plain Bob Minimus",
                                                "Plain Bob Minor",
                                                "Plain Bob Royal",
                                                "Plain Bob Sixteen",
                                                "St Clement's College Bob Minor",
                                                "Stedman Sextuples",
                                                "S\xC3\xA9 Surprise Major"};

// The same library, whether read with --library from its XML or its zip, or imported into
// the game's database, lists alike: after the methods file, in title order, with the
// import's figures; what the import leaves out is absent.
TEST_F(CourseTool, ListsTheLibraryFromTheFileOrTheDatabaseAlike)
{
    const ProcessResult fromXml =
        run({"--library", tellaby::test::fixtureXmlPath().toStdString(), "--list"});
    EXPECT_EQ(fromXml.status, 0) << fromXml.err;
    EXPECT_TRUE(fromXml.err.empty()) << fromXml.err;
    const auto lines = fromXml.outLines();
    ASSERT_EQ(lines.size(), 29u + PlainHunts + FixtureTitles.size());
    EXPECT_EQ(lines[0], listLine("Plain Bob Doubles", 5, 40)) << "the methods file comes first";
    const std::size_t first = 29 + PlainHunts; // the library's first
    for (std::size_t i = 0; i < FixtureTitles.size(); ++i)
        EXPECT_EQ(lines[first + i].substr(0, FixtureTitles[i].size()), FixtureTitles[i]) << i;
    EXPECT_EQ(lines[first], listLine("Cambridge Surprise Major", 8, 224));
    EXPECT_EQ(lines[first + 11], listLine("Original Singles", 3, 6));
    EXPECT_EQ(lines[first + 19], listLine("Plain Bob Royal", 10, 180));
    EXPECT_EQ(lines[first + 10], listLine("Limited Slip Differential Maximus", 12, 5040));
    // Two bytes, one character: still 46 characters of title.
    EXPECT_EQ(lines.back().find(" 8 bells"), 47u) << lines.back();
    for (const char* absent :
         {"GRANDSIRE doubles", "Broken", "Silent", "Original Two", "Eighteen", "Hidden", "Foreign"})
        EXPECT_EQ(fromXml.out.find(absent), std::string::npos) << absent;

    const ProcessResult fromZip = run({"--library", fixtureZip(), "--list"});
    EXPECT_EQ(fromZip.status, 0) << fromZip.err;
    EXPECT_EQ(fromZip.out, fromXml.out);

    prepareDatabase();
    const ProcessResult fromDatabase = run({"--list"});
    EXPECT_EQ(fromDatabase.status, 0) << fromDatabase.err;
    EXPECT_TRUE(fromDatabase.err.empty()) << fromDatabase.err;
    EXPECT_EQ(fromDatabase.out, fromXml.out);
}

// Own methods follow the library, whichever library is read; --library replaces the
// imported library, not the ringer's own methods.
TEST_F(CourseTool, ListsOwnMethodsLast)
{
    prepareDatabase({{QStringLiteral("Zebra Bob Minor"), 6, QStringLiteral("x16x16x16,12")},
                     {QStringLiteral("Aardvark Doubles"), 5, QStringLiteral("3,1.5.1.5.1")}});
    writeFile(m_folder / "small.xml",
              tellaby::test::libraryXml(tellaby::test::methodXml("Only One Minor", "x16x16x16,12"))
                  .toStdString());
    for (const bool ownLibrary : {false, true}) {
        std::vector<std::string> args = {"--list"};
        if (ownLibrary)
            args = {"--library", (m_folder / "small.xml").string(), "--list"};
        const ProcessResult r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        const auto lines = r.outLines();
        const std::size_t library = ownLibrary ? 1 : FixtureTitles.size();
        ASSERT_EQ(lines.size(), 29u + PlainHunts + library + 2u);
        const std::size_t first = 29 + PlainHunts; // the library's first
        if (ownLibrary) {
            EXPECT_EQ(lines[first], listLine("Only One Minor", 6, 60));
        }
        EXPECT_EQ(lines[first + library], listLine("Aardvark Doubles", 5, 30));
        EXPECT_EQ(lines[first + library + 1], listLine("Zebra Bob Minor", 6, 60));
    }
}

// A name is looked up in the methods file, then the library, then own methods: the title
// as written, in any case (Unicode's, not only ASCII's), or in the usual spelling.
struct LookupCase {
    std::string_view name;
    std::string asked;
    std::size_t rows;  // printed rows: the course's changes + 1
    std::string width; // the stage's row of rounds
};

class CourseToolLookup : public CourseTool, public testing::WithParamInterface<LookupCase> {};

TEST_P(CourseToolLookup, FindsTheMethodInOrder)
{
    const LookupCase& c = GetParam();
    // The methods file's Cambridge is Plain Bob here, so that it tells which one was found;
    // the own "Plain Bob Royal" is on six bells, so that the library's shows it came first.
    writeFile(m_folder / "mine.tby", "Version 1.2\r\nCambridge Suprise Minor^6^x/16/x/16/x/16/x/"
                                     "16/x/16/x/12^-1^12\r\nSteadman Doubles^5^3/1/5/3/1/3/1/3/5/"
                                     "1/3/1^2^6\r\n");
    prepareDatabase({{QStringLiteral("Plain Bob Royal"), 6, QStringLiteral("x16x16x16,12")},
                     {QStringLiteral("My Own Doubles"), 5, QStringLiteral("3,1.5.1.5.1")}});
    const ProcessResult r = run({"--methods", (m_folder / "mine.tby").string(), c.asked});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const auto lines = r.outLines();
    ASSERT_EQ(lines.size(), c.rows) << r.out;
    EXPECT_EQ(lines.front(), c.width);
    EXPECT_EQ(lines.back(), c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CourseToolLookup,
    testing::Values(
        LookupCase{"FileBeforeLibrary", "Cambridge Suprise Minor", 61, "123456"},
        LookupCase{"FileInTheUsualSpelling", "Cambridge Surprise Minor", 61, "123456"},
        LookupCase{"FileInAnyCaseAndSpelling", "CAMBRIDGE surprise minor", 61, "123456"},
        LookupCase{"SteadmanAsStedman", "Stedman Doubles", 61, "12345"},
        LookupCase{"LibraryBeforeOwn", "Plain Bob Royal", 181, "1234567890"},
        LookupCase{"LibraryInAnyCase", "plain BOB royal", 181, "1234567890"},
        LookupCase{"LibraryInUnicodeCase", "S\xC3\x89 SURPRISE MAJOR", 225, "12345678"},
        LookupCase{"LibraryWithoutItsAccent", "Se Surprise Major", 225, "12345678"},
        LookupCase{"LibraryWithoutItsApostrophe", "st clements college bob minor", 61, "123456"},
        LookupCase{"LibraryOnly", "Grandsire Caters", 127, "123456789"},
        LookupCase{"Own", "My Own Doubles", 31, "12345"},
        LookupCase{"OwnInAnyCase", "my own DOUBLES", 31, "12345"}),
    [](const auto& Info) { return std::string(Info.param.name); });

// A library method's line on ten or more bells: the bell's symbol, and a rule under each
// lead end (under rows lead length - 1, 2 x lead length - 1, ...), as the game draws them.
struct BellCase {
    std::string_view name;
    std::string title;
    std::string bell;
    std::size_t rows;       // of the plain course
    std::size_t leadLength; // changes
    std::vector<std::string> first;
};

class CourseToolLibraryBell : public CourseTool, public testing::WithParamInterface<BellCase> {};

TEST_P(CourseToolLibraryBell, DrawsTheLineWithItsSymbolAndLeadEnds)
{
    const BellCase& c = GetParam();
    const ProcessResult r = run(
        {"--library", tellaby::test::fixtureXmlPath().toStdString(), "--bell", c.bell, c.title});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto lines = r.outLines();
    const std::size_t leads = (c.rows - 1) / c.leadLength;
    ASSERT_EQ(lines.size(), c.rows + leads);
    for (std::size_t i = 0; i < c.first.size(); ++i)
        EXPECT_EQ(lines[i], c.first[i]) << i;
    const std::string rule(lines[0].size(), '-');
    // Each lead is its leadLength + 1 rows, and a rule after its last.
    for (std::size_t lead = 1; lead <= leads; ++lead) {
        const std::size_t at = lead * (c.leadLength + 1) - 1;
        EXPECT_EQ(lines[at], rule) << "lead " << lead;
        EXPECT_NE(lines[at - 1], rule);
    }
    std::size_t rules = 0;
    for (const std::string& l : lines) {
        rules += l == rule ? 1 : 0;
        EXPECT_EQ(l.size(), lines[0].size());
    }
    EXPECT_EQ(rules, leads);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CourseToolLibraryBell,
    testing::Values(BellCase{"PlainBobRoyalTenor",
                             "Plain Bob Royal",
                             "10",
                             181,
                             20,
                             {".........0", "........0.", ".......0..", "......0..."}},
                    BellCase{"CambridgeMaximusEleven",
                             "Cambridge Surprise Maximus",
                             "11",
                             529,
                             48,
                             {"..........E.", "...........E", "...........E", "..........E."}},
                    BellCase{"PlainBobSixteenFourteen",
                             "Plain Bob Sixteen",
                             "14",
                             481,
                             32,
                             {".............B..", "............B...", "...........B....",
                              "..........B....."}}),
    [](const auto& Info) { return std::string(Info.param.name); });

TEST_F(CourseTool, PrintsTheRowsAndPiecesOfALibraryMethod)
{
    prepareDatabase();
    const ProcessResult rows = run({"Cambridge Surprise Royal"});
    EXPECT_EQ(rows.status, 0) << rows.err;
    ASSERT_EQ(rows.outLines().size(), 361u);
    EXPECT_EQ(rows.outLines()[40], "1573920486") << "the lead head";
    const ProcessResult pieces = run({"--pieces", "Plain Bob Royal"});
    EXPECT_EQ(pieces.status, 0) << pieces.err;
    ASSERT_EQ(pieces.outLines().size(), 181u);
    EXPECT_EQ(pieces.outLines()[0], " 3  1  3  1  3  1  3  1  3  1");
}

// --find prints the titles Find Method shows, best first, over the methods file, the
// library and own methods.
struct FindCase {
    std::string_view name;
    std::string words;
    std::vector<std::string> titles;
};

class CourseToolFind : public CourseTool, public testing::WithParamInterface<FindCase> {};

TEST_P(CourseToolFind, RanksAsFindMethodDoes)
{
    const FindCase& c = GetParam();
    prepareDatabase(
        {{QStringLiteral("Cambridge Delight Minor"), 6, QStringLiteral("-36-14-12-36-14-56,12")},
         {QStringLiteral("Bob Minor"), 6, QStringLiteral("x16x16x16,12")}});
    const ProcessResult r = run({"--find", c.words});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_EQ(r.outLines(), c.titles);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CourseToolFind,
    testing::Values(
        // The standard Cambridge Surprise on every stage, by the stage's number, the
        // methods file's "Suprise" among them, before an own method that is not standard.
        FindCase{"Cambridge",
                 "cambridge",
                 {"Cambridge Suprise Minor", "Cambridge Surprise Minor", "Cambridge Surprise Major",
                  "Cambridge Surprise Royal", "Cambridge Surprise Maximus",
                  "Cambridge Surprise Sixteen", "Cambridge Delight Minor"}},
        // Own methods are found too.
        FindCase{"Own", "cambridge delight minor", {"Cambridge Delight Minor"}},
        // A stage number stands for the stage: plain hunt, built in, then Plain Bob, then
        // Cambridge, then the rest.
        FindCase{"StageNumber",
                 "12",
                 {"Plain Hunt on 12", "Plain Bob Maximus", "Cambridge Surprise Maximus",
                  "Limited Slip Differential Maximus"}},
        // Plain hunt is built in, found by its words and stage.
        FindCase{"PlainHunt", "plain hunt 6", {"Plain Hunt on 6"}},
        FindCase{"Hunt", "hunt 8", {"Plain Hunt on 8"}},
        // The whole title first, though it is no standard method; then the standard ones
        // in their order, then the rest alphabetically.
        FindCase{"BobMinor",
                 "bob minor",
                 {"Bob Minor", "Plain Bob Minor", "Plain Bob Minor", "Kent Treble Bob Minor",
                  "Oxford Treble Bob Minor", "Little Bob Minor", "St Clement's College Bob Minor",
                  "St Clement's College Bob Minor", "Double Court Bob Minor",
                  "Double Oxford Bob Minor", "Single Oxford Bob Minor"}}),
    [](const auto& Info) { return std::string(Info.param.name); });

TEST_F(CourseTool, FindingNothingIsAnError)
{
    prepareDatabase();
    const ProcessResult r = run({"--find", "zzyzx"});
    expectOneLineError(r, "no method's title matches \"zzyzx\"");
    EXPECT_EQ(r.status, 1);
}

// The companion never creates or changes the game's database: without one there is
// simply no library; with one, it is only read.
TEST_F(CourseTool, NeverCreatesOrChangesTheDatabase)
{
    const ProcessResult none = run({"--list"});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.outLines().size(), 29u + PlainHunts);
    EXPECT_FALSE(std::filesystem::exists(databasePath().parent_path()));
    expectOneLineError(run({"Plain Bob Royal"}), "no method named \"Plain Bob Royal\"");
    EXPECT_FALSE(std::filesystem::exists(databasePath().parent_path()));

    prepareDatabase({{QStringLiteral("Mine Minor"), 6, QStringLiteral("x16x16x16,12")}});
    const std::string before = readFile(databasePath());
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--list"},
                                                 {"--find", "plain"},
                                                 {"Mine Minor"},
                                                 {"--bell", "3", "Plain Bob Royal"}}) {
        const ProcessResult r = run(args);
        EXPECT_EQ(r.status, 0) << args.front() << ": " << r.err;
    }
    EXPECT_EQ(readFile(databasePath()), before);
    // Nothing beside it either: no journal, and no write-ahead log or its index, which
    // SQLite makes for a reader of a file in that mode.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(databasePath().parent_path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"tellaby.sqlite"});
}

// A database that cannot be read: the methods file still works; a question only the
// library could answer gets one line saying why.
TEST_F(CourseTool, ADamagedDatabaseSpeaksOnlyWhenNeeded)
{
    std::filesystem::create_directories(databasePath().parent_path());
    const std::string damage(4096, 'x');
    writeFile(databasePath(), damage);

    const ProcessResult fromFile = run({"Plain Bob Doubles"});
    EXPECT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_TRUE(fromFile.err.empty()) << fromFile.err;
    EXPECT_EQ(fromFile.outLines().size(), 41u);

    expectOneLineError(run({"Plain Bob Royal"}), "cannot be used");

    // What can be read is listed; the database is named once on standard error.
    const ProcessResult list = run({"--list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.outLines().size(), 29u + PlainHunts);
    EXPECT_EQ(list.err.find('\n'), list.err.size() - 1) << list.err;
    EXPECT_NE(list.err.find("damaged"), std::string::npos) << list.err;

    // --library answers without the database.
    const ProcessResult library =
        run({"--library", tellaby::test::fixtureXmlPath().toStdString(), "Plain Bob Royal"});
    EXPECT_EQ(library.status, 0) << library.err;
    EXPECT_EQ(library.outLines().size(), 181u);
    EXPECT_TRUE(library.err.empty()) << library.err;

    EXPECT_EQ(readFile(databasePath()), damage);
}

// A name that could be two titles is not guessed at.
TEST_F(CourseTool, ANameOfTwoTitlesSaysSo)
{
    writeFile(m_folder / "two.tby", "Version 1.2\r\nShort^4^x/14^-1^2\r\nSHORT^4^x/14^-1^2\r\n"
                                    "St Mary's Minimus^4^x/14^-1^2\r\n"
                                    "St Marys Minimus^4^x/12^-1^2\r\n");
    const std::string file = (m_folder / "two.tby").string();
    expectOneLineError(run({"--methods", file, "short"}),
                       "\"short\" could be \"Short\" or \"SHORT\"");
    expectOneLineError(run({"--methods", file, "St Marys' Minimus"}),
                       "could be \"St Mary's Minimus\" or \"St Marys Minimus\"");
    // Written exactly, each is found; a title alike in case comes before one alike in
    // words.
    const std::pair<const char*, std::size_t> found[] = {
        {"Short", 9}, {"SHORT", 9}, {"St Mary's Minimus", 9}, {"st marys minimus", 5}};
    for (const auto& [name, rows] : found) {
        const ProcessResult r = run({"--methods", file, name});
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(r.outLines().size(), rows) << name;
    }
}

struct LibraryErrorCase {
    std::string_view name;
    std::vector<std::string> args;
    std::string fragment;
    int status = 1; // 2: a mistake in the options
};

class CourseToolLibraryErrors : public CourseTool,
                                public testing::WithParamInterface<LibraryErrorCase> {};

TEST_P(CourseToolLibraryErrors, SayWhatIsWrongOnOneLine)
{
    const LibraryErrorCase& c = GetParam();
    writeFile(m_folder / "notes.txt", "Plain Bob Royal is rung on ten bells.\n");
    writeFile(m_folder / "cut.xml", tellaby::test::fixtureXml().left(2000).toStdString());
    std::vector<std::string> args = c.args;
    for (std::string& a : args) {
        if (a == "@fixture")
            a = tellaby::test::fixtureXmlPath().toStdString();
        else if (a.starts_with('@'))
            a = (m_folder / a.substr(1)).string();
    }
    expectOneLineError(run(args), c.fragment, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CourseToolLibraryErrors,
    testing::Values(
        LibraryErrorCase{
            "MissingLibrary", {"--library", "@missing.zip", "Plain Bob Royal"}, "Cannot open"},
        // A bad --library is an error even for a name the methods file holds.
        LibraryErrorCase{"MissingLibraryNameInFile",
                         {"--library", "@missing.zip", "Plain Bob Doubles"},
                         "Cannot open"},
        LibraryErrorCase{"NotALibrary",
                         {"--library", "@notes.txt", "--list"},
                         "is not the Central Council's methods library"},
        LibraryErrorCase{"CutShort",
                         {"--library", "@cut.xml", "--find", "plain"},
                         "is not the Central Council's methods library"},
        LibraryErrorCase{"UnknownName",
                         {"--library", "@fixture", "Plain Bob Twenty"},
                         "no method named \"Plain Bob Twenty\" in "},
        LibraryErrorCase{"UnknownNameSaysWhereItLooked",
                         {"--library", "@fixture", "Plain Bob Twenty"},
                         ", the methods library or your own methods (see --list or --find)"},
        LibraryErrorCase{"StageLeftOut",
                         {"--library", "@fixture", "Plain Bob Eighteen"},
                         "no method named \"Plain Bob Eighteen\""},
        LibraryErrorCase{"BellBeyondALibraryStage",
                         {"--library", "@fixture", "--bell", "11", "Plain Bob Royal"},
                         "--bell must be 1 to 10, not 11",
                         2},
        LibraryErrorCase{"LibraryWithPn",
                         {"--library", "@fixture", "--pn", "x16", "--stage", "6"},
                         "give one of",
                         2},
        LibraryErrorCase{"ListAndFind", {"--list", "--find", "bob"}, "either --list or --find", 2},
        LibraryErrorCase{"FindWithAName", {"--find", "bob", "Plain Bob Doubles"}, "takes no", 2},
        LibraryErrorCase{"FindWithoutWords", {"--find"}, "needs a value", 2}),
    [](const auto& Info) { return std::string(Info.param.name); });

// --- Touches -----------------------------------------------------------------------------

// Every way of naming a method rings touches: the methods file, --pn, --notation, the
// library. Lengths ringers know: on Minor a bob at Home turns the course head by a 3-cycle
// (three courses), a single swaps two bells (two courses); on Royal likewise three courses.
struct TouchCase {
    std::string_view name;
    std::vector<std::string> args;
    std::size_t rows; // changes + 1
    std::size_t at;   // a row to look at
    std::string row;
};

class CourseToolTouch : public CourseTool, public testing::WithParamInterface<TouchCase> {};

TEST_P(CourseToolTouch, PrintsTheRowsRoundsToRounds)
{
    const TouchCase& c = GetParam();
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
        if (a == "@fixture")
            a = tellaby::test::fixtureXmlPath().toStdString();
    const ProcessResult r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // The touch's proof goes to standard error, its rows alone to standard output.
    EXPECT_EQ(r.err.rfind("tellaby-course: " + std::to_string(c.rows - 1) + " changes, ", 0), 0u)
        << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    const auto lines = r.outLines();
    ASSERT_EQ(lines.size(), c.rows);
    const std::string rounds = lines.front();
    EXPECT_EQ(lines.back(), rounds);
    for (std::size_t i = 1; i + 1 < lines.size(); ++i)
        ASSERT_NE(lines[i], rounds) << "rounds inside the touch at row " << i;
    EXPECT_EQ(lines[c.at], c.row);
}

const std::string PlainBobMinorPn = "x16x16x16,12";
const std::string PlainBobMinorFile = "x/16/x/16/x/16/x/16/x/16/x/12";

INSTANTIATE_TEST_SUITE_P(
    Table, CourseToolTouch,
    testing::Values(
        // Row 60: the first bob's lead head, 1 2 3 4 5 in a 3-cycle at the 6 home.
        TouchCase{"BobsHomeByName", {"--touch", "H H H", "Plain Bob Minor"}, 181, 60, "142356"},
        TouchCase{"BobsHomeWithPn",
                  {"--touch", "H H H", "--pn", PlainBobMinorPn, "--stage", "6"},
                  181,
                  60,
                  "142356"},
        TouchCase{"SinglesHomeByName", {"--touch", "sH sH", "Plain Bob Minor"}, 121, 60, "124356"},
        TouchCase{"SinglesHomeWithNotation",
                  {"--touch", "sH sH", "--notation", PlainBobMinorFile, "--bells", "6"},
                  121,
                  60,
                  "124356"},
        TouchCase{"LeadByLead", {"--touch", "pppp-", "Plain Bob Minor"}, 181, 60, "142356"},
        // The library's Plain Bob Royal: a bob Home each course, three courses.
        TouchCase{"LibraryMethod",
                  {"--library", "@fixture", "--touch", "H", "Plain Bob Royal"},
                  541,
                  180,
                  "1423567890"},
        // Grandsire Doubles from the methods file: its bob is 3.1 in place of the lead's last
        // two changes (5.1), so the first lead head is 14523, not 12534; two such leads come
        // round.
        TouchCase{"GrandsireBobEveryLead", {"--touch", "-", "Grandsire Doubles"}, 21, 10, "14523"},
        // Overridden calls: a bob or single 16 on Plain Bob Minor makes each lead end a 16,
        // so bobbing every lead is plain hunting: back in rounds after 12 changes.
        TouchCase{
            "BobOverridden", {"--bob", "16", "--touch", "-", "Plain Bob Minor"}, 13, 6, "654321"},
        TouchCase{"SingleOverridden",
                  {"--single", "16", "--touch", "s", "Plain Bob Minor"},
                  13,
                  11,
                  "132546"},
        // A far bob (18) on Royal moves seven bells round at each course end: seven courses.
        // Row 179 is the plain course's last lead end 1243658709, and 18 follows it.
        TouchCase{"FarBobOnRoyal",
                  {"--library", "@fixture", "--bob", "18", "--touch", "H", "Plain Bob Royal"},
                  1261,
                  180,
                  "1426385790"}),
    [](const auto& Info) { return std::string(Info.param.name); });

// A calling written lead by lead and by positions rings the same rows, whatever way the
// method is given.
// Sixes are numbered as in the game: six k ends at the k-th six end (the k-th symbol of the
// calling), and rounds lies in six 1. "ppp-pp-s" bobs the fourth six end, the end of six 4.
TEST_F(CourseTool, NumbersSixesAsConductorsDo)
{
    const ProcessResult touch = run(
        {"--touch", "ppp-pp-s", "--work", "--bell", "2", "--pn", "3.1.7.3.1.3,1", "--stage", "7"});
    ASSERT_EQ(touch.status, 0) << touch.err;
    const auto lines = touch.outLines();
    ASSERT_GE(lines.size(), 4u);
    // Six 1 reads as the plain course's does, its first rows before rounds included.
    EXPECT_EQ(lines[0], "Six 1, quick: make 3rds, hunt down, lead, point 2nds");
    EXPECT_EQ(lines[1], "Six 2, slow: lead, hunt up, make 3rds, comes out slow");
    EXPECT_EQ(lines[3], "Six 4, slow: double dodge 6-7 up, run in at the bob");
    // The rest of six 1 ends the touch at rounds.
    EXPECT_EQ(lines.back().rfind("Six 1, quick: ", 0), 0u) << lines.back();

    const ProcessResult plain =
        run({"--work", "--bell", "2", "--pn", "3.1.7.3.1.3,1", "--stage", "7"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const auto course = plain.outLines();
    ASSERT_EQ(course.size(), 14u);
    EXPECT_EQ(course.front(), "Six 2, slow: lead, hunt up, make 3rds, comes out slow");
    EXPECT_EQ(course.back(), "Six 1, quick: make 3rds, hunt down, lead, point 2nds");
}

TEST_F(CourseTool, ProvesATouchOnStandardErrorOrAloneWithAnExitStatus)
{
    const std::string cambridge = "x38x14x1258x36x14x58x16x78,12";
    const ProcessResult rows = run({"--touch", "sW", "--pn", cambridge, "--stage", "8"});
    EXPECT_EQ(rows.status, 0) << rows.err;
    EXPECT_EQ(rows.outLines().size(), 449u);
    EXPECT_EQ(rows.err,
              "tellaby-course: 448 changes, 2 parts, false: 48615732 at changes 103 and 282\n");

    struct ProveCase {
        std::vector<std::string> args;
        int status;
        std::string out; // empty: an error on standard error instead
    };
    const std::vector<ProveCase> cases = {
        {{"--prove", "--touch", "sW", "--pn", cambridge, "--stage", "8"},
         1,
         "false: 48615732 at changes 103 and 282\n"},
        {{"--prove", "--touch", "H H H", "Plain Bob Minor"}, 0, "true\n"},
        {{"--prove", "--touch", "W M H", "--pn", "x18x18x18x18,12", "--stage", "8"}, 0, "true\n"},
        {{"--prove", "--touch", "-p-p-p", "Plain Bob Minor"}, 2, ""},
        {{"--prove", "--touch", "H Q", "Plain Bob Minor"}, 2, ""},
        {{"--prove", "Plain Bob Minor"}, 2, ""},
        {{"--prove", "--touch", "H H H", "--bell", "2", "Plain Bob Minor"}, 2, ""},
    };
    for (const ProveCase& c : cases) {
        const ProcessResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[2] << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[2];
        EXPECT_EQ(r.err.empty(), !c.out.empty()) << c.args[2] << ": " << r.err;
    }
}

// What a conductor writes down: the course ends of a calling by positions (worked by hand in
// the engine's tests), the lead heads of a calling lead by lead; the proof still on standard
// error. Without --touch, or with the line's own options, it is a usage error.
TEST_F(CourseTool, PrintsTheCourseEndsOfATouch)
{
    struct EndsCase {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    const std::vector<EndsCase> cases = {
        {{"--course-ends", "--touch", "W M H", "--pn", "x18x18x18x18,12", "--stage", "8"},
         0,
         "16423578\n15264378\n13652478\n14536278\n12345678\n"},
        {{"--course-ends", "--touch", "H H H", "Plain Bob Minor"}, 0, "142356\n134256\n123456\n"},
        // A bob at lead 1 makes 123564; the next part's at lead 4 makes 164523.
        {{"--course-ends", "--touch", "-pp", "Plain Bob Minor"}, 0, "123564\n164523\n"},
        {{"--course-ends", "Plain Bob Minor"}, 2, ""},
        {{"--course-ends", "--touch", "H H H", "--bell", "2", "Plain Bob Minor"}, 2, ""},
    };
    for (const EndsCase& c : cases) {
        const ProcessResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[2] << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[2];
        if (c.status == 0) {
            EXPECT_EQ(r.err.rfind("tellaby-course: ", 0), 0u) << r.err;
        }
    }
}

TEST_F(CourseTool, BothFormsOfACallingRingTheSameRows)
{
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> same = {
        {{"--touch", "H H H", "Plain Bob Minor"},
         {"--touch", "pppp-pppp-pppp-", "Plain Bob Minor"}},
        {{"--touch", "sH sH", "Plain Bob Minor"}, {"--touch", "pppps", "Plain Bob Minor"}},
        {{"--touch", "X", "--pn", PlainBobMinorPn, "--stage", "6"},
         {"--touch", "....b", "--pn", PlainBobMinorPn, "--stage", "6"}},
    };
    for (const auto& [positions, leads] : same) {
        const ProcessResult a = run(positions);
        const ProcessResult b = run(leads);
        ASSERT_EQ(a.status, 0) << a.err;
        EXPECT_GT(a.outLines().size(), 61u) << "longer than the plain course";
        EXPECT_EQ(a.out, b.out) << positions[1] << " and " << leads[1];
    }
}

// --bell rules under each of the touch's lead ends; --pieces gives the touch's pieces, the
// plain course's until the call.
TEST_F(CourseTool, DrawsATouchsLineAndPieces)
{
    const ProcessResult r = run({"--touch", "H H H", "--bell", "6", "Plain Bob Minor"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.outLines();
    ASSERT_EQ(lines.size(), 181u + 15u) << "a rule under each of 15 lead ends";
    EXPECT_EQ(lines[0], ".....6");
    for (std::size_t lead = 0; lead < 15; ++lead)
        EXPECT_EQ(lines[lead * 13 + 12], "------") << "after lead " << lead + 1;
    EXPECT_EQ(lines.back(), ".....6");

    const ProcessResult touch = run({"--touch", "H H H", "--pieces", "Plain Bob Minor"});
    const ProcessResult course = run({"--pieces", "Plain Bob Minor"});
    ASSERT_EQ(touch.status, 0) << touch.err;
    const auto t = touch.outLines();
    const auto c = course.outLines();
    ASSERT_EQ(t.size(), 181u);
    ASSERT_EQ(c.size(), 61u);
    for (std::size_t i = 0; i < 59; ++i)
        EXPECT_EQ(t[i], c[i]) << "row " << i;
    EXPECT_NE(t[59], c[59]) << "the bob's change leaves row 59";
}

// The ringer's own calls for a method, as the game keeps them, ring unless --bob or
// --single says otherwise; an empty text is the default call.
TEST_F(CourseTool, RingsTheRingersOwnCalls)
{
    prepareDatabase();
    setOwnCalls({tellaby::MethodSource::File, QStringLiteral("Plain Bob Minor")},
                {QStringLiteral("16"), QString()});
    setOwnCalls({tellaby::MethodSource::Library, QStringLiteral("Plain Bob Royal")},
                {QStringLiteral("18"), QString()});

    EXPECT_EQ(run({"--touch", "-", "Plain Bob Minor"}).outLines().size(), 13u) << "own bob 16";
    EXPECT_EQ(run({"--touch", "sH sH", "Plain Bob Minor"}).outLines().size(), 121u)
        << "the default single";
    EXPECT_EQ(run({"--bob", "14", "--touch", "H H H", "Plain Bob Minor"}).outLines().size(), 181u)
        << "--bob over the own bob";
    EXPECT_EQ(run({"--touch", "H", "Plain Bob Royal"}).outLines().size(), 1261u)
        << "own far bob on a library method";
    EXPECT_EQ(
        run({"--touch", "H", "--pn", "x10x10x10x10x10,12", "--stage", "10"}).outLines().size(),
        541u)
        << "notation alone has only the default calls";
}

TEST_F(CourseTool, AnOwnCallThatDoesNotFitSaysWhose)
{
    prepareDatabase();
    setOwnCalls({tellaby::MethodSource::File, QStringLiteral("Plain Bob Minor")},
                {QString(), QStringLiteral("1234567")});
    expectOneLineError(run({"--touch", "sH sH", "Plain Bob Minor"}),
                       "the single: \"1234567\" names 7ths, but Minor has only 6 places (your "
                       "own single for this method in the game");
    // Overridden, it is not read.
    const ProcessResult r = run({"--single", "1234", "--touch", "sH sH", "Plain Bob Minor"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.outLines().size(), 121u);
}

// A calling too long for a command line comes from a file or standard input.
TEST_F(CourseTool, ReadsACallingFromAFileOrStandardInput)
{
    writeFile(m_folder / "calling.txt", "H\nH\nH\n");
    const ProcessResult fromArg = run({"--touch", "H H H", "Plain Bob Minor"});
    const ProcessResult fromFile =
        run({"--touch-file", (m_folder / "calling.txt").string(), "Plain Bob Minor"});
    const ProcessResult fromInput = run({"--touch-file", "-", "Plain Bob Minor"}, "sH sH");
    ASSERT_EQ(fromArg.outLines().size(), 181u);
    EXPECT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, fromArg.out);
    EXPECT_EQ(fromInput.status, 0) << fromInput.err;
    EXPECT_EQ(fromInput.outLines().size(), 121u);
}

// Every touch that cannot be rung: one line in the engine's words, nothing printed.
struct TouchErrorCase {
    std::string_view name;
    std::vector<std::string> args;
    std::string fragment;
    int status = 1;         // 2: a mistake in the options
    std::string input = {}; // standard input, for --touch-file -
};

class CourseToolTouchErrors : public CourseTool,
                              public testing::WithParamInterface<TouchErrorCase> {};

TEST_P(CourseToolTouchErrors, SayWhatIsWrongOnOneLine)
{
    const TouchErrorCase& c = GetParam();
    expectOneLineError(run(c.args, c.input), c.fragment, c.status);
}

const std::string Megabyte(std::size_t{1} << 20, '-');

INSTANTIATE_TEST_SUITE_P(
    Table, CourseToolTouchErrors,
    testing::Values(
        TouchErrorCase{"UnknownPosition",
                       {"--touch", "H Q", "Plain Bob Minor"},
                       "cannot build the touch: \"Q\" is not a calling position"},
        TouchErrorCase{"PositionBeyondTheStage",
                       {"--touch", "E", "Plain Bob Minor"},
                       "position E is 8ths place, and Minor has only 6 places"},
        // Stedman Doubles' calls fall inside a six; Triples' come at its six ends.
        TouchErrorCase{"DoublesSixes",
                       {"--touch", "-", "Steadman Doubles"},
                       "calls in sixes are rung from Triples up"},
        TouchErrorCase{"DoublesSixesSingle",
                       {"--touch", "s", "--notation", "3/1/5/3/1/3/1/3/5/1/3/1", "--bells", "5"},
                       "calls in sixes are rung from Triples up"},
        TouchErrorCase{"NoBob",
                       {"--touch", "-", "--pn", "x16x16x16,34", "--stage", "6"},
                       "this method has no bob"},
        TouchErrorCase{"PositionsOfAPrinciple",
                       {"--touch", "H", "--pn", "3.1.7.3.1.3,1", "--stage", "7"},
                       "calling positions belong to methods with a hunt bell"},
        TouchErrorCase{"ACallThatChangesNothing",
                       {"--touch", "-", "--bob", "12", "Plain Bob Minor"},
                       "cannot build the touch: the bob changes nothing here"},
        TouchErrorCase{"EmptyCalling", {"--touch", "", "Plain Bob Minor"}, "the calling is empty"},
        TouchErrorCase{
            "BlankCalling", {"--touch", " \t ", "Plain Bob Minor"}, "the calling is empty"},
        TouchErrorCase{"MegabyteOfBobs",
                       {"--touch-file", "-", "Plain Bob Minor"},
                       "comes round before the calling is complete",
                       1,
                       Megabyte},
        TouchErrorCase{"MegabyteToken",
                       {"--touch-file", "-", "Plain Bob Minor"},
                       "is not a calling position",
                       1,
                       "H " + std::string(std::size_t{1} << 20, 'Q')},
        TouchErrorCase{"CallLongerThanTheLead",
                       {"--bob", "x16x16x16x16x16x16x", "--touch", "-", "Plain Bob Minor"},
                       "the bob is 13 changes, longer than the lead (12 changes)"},
        TouchErrorCase{"CallThatDoesNotExpand",
                       {"--bob", "17", "--touch", "-", "--pn", PlainBobMinorPn, "--stage", "6"},
                       "the bob: \"17\" names 7ths, but Minor has only 6 places"},
        TouchErrorCase{"NeverComesRound",
                       {"--touch", "I", "Plain Bob Minor"},
                       "does not come round within the extent, 720 changes"},
        TouchErrorCase{"ComesRoundEarly",
                       {"--touch", "-p-p-p", "Plain Bob Minor"},
                       "comes round before the calling is complete"},
        TouchErrorCase{"PositionDoesNotComeUp",
                       {"--touch", "I", "Grandsire Doubles"},
                       "position I does not come up"},
        TouchErrorCase{"TouchBeyondTheStage",
                       {"--touch", "-", "--notation", "1/1", "--bells", "2"},
                       "the stage must be 3 to 16 bells"},
        TouchErrorCase{"UnreadableFile",
                       {"--touch-file", "/nonexistent/calling", "Plain Bob Minor"},
                       "cannot read the calling from \"/nonexistent/calling\""},
        TouchErrorCase{"BobWithoutTouch",
                       {"--bob", "14", "Plain Bob Minor"},
                       "--bob and --single go with --touch",
                       2},
        TouchErrorCase{"TouchAndTouchFile",
                       {"--touch", "H", "--touch-file", "-", "Plain Bob Minor"},
                       "give either --touch or --touch-file",
                       2},
        TouchErrorCase{"TouchWithList", {"--touch", "H", "--list"}, "takes no --touch", 2}),
    [](const auto& Info) { return std::string(Info.param.name); });

// --- The work in words ---------------------------------------------------------------------

// Bell N's work, one line per lead, whatever way the method is given: a plain course read
// round as a cycle, a touch that stops where it ends.
struct WorkCase {
    std::string_view name;
    std::vector<std::string> args; // "@methods": a methods file; "@fixture": the library
    std::vector<std::string> lines;
    std::vector<std::tuple<QString, int, QString>> own = {}; // own methods in the database
};

class CourseToolWork : public CourseTool, public testing::WithParamInterface<WorkCase> {};

TEST_P(CourseToolWork, TellsTheBellsWorkLeadByLead)
{
    const WorkCase& c = GetParam();
    if (!c.own.empty())
        prepareDatabase(c.own);
    // Plain Bob Minor whose rules fall every fifth row from row 2: the leads are still the
    // twelve changes of its notation.
    writeFile(m_folder / "odd-rules.tby",
              "Version 1.2\nPlain Bob Minor^6^x/16/x/16/x/16/x/16/x/16/x/12^2^5\n");
    std::vector<std::string> args = c.args;
    for (std::string& a : args) {
        if (a == "@methods")
            a = (m_folder / "odd-rules.tby").string();
        else if (a == "@fixture")
            a = tellaby::test::fixtureXmlPath().toStdString();
    }
    const ProcessResult r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // A touch's proof goes to standard error; its work alone to standard output.
    if (std::find(args.begin(), args.end(), "--touch") == args.end())
        EXPECT_TRUE(r.err.empty()) << r.err;
    else
        EXPECT_NE(r.err.find(", true\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.outLines(), c.lines);
}

// The table every teacher uses for Plain Bob Minor, place bell by place bell.
const std::vector<std::string> PlainBobMinorTwo = {
    "2nds place bell: lead, hunt up, lie behind, hunt down, dodge 3-4 down",
    "4ths place bell: hunt down, lead, hunt up, lie behind, dodge 5-6 down",
    "6ths place bell: hunt down, lead, hunt up, dodge 5-6 up",
    "5ths place bell: lie behind, hunt down, lead, hunt up, dodge 3-4 up",
    "3rds place bell: hunt up, lie behind, hunt down, lead, make 2nds"};

// Cambridge Surprise Minor, bell 3, checked by hand against its places, rows 0 to 120 (a
// place bell's lead from its lead head to the next, the next lead's first step closing a
// piece that starts in this one):
//   3rds: 3 4 5 6 5 6 5 6 6 5 6 5 5 6 5 6 6 5 6 5 6 5 4 3 | 4 3 3
//         one step up, 5-6 up twice, 6 6, 5-6 down, 5 5, 5-6 up, 6 6, 5-6 down twice, one
//         step down, 4 3 4 3 over the lead end, then 3 3 makes 3rds in the next lead
//   4ths: 4 3 3 4 4 3 4 3 3 4 4 3 4 3 2 1 2 1 1 2 3 4 5 6 | 5 6 6
//   5ths: 5 6 6 5 6 5 6 5 4 3 2 1 2 1 1 2 1 2 2 1 1 2 1 2 | 2 1 2
//   2nds: 2 1 2 1 1 2 2 1 2 1 1 2 1 2 3 4 5 6 5 6 5 6 6 5 | 6 5 4
//   6ths: 6 5 4 3 2 1 1 2 1 2 3 4 3 4 4 3 3 4 3 4 4 3 3 4 | 3 4 5
// The course is a cycle: 5ths place bell's last 2 2 (rows 119, 120) is "make 2nds", and the
// 3 4 3 4 of 6ths place bell ends in row 1 of the first lead.
const std::vector<std::string> CambridgeMinorThree = {
    "3rds place bell: double dodge 5-6 up, lie behind, dodge 5-6 down, make 5ths, dodge 5-6 up, "
    "lie behind, double dodge 5-6 down, dodge 3-4 down",
    "4ths place bell: make 3rds, make 4ths, dodge 3-4 down, make 3rds, make 4ths, dodge 3-4 "
    "down, dodge 1-2 down, lead, hunt up, dodge 5-6 up",
    "5ths place bell: lie behind, double dodge 5-6 down, hunt down, dodge 1-2 down, lead, dodge "
    "1-2 up, make 2nds, lead, dodge 1-2 up, make 2nds",
    "2nds place bell: dodge 1-2 down, lead, make 2nds, dodge 1-2 down, lead, dodge 1-2 up, hunt "
    "up, double dodge 5-6 up, lie behind, dodge 5-6 down",
    "6ths place bell: hunt down, lead, dodge 1-2 up, dodge 3-4 up, make 4ths, make 3rds, dodge "
    "3-4 up, make 4ths, make 3rds, dodge 3-4 up"};

INSTANTIATE_TEST_SUITE_P(
    Table, CourseToolWork,
    testing::Values(
        WorkCase{"PlainBobMinorByPn",
                 {"--pn", PlainBobMinorPn, "--stage", "6", "--work", "--bell", "2"},
                 PlainBobMinorTwo},
        WorkCase{
            "PlainBobMinorByName", {"--bell", "2", "--work", "Plain Bob Minor"}, PlainBobMinorTwo},
        WorkCase{"PlainBobMinorByNotation",
                 {"--notation", PlainBobMinorFile, "--bells", "6", "--bell", "2", "--work"},
                 PlainBobMinorTwo},
        WorkCase{"LeadsFromTheNotationNotTheRules",
                 {"--methods", "@methods", "--work", "--bell", "2", "Plain Bob Minor"},
                 PlainBobMinorTwo},
        WorkCase{"PlainBobMinorAsOwnMethod",
                 {"--work", "--bell", "2", "My Plain Bob Minor"},
                 PlainBobMinorTwo,
                 {{QStringLiteral("My Plain Bob Minor"), 6, QStringLiteral("x16x16x16,12")}}},
        // Bell 4 starts the course as 4ths place bell: the same table from its second line.
        WorkCase{"PlainBobMinorBellFour",
                 {"--work", "--bell", "4", "Plain Bob Minor"},
                 {PlainBobMinorTwo[1], PlainBobMinorTwo[2], PlainBobMinorTwo[3],
                  PlainBobMinorTwo[4], PlainBobMinorTwo[0]}},
        WorkCase{"CambridgeMinorByPn",
                 {"--pn", "x36x14x12x36x14x56,12", "--stage", "6", "--work", "--bell", "3"},
                 CambridgeMinorThree},
        WorkCase{"CambridgeMinorByName",
                 {"--work", "--bell", "3", "Cambridge Surprise Minor"},
                 CambridgeMinorThree},
        // Places of bell 2, rows 0 to 40: 2 1 1 2 3 4 5 5 4 3 | 4 3 2 1 1 2 3 4 5 5 |
        // 5 5 4 3 2 1 1 2 3 4 | 3 4 5 5 4 3 2 1 1 2 | 2; 4ths place bell lies behind over the
        // lead end (rows 18 to 21).
        WorkCase{"PlainBobDoublesFromTheLibrary",
                 {"--library", "@fixture", "--work", "--bell", "2", "Plain Bob Doubles"},
                 {"2nds place bell: lead, hunt up, lie behind, dodge 3-4 down",
                  "4ths place bell: hunt down, lead, hunt up, lie behind for 4 blows",
                  "5ths place bell: hunt down, lead, hunt up, dodge 3-4 up",
                  "3rds place bell: lie behind, hunt down, lead, make 2nds"}},
        // Plain Bob Doubles on six: the 6 covers, in 6ths at every row, a hunt bell; it never
        // moves, so its one place is told as the rows stand, in the first lead, and the
        // leads after say it goes on.
        WorkCase{"CoverBell",
                 {"--pn", "5.1.5.1.5,125", "--stage", "6", "--work", "--bell", "6"},
                 {"hunt bell: 41 blows in 6ths", "hunt bell: ...41 blows in 6ths",
                  "hunt bell: ...41 blows in 6ths", "hunt bell: ...41 blows in 6ths"}},
        // Grandsire's 2nd is a hunt bell, its work told once; Stedman's bell six by six;
        // Original's whole, with no place bell.
        WorkCase{"HuntBell",
                 {"--pn", "3,1.5.1.5.1", "--stage", "5", "--work", "--bell", "2"},
                 {"hunt bell: lead, hunt up, lie behind, hunt down"}},
        WorkCase{"Original",
                 {"--pn", "-16", "--stage", "6", "--work", "--bell", "3"},
                 {"hunt up, lie behind, hunt down, lead"}},
        WorkCase{"PlainHunt",
                 {"--work", "--bell", "1", "PLAIN HUNT ON 4"},
                 {"hunt bell: hunt up, lie behind, hunt down, lead"}},
        // A bob every lead, rows 0 to 36 (36 changes); places of bell 6:
        //   6 5 4 3 2 1 1 2 3 4 5 6 | 5 6 6 5 4 3 2 1 1 2 3 4 | 4 3 2 1 1 2 3 4 5 6 6 5 | 6
        // The bobs' 14 makes it 5ths, then 4ths place bell, and it makes 4ths at the second
        // (rows 23, 24). Its last 6 5 6 runs on into the plain course's rows after rounds
        // (5ths again): a dodge 5-6 down, as the plain course comes into rounds.
        WorkCase{"TouchComesIntoRounds",
                 {"--touch", "-", "--work", "--bell", "6", "Plain Bob Minor"},
                 {"6ths place bell: hunt down, lead, hunt up, dodge 5-6 up",
                  "5ths place bell: lie behind, hunt down, lead, hunt up, make the bob",
                  "4ths place bell: hunt down, lead, hunt up, lie behind, dodge 5-6 down"}},
        // The same touch called by positions (the 6 Wrong, Middle, Home), from --pn; places
        // of bell 5:
        //   5 6 6 5 4 3 2 1 1 2 3 4 | 4 3 2 1 1 2 3 4 5 6 6 5 | 6 5 4 3 2 1 1 2 3 4 5 6 | 5
        // It ends 5 6 5, and runs on into row 1 of the plain course (6ths): a dodge 5-6 up.
        WorkCase{
            "TouchByPositionsWithPn",
            {"--touch", "W M H", "--pn", PlainBobMinorPn, "--stage", "6", "--work", "--bell", "5"},
            {"5ths place bell: lie behind, hunt down, lead, hunt up, make the bob",
             "4ths place bell: hunt down, lead, hunt up, lie behind, dodge 5-6 down",
             "6ths place bell: hunt down, lead, hunt up, dodge 5-6 up"}}),
    [](const auto& Info) { return std::string(Info.param.name); });

// A poppler tool's run: Installed is false when the tool is not there (a test then skips);
// a tool that is there but fails has its status and its words on standard error.
struct PopplerRun {
    bool installed = false;
    int status = -1;
    std::string out;
    std::string err;
};

PopplerRun poppler(const TempFolder& folder, const std::string& tool,
                   const std::vector<std::string>& args)
{
    PopplerRun run;
    run.installed = std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
    if (!run.installed)
        return run;
    std::string command = tool;
    for (const std::string& a : args)
        command.append(" ").append(quote(a));
    const std::filesystem::path out = folder / "poppler.out";
    const std::filesystem::path err = folder / "poppler.err";
    command += " >" + quote(out.string()) + " 2>" + quote(err.string());
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

// The text of a PDF by pdftotext; skips the test when pdftotext is not installed, and
// fails it when pdftotext cannot read the file or finds no text in it.
#define PDF_TEXT(text, ...)                                                                        \
    const PopplerRun text = poppler(m_folder, "pdftotext", {__VA_ARGS__});                         \
    if (!text.installed)                                                                           \
        GTEST_SKIP() << "pdftotext not found: install poppler-utils (scripts/setup does)";         \
    ASSERT_EQ(text.status, 0) << text.err;                                                         \
    ASSERT_FALSE(text.out.empty()) << "no text in the PDF"

struct DiagramCase {
    std::string_view name;
    std::vector<std::string> args; // "@out" is the file written
    std::string file;
    std::string magic;   // how the file starts
    std::string heading; // a line of its heading, for a PDF
};

class CourseToolDiagram : public CourseTool, public testing::WithParamInterface<DiagramCase> {};

// --diagram writes the format its file's name asks for, from any way of naming a method,
// prints the file written, and nothing else.
TEST_P(CourseToolDiagram, WritesTheFormatOfItsName)
{
    const DiagramCase& c = GetParam();
    const std::string file = (m_folder / c.file).string();
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
        if (a == "@out")
            a = file;
    const ProcessResult r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // Nothing on standard error but a touch's proof.
    if (std::find(args.begin(), args.end(), "--touch") == args.end())
        EXPECT_TRUE(r.err.empty()) << r.err;
    else
        EXPECT_NE(r.err.find(", true\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.outLines(), std::vector<std::string>{file});
    EXPECT_EQ(readFile(file).substr(0, c.magic.size()), c.magic);
    if (!c.heading.empty()) {
        PDF_TEXT(text, "-layout", file, "-");
        EXPECT_NE(text.out.find(c.heading), std::string::npos) << text.out;
        EXPECT_NE(text.out.find("2nds"), std::string::npos) << text.out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CourseToolDiagram,
    testing::Values(DiagramCase{"PdfOfStandardNotation",
                                {"--pn", "x38x14x1258x36x14x58x16x78,12", "--stage", "8", "--bell",
                                 "2", "--diagram", "@out"},
                                "cambridge.pdf",
                                "%PDF",
                                "8 bells (Major) \u00b7 bell 2 \u00b7 plain course of 224 changes"},
                    DiagramCase{
                        "PdfOfAMethodsFileTouch",
                        {"--touch", "H H H", "--bell", "2", "--diagram", "@out", "Plain Bob Minor"},
                        "touch.PDF",
                        "%PDF",
                        "touch H H H: 180 changes"},
                    DiagramCase{"SvgByName",
                                {"--bell", "2", "--diagram", "@out", "Plain Bob Minor"},
                                "minor.svg",
                                "<?xml",
                                {}},
                    DiagramCase{"PngOfNotation",
                                {"--notation", "5/1/5/1/5/1/5/1/5/125", "--bells", "5", "--bell",
                                 "2", "--grid", "--diagram", "@out"},
                                "doubles.png",
                                "\x89PNG",
                                {}}),
    [](const auto& Info) { return std::string(Info.param.name); });

// --numbers writes the rows' figures behind the line: the text of the page holds them.
TEST_F(CourseTool, DiagramNumbersAddTheFigures)
{
    std::size_t digits[2] = {};
    for (const bool numbers : {false, true}) {
        const std::string file = (m_folder / (numbers ? "numbers.pdf" : "line.pdf")).string();
        std::vector<std::string> args{"--bell", "2", "--diagram", file, "Plain Bob Minor"};
        if (numbers)
            args.push_back("--numbers");
        const ProcessResult r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        PDF_TEXT(text, file, "-");
        digits[numbers] = static_cast<std::size_t>(std::count_if(
            text.out.begin(), text.out.end(), [](char ch) { return ch >= '2' && ch <= '6'; }));
    }
    // 60 rows of 6 bells, less the working bell and the treble: 240 figures.
    EXPECT_GE(digits[1], digits[0] + 240);
}

// --grid draws every bell's line behind the working bell's: more lines in the drawing.
TEST_F(CourseTool, DiagramGridDrawsEveryBell)
{
    std::size_t paths[2] = {};
    for (const bool grid : {false, true}) {
        const std::string file = (m_folder / (grid ? "grid.svg" : "line.svg")).string();
        std::vector<std::string> args{"--bell", "2", "--diagram", file, "Plain Bob Minor"};
        if (grid)
            args.push_back("--grid");
        const ProcessResult r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string svg = readFile(file);
        for (std::size_t at = 0; (at = svg.find("<path", at)) != std::string::npos; ++at)
            ++paths[grid];
    }
    EXPECT_GT(paths[0], 0u);
    // Four more bells' lines (all but the working bell and the treble) in each column.
    EXPECT_GE(paths[1], paths[0] + 4);
}

// A diagram over several pages as SVG or PNG is one file a page, FILE-1, FILE-2 ..., each
// listed as it is written, and nothing else is left in the folder.
TEST_F(CourseTool, AManyPagedDiagramListsEveryFileItWrote)
{
    for (const std::string extension : {"svg", "png"}) {
        SCOPED_TRACE(extension);
        const std::filesystem::path folder = m_folder / extension;
        std::filesystem::create_directories(folder);
        const ProcessResult r =
            run({"--touch", "sW sH W H", "--pn", "x1Tx1Tx1Tx1Tx1Tx1T,12", "--stage", "12", "--bell",
                 "2", "--diagram", (folder / ("maximus." + extension)).string()});
        ASSERT_EQ(r.status, 0) << r.err;
        // Only the touch's proof on standard error.
        EXPECT_EQ(r.err, "tellaby-course: 1056 changes, 2 parts, true\n");
        const auto lines = r.outLines();
        ASSERT_GE(lines.size(), 2u) << "one page only: the touch is too short for this test";
        std::vector<std::string> expected;
        for (std::size_t page = 1; page <= lines.size(); ++page)
            expected.push_back(
                (folder / ("maximus-" + std::to_string(page) + "." + extension)).string());
        EXPECT_EQ(lines, expected);
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, expected);
        for (const std::string& page : expected)
            EXPECT_EQ(readFile(page).substr(0, 4), extension == "svg" ? "<?xm" : "\x89PNG") << page;
    }
}

} // namespace
