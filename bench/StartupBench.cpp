// Start-up: how long the game takes from being started to its first painted frame, and
// its peak memory, each against a minimal Qt Widgets window measured the same way.
//
// Both programs run as child processes with TELLABY_QUIT_AFTER_FIRST_PAINT=1, so each
// ends its event loop on its main window's first paint event; one run is timed from just
// before fork() to the moment the child has exited (so it includes loading the program
// and its libraries, and its teardown after the frame), and its peak resident memory is
// the child's ru_maxrss. Runs of the two programs are interleaved, after warm-up runs,
// so that both see the same state of the machine. The display is whatever the
// environment names (QT_QPA_PLATFORM, DISPLAY) or --platform; HOME and the XDG folders point at a
// temporary folder, so the game never touches the user's settings. The game runs from a
// temporary copy of its folder, where it writes its Methods.tby on the first warm-up run.
#include "BenchSummary.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double TargetTimeRatio = 1.25;
constexpr double TargetMemoryRatio = 1.15;
constexpr int TimeoutSeconds = 30;

struct TRun {
    double WallMs = 0;
    double CpuMs = 0; // user + system
    double MaxRssMiB = 0;
};

struct TProgram {
    std::string Name;
    fs::path Path; // the copy that is run
    fs::path Log;  // what it wrote on its last run
    std::vector<TRun> Runs;
    bool Printed = false; // it wrote something on some run
    std::string Output;   // what it wrote, on the last run that wrote anything
};

struct TOptions {
    fs::path Game;
    fs::path Minimal;
    int Runs = 30;
    int WarmUp = 3;
    std::string Platform; // QT_QPA_PLATFORM for the children; empty: the runner's own
    std::string Label;
};

fs::path TempFolder; // removed on every way out

[[noreturn]] void Fail(const std::string& Message)
{
    std::fprintf(stderr, "bench_startup: %s\n", Message.c_str());
    std::error_code Ignored;
    if (!TempFolder.empty())
        fs::remove_all(TempFolder, Ignored);
    std::exit(1);
}

