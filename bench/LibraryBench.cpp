// The methods library in the game: what it costs in memory to have it imported and Find
// open, against the game without it.
//
//   bench_library --prepare=DB [--library=ZIP]
//       imports the library zip (TELLABY_LIBRARY_ZIP, else ../shared/data/... beside the
//       repository) into the database file DB, for this program and bench_startup.
//   bench_library --memory --library-db=DB
//       runs the game twice, each in a child process of its own over a temporary home: once
//       with no database, once with a copy of DB, where it opens File > Find Method and types
//       a query. Each child prints its peak resident memory (VmHWM) once the windows are up
//       and painted; the difference is the figure (target: at most 10 MiB).
#include "BenchGame.h"
#include "BenchHome.h"
#include "BenchSummary.h"
#include "store/LibraryImport.h"
#include "store/MethodDatabase.h"
#include "ui/FindMethodDialog.h"
#include "ui/MainWindow.h"
#include "ui/TellabyApplication.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tellaby;

namespace {

constexpr double TargetExtraMiB = 10;

std::string argument(int argc, char** argv, const std::string& name)
{
    const std::string prefix = name + "=";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind(prefix, 0) == 0)
            return a.substr(prefix.size());
    }
    return {};
}

bool hasFlag(int argc, char** argv, const std::string& name)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] == name)
            return true;
    return false;
}

// Peak resident memory of this process so far, in KiB.
long peakKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

QString libraryZip(const std::string& given)
{
    if (!given.empty())
        return QString::fromStdString(given);
    if (!qEnvironmentVariableIsEmpty("TELLABY_LIBRARY_ZIP"))
        return qEnvironmentVariable("TELLABY_LIBRARY_ZIP");
    return QStringLiteral(TELLABY_SOURCE_DIR "/../shared/data/methods-library.xml.zip");
}

int prepare(int argc, char** argv, const std::string& database)
{
    QCoreApplication app(argc, argv);
    const QString zip = libraryZip(argument(argc, argv, "--library"));
    if (!QFileInfo::exists(zip)) {
        std::printf("bench_library: no library at %s: nothing prepared\n", qPrintable(zip));
        return 2;
    }
    QFile::remove(QString::fromStdString(database));
    MethodDatabase db(QString::fromStdString(database));
    if (!db.open()) {
        std::fprintf(stderr, "bench_library: %s\n", qPrintable(db.errorString()));
        return 1;
    }
    const ImportReport report = importLibrary(db, zip);
    std::printf("bench_library: %s\n", qPrintable(report.summary()));
    return report.ok ? 0 : 1;
}

// One child: the game, with the library and Find open or without either. Prints its peak.
int measure(int argc, char** argv, const std::string& database)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::BenchHome home;
    if (!home.valid())
        return 1;
    TellabyApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Tellaby"));
    if (!database.empty()) {
        const QString target = MethodDatabase::defaultPath();
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(QString::fromStdString(database), target))
            return 1;
    }
    bench::BenchGame game;
    QString why;
    if (!game.ready(why)) {
        std::fprintf(stderr, "bench_library: %s\n", qPrintable(why));
        return 1;
    }
    if (!database.empty()) {
        game.window().findChild<QAction*>(QStringLiteral("findMethodAction"))->trigger();
        auto* find = game.window().findChild<FindMethodDialog*>();
        if (find == nullptr)
            return 1;
        QTest::keyClicks(find->searchBox(), QStringLiteral("cambridge s"));
        if (!QTest::qWaitForWindowExposed(find)) {
            std::fprintf(stderr, "bench_library: Find Method was never shown\n");
            return 1;
        }
    }
    QCoreApplication::processEvents();
    std::printf("%ld\n", peakKiB());
    return 0;
}

// Runs this program again as a child and reads the peak it prints.
long child(const char* self, const std::string& mode, const std::string& database)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const std::string db = "--library-db=" + database;
        execl(self, self, mode.c_str(), database.empty() ? nullptr : db.c_str(), nullptr);
        _exit(127);
    }
    close(pipeFds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::atol(out.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const std::string prepared = argument(argc, argv, "--prepare");
    if (!prepared.empty())
        return prepare(argc, argv, prepared);
    const std::string database = argument(argc, argv, "--library-db");
    if (hasFlag(argc, argv, "--child"))
        return measure(argc, argv, database);
    if (!hasFlag(argc, argv, "--memory") || database.empty()) {
        std::fprintf(stderr, "usage: bench_library --prepare=DB [--library=ZIP]\n"
                             "       bench_library --memory --library-db=DB\n");
        return 2;
    }
    if (!QFileInfo::exists(QString::fromStdString(database))) {
        std::printf("bench_library: no prepared library: memory not measured\n");
        bench::addSummaryRow("Library: peak memory with the library and Find open",
                             "not measured (no library)", "<= 10 MiB more", "-");
        return 0;
    }
    // Alternating, three of each; the medians are compared.
    std::vector<long> without;
    std::vector<long> with;
    for (int i = 0; i < 3; ++i) {
        without.push_back(child(argv[0], "--child", {}));
        with.push_back(child(argv[0], "--child", database));
    }
    for (const auto* runs : {&without, &with})
        for (long kib : *runs)
            if (kib <= 0) {
                std::fprintf(stderr, "bench_library: a child failed\n");
                return 1;
            }
    std::sort(without.begin(), without.end());
    std::sort(with.begin(), with.end());
    const double withoutMiB = double(without[1]) / 1024;
    const double withMiB = double(with[1]) / 1024;
    const double extra = withMiB - withoutMiB;
    std::printf("Peak resident memory (VmHWM), median of 3 runs each:\n"
                "  the game without the library:             %7.1f MiB\n"
                "  the game with the library and Find open:  %7.1f MiB\n"
                "  extra:                                     %7.1f MiB (target <= %.0f MiB)\n",
                withoutMiB, withMiB, extra, TargetExtraMiB);
    char text[96];
    std::snprintf(text, sizeof text, "%.1f MiB (%.1f MiB / %.1f MiB)", extra, withMiB, withoutMiB);
    bench::addSummaryRow("Library: extra peak memory with the library imported and Find open", text,
                         "<= 10 MiB", bench::verdict(extra <= TargetExtraMiB));
    return 0;
}
