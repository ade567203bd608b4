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
#include "engine/Course.h"
#include "engine/Pieces.h"
#include "library/BuiltinMethods.h"
#include "library/MethodsFile.h"
#include "ui/DrawGrid.h"
#include "ui/DropDownList.h"
#include "ui/TellabyApplication.h"
#include "ui/uTBY.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tellaby;
using bench::TAllocationCount;
using bench::TAllocationCounter;

constexpr const char* MoveMethod = "Cambridge Suprise Minor";
constexpr int MoveBell = 2;
constexpr int MovesCounted = 5;

bool AllSites = false;

TAllocationCount Count(const std::function<void()>& Work)
{
    TAllocationCounter::Start();
    Work();
    return TAllocationCounter::Stop();
}

void PrintRow(const char* What, const TAllocationCount& C, int Per = 1)
{
    std::printf("  %-52s %8.1f %8.1f %10.1f %10.1f %10.1f\n", What, double(C.News) / Per,
                double(C.Mallocs) / Per, double(C.Bytes) / Per, double(C.InPainting) / Per,
                double(C.Total() - C.InPainting) / Per);
}

void PrintSites(const char* What, const TAllocationCount& C, int Per = 1)
{
    std::vector<bench::TAllocationSite> Sites;
    for (const auto& S : C.Sites)
        if (AllSites || !S.InPainting)
            Sites.push_back(S);
    if (Sites.empty())
        return;
    std::sort(Sites.begin(), Sites.end(),
              [](const auto& A, const auto& B) { return A.Count > B.Count; });
    std::printf("\n  Where, %s%s:\n", What, AllSites ? "" : " (outside Qt's painting)");
    for (const auto& S : Sites)
        std::printf("    %6.1f %-9s %s -> %s\n                     allocated in %s\n",
                    double(S.Count) / Per, S.InPainting ? "painting" : "", S.GameFrame.c_str(),
                    S.Called.c_str(), S.Allocator.c_str());
}

std::string Figure(const TAllocationCount& C, int Per = 1)
{
    char Text[96];
    std::snprintf(Text, sizeof Text, "%.3g (%.3g outside painting)", double(C.Total()) / Per,
                  double(C.Total() - C.InPainting) / Per);
    return Text;
}

} // namespace

