// The figures of a time range (count, extremes, mean, spread, area) and of
// two markers (the same plus the peak above their baseline) on 100 M points in
// time order, against one frame of drawing those points in the raw data
// chart (1200 x 700): goal under 0.01 of a frame. Then the cost of series out
// of time order, on 10 M points: files loaded in another order than their
// times, and every point at a random place; each lists its points by time
// once (the first figures asked of it), then answers like the series in order.
//
//   figures_bench
//
// The 100 M points take 1.6 GB, held once (the chart draws the series it
// holds); the 10 M point series follow after it is gone. CPU time, so the
// ratios hold on a busy machine.
#include "CpuTimes.h"
#include "MercuryRecording.h"
#include "core/RangeFigures.h"
#include "ui/RawDataChart.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr std::size_t kManyPoints = 100'000'000;
constexpr std::size_t kOutOfOrderPoints = 10'000'000;

enum class Order { Sorted = 0, ShuffledFiles = 1, RandomPoints = 2 };

RawSeries makeSeries(std::size_t points, Order order)
{
    RawSeries series;
    const std::size_t files = (points + LoadBuffer::kPointsPerFile - 1) / LoadBuffer::kPointsPerFile;
    series.times.reserve(files * LoadBuffer::kPointsPerFile);
    series.signalValues.reserve(files * LoadBuffer::kPointsPerFile);
    generateMercuryRecording(points, order == Order::ShuffledFiles, [&](double t, double s) {
        series.times.push_back(t);
        series.signalValues.push_back(s);
    });
    if (order == Order::RandomPoints) {
        std::mt19937 random(7);
        for (std::size_t i = series.size() - 1; i > 0; --i) {
            const std::size_t j = std::uniform_int_distribution<std::size_t>(0, i)(random);
            std::swap(series.times[i], series.times[j]);
            std::swap(series.signalValues[i], series.signalValues[j]);
        }
    }
    return series;
}

// One chart at a time, holding the series of the last size and order asked for.
struct Loaded
{
    std::size_t points = 0;
    Order order = Order::Sorted;
    std::unique_ptr<RawDataChart> chart;
};

// Gone before the application object is: a widget outliving it crashes the exit.
Loaded loaded;

RawDataChart &chartWith(std::size_t points, Order order)
{
    if (!loaded.chart || loaded.points != points || loaded.order != order) {
        loaded.chart.reset();   // the old points go before the new ones come
        loaded.chart = std::make_unique<RawDataChart>();
        loaded.chart->resize(1200, 700);
        loaded.chart->show();
        loaded.chart->setSeries(makeSeries(points, order));
        loaded.chart->replot(QCustomPlot::rpImmediateRefresh);
        loaded.points = points;
        loaded.order = order;
    }
    return *loaded.chart;
}

struct RandomRanges
{
    explicit RandomRanges(const RawSeries &series) : series(series), point(0, series.size() - 1) {}

    SeriesPoint anyPoint()
    {
        const std::size_t i = point(random);
        return {i, series.times[i], series.signalValues[i]};
    }

    const RawSeries &series;
    std::mt19937_64 random{11};
    std::uniform_int_distribution<std::size_t> point;
};

void BM_Frame(benchmark::State &state)
{
    RawDataChart &chart = chartWith(std::size_t(state.range(0)), Order(state.range(1)));
    for (auto _ : state)
        chart.replot(QCustomPlot::rpImmediateRefresh);
}

// The figures between the times of two random points: what the visible
// range and the markers ask for.
void BM_RangeFigures(benchmark::State &state)
{
    RawDataChart &chart = chartWith(std::size_t(state.range(0)), Order(state.range(1)));
    RangeFigureFinder finder;
    RandomRanges ranges(chart.series());
    // Out of time order: the points are listed by time once, before.
    benchmark::DoNotOptimize(finder.figures(chart.series(), chart.summary(), 0.0, 0.0));
    std::size_t counted = 0;
    for (auto _ : state) {
        const SeriesPoint a = ranges.anyPoint(), b = ranges.anyPoint();
        const auto f = finder.figures(chart.series(), chart.summary(), std::min(a.time, b.time), std::max(a.time, b.time));
        counted += f ? f->count : 0;
        benchmark::DoNotOptimize(f);
    }
    state.counters["points_per_range"] = double(counted) / double(state.iterations());
}

// The markers: the range's figures and the peak above the baseline.
void BM_MarkerFigures(benchmark::State &state)
{
    RawDataChart &chart = chartWith(std::size_t(state.range(0)), Order(state.range(1)));
    RangeFigureFinder finder;
    RandomRanges ranges(chart.series());
    for (auto _ : state) {
        const SeriesPoint a = ranges.anyPoint(), b = ranges.anyPoint();
        benchmark::DoNotOptimize(
            finder.figures(chart.series(), chart.summary(), std::min(a.time, b.time), std::max(a.time, b.time)));
        benchmark::DoNotOptimize(finder.peak(chart.series(), chart.summary(), a, b));
    }
}

// A series out of time order lists its points by time at the first figures.
void BM_TimeOrderIndex(benchmark::State &state)
{
    RawDataChart &chart = chartWith(std::size_t(state.range(0)), Order(state.range(1)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const TimeOrderIndex index(chart.series());
        bytes = index.memoryBytes();
    }
    state.counters["bytes_per_point"] = double(bytes) / double(chart.series().size());
}

BENCHMARK(BM_Frame)->ArgNames({"points", "order"})->Args({kManyPoints, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeFigures)->ArgNames({"points", "order"})->Args({kManyPoints, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkerFigures)->ArgNames({"points", "order"})->Args({kManyPoints, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->ArgNames({"points", "order"})->ArgsProduct({{kOutOfOrderPoints}, {1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeOrderIndex)
    ->ArgNames({"points", "order"})
    ->ArgsProduct({{kOutOfOrderPoints}, {1, 2}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeFigures)
    ->ArgNames({"points", "order"})
    ->ArgsProduct({{kOutOfOrderPoints}, {1, 2}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CpuTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    loaded.chart.reset();
    const auto time = [&](const char *what, std::size_t points, int order, const char *more = "") {
        return reporter.time(std::string(what) + "/points:" + std::to_string(points) + "/order:" +
                             std::to_string(order) + more);
    };
    const double frame = time("BM_Frame", kManyPoints, 0);                   // ms
    const double range = time("BM_RangeFigures", kManyPoints, 0) / 1e3;      // us to ms
    const double markers = time("BM_MarkerFigures", kManyPoints, 0) / 1e3;
    std::printf("\nCPU time ratios of this run, 100 M points in time order (goal < 0.01 of a frame):\n");
    std::printf("  range figures / frame:  %.5f (%.1f us against %.1f ms)\n", range / frame, range * 1e3, frame);
    std::printf("  marker figures / frame: %.5f (%.1f us)\n", markers / frame, markers * 1e3);
    for (int order : {1, 2}) {
        const double frameOut = time("BM_Frame", kOutOfOrderPoints, order);
        std::printf("10 M points, %s: index %.0f ms once; range figures / frame %.5f\n",
                    order == 1 ? "files shuffled" : "random order",
                    time("BM_TimeOrderIndex", kOutOfOrderPoints, order, "/iterations:2"),
                    time("BM_RangeFigures", kOutOfOrderPoints, order) / 1e3 / frameOut);
    }
    benchmark::Shutdown();
    return 0;
}
