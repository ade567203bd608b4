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

constexpr double TargetTimeRatio = 1.10;
constexpr double TargetMemoryRatio = 1.10;
constexpr double TargetLibraryRatio = 1.05;
constexpr int TimeoutSeconds = 30;

struct Run {
    double wallMs = 0;
    double cpuMs = 0; // user + system
    double maxRssMiB = 0;
};

struct Program {
    std::string name;
    fs::path path; // the copy that is run
    fs::path log;  // what it wrote on its last run
    std::vector<Run> runs;
    bool printed = false; // it wrote something on some run
    std::string output;   // what it wrote, on the last run that wrote anything
};

struct Options {
    fs::path game;
    fs::path minimal;
    int runs = 30;
    int warmUp = 3;
    std::string platform; // QT_QPA_PLATFORM for the children; empty: the runner's own
    std::string label;
    fs::path libraryDb; // a prepared database: the game is also timed with the library
};

fs::path tempFolder; // removed on every way out

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "bench_startup: %s\n", message.c_str());
    std::error_code ignored;
    if (!tempFolder.empty())
        fs::remove_all(tempFolder, ignored);
    std::exit(1);
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The environment of the children: the runner's own, with the home folders replaced.
std::vector<std::string> childEnvironment(const fs::path& home, const std::string& platform)
{
    std::vector<std::pair<std::string, std::string>> overrides = {
        {"HOME", home.string()},
        {"XDG_CONFIG_HOME", (home / "config").string()},
        {"XDG_DATA_HOME", (home / "data").string()},
        {"XDG_CACHE_HOME", (home / "cache").string()},
        {"XDG_RUNTIME_DIR", (home / "runtime").string()},
        {"TELLABY_QUIT_AFTER_FIRST_PAINT", "1"},
    };
    if (!platform.empty())
        overrides.emplace_back("QT_QPA_PLATFORM", platform);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string key = entry.substr(0, entry.find('='));
        if (std::none_of(overrides.begin(), overrides.end(),
                         [&key](const auto& o) { return o.first == key; }))
            env.push_back(entry);
    }
    for (const auto& [Key, Value] : overrides)
        env.push_back(Key + "=" + Value);
    return env;
}

Run runOnce(Program& p, const std::vector<std::string>& env)
{
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string program = p.path.string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const std::string folder = p.path.parent_path().string();
    const int logFd = open(p.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (logFd < 0)
        fail("cannot write " + p.log.string());

    // SIGCHLD stays blocked, so that waiting for it can time out and no exit is missed.
    sigset_t childSignal;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childSignal, nullptr);

    const double start = now();
    const pid_t pid = fork();
    if (pid < 0)
        fail(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        sigprocmask(SIG_UNBLOCK, &childSignal, nullptr);
        dup2(logFd, STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    close(logFd);

    int status = 0;
    rusage usage{};
    const timespec timeout{TimeoutSeconds, 0};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (done < 0)
            fail(std::string("wait4: ") + std::strerror(errno));
        siginfo_t info{};
        if (sigtimedwait(&childSignal, &info, &timeout) < 0 && errno == EAGAIN) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            fail(p.name + " did not end within " + std::to_string(TimeoutSeconds) +
                 " s: it never painted, or it does not quit after its first paint");
        }
    }
    const double end = now();

    std::error_code ignored;
    if (fs::file_size(p.log, ignored) > 0) {
        p.printed = true;
        p.output = readText(p.log);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        const std::string output = readText(p.log);
        fail(p.name + " failed (" +
             (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                : "signal " + std::to_string(WTERMSIG(status))) +
             "); its output:\n" + output);
    }

    Run r;
    r.wallMs = end - start;
    r.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    r.maxRssMiB = double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
    return r;
}

// The value below which the fraction Q of the values lie, interpolated.
double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double pos = q * double(values.size() - 1);
    const std::size_t low = std::size_t(pos);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (pos - double(low));
}

template <typename Field> std::vector<double> column(const Program& p, Field f)
{
    std::vector<double> v;
    for (const Run& r : p.runs)
        v.push_back(r.*f);
    return v;
}

void printRow(const char* label, const char* unit, const std::vector<double>& v)
{
    std::printf("  %-28s %9.2f %9.2f %9.2f %9.2f %9.2f  %s\n", label, quantile(v, 0.5),
                quantile(v, 0.0), quantile(v, 0.25), quantile(v, 0.75), quantile(v, 1.0), unit);
}

