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

// Every visible column's span of pixel rows, by brute force over the finite
// points whose x lies within reach of the column: in [c - reach, c + 1 + reach).
std::map<int, ColumnSpan> dataSpans(const RawSeries &series, const PixelMapping &m, double reach = 0.0)
{
    std::map<int, ColumnSpan> spans;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const double x = (series.times[i] - m.xOrigin) * m.xScale + m.xOffset;
        const double y = (series.signalValues[i] - m.yOrigin) * m.yScale + m.yOffset;
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        // The candidate columns (reach < 1); taking one twice changes nothing.
        for (const double c : {std::floor(x - reach), std::floor(x), std::floor(x + reach)}) {
            if (c >= m.firstColumn && c <= m.lastColumn && x >= c - reach && x < c + 1 + reach)
                spans[int(c)].include(y);
        }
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

void expectSameSpans(const RawSeries &series, const PointSummary &summary, const PixelMapping &view)
{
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

void expectSameSpans(const RawSeries &series, const PixelMapping &view)
{
    expectSameSpans(series, PointSummary(series), view);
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

// Enough points out of time order for the summary to gather them by time.
constexpr int kManyPoints = 300000;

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

TEST(PointSummary, GathersPointsByTimeOnlyWhenManyAreOutOfOrderWithinFiles)
{
    std::mt19937 random(5);
    struct Case
    {
        const char *name;
        RawSeries series;
        bool gathered;
    };
    const Case cases[] = {
        {"files in any order", filesInOrder({3, 9, 0, 14, 7, 1, 12, 5, 10, 2, 13, 6, 11, 4, 8}, 20000, random), false},
        {"few points in random order", randomPoints(5000, 1), false},
        {"many points in random order", randomPoints(kManyPoints, 1), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!PointSummary(c.series).timeBuckets().empty(), c.gathered);
    }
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

TEST(ColumnPath, ManyPointsInRandomOrderShowTheirColumnsSpansWithinAQuarterPixel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    constexpr double t0 = 45000.0;
    constexpr double days = 0.01;
    // Points in random order over `span` days from t0, a few of them not
    // finite; in the view of the first `days`, a spike and a dip 0.3 column
    // from the edge of their columns 77 and 120, beyond the reach of their
    // neighbours.
    const auto series = [&](double span) {
        RawSeries s = randomPoints(kManyPoints, 13);
        for (std::size_t i = 0; i < s.size(); ++i) {
            s.times[i] = t0 + s.times[i] * span;
            s.signalValues[i] = 0.25 + 0.5 * s.signalValues[i];
        }
        s.times[1000] = nan;
        s.signalValues[2000] = inf;
        s.times[3000] = -inf;
        s.times[4000] = t0 + 77.7 / kWidth * days;
        s.signalValues[4000] = 0.95;
        s.times[5000] = t0 + 120.3 / kWidth * days;
        s.signalValues[5000] = 0.05;
        return s;
    };
    const RawSeries minutes = series(days);
    const RawSeries instant = series(1e-9);   // closer than day numbers tell apart in buckets
    const PointSummary minutesSummary(minutes);
    const PointSummary instantSummary(instant);
    ASSERT_FALSE(minutesSummary.timeBuckets().empty());
    struct Case
    {
        const char *name;
        const RawSeries &series;
        const PointSummary &summary;
        PixelMapping view;
    };
    const Case cases[] = {
        {"everything", minutes, minutesSummary, viewOf(t0, t0 + days, 0.0, 1.0)},
        {"zoomed out", minutes, minutesSummary, viewOf(t0 - 5 * days, t0 + 6 * days, -1.0, 2.0)},
        {"part, signals beyond the view", minutes, minutesSummary,
         viewOf(t0 + 0.3 * days, t0 + 0.7 * days, 0.3, 0.7)},
        {"deep", minutes, minutesSummary, viewOf(t0 + 0.5 * days, t0 + 0.51 * days, 0.0, 1.0)},
        {"within a microsecond", instant, instantSummary, viewOf(t0, t0 + 1e-9, 0.0, 1.0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = pathSpans(buildColumnPath(c.series, c.summary, c.view), c.view);
        // Each column shows at least all of its own points...
        for (const auto &[column, own] : dataSpans(c.series, c.view)) {
            ASSERT_TRUE(drawn.count(column)) << column;
            EXPECT_LE(drawn.at(column).low, own.low) << column;
            EXPECT_GE(drawn.at(column).high, own.high) << column;
        }
        // ...and nothing beyond the points within a quarter column of it.
        const auto reachable = dataSpans(c.series, c.view, 0.25);
        for (const auto &[column, span] : drawn) {
            ASSERT_TRUE(reachable.count(column)) << column;
            EXPECT_GE(span.low, reachable.at(column).low) << column;
            EXPECT_LE(span.high, reachable.at(column).high) << column;
        }
    }
    // The lines between points out of order are left to the spans: a
    // handful, not a few for every column.
    const std::vector<ColumnRun> runs = buildColumnRuns(minutes, minutesSummary, cases[0].view);
    EXPECT_LT(std::count_if(runs.begin(), runs.end(), [](const ColumnRun &r) { return r.joined; }), kWidth / 4);
}

TEST(ColumnPath, LinesIntoAndOutOfACrowdedStretchAreTheTrueOnes)
{
    // A sorted stretch, points in random order within the middle fifth, then
    // a sorted stretch again; few points in random order are visited, many
    // are gathered by time.
    for (const int count : {5000, kManyPoints}) {
        SCOPED_TRACE(count);
        std::mt19937 random(9);
        std::uniform_real_distribution<double> value(0.0, 1.0);
        RawSeries series;
        for (int i = 0; i < 400; ++i) {
            series.times.push_back(i / 1000.0);
            series.signalValues.push_back(0.25);
        }
        for (int i = 0; i < count; ++i) {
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
        const std::size_t firstAfter = 400 + std::size_t(count);
        const auto out = runStartingAt(firstAfter);
        ASSERT_NE(out, runs.end());
        ASSERT_NE(out, runs.begin());
        EXPECT_TRUE(out->joined);
        EXPECT_EQ(std::prev(out)->last, pixel(firstAfter - 1));
        // Both sorted stretches are drawn in full: a run in each of their columns.
        for (int column : {10, 70, 130, 190}) {
            EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [&](const ColumnRun &r) {
                return r.joined && int(std::floor(r.first.x())) == column;
            })) << column;
        }
        EXPECT_LE(runs.size(), std::size_t(16 * (kWidth + 4)));
    }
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
