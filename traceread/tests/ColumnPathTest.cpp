#include "core/ColumnPath.h"
#include "core/PointSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

// A view of kWidth x kHeight pixels at the origin over the given ranges.
PixelMapping viewOf(double timeMin, double timeMax, double signalMin, double signalMax)
{
    PixelMapping m;
    m.xOrigin = timeMin;
    m.xScale = kWidth / (timeMax - timeMin);
    m.xOffset = 0;
    m.yOrigin = signalMin;
    m.yScale = -kHeight / (signalMax - signalMin);
    m.yOffset = kHeight;
    m.firstColumn = 0;
    m.lastColumn = kWidth - 1;
    m.topRow = 0;
    m.bottomRow = kHeight;
    return m;
}

// Files of sorted points (a drifting baseline with noise), appended in the
// given file order.
RawSeries filesInOrder(const std::vector<int> &order, std::size_t pointsPerFile, std::mt19937 &random)
{
    std::normal_distribution<double> noise(0.0, 0.1);
    RawSeries series;
    for (int file : order) {
        for (std::size_t i = 0; i < pointsPerFile; ++i) {
            const double t = file + double(i) / double(pointsPerFile);
            series.times.push_back(t);
            series.signalValues.push_back(std::sin(t * 3.0) + noise(random));
        }
    }
    return series;
}

struct ColumnSpan
{
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void include(double y)
    {
        low = std::min(low, y);
        high = std::max(high, y);
    }
};

// Every visible column's span of pixel rows, by brute force over the points.
std::map<int, ColumnSpan> dataSpans(const RawSeries &series, const PixelMapping &m)
{
    std::map<int, ColumnSpan> spans;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const double x = (series.times[i] - m.xOrigin) * m.xScale + m.xOffset;
        if (x < m.firstColumn || x >= m.lastColumn + 1)
            continue;
        spans[int(std::floor(x))].include((series.signalValues[i] - m.yOrigin) * m.yScale + m.yOffset);
    }
    return spans;
}

std::map<int, ColumnSpan> pathSpans(const std::vector<QPointF> &path, const PixelMapping &m)
{
    std::map<int, ColumnSpan> spans;
    for (const QPointF &p : path) {
        if (p.x() < m.firstColumn || p.x() >= m.lastColumn + 1)
            continue;
        spans[int(std::floor(p.x()))].include(p.y());
    }
    return spans;
}

void expectSameSpans(const RawSeries &series, const PixelMapping &view)
{
    const PointSummary summary(series);
    const std::vector<QPointF> path = buildColumnPath(series, summary, view);
    const auto expected = dataSpans(series, view);
    const auto actual = pathSpans(path, view);
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto &[column, span] : expected) {
        ASSERT_TRUE(actual.count(column)) << column;
        EXPECT_EQ(actual.at(column).low, span.low) << column;
        EXPECT_EQ(actual.at(column).high, span.high) << column;
    }
}

TEST(PointSummary, BlocksHoldTheirPointsExtentsInLevels)
{
    RawSeries series;
    const std::size_t n = PointSummary::kLeafSize * PointSummary::kFanout * 3 + 5;
    for (std::size_t i = 0; i < n; ++i) {
        series.times.push_back(double(n - i));
        series.signalValues.push_back(i == 1000 ? 50.0 : double(i % 7));
    }
    const PointSummary summary(series);
    ASSERT_EQ(summary.levels().size(), 2u);
    EXPECT_EQ(summary.levels()[0].size(), PointSummary::kFanout * 3 + 1);
    EXPECT_EQ(summary.levels()[1].size(), 4u);
    const PointSummary::Block &leaf = summary.levels()[0][1000 / PointSummary::kLeafSize];
    EXPECT_EQ(leaf.signalMaximum, 50.0);
    const PointSummary::Block &last = summary.levels()[0].back();
    EXPECT_EQ(last.timeMinimum, 1.0);
    EXPECT_EQ(last.timeMaximum, 5.0);
    ASSERT_TRUE(summary.extents());
    EXPECT_EQ(summary.extents()->timeMinimum, 1.0);
    EXPECT_EQ(summary.extents()->timeMaximum, double(n));
    EXPECT_EQ(summary.extents()->signalMaximum, 50.0);
    EXPECT_LT(double(summary.memoryBytes()) / double(n), 0.5);
}

