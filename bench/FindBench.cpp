// Finding a method: the index built over the Central Council's library (and the methods
// file's 29), and one keystroke's query while "cambridge surprise maximus" and
// "bristol 12" are typed letter by letter; and the worst case of the matching, an own
// method of 20 words each started by every word of a query of 8 or 10 one-letter words.
// Prints figures only; nothing asserts a time.
//
// The library comes from TELLABY_LIBRARY_ZIP, else ../shared/data/methods-library.xml.zip
// from the repository; without it the benchmarks are skipped.
#include "BenchReporter.h"
#include "BenchSummary.h"
#include "library/BuiltinMethods.h"
#include "library/Method.h"
#include "library/MethodsFile.h"
#include "store/LibraryReader.h"
#include "store/MethodFinder.h"

#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tellaby;

constexpr double TargetKeystrokeNs = 1e6; // a keystroke's query: well under 1 ms

const char* const TypedQueries[] = {"cambridge surprise maximus", "bristol 12"};

std::string libraryPath()
{
    const char* path = std::getenv("TELLABY_LIBRARY_ZIP");
    if (path != nullptr && *path != '\0')
        return path;
    return std::string(TELLABY_SOURCE_DIR) + "/../shared/data/methods-library.xml.zip";
}

// The titles and stages of the library, read by the store's own reader (a set's stage
// applies to its methods), then the methods file's built-in methods.
std::vector<FindEntry> loadEntries()
{
    std::vector<FindEntry> entries;
    LibraryReader reader;
    const bool read =
        reader.read(QString::fromLocal8Bit(libraryPath()), [&](const LibraryRecord& r) {
            entries.push_back({r.title, r.stage, 0, FindEntry::Library, int(entries.size())});
            return true;
        });
    if (!read) {
        std::printf("bench_find: %s\n", reader.errorString().toLocal8Bit().constData());
        return {};
    }
    for (std::size_t i = 1; i < BuiltinMethodLines.size(); ++i) {
        Method m;
        if (parseMethodLine(BuiltinMethodLines[i], m))
            entries.push_back({QString::fromStdString(m.name), m.bells, 0, FindEntry::MethodsFile,
                               int(entries.size())});
    }
    return entries;
}

const std::vector<FindEntry>& allEntries()
{
    static const std::vector<FindEntry> Entries = loadEntries();
    return Entries;
}

const MethodFinder& builtFinder()
{
    static const MethodFinder Finder = [] {
        MethodFinder finder;
        finder.setEntries(allEntries());
        finder.setCurrentStage(8);
        return finder;
    }();
    return Finder;
}

// The library with one own method whose 20 words all start with "a" ("Aa Ab ... At"):
// each query word "a" can take any of them, so that trying every pairing of query words
// with title words would take 20 x 19 x ... tries for each keystroke.
const MethodFinder& worstFinder()
{
    static const MethodFinder Finder = [] {
        std::vector<FindEntry> entries = allEntries();
        QString title;
        for (int i = 0; i < 20; ++i)
            title += QStringLiteral("A%1 ").arg(QChar(u'a' + i));
        entries.push_back({title.trimmed(), 8, 0, FindEntry::Own, int(entries.size())});
        MethodFinder finder;
        finder.setEntries(std::move(entries));
        return finder;
    }();
    return Finder;
}

