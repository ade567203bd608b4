// A move: one key press on the grid of the real main window, through the game's key
// handlers and its move check, and the repaint of what the move invalidated.
//
// One timed iteration: the digit key of a place is pressed and released, handed to the
// main window's platform window as the platform hands a real key to Qt (shortcut map
// first, then the focused grid: key-down, key-press with the move and its select-cell
// check, key-up with the re-centring of the view), then every posted event is delivered,
// as the event loop does next: among them the update request the move posted, which
// paints every invalidated cell and flushes the backing store to the platform window.
// Restarting the line when it reaches the end of the rows a case covers is done between
// iterations and is not timed.
#include "BenchGame.h"
#include "BenchHome.h"
#include "BenchReporter.h"
#include "BenchSummary.h"
#include "ui/LineGrid.h"
#include "ui/MainWindow.h"
#include "ui/TellabyApplication.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace tellaby;
using Clock = std::chrono::steady_clock;

constexpr double TargetNs = 50'000;

enum class MoveKind {
    Correct,  // the right place, in the rows above the middle of the view: no scrolling
    Centring, // the right place in mid-course: the key release scrolls the view one row
    Mistake,  // a wrong place (near the top): the mistake count, the caption, a red cell
};

struct MoveCase {
    const char* method;
    int bell;
    MoveKind kind;
    const char* touch = nullptr; // a calling: the move is made in that touch
};

const char* kindName(MoveKind kind)
{
    switch (kind) {
    case MoveKind::Correct:
        return "correct";
    case MoveKind::Centring:
        return "correct+centring";
    case MoveKind::Mistake:
        return "mistake";
    }
    return "";
}

bench::BenchGame* game = nullptr;

void bmMove(benchmark::State& state, MoveCase Case)
{
    bench::BenchGame& g = *game;
    MainWindow& w = g.window();
    if (!g.chooseMethod(QString::fromLatin1(Case.method))) {
        state.SkipWithError("the method is not in the list");
        return;
    }
    g.chooseBell(Case.bell);
    if (Case.touch != nullptr) {
        QString error;
        if (!w.ringTouch(QString::fromLatin1(Case.touch), {}, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    g.restartAt(0);

    // The view follows the bell once it is more than half a view down the grid.
    const int half = g.grid().visibleRowCount() / 2;
    const bool centring = Case.kind == MoveKind::Centring;
    const int first = centring ? half : 0;
    const int last = centring ? g.trace().changes() - half : half; // the last row a move goes to
    if (last <= first) {
        state.SkipWithError("the course is too short for this case");
        return;
    }
    g.restartAt(first);

    for (auto _ : state) {
        if (g.grid().row() >= last)
            g.restartAt(first);
        const int row = g.grid().row();
        const int right = g.placeOf(row + 1);
        const int place = Case.kind == MoveKind::Mistake ? right % g.trace().bells() + 1 : right;
        const int paints = g.gridPaints();
        const int mistakes = g.trace().mistakes();
        const int top = g.grid().topRow();

        const auto start = Clock::now();
        g.pressPlace(place);
        bench::BenchGame::flushPaint();
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());

        // Figures for a move that did not happen as described would be meaningless.
        if (g.grid().row() != row + 1 || g.grid().col() != place - 1) {
            state.SkipWithError("the key did not move the cursor to the next row");
            break;
        }
        if (g.gridPaints() == paints) {
            state.SkipWithError("the grid was not repainted");
            break;
        }
        if ((g.trace().mistakes() != mistakes) != (Case.kind == MoveKind::Mistake)) {
            state.SkipWithError("the move was not checked as expected");
            break;
        }
        if ((g.grid().topRow() != top) != centring) {
            state.SkipWithError("the view did not scroll as expected");
            break;
        }
    }
    state.counters["rows"] = last - first;
}

void summarise(const bench::CollectingReporter& reporter)
{
    const std::string platform = QGuiApplication::platformName().toStdString();
    for (const auto& r : reporter.results()) {
        const std::string Case = r.name.substr(r.name.find('/') + 1);
        if (r.failed) {
            bench::addSummaryRow("Move (" + platform + "): " + Case, "failed", "< 50 us",
                                 "NOT met");
            continue;
        }
        bench::addSummaryRow("Move (" + platform + "): " + Case, bench::formatNs(r.realNs),
                             "< 50 us", bench::verdict(r.realNs < TargetNs));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::BenchHome home;
    if (!home.valid()) {
        std::fprintf(stderr, "bench_move: cannot create a temporary folder\n");
        return 1;
    }
    TellabyApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tellaby"));

    bench::BenchGame theGame;
    QString why;
    if (!theGame.ready(why)) {
        std::fprintf(stderr, "bench_move: %s\n", qPrintable(why));
        return 1;
    }
    game = &theGame;

    const std::vector<MoveCase> cases = {
        {"Plain Bob Doubles", 2, MoveKind::Correct},
        {"Plain Bob Doubles", 2, MoveKind::Centring},
        {"Plain Bob Doubles", 2, MoveKind::Mistake},
        {"Cambridge Suprise Minor", 2, MoveKind::Correct},
        {"Cambridge Suprise Minor", 2, MoveKind::Centring},
        {"Cambridge Suprise Minor", 2, MoveKind::Mistake},
        // The same moves in a touch: its rows and call marks are the grid's.
        {"Plain Bob Minor", 3, MoveKind::Correct, "H H H"},
        {"Plain Bob Minor", 3, MoveKind::Centring, "H H H"},
        {"Plain Bob Minor", 3, MoveKind::Mistake, "H H H"},
    };
    for (const MoveCase& c : cases) {
        const std::string name = std::string("Move/") + c.method +
                                 (c.touch != nullptr ? std::string(", touch ") + c.touch : "") +
                                 " bell " + std::to_string(c.bell) + "/" + kindName(c.kind);
        benchmark::RegisterBenchmark(name.c_str(), bmMove, c)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    if (!bench::runBenchmarks(argc, argv, summarise))
        return 1;
    game = nullptr;
    return 0;
}