Options parseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> std::string {
            const std::string prefix = std::string(name) + "=";
            return a.rfind(prefix, 0) == 0 ? a.substr(prefix.size()) : std::string();
        };
        if (!value("--game").empty())
            o.game = value("--game");
        else if (!value("--minimal").empty())
            o.minimal = value("--minimal");
        else if (!value("--runs").empty())
            o.runs = std::max(1, std::atoi(value("--runs").c_str()));
        else if (!value("--warmup").empty())
            o.warmUp = std::max(0, std::atoi(value("--warmup").c_str()));
        else if (!value("--label").empty())
            o.label = value("--label");
        else if (!value("--platform").empty())
            o.platform = value("--platform");
        else if (!value("--library-db").empty())
            o.libraryDb = value("--library-db");
        else
            fail("usage: bench_startup --game=PATH --minimal=PATH [--runs=N] [--warmup=N] "
                 "[--platform=QPA] [--label=TEXT] [--library-db=PATH]");
    }
    if (o.game.empty() || o.minimal.empty())
        fail("--game and --minimal are needed");
    if (o.label.empty()) {
        const char* env = std::getenv("QT_QPA_PLATFORM");
        o.label = !o.platform.empty() ? o.platform : env != nullptr ? env : "default platform";
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tellaby::bench;
    const Options o = parseOptions(argc, argv);

    char Template[] = "/tmp/tellaby-startup-XXXXXX";
    if (mkdtemp(Template) == nullptr)
        fail("cannot create a temporary folder");
    const fs::path temp = Template;
    tempFolder = temp;
    const fs::path app = temp / "app";
    const fs::path home = temp / "home";
    for (const fs::path& f : {app, home / "config", home / "data", home / "cache"})
        fs::create_directories(f);
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);

    Program game{"tellaby", app / "tellaby", temp / "tellaby.log", {}, false, {}};
    Program minimal{
        "bench_minimal_window", app / "bench_minimal_window", temp / "minimal.log", {}, false, {}};
    for (auto [From, To] : {std::pair{o.game, game.path}, std::pair{o.minimal, minimal.path}}) {
        std::error_code e;
        fs::copy_file(From, To, fs::copy_options::overwrite_existing, e);
        if (e)
            fail("cannot copy " + From.string() + ": " + e.message());
        fs::permissions(To, fs::perms::owner_all, fs::perm_options::replace);
    }
    const std::vector<std::string> env = childEnvironment(home, o.platform);

    // The same game over a home whose database holds the imported library.
    const bool withLibrary = !o.libraryDb.empty() && fs::exists(o.libraryDb);
    const fs::path libraryHome = temp / "library-home";
    Program libraryGame{
        "tellaby with the library", app / "tellaby", temp / "library.log", {}, false, {}};
    if (withLibrary) {
        for (const fs::path& f : {libraryHome / "config", libraryHome / "data" / "Tellaby",
                                  libraryHome / "cache", libraryHome / "runtime"})
            fs::create_directories(f);
        fs::permissions(libraryHome / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        std::error_code e;
        fs::copy_file(o.libraryDb, libraryHome / "data" / "Tellaby" / "tellaby.sqlite", e);
        if (e)
            fail("cannot copy " + o.libraryDb.string() + ": " + e.message());
    }
    const std::vector<std::string> libraryEnv = childEnvironment(libraryHome, o.platform);

    // The first game run writes Methods.tby beside the copy; then the settings exist too.
    for (int i = 0; i < o.warmUp; ++i) {
        runOnce(game, env);
        runOnce(minimal, env);
        if (withLibrary)
            runOnce(libraryGame, libraryEnv);
    }
    // Interleaved, and alternating which goes first, so that drift hits both alike.
    for (int i = 0; i < o.runs; ++i) {
        Program& a = i % 2 == 0 ? game : minimal;
        Program& b = i % 2 == 0 ? minimal : game;
        a.runs.push_back(runOnce(a, env));
        b.runs.push_back(runOnce(b, env));
        if (withLibrary)
            libraryGame.runs.push_back(runOnce(libraryGame, libraryEnv));
    }

    std::vector<double> timeRatios;
    std::vector<double> memoryRatios;
    for (int i = 0; i < o.runs; ++i) {
        timeRatios.push_back(game.runs[std::size_t(i)].wallMs /
                             minimal.runs[std::size_t(i)].wallMs);
        memoryRatios.push_back(game.runs[std::size_t(i)].maxRssMiB /
                               minimal.runs[std::size_t(i)].maxRssMiB);
    }
    const double gameMs = quantile(column(game, &Run::wallMs), 0.5);
    const double minimalMs = quantile(column(minimal, &Run::wallMs), 0.5);
    const double gameMiB = quantile(column(game, &Run::maxRssMiB), 0.5);
    const double minimalMiB = quantile(column(minimal, &Run::maxRssMiB), 0.5);
    const double timeRatio = gameMs / minimalMs;
    const double memoryRatio = gameMiB / minimalMiB;

    std::printf("Start-up to the first painted frame (%s): %d runs of each, interleaved, after "
                "%d warm-up runs of each\n",
                o.label.c_str(), o.runs, o.warmUp);
    std::printf("  %-28s %9s %9s %9s %9s %9s\n", "", "median", "min", "p25", "p75", "max");
    printRow("tellaby: start to exit", "ms", column(game, &Run::wallMs));
    printRow("minimal window: start to exit", "ms", column(minimal, &Run::wallMs));
    printRow("tellaby: CPU (user+sys)", "ms", column(game, &Run::cpuMs));
    printRow("minimal window: CPU", "ms", column(minimal, &Run::cpuMs));
    printRow("tellaby: peak RSS", "MiB", column(game, &Run::maxRssMiB));
    printRow("minimal window: peak RSS", "MiB", column(minimal, &Run::maxRssMiB));
    printRow("time ratio, run by run", "", timeRatios);
    printRow("memory ratio, run by run", "", memoryRatios);
    std::printf("  time ratio (of the medians):   %.3f   target <= %.2f: %s\n", timeRatio,
                TargetTimeRatio, std::string(verdict(timeRatio <= TargetTimeRatio)).c_str());
    std::printf("  memory ratio (of the medians): %.3f   target <= %.2f: %s\n", memoryRatio,
                TargetMemoryRatio, std::string(verdict(memoryRatio <= TargetMemoryRatio)).c_str());
    for (const Program* p : {&game, &minimal})
        if (p->printed)
            std::printf("  note: %s printed:\n%s", p->name.c_str(), p->output.c_str());

    char text[128];
    std::snprintf(text, sizeof text, "%.3f (%.1f ms / %.1f ms; run by run %.2f-%.2f)", timeRatio,
                  gameMs, minimalMs, quantile(timeRatios, 0.25), quantile(timeRatios, 0.75));
    addSummaryRow("Start-up (" + o.label + "): time ratio, game / minimal window", text, "<= 1.10",
                  verdict(timeRatio <= TargetTimeRatio));
    std::snprintf(text, sizeof text, "%.3f (%.1f MiB / %.1f MiB; run by run %.2f-%.2f)",
                  memoryRatio, gameMiB, minimalMiB, quantile(memoryRatios, 0.25),
                  quantile(memoryRatios, 0.75));
    addSummaryRow("Start-up (" + o.label + "): peak memory ratio, game / minimal window", text,
                  "<= 1.10", verdict(memoryRatio <= TargetMemoryRatio));

    if (withLibrary) {
        const double libraryMs = quantile(column(libraryGame, &Run::wallMs), 0.5);
        const double libraryRatio = libraryMs / gameMs;
        printRow("tellaby with the library", "ms", column(libraryGame, &Run::wallMs));
        printRow("with the library: peak RSS", "MiB", column(libraryGame, &Run::maxRssMiB));
        std::printf("  with the library / without (of the medians): %.3f   target <= %.2f: %s\n",
                    libraryRatio, TargetLibraryRatio,
                    std::string(verdict(libraryRatio <= TargetLibraryRatio)).c_str());
        if (libraryGame.printed)
            std::printf("  note: %s printed:\n%s", libraryGame.name.c_str(),
                        libraryGame.output.c_str());
        std::snprintf(text, sizeof text, "%.3f (%.1f ms / %.1f ms)", libraryRatio, libraryMs,
                      gameMs);
        addSummaryRow("Start-up (" + o.label + "): with the library imported / without", text,
                      "<= 1.05", verdict(libraryRatio <= TargetLibraryRatio));
    }

    std::error_code ignored;
    fs::remove_all(temp, ignored);
    return 0;
}
