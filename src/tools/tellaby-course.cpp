// tellaby-course: prints the plain course or a touch of a ringing method, its path pieces,
// a picture of one bell's line, or that bell's work in words, from the same engine as the
// game; writes the line's diagram as PDF, SVG or PNG, or the line rung as a WAV file; lists
// and finds methods.
// It reads the game's methods file, the Council's methods library and the game's methods
// database, but never writes any of them.
#include "audio/EspeakVoice.h"
#include "diagram/DiagramExport.h"
#include "diagram/DiagramLine.h"
#include "engine/BellTuning.h"
#include "engine/Course.h"
#include "engine/Cover.h"
#include "engine/CourseEnds.h"
#include "engine/Divisions.h"
#include "engine/LinePlayer.h"
#include "engine/Performance.h"
#include "engine/PlaceNotation.h"
#include "engine/Rhythm.h"
#include "engine/SpokenCalls.h"
#include "engine/Touch.h"
#include "engine/TouchProof.h"
#include "engine/WavFile.h"
#include "engine/WorkInWords.h"
#include "library/BuiltinMethods.h"
#include "library/IntConv.h"
#include "library/Method.h"
#include "library/MethodsFile.h"
#include "library/PlainHunt.h"
#include "library/TextDecoding.h"
#include "session/LineSession.h"
#include "session/LineSource.h"
#include "session/TouchSearchMethod.h"
#include "store/LibraryReader.h"
#include "store/LibraryRecordCheck.h"
#include "store/MethodDatabase.h"
#include "store/MethodFinder.h"
#include "store/StoredMethod.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using namespace tellaby;

constexpr const char* Usage =
    "usage: tellaby-course [--methods FILE] [--library FILE] [TOUCH]\n"
    "                      [--pieces | --bell N [--work | DIAGRAM] | SOUND] METHOD-NAME\n"
    "       tellaby-course --notation NOTATION --bells N [TOUCH]\n"
    "                      [--pieces | --bell N [--work | DIAGRAM] | SOUND]\n"
    "       tellaby-course --pn NOTATION --stage N [TOUCH]\n"
    "                      [--pieces | --bell N [--work | DIAGRAM] | SOUND]\n"
    "       tellaby-course [--methods FILE] [--library FILE] --list\n"
    "       tellaby-course [--methods FILE] [--library FILE] --find WORDS\n"
    "       tellaby-course [--methods FILE] [--library FILE] --suggest [--max-changes N]\n"
    "                      [--bob NOTATION] [--single NOTATION] METHOD-NAME\n"
    "\n"
    "  where TOUCH is --touch CALLING or --touch-file FILE, with [--bob NOTATION]\n"
    "  [--single NOTATION], DIAGRAM is --diagram FILE [--numbers] [--grid], and SOUND is\n"
    "  --wav FILE [--tenor-hz HZ] [--peal-speed H:MM] [--ring SIZE] [--room on|off]\n"
    "  [--cover] [--rounds N] [--calls] [--handbells]\n"
    "\n"
    "Prints the plain course of a method, or a touch of it, one row per line from rounds\n"
    "to rounds. A method is looked up by its title in the methods file, then in the\n"
    "methods library and your own methods (the game's methods database), in any case and\n"
    "the usual spelling (\"Surprise\" finds \"Suprise\").\n"
    "  --methods FILE   the methods file to read (default: Methods.tby beside this\n"
    "                   program, or the built-in methods when there is none)\n"
    "  --library FILE   the Council's methods library (its zip or XML) to read instead\n"
    "                   of the one imported into the game\n"
    "  --list           list the methods with their stage and number of changes: the\n"
    "                   methods file, then the library, then your own methods\n"
    "  --find WORDS     list the titles that Find Method shows for WORDS, best first\n"
    "  --notation TEXT  place notation, elements separated by \"/\" (with --bells)\n"
    "  --bells N        the number of bells, 1 to 8 (with --notation)\n"
    "  --pn TEXT        standard place notation, such as \"x16x16x16,12\" (with --stage)\n"
    "  --stage N        the number of bells, 3 to 16 (with --pn); rows are written\n"
    "                   with the symbols 1234567890ETABCD\n"
    "  --touch CALLING  print the touch of that calling instead of the plain course:\n"
    "                   lead by lead (\"-p-p-p\") or by calling positions (\"W H H\",\n"
    "                   \"sH sH\"); see Callings in the README\n"
    "  --touch-file FILE  the calling read from FILE (\"-\": standard input), for one\n"
    "                   too long for a command line\n"
    "  --bob TEXT       the bob in standard notation, such as \"14\" (with --touch);\n"
    "                   else your own bob for the method in the game, else the default\n"
    "  --single TEXT    the single, likewise (with --touch)\n"
    "                   A touch is proved as it is built: its length, parts and \"true\"\n"
    "                   or \"false: ROW at changes A and B\" (the first row rung again)\n"
    "                   go to standard error\n"
    "  --suggest        list true touches of the method that come round, shortest first,\n"
    "                   one a line: the calling (positions, or a symbol a six end for\n"
    "                   Stedman and Erin), its length and parts, \"true\" (also with\n"
    "                   --pn or --notation in place of a name)\n"
    "  --max-changes N  with --suggest: the longest touch listed (default 600)\n"
    "  --prove          with --touch: print only whether the touch is true; exit status\n"
    "                   0 true, 1 false, 2 a usage or touch error\n"
    "  --course-ends    with --touch: print, one row a line, the course ends of a\n"
    "                   calling by positions (the lead heads where the heaviest bell\n"
    "                   is home, and the last row), or the lead heads the calls of a\n"
    "                   calling lead by lead make, instead of the touch's rows\n"
    "  --pieces         print each cell's path piece code (0..15) instead of its bell\n"
    "  --bell N         draw bell N's line: its number in its place, \".\" elsewhere,\n"
    "                   and a rule under each lead end of a named method or a touch\n"
    "  --work           with --bell: bell N's work in words instead of its line, one\n"
    "                   line per lead, such as \"2nds place bell: lead, hunt up, lie\n"
    "                   behind, hunt down, dodge 3-4 down\"; a plain course runs on\n"
    "                   from its last lead into its first, a touch stops where it ends;\n"
    "                   --bell N,M tells a handbell pair's work side by side\n"
    "  --diagram FILE   with --bell: write bell N's line as a diagram to FILE instead,\n"
    "                   leads side by side on A4 or Letter pages (by your locale), in\n"
    "                   the format its name ends with: .pdf (every page), .svg or\n"
    "                   .png (one file a page: FILE-1.png, FILE-2.png ... when there\n"
    "                   are more); prints the files written\n"
    "  --numbers        with --diagram: the rows' figures behind the line\n"
    "  --grid           with --diagram: every bell's line, thin, behind bell N's\n"
    "  --wav FILE       write the rows, rung on bells, to FILE as a WAV file (16-bit\n"
    "                   PCM, mono, 44.1 kHz) instead of printing them: the first\n"
    "                   blow of rounds at its first sample, the last row's bells dying\n"
    "                   away at its end; prints the file written\n"
    "  --tenor-hz HZ    with --wav: the tenor's nominal in hertz, 100 to 2000\n"
    "                   (default 440); the bells are a major scale above it\n"
    "  --peal-speed H:MM  with --wav: the speed, as the time a peal of 5,040 changes\n"
    "                   would take, 2:00 to 6:00 (default 3:00)\n"
    "  --ring SIZE      with --wav: light (small bells, quick to die away), medium or\n"
    "                   heavy (a heavy tenor's hum hanging on); default medium\n"
    "  --room on|off    with --wav: the bells heard from the ringing chamber, with its\n"
    "                   short reverberation, or alone; default on, as in the game\n"
    "  --cover          with --wav: Doubles, Triples, Caters and Cinques (odd stages\n"
    "                   from 5) rung with a covering tenor striking last in every row,\n"
    "                   one bell more, as in the game; the speed counts the cover\n"
    "  --rounds N       with --wav: N whole pulls of rounds (0 to 10) before the first\n"
    "                   change, the last ending with the course's own rounds, and N\n"
    "                   after it comes round, ending at a backstroke; default 0\n"
    "  --calls          with --wav: the calls spoken where they fall (\"Bob\", \"Single\",\n"
    "                   \"That's all\"; with --rounds also \"Look to\", \"Go ...\" and\n"
    "                   \"Stand\"); the bells are the same with or without them\n"
    "  --handbells      with --wav: rung on handbells, with a handbell's voice and no\n"
    "                   handstroke gap\n";

