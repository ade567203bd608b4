// Heap allocations: how many times building a line and making a move call the global
// operator new or malloc (and its kin), counted by this program's own replacements of
// them. The figures are for the steady state: every step runs once uncounted first, so
// that Qt's one-time caches (fonts, shortcut tables, ...) are not counted.
//
// With --sites, every group of allocations is listed with where it was made, painting
// included; without, only those outside Qt's painting are.
#include "AllocationCounter.h"
#include "BenchGame.h"
#include "BenchHome.h"
#include "BenchSummary.h"
#include "library/BuiltinMethods.h"
#include "library/MethodsFile.h"
#include "session/LineSession.h"
#include "session/LineSource.h"
#include "ui/DropDownList.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"
#include "ui/TellabyApplication.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tellaby;
using bench::AllocationCount;
using bench::AllocationCounter;

constexpr const char* MoveMethod = "Cambridge Suprise Minor";
constexpr int MoveBell = 2;
constexpr int MovesCounted = 5;

bool allSites = false;

AllocationCount count(const std::function<void()>& work)
{
    AllocationCounter::start();
    work();
    return AllocationCounter::stop();
}

void printRow(const char* what, const AllocationCount& c, int per = 1)
{
    std::printf("  %-52s %8.1f %8.1f %10.1f %10.1f %10.1f\n", what, double(c.news) / per,
                double(c.mallocs) / per, double(c.bytes) / per, double(c.inPainting) / per,
                double(c.total() - c.inPainting) / per);
}

void printSites(const char* what, const AllocationCount& c, int per = 1)
{
    std::vector<bench::AllocationSite> sites;
    for (const auto& s : c.sites)
        if (allSites || !s.inPainting)
            sites.push_back(s);
    if (sites.empty())
        return;
    std::sort(sites.begin(), sites.end(),
              [](const auto& a, const auto& b) { return a.count > b.count; });
    std::printf("\n  Where, %s%s:\n", what, allSites ? "" : " (outside Qt's painting)");
    for (const auto& s : sites)
        std::printf("    %6.1f %-9s %s -> %s\n                     allocated in %s\n",
                    double(s.count) / per, s.inPainting ? "painting" : "", s.gameFrame.c_str(),
                    s.called.c_str(), s.allocator.c_str());
}

// Adds B's allocations, and its sites, to A's.
void add(AllocationCount& a, const AllocationCount& b)
{
    a.news += b.news;
    a.mallocs += b.mallocs;
    a.bytes += b.bytes;
    a.inPainting += b.inPainting;
    for (const auto& site : b.sites) {
        auto same = std::find_if(a.sites.begin(), a.sites.end(), [&](const auto& s) {
            return s.inPainting == site.inPainting && s.gameFrame == site.gameFrame &&
                   s.called == site.called && s.allocator == site.allocator;
        });
        if (same == a.sites.end())
            a.sites.push_back(site);
        else
            same->count += site.count;
    }
}