std::string ReadText(const fs::path& Path)
{
    std::ifstream In(Path);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

double Now()
{
    timespec T{};
    clock_gettime(CLOCK_MONOTONIC, &T);
    return double(T.tv_sec) * 1e3 + double(T.tv_nsec) / 1e6;
}

// The environment of the children: the runner's own, with the home folders replaced.
std::vector<std::string> ChildEnvironment(const fs::path& Home, const std::string& Platform)
{
    std::vector<std::pair<std::string, std::string>> Overrides = {
        {"HOME", Home.string()},
        {"XDG_CONFIG_HOME", (Home / "config").string()},
        {"XDG_DATA_HOME", (Home / "data").string()},
        {"XDG_CACHE_HOME", (Home / "cache").string()},
        {"XDG_RUNTIME_DIR", (Home / "runtime").string()},
        {"TELLABY_QUIT_AFTER_FIRST_PAINT", "1"},
    };
    if (!Platform.empty())
        Overrides.emplace_back("QT_QPA_PLATFORM", Platform);
    std::vector<std::string> Env;
    for (char** E = environ; *E != nullptr; ++E) {
        const std::string Entry(*E);
        const std::string Key = Entry.substr(0, Entry.find('='));
        if (std::none_of(Overrides.begin(), Overrides.end(),
                         [&Key](const auto& O) { return O.first == Key; }))
            Env.push_back(Entry);
    }
    for (const auto& [Key, Value] : Overrides)
        Env.push_back(Key + "=" + Value);
    return Env;
}

TRun RunOnce(TProgram& P, const std::vector<std::string>& Env)
{
    std::vector<char*> Envp;
    for (const std::string& E : Env)
        Envp.push_back(const_cast<char*>(E.c_str()));
    Envp.push_back(nullptr);
    const std::string Program = P.Path.string();
    char* Argv[] = {const_cast<char*>(Program.c_str()), nullptr};
    const std::string Folder = P.Path.parent_path().string();
    const int LogFd = open(P.Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (LogFd < 0)
        Fail("cannot write " + P.Log.string());

    // SIGCHLD stays blocked, so that waiting for it can time out and no exit is missed.
    sigset_t ChildSignal;
    sigemptyset(&ChildSignal);
    sigaddset(&ChildSignal, SIGCHLD);
    sigprocmask(SIG_BLOCK, &ChildSignal, nullptr);

    const double Start = Now();
    const pid_t Pid = fork();
    if (Pid < 0)
        Fail(std::string("fork: ") + std::strerror(errno));
    if (Pid == 0) {
        sigprocmask(SIG_UNBLOCK, &ChildSignal, nullptr);
        dup2(LogFd, STDOUT_FILENO);
        dup2(LogFd, STDERR_FILENO);
        if (chdir(Folder.c_str()) != 0)
            _exit(126);
        execve(Argv[0], Argv, Envp.data());
        _exit(127);
    }
    close(LogFd);

    int Status = 0;
    rusage Usage{};
    const timespec Timeout{TimeoutSeconds, 0};
    for (;;) {
        const pid_t Done = wait4(Pid, &Status, WNOHANG, &Usage);
        if (Done == Pid)
            break;
        if (Done < 0)
            Fail(std::string("wait4: ") + std::strerror(errno));
        siginfo_t Info{};
        if (sigtimedwait(&ChildSignal, &Info, &Timeout) < 0 && errno == EAGAIN) {
            kill(Pid, SIGKILL);
            waitpid(Pid, &Status, 0);
            Fail(P.Name + " did not end within " + std::to_string(TimeoutSeconds) +
                 " s: it never painted, or it does not quit after its first paint");
        }
    }
    const double End = Now();

    std::error_code Ignored;
    if (fs::file_size(P.Log, Ignored) > 0) {
        P.Printed = true;
        P.Output = ReadText(P.Log);
    }
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
        const std::string Output = ReadText(P.Log);
        Fail(P.Name + " failed (" +
             (WIFEXITED(Status) ? "exit status " + std::to_string(WEXITSTATUS(Status))
                                : "signal " + std::to_string(WTERMSIG(Status))) +
             "); its output:\n" + Output);
    }

    TRun R;
    R.WallMs = End - Start;
    R.CpuMs = double(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) * 1e3 +
              double(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e3;
    R.MaxRssMiB = double(Usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
    return R;
}

// The value below which the fraction Q of the values lie, interpolated.
double Quantile(std::vector<double> Values, double Q)
{
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    const double Pos = Q * double(Values.size() - 1);
    const std::size_t Low = std::size_t(Pos);
    const std::size_t High = std::min(Low + 1, Values.size() - 1);
    return Values[Low] + (Values[High] - Values[Low]) * (Pos - double(Low));
}

template <typename Field> std::vector<double> Column(const TProgram& P, Field F)
{
    std::vector<double> V;
    for (const TRun& R : P.Runs)
        V.push_back(R.*F);
    return V;
}

void PrintRow(const char* Label, const char* Unit, const std::vector<double>& V)
{
    std::printf("  %-28s %9.2f %9.2f %9.2f %9.2f %9.2f  %s\n", Label, Quantile(V, 0.5),
                Quantile(V, 0.0), Quantile(V, 0.25), Quantile(V, 0.75), Quantile(V, 1.0), Unit);
}

TOptions ParseOptions(int argc, char** argv)
{
    TOptions O;
    for (int I = 1; I < argc; ++I) {
        const std::string A = argv[I];
        auto Value = [&](const char* Name) -> std::string {
            const std::string Prefix = std::string(Name) + "=";
            return A.rfind(Prefix, 0) == 0 ? A.substr(Prefix.size()) : std::string();
        };
        if (!Value("--game").empty())
            O.Game = Value("--game");
        else if (!Value("--minimal").empty())
            O.Minimal = Value("--minimal");
        else if (!Value("--runs").empty())
            O.Runs = std::max(1, std::atoi(Value("--runs").c_str()));
        else if (!Value("--warmup").empty())
            O.WarmUp = std::max(0, std::atoi(Value("--warmup").c_str()));
        else if (!Value("--label").empty())
            O.Label = Value("--label");
        else if (!Value("--platform").empty())
            O.Platform = Value("--platform");
        else
            Fail("usage: bench_startup --game=PATH --minimal=PATH [--runs=N] [--warmup=N] "
                 "[--platform=QPA] [--label=TEXT]");
    }
    if (O.Game.empty() || O.Minimal.empty())
        Fail("--game and --minimal are needed");
    if (O.Label.empty()) {
        const char* Env = std::getenv("QT_QPA_PLATFORM");
        O.Label = !O.Platform.empty() ? O.Platform : Env != nullptr ? Env : "default platform";
    }
    return O;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tellaby::bench;
    const TOptions O = ParseOptions(argc, argv);

    char Template[] = "/tmp/tellaby-startup-XXXXXX";
    if (mkdtemp(Template) == nullptr)
        Fail("cannot create a temporary folder");
    const fs::path Temp = Template;
    TempFolder = Temp;
    const fs::path App = Temp / "app";
    const fs::path Home = Temp / "home";
    for (const fs::path& F : {App, Home / "config", Home / "data", Home / "cache"})
        fs::create_directories(F);
    fs::create_directories(Home / "runtime");
    fs::permissions(Home / "runtime", fs::perms::owner_all, fs::perm_options::replace);

    TProgram Game{"tellaby", App / "tellaby", Temp / "tellaby.log", {}, false, {}};
    TProgram Minimal{
        "bench_minimal_window", App / "bench_minimal_window", Temp / "minimal.log", {}, false, {}};
    for (auto [From, To] : {std::pair{O.Game, Game.Path}, std::pair{O.Minimal, Minimal.Path}}) {
        std::error_code E;
        fs::copy_file(From, To, fs::copy_options::overwrite_existing, E);
        if (E)
            Fail("cannot copy " + From.string() + ": " + E.message());
        fs::permissions(To, fs::perms::owner_all, fs::perm_options::replace);
    }
    const std::vector<std::string> Env = ChildEnvironment(Home, O.Platform);

    // The first game run writes Methods.tby beside the copy; then the settings exist too.
    for (int I = 0; I < O.WarmUp; ++I) {
        RunOnce(Game, Env);
        RunOnce(Minimal, Env);
    }
    // Interleaved, and alternating which goes first, so that drift hits both alike.
    for (int I = 0; I < O.Runs; ++I) {
        TProgram& A = I % 2 == 0 ? Game : Minimal;
        TProgram& B = I % 2 == 0 ? Minimal : Game;
        A.Runs.push_back(RunOnce(A, Env));
        B.Runs.push_back(RunOnce(B, Env));
    }

    std::vector<double> TimeRatios;
    std::vector<double> MemoryRatios;
    for (int I = 0; I < O.Runs; ++I) {
        TimeRatios.push_back(Game.Runs[std::size_t(I)].WallMs /
                             Minimal.Runs[std::size_t(I)].WallMs);
        MemoryRatios.push_back(Game.Runs[std::size_t(I)].MaxRssMiB /
                               Minimal.Runs[std::size_t(I)].MaxRssMiB);
    }
    const double GameMs = Quantile(Column(Game, &TRun::WallMs), 0.5);
    const double MinimalMs = Quantile(Column(Minimal, &TRun::WallMs), 0.5);
    const double GameMiB = Quantile(Column(Game, &TRun::MaxRssMiB), 0.5);
    const double MinimalMiB = Quantile(Column(Minimal, &TRun::MaxRssMiB), 0.5);
    const double TimeRatio = GameMs / MinimalMs;
    const double MemoryRatio = GameMiB / MinimalMiB;

    std::printf("Start-up to the first painted frame (%s): %d runs of each, interleaved, after "
                "%d warm-up runs of each\n",
                O.Label.c_str(), O.Runs, O.WarmUp);
    std::printf("  %-28s %9s %9s %9s %9s %9s\n", "", "median", "min", "p25", "p75", "max");
    PrintRow("tellaby: start to exit", "ms", Column(Game, &TRun::WallMs));
    PrintRow("minimal window: start to exit", "ms", Column(Minimal, &TRun::WallMs));
    PrintRow("tellaby: CPU (user+sys)", "ms", Column(Game, &TRun::CpuMs));
    PrintRow("minimal window: CPU", "ms", Column(Minimal, &TRun::CpuMs));
    PrintRow("tellaby: peak RSS", "MiB", Column(Game, &TRun::MaxRssMiB));
    PrintRow("minimal window: peak RSS", "MiB", Column(Minimal, &TRun::MaxRssMiB));
    PrintRow("time ratio, run by run", "", TimeRatios);
    PrintRow("memory ratio, run by run", "", MemoryRatios);
    std::printf("  time ratio (of the medians):   %.3f   target <= %.2f: %s\n", TimeRatio,
                TargetTimeRatio, std::string(Verdict(TimeRatio <= TargetTimeRatio)).c_str());
    std::printf("  memory ratio (of the medians): %.3f   target <= %.2f: %s\n", MemoryRatio,
                TargetMemoryRatio, std::string(Verdict(MemoryRatio <= TargetMemoryRatio)).c_str());
    for (const TProgram* P : {&Game, &Minimal})
        if (P->Printed)
            std::printf("  note: %s printed:\n%s", P->Name.c_str(), P->Output.c_str());

    char Text[128];
    std::snprintf(Text, sizeof Text, "%.3f (%.1f ms / %.1f ms; run by run %.2f-%.2f)", TimeRatio,
                  GameMs, MinimalMs, Quantile(TimeRatios, 0.25), Quantile(TimeRatios, 0.75));
    AddSummaryRow("Start-up (" + O.Label + "): time ratio, game / minimal window", Text, "<= 1.25",
                  Verdict(TimeRatio <= TargetTimeRatio));
    std::snprintf(Text, sizeof Text, "%.3f (%.1f MiB / %.1f MiB; run by run %.2f-%.2f)",
                  MemoryRatio, GameMiB, MinimalMiB, Quantile(MemoryRatios, 0.25),
                  Quantile(MemoryRatios, 0.75));
    AddSummaryRow("Start-up (" + O.Label + "): peak memory ratio, game / minimal window", Text,
                  "<= 1.15", Verdict(MemoryRatio <= TargetMemoryRatio));

    std::error_code Ignored;
    fs::remove_all(Temp, Ignored);
    return 0;
}