struct Options {
    std::optional<std::string> methodsFile;
    std::optional<std::string> libraryFile;
    std::optional<std::string> find;
    std::optional<std::string> notation;
    std::optional<std::string> bells;
    std::optional<std::string> pn;
    std::optional<std::string> stage;
    std::optional<std::string> bell;
    std::optional<std::string> name;
    std::optional<std::string> touch;
    std::optional<std::string> touchFile;
    std::optional<std::string> bob;
    std::optional<std::string> single;
    std::optional<std::string> diagram;
    std::optional<std::string> wav;
    std::optional<std::string> tenorHz;
    std::optional<std::string> pealSpeed;
    std::optional<std::string> ring;
    std::optional<std::string> room;
    std::optional<std::string> maxChanges;
    bool cover = false;
    std::optional<std::string> rounds;
    bool calls = false;
    bool list = false;
    bool suggest = false;
    bool numbers = false;
    bool grid = false;
    bool pieces = false;
    bool work = false;
    bool prove = false;
    bool courseEnds = false;
    bool handbells = false;
};

struct Failure {
    std::string message;
};

[[noreturn]] void fail(const std::string& message, int status = 1)
{
    std::fprintf(stderr, "tellaby-course: %s\n", message.c_str());
    std::exit(status);
}

void setName(Options& o, const char* name)
{
    if (o.name)
        fail("give one method name (quote a name with spaces)", 2);
    o.name = name;
}

Options parseArguments(int Argc, char** argv)
{
    Options o;
    auto value = [&](int& i, std::string_view flag) -> std::string {
        if (i + 1 >= Argc)
            fail(std::string(flag) + " needs a value (see --help)", 2);
        return argv[++i];
    };
    for (int i = 1; i < Argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(Usage, stdout);
            std::exit(0);
        } else if (a == "--methods") {
            o.methodsFile = value(i, a);
        } else if (a == "--library") {
            o.libraryFile = value(i, a);
        } else if (a == "--find") {
            o.find = value(i, a);
        } else if (a == "--notation") {
            o.notation = value(i, a);
        } else if (a == "--bells") {
            o.bells = value(i, a);
        } else if (a == "--pn") {
            o.pn = value(i, a);
        } else if (a == "--stage") {
            o.stage = value(i, a);
        } else if (a == "--bell") {
            o.bell = value(i, a);
        } else if (a == "--touch") {
            o.touch = value(i, a);
        } else if (a == "--touch-file") {
            o.touchFile = value(i, a);
        } else if (a == "--bob") {
            o.bob = value(i, a);
        } else if (a == "--single") {
            o.single = value(i, a);
        } else if (a == "--diagram") {
            o.diagram = value(i, a);
        } else if (a == "--wav") {
            o.wav = value(i, a);
        } else if (a == "--tenor-hz") {
            o.tenorHz = value(i, a);
        } else if (a == "--peal-speed") {
            o.pealSpeed = value(i, a);
        } else if (a == "--ring") {
            o.ring = value(i, a);
        } else if (a == "--room") {
            o.room = value(i, a);
        } else if (a == "--cover") {
            o.cover = true;
        } else if (a == "--rounds") {
            o.rounds = value(i, a);
        } else if (a == "--calls") {
            o.calls = true;
        } else if (a == "--numbers") {
            o.numbers = true;
        } else if (a == "--grid") {
            o.grid = true;
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--pieces") {
            o.pieces = true;
        } else if (a == "--work") {
            o.work = true;
        } else if (a == "--suggest") {
            o.suggest = true;
        } else if (a == "--max-changes") {
            o.maxChanges = value(i, a);
        } else if (a == "--prove") {
            o.prove = true;
        } else if (a == "--course-ends") {
            o.courseEnds = true;
        } else if (a == "--handbells") {
            o.handbells = true;
        } else if (a == "--" && i + 1 < Argc) {
            setName(o, argv[++i]); // a name that starts with "-"
        } else if (a.size() > 1 && a[0] == '-') {
            fail("unknown option " + std::string(a) + " (see --help)", 2);
        } else {
            setName(o, argv[i]);
        }
    }
    return o;
}

