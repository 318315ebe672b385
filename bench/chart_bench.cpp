// Chart drawing and memory. Frame times of the raw data chart at 1 M and
// 10 M points (files sorted and shuffled), and at 2 M points sorted and in
// random order, beside a plain QCPGraph with its
// default adaptive sampling on the same sorted data; the resident memory
// a loaded series costs per point, sorted and in random order; the time the
// summary takes to build once per load. The ratios are printed at the end of the
// run from CPU time (drawing is single-threaded; wall time on a shared
// machine mostly measures the neighbours), so they hold on a noisy machine.
#include "CpuTimes.h"
#include "MercuryRecording.h"
#include "ResidentMemory.h"
#include "core/ColumnPath.h"
#include "core/LoadBuffer.h"
#include "ui/RawDataChart.h"

#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 700;
constexpr std::size_t kPointsPerFile = LoadBuffer::kPointsPerFile;

// How the points of a series follow each other.
enum class Order { Sorted = 0, ShuffledFiles = 1, RandomPoints = 2 };

template <typename Sink>
void generate(std::size_t points, bool shuffleFiles, Sink &&sink)
{
    generateMercuryRecording(points, shuffleFiles, std::forward<Sink>(sink));
}

// The same points, every one at a random place.
void shuffleEveryPoint(RawSeries &series)
{
    std::mt19937 random(7);
    for (std::size_t i = series.size() - 1; i > 0; --i) {
        const std::size_t j = std::uniform_int_distribution<std::size_t>(0, i)(random);
        std::swap(series.times[i], series.times[j]);
        std::swap(series.signalValues[i], series.signalValues[j]);
    }
}

RawSeries makeSeries(std::size_t points, Order order)
{
    RawSeries series;
    series.times.reserve(points);
    series.signalValues.reserve(points);
    generate(points, order == Order::ShuffledFiles, [&](double t, double s) {
        series.times.push_back(t);
        series.signalValues.push_back(s);
    });
    if (order == Order::RandomPoints)
        shuffleEveryPoint(series);
    return series;
}

void BM_ResidentBytesPerLoadedPoint(benchmark::State &state)
{
    const std::size_t points = std::size_t(state.range(0));
    RawDataChart chart;
    chart.resize(kWidth, kHeight);
    chart.show();
    chart.replot(QCustomPlot::rpImmediateRefresh);
    double perPoint = 0.0;
    for (auto _ : state) {
        const std::size_t before = residentBytes();
        // What a load does: one buffer for the files, filled, handed over.
        LoadBuffer buffer(points / kPointsPerFile);
        generate(points, false, [&](double t, double s) { buffer.append(t, s); });
        RawSeries series = buffer.take();
        if (Order(state.range(1)) == Order::RandomPoints)
            shuffleEveryPoint(series);   // in place: no memory of its own
        chart.setSeries(std::move(series));
        chart.undoZoom();
        chart.replot(QCustomPlot::rpImmediateRefresh);
        perPoint = double(residentBytes() - before) / double(points);
        state.PauseTiming();
        chart.clearSeries();
        state.ResumeTiming();
    }
    state.counters["bytes_per_point"] = perPoint;
}

void BM_RawDataChartFrame(benchmark::State &state)
{
    RawDataChart chart;
    chart.resize(kWidth, kHeight);
    chart.show();
    chart.setSeries(makeSeries(std::size_t(state.range(0)), Order(state.range(1))));
    chart.replot(QCustomPlot::rpImmediateRefresh);
    for (auto _ : state)
        chart.replot(QCustomPlot::rpImmediateRefresh);
    state.counters["points"] = double(chart.series().size());
}

