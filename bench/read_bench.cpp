// Reading raw data files: the real loader (read + parse into the load buffer),
// with and without reading ahead on a second thread, for 100 instrument files
// and for one big recording, against the bound of reading the 100 files and
// splitting them into lines with memchr, and against an ifstream >> double loop.
//
//   read_bench [--benchmark_min_time=2] [--benchmark_repetitions=5]
//
// Prints MB/s per case, then every case's ratios to the bound and to ifstream,
// all measured in the same run.

#include "core/LoadBuffer.h"
#include "core/RawDataLoader.h"
#include "core/RecReader.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Each case's check expects exactly kFiles * kLinesPerFile = 2,000,000 points from the corpus. A
// change here is followed by the checks, but the goals printed at the end were set for these
// sizes.
constexpr int kFiles = 100;
constexpr int kLinesPerFile = 20000;
// At 28 bytes a line this makes a file of 56,000,000 bytes. The labels in main say "56 MB" as
// fixed text and have to be changed along with it.
constexpr int kBigFileLines = 2000000;

// Input files on disk together with their total size. The paths stay valid only while folder
// lives, since QTemporaryDir removes its directory when it is destroyed.
struct Corpus {
    QTemporaryDir folder;
    QStringList paths;
    std::int64_t bytes = 0;

    // Opens without QIODevice::Text, so CRLF and LF reach the disk exactly as composed and
    // text.size() is the file's true size. The throughput figures rest on that sum.
    void add(const QString &name, const std::string &text)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(text.data(), static_cast<qint64>(text.size()));
        paths << path;
        bytes += static_cast<std::int64_t>(text.size());
    }
};

// 100 files of 20000 lines: tab or blanks between the numbers, CRLF or LF,
// signals fixed or with an exponent, as the instruments write them.
const Corpus &corpus()
{
    // Built once, on the first call, and shared by the cases that read the 100 files. The fixed
    // seed gives the same noise on every run, so figures from different runs compare the same
    // input.
    static const Corpus *made = [] {
        auto *c = new Corpus;
        std::mt19937_64 random(42);
        std::uniform_real_distribution<double> noise(-0.002, 0.002);
        std::string text;
        char line[96];
        for (int f = 0; f < kFiles; ++f) {
            // The three choices have periods 2, 4 and 3, so any 12 files in a row cover all eight
            // combinations. File 0 has tab, CRLF and exponent; file 1 blanks, CRLF and fixed; file
            // 2 tab, LF and fixed; file 3 blanks, LF and exponent.
            const char *separator = f % 2 == 0 ? "\t" : "   ";
            const char *lineEnd = f % 4 < 2 ? "\r\n" : "\n";
            const bool exponent = f % 3 == 0;
            // Files start 0.25 apart and each spans 19999 / 86400, about 0.23, so times keep
            // rising from one file to the next without overlap.
            const double start = 46000.0 + f * 0.25;
            text.clear();
            for (int i = 0; i < kLinesPerFile; ++i) {
                const double time = start + i / 86400.0;
                const double signal = 0.05 + 0.01 * std::sin(i / 700.0) + noise(random);
                // Both formats take the same four arguments in the same order. The longest line,
                // with blanks, exponent and CRLF, is 16 + 3 + 12 + 2 = 33 characters, well inside
                // the buffer.
                std::snprintf(line, sizeof line, exponent ? "%.10f%s%.6E%s" : "%.10f%s%.6f%s", time, separator,
                              signal, lineEnd);
                text += line;
            }
            c->add(QStringLiteral("bench%1.rec").arg(f, 3, 10, QLatin1Char('0')), text);
        }
        return c;
    }();
    return *made;
}

// One recording of 2 M lines of 28 bytes: tab, CRLF, a fixed signal.
const Corpus &bigFile()
{
    static const Corpus *made = [] {
        auto *c = new Corpus;
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> noise(-0.002, 0.002);
        std::string text;
        // Time takes 16 characters, the tab 1, the signal 9 and CRLF 2. The signal stays between
        // 0.038 and 0.062, so its width never changes, 28 is exact and the string does not regrow.
        text.reserve(std::size_t(kBigFileLines) * 28);
        char line[96];
        for (int i = 0; i < kBigFileLines; ++i) {
            const double time = 46000.0 + i / 86400.0;
            const double signal = 0.05 + 0.01 * std::sin(i / 700.0) + noise(random);
            std::snprintf(line, sizeof line, "%.10f\t%.7f\r\n", time, signal);
            text += line;
        }
        c->add(QStringLiteral("big.rec"), text);
        return c;
    }();
    return *made;
}