int toNumber(const std::string& text, std::string_view what)
{
    std::int32_t n = 0;
    if (!tryStrToInt(text, n))
        fail(std::string(what) + " must be a whole number, not \"" + text + "\"", 2);
    return n;
}

std::filesystem::path programFolder(const char* argv0)
{
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

// Loads the methods: the named file, or the one beside the program, or the built-in
// library. Nothing is written.
int loadMethodsFile(const Options& o, const char* argv0, MethodTable& methods, std::string& source)
{
    std::filesystem::path path;
    std::string text;
    if (o.methodsFile) {
        path = *o.methodsFile;
        if (!readWholeFile(path, text))
            fail("cannot read the methods file \"" + path.string() + "\"");
    } else {
        path = programFolder(argv0) / MethodsFileName;
        if (!readWholeFile(path, text)) {
            text = builtinMethodsText();
            path = "the built-in methods";
        }
    }
    source = path.string();

    // Decoded as the game decodes it, so that names print as UTF-8.
    const std::string decoded = decodeMethodsText(text);
    const std::vector<std::string_view> lines = splitLines(decoded);
    if (lines.empty() || lines[0] != BuiltinMethodLines[0])
        fail("\"" + source + "\" is not a methods file: its first line must be \"" +
             std::string(BuiltinMethodLines[0]) + "\"");
    std::size_t failedLine = 0;
    const int count = parseMethodLines(lines, methods, &failedLine);
    if (count < 0)
        fail("\"" + source + "\" line " + std::to_string(failedLine) +
             ": not a method line (Name^Bells^Notation^LeadEndOffset^LeadLength)");
    return count;
}

std::string bellsOutOfRange(int bells)
{
    return "the number of bells must be 1 to 8, not " + std::to_string(bells) +
           " (for 3 to 16 bells give standard notation with --pn and --stage)";
}

// Builds the plain course of a source in the session, or says why not.
std::optional<Failure> buildCourse(LineSession& session, const LineSource& source)
{
    if (source.isMethodsFile() && (source.stage < 1 || source.stage > MaxPlaces))
        return Failure{bellsOutOfRange(source.stage)};
    LineProblem problem;
    if (session.buildPlainCourse(source, &problem))
        return std::nullopt;
    std::string why = "cannot build the course: " + problem.reason;
    if (problem.course.fault == CourseFault::WrongElement)
        why += " (elements are separated by \"/\")";
    else if (problem.course.fault == CourseFault::NoRounds)
        why += "; for a longer course give standard notation with --pn and --stage";
    return Failure{why};
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// A method of the Council's library or of the ringer's own.
struct StoreMethod {
    MethodSource source = MethodSource::Library;
    QString title;
    int stage = 0;
    int changes = 0;
    QString notation; // known at once from --library; read from the database when chosen
};

// The order in which the database lists titles (SQLite's NOCASE: ASCII letters folded,
// then the bytes of the UTF-8), so that a library read with --library lists as the same
// library imported does.
bool beforeInTitleOrder(const StoreMethod& a, const StoreMethod& b)
{
    const QByteArray x = a.title.toUtf8();
    const QByteArray y = b.title.toUtf8();
    auto lower = [](char c) {
        return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    };
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [&](char l, char r) { return lower(l) < lower(r); });
}

// The library and the ringer's own methods, read when first needed: the library from
// --library or else from the game's database, own methods from the database. The database
// is opened read-only, and only when it is there: the companion never creates or changes
// it.
class StoreMethods {
public:
    explicit StoreMethods(const Options& o) : m_options(o) {}

    void load()
    {
        if (m_loaded)
            return;
        m_loaded = true;
        std::vector<StoreMethod> library;
        if (m_options.libraryFile)
            library = readLibraryFile(QFile::decodeName(m_options.libraryFile->c_str()));
        std::vector<StoreMethod> own;
        openDatabase();
        if (m_database) {
            for (MethodSummary& m : m_database->allMethods()) {
                if (m.ref.source == MethodSource::Own)
                    own.push_back({MethodSource::Own, m.title, m.stage, m.changes, {}});
                else if (!m_options.libraryFile)
                    library.push_back({MethodSource::Library, m.title, m.stage, m.changes, {}});
            }
        }
        m_methods = std::move(library);
        m_methods.insert(m_methods.end(), own.begin(), own.end());
    }

    // Library methods first, then own ones, each in title order.
    std::vector<StoreMethod>& methods()
    {
        load();
        return m_methods;
    }

    // Why the game's database could not be read; empty when it could, or when there is none.
    const QString& problem()
    {
        load();
        return m_problem;
    }

    // The ringer's own calls for a method, as the game keeps them; empty texts for the
    // default calls, and when there is no database. A database that cannot be read ends
    // the program: a touch with the wrong calls would mislead.
    MethodCallTexts calls(const MethodRef& ref)
    {
        openDatabase();
        if (!m_problem.isEmpty())
            fail(utf8(m_problem));
        return m_database ? m_database->calls(ref) : MethodCallTexts{};
    }

    // Whether there is anything beyond the methods file to look in.
    bool any()
    {
        load();
        return !m_methods.empty() || m_database != nullptr || m_options.libraryFile.has_value();
    }

    // The method's notation, read from the database when it came from there.
    std::string notation(StoreMethod& m)
    {
        if (m.notation.isEmpty() && m_database) {
            if (auto stored = m_database->method({m.source, m.title}))
                m.notation = stored->notation;
        }
        if (m.notation.isEmpty())
            fail("cannot read \"" + utf8(m.title) + "\" from the methods database");
        return utf8(m.notation);
    }

private:
    // Opens the game's database read-only, once, when it is there.
    void openDatabase()
    {
        if (m_databaseTried)
            return;
        m_databaseTried = true;
        const QString path = MethodDatabase::defaultPath();
        if (!QFileInfo::exists(path))
            return;
        m_database = std::make_unique<MethodDatabase>(path);
        if (!m_database->openReadOnly()) {
            m_problem = m_database->errorString();
            m_database.reset();
        }
    }

    // Reads the Council's library with the import's checks; methods that the import would
    // leave out are simply absent. A file that is not the library ends the program.
    static std::vector<StoreMethod> readLibraryFile(const QString& path)
    {
        std::vector<StoreMethod> methods;
        LibraryRecordCheck check;
        CourseSummary summary;
        LibraryReader reader;
        const bool read = reader.read(path, [&](const LibraryRecord& r) {
            if (check.check(r, summary) == LibraryRecordCheck::Verdict::Kept)
                methods.push_back(
                    {MethodSource::Library, r.title, r.stage, summary.changes, r.notation});
            return true;
        });
        if (!read)
            fail(utf8(reader.errorString()));
        std::stable_sort(methods.begin(), methods.end(), beforeInTitleOrder);
        return methods;
    }

    const Options& m_options;
    bool m_loaded = false;
    bool m_databaseTried = false;
    std::unique_ptr<MethodDatabase> m_database;
    QString m_problem;
    std::vector<StoreMethod> m_methods;
};

// The one of Titles for which Alike holds, or -1 for none; two or more end the program,
// naming two of them.
template <typename Alike>
int onlyOne(const std::vector<QString>& titles, const QString& name, Alike alike)
{
    int found = -1;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (!alike(titles[i]))
            continue;
        if (found >= 0)
            fail("\"" + utf8(name) + "\" could be \"" + utf8(titles[std::size_t(found)]) +
                 "\" or \"" + utf8(titles[i]) + "\": give the title as it is written");
        found = static_cast<int>(i);
    }
    return found;
}

