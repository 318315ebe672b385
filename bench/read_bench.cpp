// Reading raw data files: the real loader (read + parse into the load buffer)
// against the bound of reading the same bytes and splitting them into lines
// with memchr, and against an ifstream >> double loop.
//
//   read_bench [--benchmark_min_time=2]
//
// Prints MB/s per case, then the two ratios the loader is held to.

#include "core/LoadBuffer.h"
#include "core/RawDataLoader.h"
#include "core/RecReader.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 100;
constexpr int kLinesPerFile = 20000;

struct Corpus {
    QTemporaryDir folder;
    QStringList paths;
    std::int64_t bytes = 0;
};

// 100 files of 20000 lines: tab or blanks between the numbers, CRLF or LF,
// signals fixed or with an exponent, as the instruments write them.
const Corpus &corpus()
{
    static const Corpus *made = [] {
        auto *c = new Corpus;
        std::mt19937_64 random(42);
        std::uniform_real_distribution<double> noise(-0.002, 0.002);
        std::string text;
        char line[96];
        for (int f = 0; f < kFiles; ++f) {
            const char *separator = f % 2 == 0 ? "\t" : "   ";
            const char *lineEnd = f % 4 < 2 ? "\r\n" : "\n";
            const bool exponent = f % 3 == 0;
            const double start = 46000.0 + f * 0.25;
            text.clear();
            for (int i = 0; i < kLinesPerFile; ++i) {
                const double time = start + i / 86400.0;
                const double signal = 0.05 + 0.01 * std::sin(i / 700.0) + noise(random);
                std::snprintf(line, sizeof line, exponent ? "%.10f%s%.6E%s" : "%.10f%s%.6f%s", time, separator,
                              signal, lineEnd);
                text += line;
            }
            const QString path = c->folder.filePath(QStringLiteral("bench%1.rec").arg(f, 3, 10, QLatin1Char('0')));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                std::abort();
            file.write(text.data(), static_cast<qint64>(text.size()));
            c->paths << path;
            c->bytes += static_cast<std::int64_t>(text.size());
        }
        return c;
    }();
    return *made;
}

class QuietObserver : public LoadObserver
{
public:
    void processEvents() override {}
    void fileStarted(const QString &) override {}
    void fileFailed(const QString &) override { ++failures; }
    void progressChanged(int) override {}
    int failures = 0;
};

void Loader(benchmark::State &state)
{
    const Corpus &c = corpus();
    for (auto _ : state) {
        QuietObserver observer;
        RawSeries series = loadRawDataFiles(c.paths, observer);
        if (observer.failures != 0 || series.size() != std::size_t(kFiles) * kLinesPerFile)
            state.SkipWithError("the loader did not read the whole corpus");
        benchmark::DoNotOptimize(series.times.data());
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
}

// The parse alone, over the corpus already in memory: what the loader costs
// beyond reading.
void ParseOnly(benchmark::State &state)
{
    const Corpus &c = corpus();
    std::vector<std::string> texts;
    for (const QString &path : c.paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        texts.push_back(file.readAll().toStdString());
    }
    for (auto _ : state) {
        LoadBuffer buffer(texts.size());
        for (const std::string &text : texts)
            parseRecText(text, buffer);
        if (buffer.size() != std::size_t(kFiles) * kLinesPerFile)
            state.SkipWithError("the parse did not take every line");
        benchmark::DoNotOptimize(buffer.take());
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
}

void ReadAndSplitLines(benchmark::State &state)
{
    const Corpus &c = corpus();
    std::string buffer;
    for (auto _ : state) {
        std::size_t lines = 0;
        for (const QString &path : c.paths) {
            // The same way in as the loader: one unbuffered read into a reused buffer.
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
                state.SkipWithError("cannot open");
            buffer.resize(static_cast<std::size_t>(file.size()) + 1);
            const qint64 got = file.read(buffer.data(), static_cast<qint64>(buffer.size()));
            const char *p = buffer.data();
            const char *end = p + std::max<qint64>(got, 0);
            while (const void *lineFeed = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
                p = static_cast<const char *>(lineFeed) + 1;
                ++lines;
            }
        }
        if (lines != std::size_t(kFiles) * kLinesPerFile)
            state.SkipWithError("the split did not find every line");
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
}

void IfstreamDoubles(benchmark::State &state)
{
    const Corpus &c = corpus();
    for (auto _ : state) {
        double sum = 0;
        std::size_t points = 0;
        for (const QString &path : c.paths) {
            std::ifstream in(QFile::encodeName(path).toStdString());
            double time = 0;
            double signal = 0;
            while (in >> time >> signal) {
                sum += signal;
                ++points;
            }
        }
        if (points != std::size_t(kFiles) * kLinesPerFile)
            state.SkipWithError("ifstream did not read every line");
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
}

BENCHMARK(Loader)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ParseOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadAndSplitLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(IfstreamDoubles)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each case's throughput for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end() && run.run_type == Run::RT_Iteration)
                bytesPerSecond[run.run_name.function_name] = it->second;
        }
    }
    std::map<std::string, double> bytesPerSecond;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("corpus: %d files x %d lines, %.1f MB\n", kFiles, kLinesPerFile, corpus().bytes / 1e6);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto &mbs = reporter.bytesPerSecond;
    if (mbs.count("Loader") && mbs.count("ReadAndSplitLines") && mbs.count("IfstreamDoubles")) {
        const double loader = mbs.at("Loader") / 1e6;
        const double bound = mbs.at("ReadAndSplitLines") / 1e6;
        const double ifstream = mbs.at("IfstreamDoubles") / 1e6;
        std::printf("\nloader %.0f MB/s, read + memchr bound %.0f MB/s, ifstream >> double %.0f MB/s\n", loader,
                    bound, ifstream);
        std::printf("loader / bound    = %.1f %%  (goal >= 30 %%)\n", 100.0 * loader / bound);
        std::printf("loader / ifstream = %.1f x  (goal > 10 x)\n", loader / ifstream);
    }
    benchmark::Shutdown();
    return 0;
}
