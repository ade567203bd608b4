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
#include "ui/DrawGrid.h"
#include "ui/TellabyApplication.h"
#include "ui/uTBY.h"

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

enum class TMoveKind {
    Correct,  // the right place, in the rows above the middle of the view: no scrolling
    Centring, // the right place in mid-course: the key release scrolls the view one row
    Mistake,  // a wrong place (near the top): the mistake count, the caption, a red cell
};

struct TMoveCase {
    const char* Method;
    int Bell;
    TMoveKind Kind;
};

const char* KindName(TMoveKind Kind)
{
    switch (Kind) {
    case TMoveKind::Correct:
        return "correct";
    case TMoveKind::Centring:
        return "correct+centring";
    case TMoveKind::Mistake:
        return "mistake";
    }
    return "";
}

bench::TBenchGame* Game = nullptr;

void BM_Move(benchmark::State& State, TMoveCase Case)
{
    bench::TBenchGame& G = *Game;
    TfmTBY& W = G.Window();
    if (!G.ChooseMethod(QString::fromLatin1(Case.Method))) {
        State.SkipWithError("the method is not in the list");
        return;
    }
    G.ChooseBell(Case.Bell);
    G.RestartAt(0);

    // The view follows the bell once it is more than half a view down the grid.
    const int Half = W.dgLine->VisibleRowCount() / 2;
    const bool Centring = Case.Kind == TMoveKind::Centring;
    const int First = Centring ? Half : 0;
    const int Last = Centring ? W.trace().changes() - Half : Half; // the last row a move goes to
    if (Last <= First) {
        State.SkipWithError("the course is too short for this case");
        return;
    }
    G.RestartAt(First);

    for (auto _ : State) {
        if (W.dgLine->Row() >= Last)
            G.RestartAt(First);
        const int Row = W.dgLine->Row();
        const int Right = G.PlaceOf(Row + 1);
        const int Place = Case.Kind == TMoveKind::Mistake ? Right % W.trace().bells() + 1 : Right;
        const int Paints = G.GridPaints();
        const int Mistakes = W.trace().mistakes();
        const int Top = W.dgLine->TopRow();

        const auto Start = Clock::now();
        G.PressPlace(Place);
        bench::TBenchGame::FlushPaint();
        const auto End = Clock::now();
        State.SetIterationTime(std::chrono::duration<double>(End - Start).count());

        // Figures for a move that did not happen as described would be meaningless.
        if (W.dgLine->Row() != Row + 1 || W.dgLine->Col() != Place - 1) {
            State.SkipWithError("the key did not move the cursor to the next row");
            break;
        }
        if (G.GridPaints() == Paints) {
            State.SkipWithError("the grid was not repainted");
            break;
        }
        if ((W.trace().mistakes() != Mistakes) != (Case.Kind == TMoveKind::Mistake)) {
            State.SkipWithError("the move was not checked as expected");
            break;
        }
        if ((W.dgLine->TopRow() != Top) != Centring) {
            State.SkipWithError("the view did not scroll as expected");
            break;
        }
    }
    State.counters["rows"] = Last - First;
}

void Summarise(const bench::TCollectingReporter& Reporter)
{
    const std::string Platform = QGuiApplication::platformName().toStdString();
    for (const auto& R : Reporter.Results()) {
        const std::string Case = R.Name.substr(R.Name.find('/') + 1);
        if (R.Failed) {
            bench::AddSummaryRow("Move (" + Platform + "): " + Case, "failed", "< 50 us",
                                 "NOT met");
            continue;
        }
        bench::AddSummaryRow("Move (" + Platform + "): " + Case, bench::FormatNs(R.RealNs),
                             "< 50 us", bench::Verdict(R.RealNs < TargetNs));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::TBenchHome Home;
    if (!Home.Valid()) {
        std::fprintf(stderr, "bench_move: cannot create a temporary folder\n");
        return 1;
    }
    TTellabyApplication App(argc, argv);
    App.setApplicationName(QStringLiteral("Tellaby"));

    bench::TBenchGame TheGame;
    QString Why;
    if (!TheGame.Ready(Why)) {
        std::fprintf(stderr, "bench_move: %s\n", qPrintable(Why));
        return 1;
    }
    Game = &TheGame;

    const std::vector<TMoveCase> Cases = {
        {"Plain Bob Doubles", 2, TMoveKind::Correct},
        {"Plain Bob Doubles", 2, TMoveKind::Centring},
        {"Plain Bob Doubles", 2, TMoveKind::Mistake},
        {"Cambridge Suprise Minor", 2, TMoveKind::Correct},
        {"Cambridge Suprise Minor", 2, TMoveKind::Centring},
        {"Cambridge Suprise Minor", 2, TMoveKind::Mistake},
    };
    for (const TMoveCase& C : Cases) {
        const std::string Name = std::string("Move/") + C.Method + " bell " +
                                 std::to_string(C.Bell) + "/" + KindName(C.Kind);
        benchmark::RegisterBenchmark(Name.c_str(), BM_Move, C)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::TCollectingReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
    Summarise(Reporter);
    Game = nullptr;
    return 0;
}