// Where Name leads among Titles: the title written exactly so; else the only one equal to
// it in Unicode case folding; else the only one of the same words as Find reads them, so
// that the usual spelling finds the methods file's own ("Surprise" its "Suprise",
// "Stedman" its "Steadman"). -1 for none.
int lookUp(const std::vector<QString>& titles, const QString& name)
{
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == name)
            return static_cast<int>(i);
    const QString folded = name.toCaseFolded();
    if (const int i =
            onlyOne(titles, name, [&](const QString& t) { return t.toCaseFolded() == folded; });
        i >= 0)
        return i;
    const std::string words = MethodFinder::foldedWords(name);
    if (words.empty())
        return -1;
    return onlyOne(titles, name,
                   [&](const QString& t) { return MethodFinder::foldedWords(t) == words; });
}

std::vector<QString> fileTitles(const MethodTable& methods, int count)
{
    std::vector<QString> titles;
    for (int i = 0; i < count; ++i)
        titles.push_back(QString::fromStdString(methods[static_cast<std::size_t>(i)].name));
    return titles;
}

// The index into Methods of the first of Source, or -1.
int lookUpIn(const std::vector<StoreMethod>& methods, MethodSource source, const QString& name)
{
    std::vector<QString> titles;
    std::vector<int> index;
    for (std::size_t i = 0; i < methods.size(); ++i) {
        if (methods[i].source == source) {
            titles.push_back(methods[i].title);
            index.push_back(static_cast<int>(i));
        }
    }
    const int found = lookUp(titles, name);
    return found < 0 ? -1 : index[static_cast<std::size_t>(found)];
}

// Prints the rows (or their pieces, or one bell's line with a rule under each row for which
// RuleUnder holds), rounds to rounds: a plain course and a touch alike.
void print(const RowBlock& rows, const std::vector<std::uint8_t>& pieces, const Options& o,
           int bell, const std::function<bool(int)>& ruleUnder)
{
    const int bells = rows.stage;
    std::string out;
    for (int r = 0; r <= rows.changes; ++r) {
        for (int p = 0; p < bells; ++p) {
            const int here = rows.bellAt(r, p);
            if (o.pieces) {
                char cell[8];
                std::snprintf(cell, sizeof cell, p == 0 ? "%2d" : " %2d",
                              pieces[static_cast<std::size_t>(r * bells + p)]);
                out += cell;
            } else if (bell > 0) {
                out += here == bell ? placeSymbol(bell) : '.';
            } else {
                out += placeSymbol(here);
            }
        }
        out += '\n';
        if (bell > 0 && r < rows.changes && ruleUnder(r))
            out += std::string(static_cast<std::size_t>(bells), '-') + '\n';
    }
    std::fputs(out.c_str(), stdout);
}