TEST(PointSummary, NonFinitePointsStayOutOfTheExtents)
{
    const double inf = std::numeric_limits<double>::infinity();
    RawSeries series{{1.0, 2.0, inf, 4.0}, {5.0, -inf, 1.0, 3.0}};
    const PointSummary summary(series);
    ASSERT_TRUE(summary.extents());
    EXPECT_EQ(summary.extents()->timeMaximum, 4.0);
    EXPECT_EQ(summary.extents()->signalMinimum, 3.0);
    EXPECT_FALSE(PointSummary(RawSeries{{inf}, {1.0}}).extents());
    EXPECT_FALSE(PointSummary(RawSeries{}).extents());
}

TEST(ColumnPath, EveryColumnShowsItsDataSpanForAnyFileOrder)
{
    std::mt19937 random(7);
    struct Case { const char *name; std::vector<int> files; std::size_t points; };
    const Case cases[] = {
        {"sorted", {0, 1, 2, 3}, 20000},
        {"newest first", {3, 2, 1, 0}, 20000},
        {"shuffled", {2, 0, 3, 1}, 20000},
        {"sparse", {1, 0}, 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RawSeries series = filesInOrder(c.files, c.points, random);
        expectSameSpans(series, viewOf(0.0, 4.0, -2.0, 2.0));        // everything
        expectSameSpans(series, viewOf(1.3, 1.31, -2.0, 2.0));       // deep into one file
        expectSameSpans(series, viewOf(2.9, 3.1, -2.0, 2.0));        // across a file boundary
    }
}

// n points anywhere in [0, 1) x [0, 1), in no order at all.
RawSeries randomPoints(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(0.0, 1.0);
    RawSeries series;
    for (int i = 0; i < n; ++i) {
        series.times.push_back(value(random));
        series.signalValues.push_back(value(random));
    }
    return series;
}

TEST(ColumnPath, FewPointsInRandomOrderShowEveryColumnsSpan)
{
    const RawSeries series = randomPoints(3000, 3);
    expectSameSpans(series, viewOf(0.0, 1.0, 0.0, 1.0));
    expectSameSpans(series, viewOf(0.25, 0.5, 0.0, 1.0));
}

TEST(ColumnPath, RandomOrderCostFollowsThePixelsAndEveryColumnKeepsItsSpan)
{
    const RawSeries series = randomPoints(200000, 5);
    for (const PixelMapping &view : {viewOf(0.0, 1.0, 0.0, 1.0), viewOf(0.4, 0.45, 0.2, 0.8)}) {
        const std::vector<ColumnRun> runs = buildColumnRuns(series, PointSummary(series), view);
        // A handful per column, not one per point.
        EXPECT_LE(runs.size(), std::size_t(16 * (kWidth + 4)));
        expectSameSpans(series, view);
    }
}

TEST(ColumnPath, LinesIntoAndOutOfACrowdedStretchAreTheTrueOnes)
{
    // A sorted stretch, 5000 points in random order within the middle fifth,
    // then a sorted stretch again.
    std::mt19937 random(9);
    std::uniform_real_distribution<double> value(0.0, 1.0);
    RawSeries series;
    for (int i = 0; i < 400; ++i) {
        series.times.push_back(i / 1000.0);
        series.signalValues.push_back(0.25);
    }
    for (int i = 0; i < 5000; ++i) {
        series.times.push_back(0.4 + 0.2 * value(random));
        series.signalValues.push_back(value(random));
    }
    for (int i = 600; i < 1000; ++i) {
        series.times.push_back(i / 1000.0);
        series.signalValues.push_back(0.75);
    }
    const PixelMapping view = viewOf(0.0, 1.0, 0.0, 1.0);
    const std::vector<ColumnRun> runs = buildColumnRuns(series, PointSummary(series), view);
    const auto pixel = [&](std::size_t i) {
        return QPointF((series.times[i] - view.xOrigin) * view.xScale + view.xOffset,
                       (series.signalValues[i] - view.yOrigin) * view.yScale + view.yOffset);
    };
    const auto runStartingAt = [&](std::size_t i) {
        return std::find_if(runs.begin(), runs.end(), [&](const ColumnRun &r) { return r.first == pixel(i); });
    };
    // Into the crowd: from the last sorted point to the first random one.
    const auto into = runStartingAt(400);
    ASSERT_NE(into, runs.end());
    ASSERT_NE(into, runs.begin());
    EXPECT_TRUE(into->joined);
    EXPECT_EQ(std::prev(into)->last, pixel(399));
    // Out of it: from the last random point to the first sorted one.
    const auto out = runStartingAt(5400);
    ASSERT_NE(out, runs.end());
    ASSERT_NE(out, runs.begin());
    EXPECT_TRUE(out->joined);
    EXPECT_EQ(std::prev(out)->last, pixel(5399));
    // Both sorted stretches are drawn in full: a run in each of their columns.
    for (int column : {10, 70, 130, 190}) {
        EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [&](const ColumnRun &r) {
            return r.joined && int(std::floor(r.first.x())) == column;
        })) << column;
    }
    EXPECT_LE(runs.size(), std::size_t(16 * (kWidth + 4)));
}