std::string figure(const AllocationCount& c, int per = 1)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.3g (%.3g outside painting)", double(c.total()) / per,
                  double(c.total() - c.inPainting) / per);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--sites") == 0)
            allSites = true;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::BenchHome home;
    if (!home.valid()) {
        std::fprintf(stderr, "bench_allocations: cannot create a temporary folder\n");
        return 1;
    }
    TellabyApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tellaby"));
    bench::BenchGame game;
    QString why;
    if (!game.ready(why)) {
        std::fprintf(stderr, "bench_allocations: %s\n", qPrintable(why));
        return 1;
    }
    MainWindow& W = game.window();

    // The counter must see both kinds of allocation, or its zeros prove nothing.
    const AllocationCount probe = count([] {
        // Kept in a volatile, so the compiler cannot leave the allocations out.
        static int* volatile kept = nullptr;
        static void* volatile keptBlock = nullptr;
        kept = new int(1);
        keptBlock = std::malloc(16);
        delete kept;
        std::free(keptBlock);
    });
    if (probe.news != 1 || probe.mallocs != 1) {
        std::fprintf(stderr, "bench_allocations: the counter does not work (%ld new, %ld malloc)\n",
                     probe.news, probe.mallocs);
        return 1;
    }

    std::printf("Heap allocations on the main thread (%s), steady state\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("  %-52s %8s %8s %10s %10s %10s\n", "", "new", "malloc", "bytes", "painting",
                "other");

    // A line built through the session, as the game builds it, for every built-in method:
    // each method's source worked out once, and every line built once before it is counted.
    {
        std::vector<LineSource> sources;
        for (std::size_t i = 1; i < BuiltinMethodLines.size(); ++i) {
            Method m;
            parseMethodLine(BuiltinMethodLines[i], m);
            sources.push_back(LineSource::fromMethodsFile(m));
        }
        LineSession session;
        for (const LineSource& source : sources)
            (void)session.buildPlainCourse(source);
        AllocationCount sum;
        AllocationCount worst;
        for (const LineSource& source : sources) {
            const AllocationCount c = count([&] { (void)session.buildPlainCourse(source); });
            sum.news += c.news;
            sum.mallocs += c.mallocs;
            sum.bytes += c.bytes;
            if (c.total() >= worst.total())
                worst = c;
        }
        const std::string label =
            "a line's course and pieces, worst of " + std::to_string(sources.size()) + " methods";
        printRow(label.c_str(), worst);
        printSites("a line's course and pieces", worst);
        bench::addSummaryRow("Allocations: a line's course and pieces (LineSession), each of " +
                                 std::to_string(sources.size()) + " methods",
                             std::to_string(sum.total()) + " in all", "0",
                             bench::verdict(sum.total() == 0));
    }

    // The window's whole newLine, as choosing a method in the list runs it: the lists,
    // the caption, the width, the formula, and the repaint of the grid.
    {
        auto* list = W.findChild<DropDownList*>(QStringLiteral("methodList"));
        const int methods = list->count();
        AllocationCount worst;
        std::string worstName;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < methods; ++i) {
                list->setCurrentIndex(i);
                const AllocationCount c = count([&] { emit list->activated(i); });
                game.flushPaint();
                if (pass == 1 && c.total() >= worst.total()) {
                    worst = c;
                    worstName = list->currentText().toStdString();
                }
            }
        const std::string label = "newLine of the window, worst of " + std::to_string(methods);
        printRow(label.c_str(), worst);
        printSites(("newLine (" + worstName + ")").c_str(), worst);
        bench::addSummaryRow("Allocations: newLine of the window, per line (worst method)",
                             figure(worst), "0 outside Qt's painting",
                             bench::verdict(worst.total() == worst.inPainting));
    }

    // A move. The method's line is traced from the top with the digit keys.
    if (!game.chooseMethod(QString::fromLatin1(MoveMethod))) {
        std::fprintf(stderr, "bench_allocations: no method %s\n", MoveMethod);
        return 1;
    }
    game.chooseBell(MoveBell);
    const int half = game.grid().visibleRowCount() / 2;

    // The move check alone: the line session's check, as the grid calls it before a move,
    // for the right cell and for a wrong one, on the same line as the window's.
    {
        LineSession session;
        session.buildPlainCourse(W.session().source());
        session.start(MoveBell, true, false);
        const int Right = game.placeOf(1) - 1;
        const int Wrong = (Right + 1) % session.trace().bells();
        auto check = [&](int col) { session.check({col, 1}); };
        check(Right);
        check(Wrong);
        const AllocationCount c = count([&] { check(Right); });
        const AllocationCount m = count([&] { check(Wrong); });
        printRow("move check (LineSession::check), right cell", c);
        printRow("move check (LineSession::check), wrong cell", m);
        printSites("move check, right cell", c);
        printSites("move check, wrong cell", m);
        bench::addSummaryRow("Allocations: move check alone, right cell / wrong cell",
                             std::to_string(c.total()) + " / " + std::to_string(m.total()), "0",
                             bench::verdict(c.total() == 0 && m.total() == 0));
    }

    // A whole key press (press and release, through the shortcut map and the grid's key
    // handlers), then the repaint it leads to, counted apart.
    struct KeyCase {
        const char* name;
        int firstRow;
        bool mistake;
    };
    for (const KeyCase& K : {KeyCase{"correct", 0, false}, KeyCase{"correct+centring", half, false},
                             KeyCase{"mistake", 0, true}}) {
        game.restartAt(K.firstRow);
        auto place = [&] {
            const int right = game.placeOf(game.grid().row() + 1);
            return K.mistake ? right % game.trace().bells() + 1 : right;
        };
        // One uncounted move first.
        game.pressPlace(place());
        game.flushPaint();
        AllocationCount keys;
        AllocationCount paint;
        for (int i = 0; i < MovesCounted; ++i) {
            const int P = place();
            add(keys, count([&] { game.pressPlace(P); }));
            add(paint, count([] { bench::BenchGame::flushPaint(); }));
        }
        const std::string keyLabel = std::string("key press, ") + K.name + ", per move";
        const std::string paintLabel = std::string("  its repaint, ") + K.name + ", per move";
        printRow(keyLabel.c_str(), keys, MovesCounted);
        printRow(paintLabel.c_str(), paint, MovesCounted);
        printSites((std::string("a key press, ") + K.name + ", per move").c_str(), keys,
                   MovesCounted);
        printSites((std::string("its repaint, ") + K.name + ", per move").c_str(), paint,
                   MovesCounted);
        bench::addSummaryRow(std::string("Allocations: key press of a move, ") + K.name +
                                 " (without its repaint)",
                             figure(keys, MovesCounted), "0 outside Qt's painting",
                             bench::verdict(keys.total() == keys.inPainting));
        bench::addSummaryRow(std::string("Allocations: the repaint after a move, ") + K.name,
                             figure(paint, MovesCounted), "0 outside Qt's painting",
                             bench::verdict(paint.total() == paint.inPainting));
    }
    return 0;
}