// What a load adds to reading the points: the summary, built once.
void BM_PointSummary(benchmark::State &state)
{
    const RawSeries series = makeSeries(std::size_t(state.range(0)), Order(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(PointSummary(series).memoryBytes());
}

// The reduction alone, without painting: the part that depends on the points.
void BM_ColumnPath(benchmark::State &state)
{
    const RawSeries series = makeSeries(std::size_t(state.range(0)), Order(state.range(1)));
    const PointSummary summary(series);
    PixelMapping view;
    view.xOrigin = summary.extents()->timeMinimum;
    view.xScale = kWidth / (summary.extents()->timeMaximum - summary.extents()->timeMinimum);
    view.yOrigin = summary.extents()->signalMinimum;
    view.yScale = -kHeight / (summary.extents()->signalMaximum - summary.extents()->signalMinimum);
    view.yOffset = kHeight;
    view.lastColumn = kWidth - 1;
    view.bottomRow = kHeight;
    std::size_t pathPoints = 0;
    for (auto _ : state)
        pathPoints = buildColumnPath(series, summary, view).size();
    state.counters["path_points"] = double(pathPoints);
}

void BM_QCPGraphFrame(benchmark::State &state)
{
    QCustomPlot plot;
    plot.resize(kWidth, kHeight);
    plot.show();
    QCPGraph *graph = plot.addGraph();
    graph->setAntialiased(false);
    graph->setPen(QPen(QColor(0, 255, 0), 0));
    {
        QVector<QCPGraphData> data;
        data.reserve(qsizetype(state.range(0)));
        generate(std::size_t(state.range(0)), false, [&](double t, double s) { data.append({t, s}); });
        graph->data()->set(data, true);
    }
    plot.rescaleAxes();
    plot.replot(QCustomPlot::rpImmediateRefresh);
    for (auto _ : state)
        plot.replot(QCustomPlot::rpImmediateRefresh);
    state.counters["points"] = double(graph->dataCount());
}

BENCHMARK(BM_ResidentBytesPerLoadedPoint)
    ->ArgNames({"points", "order"})
    ->Args({10'000'000, 0})
    ->Args({10'000'000, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointSummary)
    ->ArgNames({"points", "order"})
    ->ArgsProduct({{2'000'000}, {0, 2}})
    ->Unit(benchmark::kMillisecond);
// order: 0 sorted, 1 files shuffled, 2 every point at a random place.
BENCHMARK(BM_RawDataChartFrame)
    ->ArgNames({"points", "order"})
    ->ArgsProduct({{1'000'000, 10'000'000}, {0, 1}})
    ->ArgsProduct({{2'000'000}, {0, 2}})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnPath)
    ->ArgNames({"points", "order"})
    ->ArgsProduct({{1'000'000, 10'000'000}, {0, 1}})
    ->ArgsProduct({{2'000'000}, {0, 2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QCPGraphFrame)->ArgNames({"points"})->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CpuTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto chart = [&](const char *points, Order order) {
        return reporter.time(std::string("BM_RawDataChartFrame/points:") + points + "/order:"
                             + std::to_string(int(order)));
    };
    const auto graph = [&](const char *points) {
        return reporter.time(std::string("BM_QCPGraphFrame/points:") + points);
    };
    const Order sorted = Order::Sorted;
    const Order shuffled = Order::ShuffledFiles;
    std::printf("\nCPU time ratios of this run (goals: chart/QCPGraph at 10 M <= 0.2; 10 M frame / 1 M frame <= 2;\n"
                "2 M random order / 2 M sorted <= 2):\n");
    std::printf("  chart / QCPGraph, 1 M sorted:   %.3f\n", chart("1000000", sorted) / graph("1000000"));
    std::printf("  chart / QCPGraph, 10 M sorted:  %.3f\n", chart("10000000", sorted) / graph("10000000"));
    std::printf("  chart / QCPGraph, 10 M shuffled files vs sorted: %.3f\n",
                chart("10000000", shuffled) / graph("10000000"));
    std::printf("  chart 10 M / 1 M, sorted:       %.3f\n", chart("10000000", sorted) / chart("1000000", sorted));
    std::printf("  chart 10 M / 1 M, shuffled:     %.3f\n", chart("10000000", shuffled) / chart("1000000", shuffled));
    std::printf("  chart 2 M, random order / sorted: %.3f\n",
                chart("2000000", Order::RandomPoints) / chart("2000000", sorted));
    const auto summary = [&](Order order) {
        return reporter.time("BM_PointSummary/points:2000000/order:" + std::to_string(int(order)));
    };
    std::printf("Summary built once per load, 2 M points (beside read_bench's load of 2 M points):\n"
                "  sorted %.2f ms, random order %.2f ms\n",
                summary(sorted), summary(Order::RandomPoints));
    benchmark::Shutdown();
    return 0;
}