TEST(ColumnPath, OneSpikeInADenseColumnIsKept)
{
    RawSeries series;
    const std::size_t n = 200000;   // 1000 points per column
    for (std::size_t i = 0; i < n; ++i) {
        series.times.push_back(double(i) / double(n));
        series.signalValues.push_back(i == 123457 ? 0.9 : 0.0);
    }
    const PixelMapping view = viewOf(0.0, 1.0, -0.1, 1.0);
    const std::vector<QPointF> path = buildColumnPath(series, PointSummary(series), view);
    const double spikeY = (0.9 + 0.1) * view.yScale + view.yOffset;
    const auto spike = std::find_if(path.begin(), path.end(), [&](const QPointF &p) { return p.y() == spikeY; });
    ASSERT_NE(spike, path.end());
    EXPECT_EQ(int(spike->x()), int(123457.0 / n * kWidth));
    // The cost follows the pixels: a handful of points per column.
    EXPECT_LE(path.size(), std::size_t(4 * kWidth + 8));
}

TEST(ColumnPath, ZoomIntoTheOlderOfTwoFilesLoadedNewestFirstIsNotEmpty)
{
    std::mt19937 random(1);
    const RawSeries series = filesInOrder({1, 0}, 20000, random);
    const PixelMapping view = viewOf(0.2, 0.4, -2.0, 2.0);
    const std::vector<QPointF> path = buildColumnPath(series, PointSummary(series), view);
    const auto inside = std::count_if(path.begin(), path.end(), [&](const QPointF &p) {
        return p.x() >= 0 && p.x() < kWidth;
    });
    EXPECT_GE(inside, kWidth);
}

TEST(ColumnPath, LinesLeaveAndEnterTheViewWhereTheDataDo)
{
    // Three points: left of the view, inside, right of it; the segments
    // must keep their true slopes, so the outside points are kept exactly.
    RawSeries series{{-10.0, 0.5, 11.0}, {0.0, 1.0, 0.0}};
    const PixelMapping view = viewOf(0.0, 1.0, 0.0, 2.0);
    const std::vector<QPointF> path = buildColumnPath(series, PointSummary(series), view);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_DOUBLE_EQ(path[0].x(), -10.0 * kWidth);
    EXPECT_DOUBLE_EQ(path[1].x(), 0.5 * kWidth);
    EXPECT_DOUBLE_EQ(path[2].x(), 11.0 * kWidth);
}

TEST(ColumnPath, BlocksOutsideTheViewShrinkToTheirEnds)
{
    RawSeries series;
    for (int i = 0; i < 100000; ++i) {
        series.times.push_back(i);
        series.signalValues.push_back(i % 2 ? 50.0 : 60.0);   // far above the view
    }
    const std::vector<QPointF> path =
        buildColumnPath(series, PointSummary(series), viewOf(0.0, 100000.0, 0.0, 1.0));
    EXPECT_LT(path.size(), 1000u);
    EXPECT_EQ(path.front().y(), (60.0 - 0.0) * -kHeight + kHeight);
}

TEST(ColumnPath, NonFinitePointsAreSkipped)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    RawSeries series{{0.1, nan, 0.9}, {0.5, 0.5, nan}};
    series.times.push_back(0.5);
    series.signalValues.push_back(0.25);
    const std::vector<QPointF> path = buildColumnPath(series, PointSummary(series), viewOf(0.0, 1.0, 0.0, 1.0));
    ASSERT_EQ(path.size(), 2u);
    EXPECT_DOUBLE_EQ(path[1].x(), 100.0);
    EXPECT_TRUE(buildColumnPath(RawSeries{}, PointSummary{}, viewOf(0, 1, 0, 1)).empty());
    PixelMapping noColumns = viewOf(0, 1, 0, 1);
    noColumns.lastColumn = -100;   // a plot squeezed to nothing
    EXPECT_TRUE(buildColumnPath(series, PointSummary(series), noColumns).empty());
}

} // namespace