void bmWorstCase(benchmark::State& state, int words)
{
    const MethodFinder& finder = worstFinder();
    const QString query = QStringLiteral("a ").repeated(words).trimmed();
    std::vector<int> results;
    for (auto _ : state) {
        finder.find(query, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["found"] = double(results.size());
}

// The bytes the entries themselves take: each title's characters, and the entry.
std::size_t entryBytes(const std::vector<FindEntry>& entries)
{
    std::size_t bytes = entries.capacity() * sizeof(FindEntry);
    for (const FindEntry& e : entries)
        bytes += std::size_t(e.title.capacity()) * sizeof(QChar) + 16; // and its header
    return bytes;
}

void bmBuildIndex(benchmark::State& state)
{
    MethodFinder finder;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<FindEntry> copy = allEntries();
        state.ResumeTiming();
        finder.setEntries(std::move(copy));
        benchmark::DoNotOptimize(finder.indexBytes());
    }
    state.counters["titles"] = double(allEntries().size());
    state.counters["index_KiB"] = double(finder.indexBytes()) / 1024;
    state.counters["entries_KiB"] = double(entryBytes(finder.entries())) / 1024;
}

// One keystroke: the query as it stands after that letter.
void bmKeystroke(benchmark::State& state, const QString& query)
{
    const MethodFinder& finder = builtFinder();
    std::vector<int> results;
    for (auto _ : state) {
        finder.find(query, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["found"] = double(results.size());
}

// The whole query typed letter by letter: one iteration is every keystroke in turn.
void bmTyping(benchmark::State& state, const QString& query)
{
    const MethodFinder& finder = builtFinder();
    std::vector<QString> prefixes;
    for (qsizetype n = 1; n <= query.size(); ++n)
        prefixes.push_back(query.left(n));
    std::vector<int> results;
    for (auto _ : state)
        for (const QString& prefix : prefixes) {
            finder.find(prefix, results);
            benchmark::DoNotOptimize(results.data());
        }
    state.counters["keystrokes"] = double(prefixes.size());
    state.counters["per_keystroke"] =
        benchmark::Counter(double(prefixes.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void summarise(const bench::CollectingReporter& reporter)
{
    std::vector<double> keystrokes;
    const bench::CollectingReporter::Result* slowest = nullptr;
    for (const auto& r : reporter.results()) {
        if (r.failed)
            continue;
        if (r.name.rfind("Keystroke/", 0) == 0) {
            keystrokes.push_back(r.realNs);
            if (slowest == nullptr || r.realNs > slowest->realNs)
                slowest = &r;
        } else if (r.name == "BuildIndex") {
            bench::addSummaryRow("Find: index build (" +
                                     std::to_string(int(r.counters.at("titles"))) + " titles)",
                                 bench::formatNs(r.realNs), "-", "-");
            char memory[64];
            std::snprintf(memory, sizeof memory, "%.0f KiB (+ %.0f KiB of titles)",
                          r.counters.at("index_KiB"), r.counters.at("entries_KiB"));
            bench::addSummaryRow("Find: index memory", memory, "< 10 MiB with the library",
                                 bench::verdict((r.counters.at("index_KiB") +
                                                 r.counters.at("entries_KiB")) < 10 * 1024));
        }
    }
    for (const auto& r : reporter.results())
        if (!r.failed && r.name.rfind("Worst/", 0) == 0)
            bench::addSummaryRow("Find: worst case, " + r.name.substr(6), bench::formatNs(r.realNs),
                                 "< 1 ms", bench::verdict(r.realNs < TargetKeystrokeNs));
    if (keystrokes.empty())
        return;
    std::sort(keystrokes.begin(), keystrokes.end());
    const std::size_t n = keystrokes.size();
    const double median =
        n % 2 == 1 ? keystrokes[n / 2] : (keystrokes[n / 2 - 1] + keystrokes[n / 2]) / 2;
    bench::addSummaryRow("Find: one keystroke's query, median of " + std::to_string(n),
                         bench::formatNs(median), "< 1 ms",
                         bench::verdict(median < TargetKeystrokeNs));
    bench::addSummaryRow(
        "Find: slowest keystroke",
        bench::formatNs(slowest->realNs) + " (\"" + slowest->name.substr(10) + "\")", "-", "-");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (allEntries().empty()) {
        std::printf("bench_find: no methods library at %s (set TELLABY_LIBRARY_ZIP); skipped\n",
                    libraryPath().c_str());
        bench::addSummaryRow("Find: one keystroke's query", "skipped (no library)", "< 1 ms", "-");
        return 0;
    }
    benchmark::RegisterBenchmark("BuildIndex", bmBuildIndex)->Unit(benchmark::kMillisecond);
    for (const char* typed : TypedQueries) {
        const QString query = QString::fromUtf8(typed);
        for (qsizetype n = 1; n <= query.size(); ++n)
            benchmark::RegisterBenchmark(("Keystroke/" + query.left(n).toStdString()).c_str(),
                                         bmKeystroke, query.left(n))
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Typing/" + query.toStdString()).c_str(), bmTyping, query)
            ->Unit(benchmark::kMicrosecond);
    }
    // Apart from the typed queries: the opening of the dialog (every title, ranked) and
    // the letter that starts the most words.
    benchmark::RegisterBenchmark("Other/(empty)", bmKeystroke, QString())
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Other/s", bmKeystroke, QStringLiteral("s"))
        ->Unit(benchmark::kMicrosecond);
    for (const int words : {8, 10})
        benchmark::RegisterBenchmark(
            ("Worst/" + std::to_string(words) + " words \"a\" over a 20-word title").c_str(),
            bmWorstCase, words)
            ->Unit(benchmark::kMicrosecond);
    bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    summarise(reporter);
    return 0;
}