// Gives the loader an observer that does next to nothing, so no event handling enters the figures.
// Only failures are counted, for load() to check.
class QuietObserver : public LoadObserver
{
public:
    void processEvents() override {}
    void fileStarted(const QString &) override {}
    void fileFailed(const QString &) override { ++failures; }
    void progressChanged(int) override {}
    int failures = 0;
};

// Times whole loads of a corpus. A failed file or a wrong number of points ends the case with an
// error, so a load that skipped data cannot pass as a fast one. The series is freed inside the
// loop, so that cost is part of the time.
void load(benchmark::State &state, const Corpus &c, std::size_t points, ReadAhead readAhead)
{
    for (auto _ : state) {
        QuietObserver observer;
        RawSeries series = loadRawDataFiles(c.paths, observer, readAhead);
        if (observer.failures != 0 || series.size() != points)
            state.SkipWithError("the loader did not read the whole corpus");
        benchmark::DoNotOptimize(series.times.data());
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
}

void LoaderReadAhead(benchmark::State &state)
{
    load(state, corpus(), std::size_t(kFiles) * kLinesPerFile, ReadAhead::On);
}

void LoaderAlone(benchmark::State &state) { load(state, corpus(), std::size_t(kFiles) * kLinesPerFile, ReadAhead::Off); }

void BigFileReadAhead(benchmark::State &state) { load(state, bigFile(), kBigFileLines, ReadAhead::On); }

void BigFileAlone(benchmark::State &state) { load(state, bigFile(), kBigFileLines, ReadAhead::Off); }

// The parse alone, over the corpus already in memory: what the loader costs
// beyond reading.
struct Texts {
    std::vector<std::string> texts;
    // Number of points a complete parse has to yield; parseOnly compares against it.
    std::size_t lines = 0;
    std::int64_t bytes = 0;
};

// The 100 files, in memory.
const Texts &corpusTexts()
{
    static const Texts *made = [] {
        auto *t = new Texts;
        // Calling corpus() here writes the files first if nothing has done so yet. Reading them
        // back happens before the timed loop, as the texts are an argument to parseOnly.
        for (const QString &path : corpus().paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                std::abort();
            t->texts.push_back(file.readAll().toStdString());
        }
        t->lines = std::size_t(kFiles) * kLinesPerFile;
        t->bytes = corpus().bytes;
        return t;
    }();
    return *made;
}

// 20 files whose layout changes from line to line: signals of either sign,
// written as short as they go ("%g"). Shaped lines cannot help here and must
// not cost anything.
const Texts &changingLayouts()
{
    // "%g" drops trailing zeros and switches to an exponent below 0.0001, so 0.03125 is followed
    // by, say, -0.0123457 or 5e-05. Both the width and the form of the signal vary between
    // neighbouring lines.
    static const Texts *made = [] {
        auto *t = new Texts;
        std::mt19937_64 random(11);
        std::uniform_real_distribution<double> signal(-0.05, 0.05);
        char line[96];
        for (int f = 0; f < 20; ++f) {
            std::string text;
            for (int i = 0; i < kLinesPerFile; ++i) {
                std::snprintf(line, sizeof line, "%.10f\t%g\r\n", 46000.0 + f + i / 86400.0, signal(random));
                text += line;
            }
            t->bytes += static_cast<std::int64_t>(text.size());
            t->texts.push_back(std::move(text));
        }
        t->lines = std::size_t(20) * kLinesPerFile;
        return t;
    }();
    return *made;
}

// The parse alone, over texts already in memory: what the loader costs
// beyond reading.
void parseOnly(benchmark::State &state, const Texts &t, RecReadResult (*parse)(std::string_view, LoadBuffer &))
{
    for (auto _ : state) {
        // A new buffer each time, so every iteration also pays for filling memory from scratch, as
        // a real load does.
        LoadBuffer buffer(t.texts.size());
        for (const std::string &text : t.texts)
            parse(text, buffer);
        // The results of the single parse calls are not looked at; this total stands in for them.
        // It is taken before take(), so it does not depend on what take() leaves in the buffer.
        if (buffer.size() != t.lines)
            state.SkipWithError("the parse did not take every line");
        benchmark::DoNotOptimize(buffer.take());
    }
    state.SetBytesProcessed(state.iterations() * t.bytes);
}

void ParseOnly(benchmark::State &state) { parseOnly(state, corpusTexts(), parseRecText); }

// Every number on its own, without the shaped lines.
void ParseOnlyPerNumber(benchmark::State &state) { parseOnly(state, corpusTexts(), parseRecTextPerNumber); }

void ParseChangingLayouts(benchmark::State &state) { parseOnly(state, changingLayouts(), parseRecText); }

void ParseChangingLayoutsPerNumber(benchmark::State &state)
{
    parseOnly(state, changingLayouts(), parseRecTextPerNumber);
}

// The bound: gets every byte into memory and finds every line end, but converts no number.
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
            // read() returns -1 on an error; clamping it to 0 gives an empty range, and the
            // missing lines then fail the count below.
            const char *end = p + std::max<qint64>(got, 0);
            // Each hit moves p just past the line feed. At the end of the data the length is 0 and
            // memchr returns null. Text after the last line feed would not count, but every corpus
            // line ends in one, with CRLF as with LF.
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
            // >> skips tabs, blanks, CR and LF alike, so one loop reads all the layouts. It stops
            // at the end of the file or at the first text that is not a number, which the point
            // count would reveal.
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

// Real time, because the library's default is the CPU time of the main thread, which would leave
// out work done on the read-ahead thread. All cases use the same clock so that their ratios mean
// something.
BENCHMARK(LoaderReadAhead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoaderAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BigFileReadAhead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BigFileAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ParseOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ParseOnlyPerNumber)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ParseChangingLayouts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ParseChangingLayoutsPerNumber)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadAndSplitLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(IfstreamDoubles)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each case's throughput, one figure per repetition, for the ratios
// printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Keeps the usual console table; the figures are only collected on the side.
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto it = run.counters.find("bytes_per_second");
            // With repetitions the library also reports mean, median and deviation as runs of
            // their own. Only real iterations are kept, or those would be counted as measurements.
            // The key is the bare function name, without suffixes such as "/real_time".
            if (it != run.counters.end() && run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_bytesPerSecond[run.run_name.function_name].push_back(it->second);
        }
    }

    // The median over the repetitions in MB/s; 0 for a case that did not run.
    double megabytesPerSecond(const std::string &name) const
    {
        const auto it = m_bytesPerSecond.find(name);
        if (it == m_bytesPerSecond.end())
            return 0;
        std::vector<double> figures = it->second;
        std::sort(figures.begin(), figures.end());
        const std::size_t n = figures.size();
        // With 5 figures this is figures[2]; with 4, the mean of figures[1] and figures[2]. n is
        // at least 1, because an entry only comes into being when a figure is added.
        return (n % 2 ? figures[n / 2] : (figures[n / 2 - 1] + figures[n / 2]) / 2) / 1e6;
    }

