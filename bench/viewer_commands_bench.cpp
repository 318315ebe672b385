// The viewer's data cursor, follow and export on large series:
//  - the cursor's lookup of the point nearest the mouse on 10 M points, in
//    time order and in random order, against one frame at 60 Hz (goal < 1);
//  - one follow step (read 10 000 appended lines, add them to the series and
//    its summary) on a 10 M point series against the same step on an empty
//    one (goal <= 1.5: the cost follows the lines added);
//  - CSV export of 10 M points in MB/s against fwrite of the same bytes
//    (goal >= 0.3).
//
//   viewer_commands_bench
//
// Prints the runs, then the three ratios, all measured in the same run.

#include "core/DataExport.h"
#include "core/LoadBuffer.h"
#include "core/NearestPointSearch.h"
#include "core/PointSummary.h"
#include "core/RecFileTail.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

constexpr std::size_t kPoints = 10'000'000;
constexpr int kAppendedLines = 10'000;
constexpr double kFrameSeconds = 1.0 / 60.0;

RawSeries makeSeries(std::size_t points, bool randomOrder)
{
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    LoadBuffer buffer(1);
    buffer.reserveFor(points);
    for (std::size_t i = 0; i < points; ++i) {
        const double t = randomOrder ? uniform(random) : double(i) / double(points);
        buffer.append(45000.0 + 10.0 * t, std::sin(t * 300.0) + 0.1 * uniform(random));
    }
    return buffer.take();
}

struct Data
{
    RawSeries series;
    PointSummary summary;
    OutOfOrderIndex index;
};

const Data &data(bool randomOrder)
{
    static std::map<bool, Data> made;
    auto it = made.find(randomOrder);
    if (it == made.end()) {
        Data d;
        d.series = makeSeries(kPoints, randomOrder);
        d.summary = PointSummary(d.series);
        d.index = OutOfOrderIndex(d.series, d.summary);
        it = made.emplace(randomOrder, std::move(d)).first;
    }
    return it->second;
}

// A 1000 x 600 plot area over all the data.
PixelMapping fullView()
{
    PixelMapping m;
    m.xOrigin = 45000.0;
    m.xScale = 1000.0 / 10.0;
    m.yOrigin = -1.2;
    m.yScale = -600.0 / 2.4;
    m.yOffset = 600.0;
    m.lastColumn = 999;
    m.bottomRow = 599;
    return m;
}

void BM_CursorLookup(benchmark::State &state)
{
    const Data &d = data(state.range(0) != 0);
    const PixelMapping m = fullView();
    std::mt19937 random(1);
    std::uniform_real_distribution<double> x(0.0, 1000.0), y(0.0, 600.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(nearestPoint(d.series, d.summary, m, QPointF(x(random), y(random)), &d.index));
}
BENCHMARK(BM_CursorLookup)->ArgNames({"random_order"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Made once per series, at the cursor's first move over it.
void BM_OutOfOrderIndex(benchmark::State &state)
{
    const Data &d = data(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(OutOfOrderIndex(d.series, d.summary));
}
BENCHMARK(BM_OutOfOrderIndex)->Iterations(2)->Unit(benchmark::kMillisecond);

// One step: the appended lines read from the file, added to the series and its summary.
void BM_FollowStep(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("growing.rec");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    RawSeries series = state.range(0) != 0 ? makeSeries(kPoints, false) : RawSeries{};
    // Steady state: the series has room to grow, as it has most of the time
    // while followed. Moving it to a larger block when the room runs out
    // (twice the size each time) is not counted: spread over the points
    // added it is a copy of their own 16 bytes.
    series.times.reserve(2 * series.size());
    series.signalValues.reserve(2 * series.size());
    PointSummary summary(series);
    RecFileTail tail(path);
    LoadBuffer buffer(1);
    tail.start(buffer);
    double time = 45010.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string lines;
        for (int i = 0; i < kAppendedLines; ++i) {
            time += 1.0 / 86400.0;
            char line[64];
            lines.append(line, std::size_t(std::snprintf(line, sizeof line, "%.8f\t%.5f\r\n", time, std::sin(time))));
        }
        file.write(lines.data(), qint64(lines.size()));
        file.flush();
        buffer.clear();
        state.ResumeTiming();

        tail.step(buffer);
        series.times.insert(series.times.end(), buffer.times(), buffer.times() + buffer.size());
        series.signalValues.insert(series.signalValues.end(), buffer.signalValues(),
                                   buffer.signalValues() + buffer.size());
        summary.append(series);
    }
    state.counters["points_after"] = double(series.size());
}
BENCHMARK(BM_FollowStep)->ArgNames({"series_10M"})->Arg(0)->Arg(1)->Iterations(60)->Unit(benchmark::kMillisecond);

QTemporaryDir &exportFolder()
{
    static QTemporaryDir folder;
    return folder;
}

void BM_ExportCsv(benchmark::State &state)
{
    const Data &d = data(false);
    const QString path = exportFolder().filePath("export.csv");
    for (auto _ : state) {
        if (exportData(d.series, path, ExportFormat::Csv, std::nullopt).status != ExportResult::Status::Written)
            std::abort();
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_ExportCsv)->Iterations(2)->Unit(benchmark::kMillisecond);

// The bytes the export wrote, written again with fwrite in the same 1 MB pieces.
void BM_FwriteSameBytes(benchmark::State &state)
{
    QFile exported(exportFolder().filePath("export.csv"));
    if (!exported.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = exported.readAll();
    const std::string path = exportFolder().filePath("fwrite.csv").toStdString();
    for (auto _ : state) {
        std::FILE *out = std::fopen(path.c_str(), "wb");
        for (qsizetype at = 0; at < bytes.size(); at += 1 << 20)
            std::fwrite(bytes.data() + at, 1, std::size_t(std::min<qsizetype>(1 << 20, bytes.size() - at)), out);
        std::fclose(out);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_FwriteSameBytes)->Iterations(2)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1e3;   // reported in ms
            const auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end())
                bytesPerSecond[run.benchmark_name()] = rate->second;
        }
    }
    std::map<std::string, double> seconds;
    std::map<std::string, double> bytesPerSecond;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto &s = reporter.seconds;
    auto &b = reporter.bytesPerSecond;
    std::printf("\nRatios of this run:\n");
    std::printf("  cursor lookup, 10 M in time order / one frame (goal < 1): %.4f\n",
                s["BM_CursorLookup/random_order:0"] / kFrameSeconds);
    std::printf("  cursor lookup, 10 M in random order / one frame (goal < 1): %.4f\n",
                s["BM_CursorLookup/random_order:1"] / kFrameSeconds);
    std::printf("  follow step of %d lines, 10 M series / empty series (goal <= 1.5): %.3f\n", kAppendedLines,
                s["BM_FollowStep/series_10M:1/iterations:60"] / s["BM_FollowStep/series_10M:0/iterations:60"]);
    std::printf("  CSV export / fwrite of the same bytes, 10 M points (goal >= 0.3): %.3f (%.0f MB/s vs %.0f MB/s)\n",
                b["BM_ExportCsv/iterations:2"] / b["BM_FwriteSameBytes/iterations:2"],
                b["BM_ExportCsv/iterations:2"] / 1e6, b["BM_FwriteSameBytes/iterations:2"] / 1e6);
}