// One line of --list: the title padded to 46 characters, not bytes, so that the columns
// stay in line.
std::string listTitle(const std::string& title)
{
    return title + std::string(46 - std::min<std::size_t>(46, utf8Length(title)), ' ');
}

void list(const MethodTable& methods, int count, StoreMethods& store)
{
    LineSession session;
    for (int i = 0; i < count; ++i) {
        const Method& m = methods[static_cast<std::size_t>(i)];
        const std::string name = listTitle(m.name);
        if (auto f = buildCourse(session, LineSource::fromMethodsFile(m)))
            std::printf("%s %d bells  error: %s\n", name.c_str(), m.bells, f->message.c_str());
        else
            std::printf("%s %d bells  %3d changes\n", name.c_str(), m.bells,
                        session.rows().changes);
    }
    // Built in like the methods file, and what a beginner rings first: after its methods,
    // before the library.
    for (int stage = PlainHuntFirstStage; stage <= PlainHuntLastStage; ++stage)
        std::printf("%s %d bells  %3d changes\n", listTitle(plainHuntTitle(stage)).c_str(), stage,
                    2 * stage);
    for (const StoreMethod& m : store.methods())
        std::printf("%s %d bells  %3d changes\n", listTitle(utf8(m.title)).c_str(), m.stage,
                    m.changes);
}

// What Find Method shows for Words over every method, best first: no current stage, no
// traced titles.
std::vector<std::string> find(const MethodTable& methods, int count, StoreMethods& store,
                              const std::string& words)
{
    std::vector<FindEntry> entries;
    LineSession session;
    for (int i = 0; i < count; ++i) {
        const Method& m = methods[static_cast<std::size_t>(i)];
        const int changes =
            buildCourse(session, LineSource::fromMethodsFile(m)) ? 0 : session.rows().changes;
        entries.push_back(
            {QString::fromStdString(m.name), m.bells, changes, FindEntry::MethodsFile, i});
    }
    for (int stage = PlainHuntFirstStage; stage <= PlainHuntLastStage; ++stage)
        entries.push_back({QString::fromStdString(plainHuntTitle(stage)), stage, 2 * stage,
                           FindEntry::BuiltIn, stage});
    const std::vector<StoreMethod>& stored = store.methods();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const StoreMethod& m = stored[i];
        entries.push_back({m.title, m.stage, m.changes,
                           m.source == MethodSource::Own ? FindEntry::Own : FindEntry::Library,
                           static_cast<int>(i)});
    }
    MethodFinder finder;
    finder.setEntries(std::move(entries));
    std::vector<std::string> titles;
    for (int i : finder.find(QString::fromStdString(words)))
        titles.push_back(utf8(finder.entries()[static_cast<std::size_t>(i)].title));
    return titles;
}

// --work: the bell's work in words, a line a lead or six, a hunt bell's once when every lead
// reads the same; through a touch, what its calls do to the bell.
void printWork(const RowBlock& rows, const MethodShape& shape, int bell, const Touch* touch)
{
    const bool cyclic = touch == nullptr;
    const LineDivisions divisions(rows, shape, bell, cyclic);
    for (const std::string& line : workLines(workInWords(rows, divisions, cyclic, touch)))
        std::printf("%s\n", line.c_str());
}

// --work with --bell N,M: a handbell pair's work side by side, each bell's lines under its
// number, the first bell's padded to the longest of them.
void printPairWork(const RowBlock& rows, const MethodShape& shape, int first, int second,
                   const Touch* touch)
{
    const bool cyclic = touch == nullptr;
    auto linesOf = [&](int bell) {
        std::vector<std::string> lines{"Bell " + std::to_string(bell)};
        const LineDivisions divisions(rows, shape, bell, cyclic);
        for (std::string& line : workLines(workInWords(rows, divisions, cyclic, touch)))
            lines.push_back(std::move(line));
        return lines;
    };
    const std::vector<std::string> left = linesOf(first);
    const std::vector<std::string> right = linesOf(second);
    // Characters, not bytes: the words may hold more than ASCII.
    auto width = [](const std::string& text) {
        return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    };
    std::size_t column = 0;
    for (const std::string& line : left)
        column = std::max(column, width(line));
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        std::string line = i < left.size() ? left[i] : std::string();
        if (i < right.size())
            line += std::string(column - width(line) + 3, ' ') + right[i];
        std::printf("%s\n", line.c_str());
    }
}

// Drops Qt's own diagnostics (the SQL driver's, for one): the companion says what went
// wrong in one line of its own.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "tellaby-course: %s\n", message.toLocal8Bit().constData());
}