private:
    std::map<std::string, std::vector<double>> m_bytesPerSecond;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Asking for the sizes also builds both corpora, so writing the files is over before any case
    // starts.
    std::printf("corpus: %d files x %d lines, %.1f MB; big file: %d lines, %.1f MB\n", kFiles, kLinesPerFile,
                corpus().bytes / 1e6, kBigFileLines, bigFile().bytes / 1e6);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double bound = reporter.megabytesPerSecond("ReadAndSplitLines");
    const double ifstream = reporter.megabytesPerSecond("IfstreamDoubles");
    std::printf("\nmedians; bound = read + memchr over the 100 files, %.0f MB/s; ifstream >> double %.0f MB/s\n\n",
                bound, ifstream);
    std::printf("%-36s %8s %9s %10s   %s\n", "case", "MB/s", "/ bound", "/ ifstream", "goal");
    // name must match the benchmark function's name exactly; otherwise the lookup gives 0 and the
    // row silently drops out. goal is only printed, never checked, and the exit code does not
    // depend on it.
    const struct {
        const char *name;
        const char *label;
        const char *goal;
    } cases[] = {
        {"LoaderReadAhead", "100 files, reading ahead", ">= 40 % of the bound"},
        {"LoaderAlone", "100 files, no reading ahead", ">= 10 x ifstream"},
        {"BigFileReadAhead", "one 56 MB file, reading ahead", ">= 25 % of the bound"},
        {"BigFileAlone", "one 56 MB file, no reading ahead", ">= 25 % of the bound"},
        {"ParseOnly", "parse only, shaped lines", ""},
        {"ParseOnlyPerNumber", "parse only, every number alone", ""},
        {"ParseChangingLayouts", "changing layouts, shaped lines", "as fast as every number alone"},
        {"ParseChangingLayoutsPerNumber", "changing layouts, every number alone", ""},
    };
    for (const auto &c : cases) {
        const double mbs = reporter.megabytesPerSecond(c.name);
        if (mbs == 0)
            continue;
        // At 400 MB/s against a bound of 1000 and an ifstream of 40, the row shows 40.0 % and 10.0
        // x. If a filter left out either reference case, its column shows 0 instead of dividing by
        // zero.
        std::printf("%-36s %8.0f %8.1f %% %9.1f x   %s\n", c.label, mbs, bound > 0 ? 100.0 * mbs / bound : 0.0,
                    ifstream > 0 ? mbs / ifstream : 0.0, c.goal);
    }
    benchmark::Shutdown();
    return 0;
}
