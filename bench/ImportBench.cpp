// Importing the methods library: a bare QXmlStreamReader pass over the library's XML (the
// yardstick) against the full import into a temporary database, and what Find and
// start-up read back. Reads the library zip named by TELLABY_LIBRARY_ZIP or --library=,
// by default ../shared/data/methods-library.xml.zip beside the repository; without it the
// program says so and measures only what needs no library: reading a file whose one
// comment is 5, 20 or 200 MB, which must take a time linear in its size.
#include "BenchReporter.h"
#include "BenchSummary.h"
#include "store/LibraryImport.h"
#include "store/LibraryReader.h"
#include "store/MethodDatabase.h"
#include "store/ZipEntry.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace tellaby;

constexpr double TargetRatio = 2.5;
QString libraryZip;

// The yardstick: the same zip member, read in the same chunks, through a bare reader.
void bmBareRead(benchmark::State& state)
{
    std::array<char, 64 * 1024> buffer;
    for (auto _ : state) {
        ZipEntry entry;
        if (entry.open(libraryZip, QStringLiteral(".xml")) != ZipEntry::OpenResult::Opened) {
            state.SkipWithError("the library zip cannot be read");
            break;
        }
        QXmlStreamReader xml;
        qint64 tokens = 0;
        qint64 n = 0;
        while ((n = entry.read(buffer.data(), buffer.size())) > 0) {
            xml.addData(QByteArray(buffer.data(), static_cast<qsizetype>(n)));
            while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid)
                ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
}

void bmImport(benchmark::State& state)
{
    QTemporaryDir dir;
    MethodDatabase db(dir.filePath(QStringLiteral("tellaby.sqlite")));
    if (!db.open()) {
        state.SkipWithError(db.errorString().toStdString().c_str());
        return;
    }
    ImportReport report;
    for (auto _ : state) {
        report = importLibrary(db, libraryZip);
        if (!report.ok) {
            state.SkipWithError(report.summary().toStdString().c_str());
            break;
        }
    }
    state.counters["methods"] = report.imported;
    std::printf("%s\n", report.summary().toStdString().c_str());
}

// What Find loads: every title, stage and length, in one query, a row at a time and in no
// particular order (Find ranks them itself).
void bmAllMethods(benchmark::State& state)
{
    QTemporaryDir dir;
    MethodDatabase db(dir.filePath(QStringLiteral("tellaby.sqlite")));
    if (!db.open() || !importLibrary(db, libraryZip).ok) {
        state.SkipWithError("the library could not be imported");
        return;
    }
    std::size_t count = 0;
    for (auto _ : state) {
        count = 0;
        db.forEachMethod([&count](MethodSummary&& m) {
            benchmark::DoNotOptimize(m.title.data());
            ++count;
        });
    }
    state.counters["methods"] = static_cast<double>(count);
}

// What start-up reads: open the database and the recent list.
void bmOpenAndRecent(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tellaby.sqlite"));
    {
        MethodDatabase db(path);
        if (!db.open() || !importLibrary(db, libraryZip).ok) {
            state.SkipWithError("the library could not be imported");
            return;
        }
        for (const auto& m : db.allMethods())
            if (db.recentMethods().size() < MethodDatabase::MaxRecent)
                db.noteChosen(m.ref);
    }
    for (auto _ : state) {
        MethodDatabase db(path);
        if (!db.open()) {
            state.SkipWithError("the database did not open");
            break;
        }
        benchmark::DoNotOptimize(db.recentMethods());
    }
}

// A small library whose one comment, after its first method, is Megabytes long; written
// a megabyte at a time into a folder that lasts as long as the program.
QString hugeCommentFile(int megabytes)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("comment-%1MB.xml").arg(megabytes));
    if (QFileInfo::exists(path))
        return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    const QByteArray method = "<method><title>Plain Bob Minor</title>"
                              "<notation>x16x16x16,12</notation></method>\n";
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<collection xmlns=\"" +
               QByteArray(LibraryReader::Namespace) +
               "\"><methodSet><properties><stage>6</stage></properties>\n" + method + "<!--");
    QByteArray line(80, 'x');
    line[79] = '\n';
    const QByteArray megabyte = line.repeated(1000 * 1000 / 80);
    for (int i = 0; i < megabytes; ++i)
        file.write(megabyte);
    file.write("-->\n" + method + "</methodSet></collection>\n");
    return file.error() == QFile::NoError ? path : QString();
}

// Resident memory of this process, from the kernel (Linux).
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