// Writes the session's line rung on bells to the file of --wav, at the tenor, speed, ring and
// room of --tenor-hz, --peal-speed, --ring and --room (checked before), with the covering
// tenor of --cover and the rounds and spoken calls of --rounds and --calls: 16-bit PCM,
// mono, 44.1 kHz, from the first blow of rounds at the first sample (with --rounds, from the
// lead-in the first words are said in) until the last row's bells have died away. Written as
// it is rung, through a temporary file, so that a failed write leaves no part of a file.
void writeWav(const LineSession& session, const Options& o)
{
    const RowBlock rows = o.cover ? withCover(session.rows()) : session.rows();
    if (rows.stage < MinStage || rows.stage > MaxStage)
        fail("--wav rings 3 to 16 bells, not " + std::to_string(rows.stage), 2);
    BellVoicing voicing;
    if (o.tenorHz)
        voicing.tenorHz = std::strtod(o.tenorHz->c_str(), nullptr);
    if (o.ring)
        parseRingSize(*o.ring, voicing.ring);
    voicing.room = o.room != "off";
    voicing.handbells = o.handbells;
    // Handbells ring without the handstroke gap.
    const bool gap = !o.handbells;
    int minutes = DefaultPealMinutes;
    std::string error;
    if (o.pealSpeed)
        parsePealTime(*o.pealSpeed, minutes, error);
    const double blowSeconds = Rhythm::forPealTime(rows.stage, minutes * 60.0, gap).blowSeconds;
    constexpr int SampleRate = 44100;

    QSaveFile file(QString::fromLocal8Bit(o.wav->c_str()));
    auto failed = [&] {
        fail("cannot write \"" + *o.wav + "\": " + file.errorString().toLocal8Bit().toStdString());
    };
    std::string bytes = wavHeader(0, 1, SampleRate);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) < 0)
        failed();
    std::vector<CallKind> calledAt(static_cast<std::size_t>(rows.changes + 1));
    for (int r = 0; r <= rows.changes; ++r)
        calledAt[static_cast<std::size_t>(r)] = session.callCalledAt(r);
    const LineSource& source = session.source();
    const std::string title = source.method.title.toStdString();
    const Performance band(rows, 0, rows.changes, calledAt,
                           {o.rounds ? toNumber(*o.rounds, "--rounds") : 0, RingingEnd::Stand,
                            title == source.notation ? std::string() : title, gap});
    LinePlayer player;
    player.prepare(band.rows(), {SampleRate, 1}, voicing, blowSeconds, gap);
    player.setRows(band.firstRow(), band.lastRow());
    // The same start with or without the words, so that no blow moves.
    player.setStartSlot(band.startSlot());
    SpokenCalls spoken([] { return std::make_unique<EspeakVoice>(); });
    std::vector<LinePlayer::Cue> cues;
    if (o.calls) {
        cues = spoken.prepare(band, SampleRate);
        if (const std::string why = spoken.takeError(); !why.empty())
            std::fprintf(stderr, "tellaby-course: %s\n", why.c_str());
        player.setCues(cues);
    }
    std::uint64_t samples = 0;
    renderLine(player, [&](const float* block, std::size_t count) {
        samples += count;
        if (samples > MaxWavSamples)
            fail("the line is too long for a WAV file at this speed");
        bytes.clear();
        appendPcm16(block, count, bytes);
        if (file.write(bytes.data(), qint64(bytes.size())) < 0)
            failed();
    });
    bytes = wavHeader(samples, 1, SampleRate);
    if (!file.seek(0) || file.write(bytes.data(), qint64(bytes.size())) < 0 || !file.commit())
        failed();
    std::printf("%s\n", o.wav->c_str());
}

// The touch's length, parts and truth on standard error, its rows going on to standard output.
void reportProof(const Touch& touch)
{
    RowSet seen;
    const TouchProof proof = proveRows(touch.rows, seen);
    std::fprintf(stderr, "tellaby-course: %d changes, %d part%s, %s\n", touch.changes(),
                 touch.parts, touch.parts == 1 ? "" : "s", proof.words().c_str());
}

// --prove: the verdict alone, and an exit status to test.
int proveTouch(const Touch& touch)
{
    RowSet seen;
    const TouchProof proof = proveRows(touch.rows, seen);
    std::printf("%s\n", proof.words().c_str());
    return proof.isTrue ? 0 : 1;
}

} // namespace

// The calling of --touch-file: the whole file, or standard input for "-".
std::string readCalling(const std::string& file)
{
    std::string text;
    if (file == "-") {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
            text.append(buffer, n);
        if (std::ferror(stdin))
            fail("cannot read the calling from standard input");
    } else if (!readWholeFile(file, text)) {
        fail("cannot read the calling from \"" + file + "\"");
    }
    return text;
}

// --suggest: the touches the search finds, one a line, and how many callings it tried.
int suggest(LineSource line, StoreMethods* store, const Options& o)
{
    TouchSearchLimits limits;
    if (o.maxChanges) {
        limits.maxChanges = toNumber(*o.maxChanges, "--max-changes");
        if (limits.maxChanges < 1 || limits.maxChanges > MaxTouchChanges)
            fail("--max-changes must be 1 to 10080, not " + *o.maxChanges, 2);
    }
    // The database is read only for a call the command line leaves to it.
    if (store != nullptr && (!o.bob || !o.single))
        line.ownCalls = store->calls(line.method);
    const auto given = [](const std::optional<std::string>& text) {
        return text ? QString::fromStdString(*text) : QString();
    };
    TouchSearchMethod method;
    std::string problem;
    if (!touchSearchMethod(line, {given(o.bob), given(o.single)}, method, problem))
        fail("cannot search for touches: " + problem);
    const TouchSearchResult result = method.search(limits);
    if (!result.problem.empty())
        fail("cannot search for touches: " + result.problem);
    for (const SuggestedTouch& t : result.touches)
        std::printf("%s\t%d changes, %d part%s, true\n", t.calling.c_str(), t.changes, t.parts,
                    t.parts == 1 ? "" : "s");
    std::fprintf(stderr, "tellaby-course: %zu touches, %llu callings tried\n",
                 result.touches.size(), static_cast<unsigned long long>(result.tried));
    return 0;
}