int main(int argc, char** argv)
{
    for (int I = 1; I < argc; ++I)
        if (std::strcmp(argv[I], "--sites") == 0)
            AllSites = true;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::TBenchHome Home;
    if (!Home.Valid()) {
        std::fprintf(stderr, "bench_allocations: cannot create a temporary folder\n");
        return 1;
    }
    TTellabyApplication App(argc, argv);
    App.setApplicationName(QStringLiteral("Tellaby"));
    bench::TBenchGame Game;
    QString Why;
    if (!Game.Ready(Why)) {
        std::fprintf(stderr, "bench_allocations: %s\n", qPrintable(Why));
        return 1;
    }
    TfmTBY& W = Game.Window();

    // The counter must see both kinds of allocation, or its zeros prove nothing.
    const TAllocationCount Probe = Count([] {
        // Kept in a volatile, so the compiler cannot leave the allocations out.
        static int* volatile Kept = nullptr;
        static void* volatile KeptBlock = nullptr;
        Kept = new int(1);
        KeptBlock = std::malloc(16);
        delete Kept;
        std::free(KeptBlock);
    });
    if (Probe.News != 1 || Probe.Mallocs != 1) {
        std::fprintf(stderr, "bench_allocations: the counter does not work (%ld new, %ld malloc)\n",
                     Probe.News, Probe.Mallocs);
        return 1;
    }

    std::printf("Heap allocations on the main thread (%s), steady state\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("  %-52s %8s %8s %10s %10s %10s\n", "", "new", "malloc", "bytes", "painting",
                "other");

    // The engine alone, for every built-in method, into the window's kind of tables.
    {
        auto Rows = std::make_unique<TRowTable>();
        auto Pieces = std::make_unique<TPieceTable>();
        std::vector<TMethod> Methods;
        for (std::size_t I = 1; I < BuiltinMethodLines.size(); ++I) {
            Methods.emplace_back();
            ParseMethodLine(BuiltinMethodLines[I], Methods.back());
        }
        TAllocationCount Sum;
        TAllocationCount Worst;
        for (const TMethod& M : Methods) {
            const TAllocationCount C = Count([&] {
                int Changes = 0;
                (void)BuildCourse(M.Notation, M.Bells, *Rows, Changes);
                (void)BuildPieces(*Rows, M.Bells, Changes, *Pieces);
            });
            Sum.News += C.News;
            Sum.Mallocs += C.Mallocs;
            Sum.Bytes += C.Bytes;
            if (C.Total() >= Worst.Total())
                Worst = C;
        }
        const std::string Label =
            "BuildCourse + BuildPieces, worst of " + std::to_string(Methods.size()) + " methods";
        PrintRow(Label.c_str(), Worst);
        PrintSites("BuildCourse + BuildPieces", Worst);
        bench::AddSummaryRow("Allocations: BuildCourse + BuildPieces, each of " +
                                 std::to_string(Methods.size()) + " methods",
                             std::to_string(Sum.Total()) + " in all", "0",
                             bench::Verdict(Sum.Total() == 0));
    }

    // The window's whole NewLine, as choosing a method in the list runs it: the lists,
    // the caption, the width, the formula, and the repaint of the grid.
    {
        const int Methods = W.cbMethod->count();
        TAllocationCount Worst;
        std::string WorstName;
        for (int Pass = 0; Pass < 2; ++Pass)
            for (int I = 0; I < Methods; ++I) {
                W.cbMethod->setCurrentIndex(I);
                const TAllocationCount C = Count([&] { W.cbMethodChange(); });
                Game.FlushPaint();
                if (Pass == 1 && C.Total() >= Worst.Total()) {
                    Worst = C;
                    WorstName = W.cbMethod->currentText().toStdString();
                }
            }
        const std::string Label = "NewLine of the window, worst of " + std::to_string(Methods);
        PrintRow(Label.c_str(), Worst);
        PrintSites(("NewLine (" + WorstName + ")").c_str(), Worst);
        bench::AddSummaryRow("Allocations: NewLine of the window, per line (worst method)",
                             Figure(Worst), "0 outside Qt's painting",
                             bench::Verdict(Worst.Total() == Worst.InPainting));
    }

    // A move. The method's line is traced from the top with the digit keys.
    if (!Game.ChooseMethod(QString::fromLatin1(MoveMethod))) {
        std::fprintf(stderr, "bench_allocations: no method %s\n", MoveMethod);
        return 1;
    }
    Game.ChooseBell(MoveBell);
    const int Half = W.dgLine->VisibleRowCount() / 2;

    // The move check alone: the grid's select-cell handler, called as the grid calls it
    // before a move, for the right cell and for a wrong one.
    {
        Game.RestartAt(0);
        const int Right = Game.PlaceOf(1) - 1;
        const int Wrong = (Right + 1) % W.trace().bells();
        auto Check = [&](int Col) {
            bool CanSelect = true;
            W.dgLineSelectCell(W.dgLine, Col, 1, CanSelect);
        };
        Check(Right);
        Check(Wrong);
        const TAllocationCount C = Count([&] { Check(Right); });
        const TAllocationCount M = Count([&] { Check(Wrong); });
        PrintRow("move check (select-cell handler), right cell", C);
        PrintRow("move check (select-cell handler), wrong cell", M);
        PrintSites("move check, right cell", C);
        PrintSites("move check, wrong cell", M);
        bench::AddSummaryRow("Allocations: move check alone, right cell / wrong cell",
                             std::to_string(C.Total()) + " / " + std::to_string(M.Total()), "0",
                             bench::Verdict(C.Total() == 0 && M.Total() == 0));
    }

    // A whole key press (press and release, through the shortcut map and the grid's key
    // handlers), then the repaint it leads to, counted apart.
    struct TKeyCase {
        const char* Name;
        int FirstRow;
        bool Mistake;
    };
    for (const TKeyCase& K :
         {TKeyCase{"correct", 0, false}, TKeyCase{"correct+centring", Half, false},
          TKeyCase{"mistake", 0, true}}) {
        Game.RestartAt(K.FirstRow);
        auto Place = [&] {
            const int Right = Game.PlaceOf(W.dgLine->Row() + 1);
            return K.Mistake ? Right % W.trace().bells() + 1 : Right;
        };
        // One uncounted move first.
        Game.PressPlace(Place());
        Game.FlushPaint();
        TAllocationCount Keys;
        TAllocationCount Paint;
        TAllocationCount OneKey;
        TAllocationCount OnePaint;
        for (int I = 0; I < MovesCounted; ++I) {
            const int P = Place();
            const TAllocationCount C = Count([&] { Game.PressPlace(P); });
            const TAllocationCount D = Count([] { bench::TBenchGame::FlushPaint(); });
            if (I == 0) {
                OneKey = C;
                OnePaint = D;
            }
            Keys.News += C.News;
            Keys.Mallocs += C.Mallocs;
            Keys.Bytes += C.Bytes;
            Keys.InPainting += C.InPainting;
            Paint.News += D.News;
            Paint.Mallocs += D.Mallocs;
            Paint.Bytes += D.Bytes;
            Paint.InPainting += D.InPainting;
        }
        const std::string KeyLabel = std::string("key press, ") + K.Name + ", per move";
        const std::string PaintLabel = std::string("  its repaint, ") + K.Name + ", per move";
        PrintRow(KeyLabel.c_str(), Keys, MovesCounted);
        PrintRow(PaintLabel.c_str(), Paint, MovesCounted);
        PrintSites((std::string("one key press, ") + K.Name).c_str(), OneKey);
        PrintSites((std::string("its repaint, ") + K.Name).c_str(), OnePaint);
        bench::AddSummaryRow(std::string("Allocations: key press of a move, ") + K.Name +
                                 " (without its repaint)",
                             Figure(Keys, MovesCounted), "0 outside Qt's painting",
                             bench::Verdict(Keys.Total() == Keys.InPainting));
        bench::AddSummaryRow(std::string("Allocations: the repaint after a move, ") + K.Name,
                             Figure(Paint, MovesCounted), "(Qt's painting)", "-");
    }
    return 0;
}