// The read of a file with one huge comment, with the size limit lifted past it so that the
// whole comment is read: the time, and the memory the read adds at its peak.
void bmHugeComment(benchmark::State& state, int megabytes)
{
    const QString path = hugeCommentFile(megabytes);
    if (path.isEmpty()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    qint64 most = 0;
    for (auto _ : state) {
        LibraryReader reader;
        reader.setMaxXmlBytes(qint64(megabytes + 1) * 1024 * 1024);
        int methods = 0;
        const qint64 before = residentBytes();
        const bool read = reader.read(
            path,
            [&methods](const LibraryRecord&) {
                ++methods;
                return true;
            },
            [&](qint64, qint64) {
                most = std::max(most, residentBytes() - before);
                return true;
            });
        if (!read || methods != 2) {
            state.SkipWithError("the file was not read whole");
            break;
        }
    }
    state.counters["MB"] = megabytes;
    state.counters["peak_MiB"] = double(most) / (1024 * 1024);
    state.counters["MB_per_s"] =
        benchmark::Counter(double(megabytes) * state.iterations(), benchmark::Counter::kIsRate);
}

void summarise(const bench::CollectingReporter& reporter)
{
    double bare = 0;
    double import = 0;
    double all = 0;
    double open = 0;
    for (const auto& r : reporter.results()) {
        if (r.failed)
            continue;
        if (r.name == "BareXmlRead")
            bare = r.realNs;
        else if (r.name == "Import")
            import = r.realNs;
        else if (r.name == "AllMethods")
            all = r.realNs;
        else if (r.name == "OpenAndRecent")
            open = r.realNs;
    }
    if (bare > 0 && import > 0) {
        const double ratio = import / bare;
        char text[64];
        std::snprintf(text, sizeof text, "%.2f x (%s / %s)", ratio, bench::formatNs(import).c_str(),
                      bench::formatNs(bare).c_str());
        std::printf("\nImport / bare XML read: %s\n", text);
        bench::addSummaryRow("Store: library import against a bare XML read", text, "<= 2.5 x",
                             bench::verdict(ratio <= TargetRatio));
    }
    if (all > 0)
        bench::addSummaryRow("Store: allMethods() for Find", bench::formatNs(all), "-", "-");
    if (open > 0)
        bench::addSummaryRow("Store: open + recent list (start-up)", bench::formatNs(open), "-",
                             "-");
    for (const auto& r : reporter.results()) {
        if (r.failed || r.name.rfind("HugeComment/", 0) != 0)
            continue;
        char text[96];
        std::snprintf(text, sizeof text, "%s, %.0f MB/s, +%.1f MiB",
                      bench::formatNs(r.realNs).c_str(), r.counters.at("MB") * 1e9 / r.realNs,
                      r.counters.at("peak_MiB"));
        bench::addSummaryRow("Store: reading an XML whose one comment is " +
                                 std::to_string(int(r.counters.at("MB"))) + " MB",
                             text, "linear; +64 MiB at most",
                             bench::verdict(r.counters.at("peak_MiB") <= 64));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    libraryZip = QString::fromLocal8Bit(qgetenv("TELLABY_LIBRARY_ZIP"));
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--library=", 10) == 0) {
            libraryZip = QString::fromLocal8Bit(argv[i] + 10);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    }
    if (libraryZip.isEmpty())
        libraryZip = QStringLiteral(TELLABY_SOURCE_DIR "/../shared/data/methods-library.xml.zip");
    if (!QFileInfo(libraryZip).isFile()) {
        std::printf("bench_import: no methods library at %s (set TELLABY_LIBRARY_ZIP or "
                    "--library=): only the huge comments are read\n",
                    libraryZip.toLocal8Bit().constData());
    } else {
        std::printf("Library: %s\n",
                    QFileInfo(libraryZip).canonicalFilePath().toLocal8Bit().constData());
        benchmark::RegisterBenchmark("BareXmlRead", bmBareRead)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Import", bmImport)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("AllMethods", bmAllMethods)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("OpenAndRecent", bmOpenAndRecent)
            ->Unit(benchmark::kMillisecond);
    }
    for (const int megabytes : {5, 20, 200})
        benchmark::RegisterBenchmark(("HugeComment/" + std::to_string(megabytes) + "MB").c_str(),
                                     bmHugeComment, megabytes)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(megabytes >= 200 ? 1 : 3);
    if (!bench::runBenchmarks(argc, argv, summarise))
        return 1;
    return 0;
}