int main(int Argc, char** Argv)
{
    Options o = parseArguments(Argc, Argv);
    if (o.touch && o.touchFile)
        fail("give either --touch or --touch-file", 2);
    if (o.pieces && o.bell)
        fail("--pieces and --bell cannot be used together", 2);
    if (o.work && !o.bell)
        fail("--work goes with --bell", 2);
    if (o.courseEnds && (o.pieces || o.bell || o.wav || o.prove))
        fail("--course-ends takes no --pieces, --bell, --wav or --prove", 2);
    if (o.diagram && !o.bell)
        fail("--diagram goes with --bell", 2);
    if (o.diagram && o.work)
        fail("give either --work or --diagram", 2);
    if ((o.numbers || o.grid) && !o.diagram)
        fail(std::string(o.numbers ? "--numbers" : "--grid") + " goes with --diagram", 2);
    if (o.wav && (o.pieces || o.bell || o.list || o.find))
        fail("--wav takes no --pieces, --bell, --list or --find", 2);
    if ((o.tenorHz || o.pealSpeed) && !o.wav)
        fail(std::string(o.tenorHz ? "--tenor-hz" : "--peal-speed") + " goes with --wav", 2);
    if (o.ring && !o.wav)
        fail("--ring goes with --wav", 2);
    if (o.room && !o.wav)
        fail("--room goes with --wav", 2);
    if (o.cover && !o.wav)
        fail("--cover goes with --wav", 2);
    if ((o.rounds || o.calls) && !o.wav)
        fail(std::string(o.rounds ? "--rounds" : "--calls") + " goes with --wav", 2);
    if (o.rounds &&
        (toNumber(*o.rounds, "--rounds") < 0 || toNumber(*o.rounds, "--rounds") > MaxRoundsPulls))
        fail("--rounds must be 0 to " + std::to_string(MaxRoundsPulls) + ", not " + *o.rounds, 2);
    if (o.handbells && !o.wav)
        fail("--handbells goes with --wav", 2);
    if (RingSize size; o.ring && !parseRingSize(*o.ring, size))
        fail("--ring must be light, medium or heavy, not \"" + *o.ring + "\"", 2);
    if (o.room && *o.room != "on" && *o.room != "off")
        fail("--room must be on or off, not \"" + *o.room + "\"", 2);
    if (o.tenorHz) {
        char* end = nullptr;
        const double hz = std::strtod(o.tenorHz->c_str(), &end);
        if (o.tenorHz->empty() || *end != '\0' || !(hz >= MinTenorHz && hz <= MaxTenorHz))
            fail("--tenor-hz must be a frequency from 100 to 2000 (hertz), not \"" + *o.tenorHz +
                     "\"",
                 2);
    }
    if (int minutes = 0; o.pealSpeed) {
        std::string error;
        if (!parsePealTime(*o.pealSpeed, minutes, error))
            fail("--peal-speed " + error, 2);
    }
    if (o.diagram && !diagramFormatOf(QString::fromLocal8Bit(o.diagram->c_str())))
        fail("cannot tell the format of \"" + *o.diagram +
                 "\": give a name ending .pdf, .svg or .png",
             2);

    // The store needs an application object (Qt SQL loads its driver as a plugin), named as
    // the game names it so that the game's database is found. A diagram needs fonts, so a
    // GUI application, on the offscreen platform: it shows nothing and needs no display.
    qInstallMessageHandler(quietQt);
    std::unique_ptr<QCoreApplication> application;
    if (o.diagram) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(Argc, Argv);
    } else {
        application = std::make_unique<QCoreApplication>(Argc, Argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Tellaby"));

    auto methods = std::make_unique<MethodTable>();
    std::string source;
    StoreMethods store(o);

    if (o.list || o.find) {
        if (o.list && o.find)
            fail("give either --list or --find", 2);
        if (o.name || o.notation || o.bells || o.pn || o.stage)
            fail(std::string(o.list ? "--list" : "--find") +
                     " takes no method name, notation or bells",
                 2);
        if (o.pieces || o.bell)
            fail(std::string(o.list ? "--list" : "--find") + " takes no --pieces or --bell", 2);
        if (o.touch || o.touchFile || o.bob || o.single)
            fail(std::string(o.list ? "--list" : "--find") + " takes no --touch, --bob or --single",
                 2);
        const int count = loadMethodsFile(o, Argv[0], *methods, source);
        store.load();
        if (o.list) {
            list(*methods, count, store);
        } else {
            const std::string words = decodeUtf8OrWindows1252(*o.find);
            const std::vector<std::string> titles = find(*methods, count, store, words);
            if (titles.empty()) {
                if (!store.problem().isEmpty())
                    fail(utf8(store.problem()));
                fail("no method's title matches \"" + words + "\"");
            }
            for (const std::string& t : titles)
                std::printf("%s\n", t.c_str());
        }
        // What could be read is shown; the database that could not be is named once.
        if (!store.problem().isEmpty())
            std::fprintf(stderr, "tellaby-course: %s\n", utf8(store.problem()).c_str());
        return 0;
    }
    if (o.touchFile)
        o.touch = readCalling(*o.touchFile);
    if (o.maxChanges && !o.suggest)
        fail("--max-changes goes with --suggest", 2);
    if (o.suggest && (o.touch || o.pieces || o.bell || o.wav || o.prove))
        fail("--suggest takes no --touch, --pieces, --bell, --wav or --prove", 2);
    if ((o.bob || o.single) && !o.touch && !o.suggest)
        fail("--bob and --single go with --touch", 2);
    if (o.courseEnds && !o.touch)
        fail("--course-ends goes with --touch", 2);
    if (o.prove && (!o.touch || o.pieces || o.bell || o.wav))
        fail(o.touch ? "--prove takes no --pieces, --bell or --wav" : "--prove goes with --touch",
             2);
    // Where the line comes from: notation given, or a method the game knows (whose own calls
    // it may keep).
    LineSource line;
    bool named = false;
    QString heading; // the diagram's title: the method's name, or its notation
    if (o.pn || o.stage) {
        if (!o.pn || !o.stage)
            fail("--pn and --stage go together", 2);
        if (o.name || o.methodsFile || o.libraryFile || o.notation || o.bells)
            fail("give one of --pn with --stage, --notation with --bells, or a method name", 2);
        const int stage = toNumber(*o.stage, "--stage");
        if (stage < MinStage || stage > MaxStage)
            fail("--stage must be 3 to 16, not " + *o.stage, 2);
        line = LineSource::fromNotation(LineSource::Notation::Standard, *o.pn, stage);
        heading = QString::fromStdString(*o.pn);
    } else if (o.notation || o.bells) {
        if (!o.notation || !o.bells)
            fail("--notation and --bells go together", 2);
        if (o.name || o.methodsFile || o.libraryFile)
            fail("give either --notation with --bells, or a method name", 2);
        line = LineSource::fromNotation(LineSource::Notation::MethodsFile, *o.notation,
                                        toNumber(*o.bells, "--bells"));
        heading = QString::fromStdString(*o.notation);
    } else {
        if (!o.name) {
            std::fputs(Usage, stderr);
            return 2;
        }
        const int count = loadMethodsFile(o, Argv[0], *methods, source);
        // A --library that cannot be read is an error whatever the name.
        if (o.libraryFile)
            store.load();
        // A name typed in a terminal that is not UTF-8 is read as the methods file is.
        const std::string name = decodeUtf8OrWindows1252(*o.name);
        const QString title = QString::fromStdString(name);
        if (const int i = lookUp(fileTitles(*methods, count), title); i >= 0) {
            line = LineSource::fromMethodsFile((*methods)[static_cast<std::size_t>(i)]);
        } else if (const int stage = plainHuntStageOf(name); stage > 0) {
            line = LineSource::fromPlainHunt(stage);
        } else {
            std::vector<StoreMethod>& stored = store.methods();
            int found = lookUpIn(stored, MethodSource::Library, title);
            if (found < 0)
                found = lookUpIn(stored, MethodSource::Own, title);
            if (found < 0) {
                if (!store.problem().isEmpty())
                    fail(utf8(store.problem()));
                if (!store.any())
                    fail("no method named \"" + name + "\" in " + source + " (see --list)");
                fail("no method named \"" + name + "\" in " + source +
                     ", the methods library or your own methods (see --list or --find)");
            }
            StoreMethod& m = stored[static_cast<std::size_t>(found)];
            StoredMethod method;
            method.ref = {m.source, m.title};
            method.stage = m.stage;
            method.notation = QString::fromStdString(store.notation(m));
            line = LineSource::fromStored(method);
        }
        named = true;
        heading = line.method.title;
    }
    if (line.isMethodsFile() && (line.stage < 1 || line.stage > MaxPlaces))
        fail(bellsOutOfRange(line.stage));

    if (o.suggest)
        return suggest(line, named ? &store : nullptr, o);

    LineSession session;
    if (o.touch) {
        // The database is read only for a call the command line leaves to it.
        if (named && (!o.bob || !o.single))
            line.ownCalls = store.calls(line.method);
        session.setSource(line);
        auto given = [](const std::optional<std::string>& text) {
            return text ? QString::fromStdString(*text) : QString();
        };
        LineProblem problem;
        if (!session.ringTouch(QString::fromStdString(*o.touch), {given(o.bob), given(o.single)},
                               &problem)) {
            const std::string call(callName(problem.call));
            fail("cannot build the touch: " + problem.reason +
                     (problem.ownCall
                          ? " (your own " + call + " for this method in the game; give --" + call +
                                " to ring another)"
                          : std::string()),
                 o.prove ? 2 : 1);
        }
        if (o.prove)
            return proveTouch(session.touch());
    } else if (auto f = buildCourse(session, line)) {
        fail(f->message);
    }
    const RowBlock& rows = session.rows();
    // What was asked for is written first: a touch's proof comes last, when all went well.
    const auto proved = [&] {
        if (o.touch)
            reportProof(session.touch());
        return 0;
    };

    if (o.wav) {
        writeWav(session, o);
        return proved();
    }
    int bell = 0;
    if (o.bell && o.bell->find(',') != std::string::npos) {
        // A handbell pair: its work side by side.
        const std::size_t comma = o.bell->find(',');
        const int first = toNumber(o.bell->substr(0, comma), "--bell");
        const int second = toNumber(o.bell->substr(comma + 1), "--bell");
        if (!o.work)
            fail("--bell N,M goes with --work", 2);
        for (const int b : {first, second})
            if (b < 1 || b > rows.stage)
                fail("--bell must be 1 to " + std::to_string(rows.stage) + ", not " + *o.bell, 2);
        if (first == second)
            fail("--bell N,M takes two bells, not " + *o.bell, 2);
        printPairWork(rows, session.shape(), first, second, o.touch ? &session.touch() : nullptr);
        return proved();
    }
    if (o.bell) {
        bell = toNumber(*o.bell, "--bell");
        if (bell < 1 || bell > rows.stage)
            fail("--bell must be 1 to " + std::to_string(rows.stage) + ", not " + *o.bell, 2);
    }
    if (o.diagram) {
        const DiagramLine diagram = o.touch
                                        ? diagramLineOf(session.touch(), session.shape(), bell,
                                                        heading, QString::fromStdString(*o.touch))
                                        : diagramLineOf(rows, session.shape(), bell, heading);
        DiagramOptions options;
        options.numbers = o.numbers;
        options.grid = o.grid;
        QString error;
        QStringList written;
        if (!exportDiagram(diagram, options, QString::fromLocal8Bit(o.diagram->c_str()), &error,
                           2.0, defaultDiagramPageSize(), &written))
            fail(error.toLocal8Bit().toStdString());
        for (const QString& file : written)
            std::printf("%s\n", file.toLocal8Bit().constData());
        return proved();
    }
    if (o.courseEnds) {
        for (const std::string& row : courseEndRows(session.touch()))
            std::printf("%s\n", row.c_str());
        return proved();
    }
    if (o.work) {
        // A plain course is a cycle, its last lead running on into its first; a touch ends.
        printWork(rows, session.shape(), bell, o.touch ? &session.touch() : nullptr);
        return proved();
    }
    print(rows, session.pieces(), o, bell, [&session](int row) { return session.ruleUnder(row); });
    return proved();
}
