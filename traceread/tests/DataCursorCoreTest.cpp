/*
 * Checks what a data cursor needs: finding the point nearest to the mouse, keeping the summary
 * that the search relies on up to date, and writing the point's time and signal as text. The
 * search is tried on a small series with known answers and then on large random ones, where a
 * plain scan of all points gives the expected result. Both use the same 400 by 200 pixel view,
 * built by viewOf() from a time range and a signal range.
 */
#include "core/CursorReadout.h"
#include "core/NearestPointSearch.h"
#include "core/PointSummary.h"

#include "TwoRecordings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 200;

// Rows count downwards, so the signal's scale is negative and the offset puts signalMin at the
// bottom. For viewOf(0, 1, 0, 1), signal 0 falls on y = 200, signal 1 on y = 0 and time 0.5 on x =
// 200.
PixelMapping viewOf(double timeMin, double timeMax, double signalMin, double signalMax)
{
    PixelMapping m;
    m.xOrigin = timeMin;
    m.xScale = kWidth / (timeMax - timeMin);
    m.yOrigin = signalMin;
    m.yScale = -kHeight / (signalMax - signalMin);
    m.yOffset = kHeight;
    m.lastColumn = kWidth - 1;
    m.bottomRow = kHeight - 1;
    return m;
}

// Written out here, not taken from the search: every visible finite point, nearest first.
std::optional<std::size_t> nearestByScan(const RawSeries &s, const PixelMapping &m, QPointF p)
{
    std::optional<std::size_t> found;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double x = (s.times[i] - m.xOrigin) * m.xScale + m.xOffset;
        const double y = (s.signalValues[i] - m.yOrigin) * m.yScale + m.yOffset;
        // The bounds are asked for positively and then negated so that NaN, which fails every
        // comparison, is skipped as well. The extra pixel admits points exactly on the edge:
        // timeMax lands on x = 400, one past the last column.
        if (!(x >= m.firstColumn && x <= m.lastColumn + 1 && y >= m.topRow - 1 && y <= m.bottomRow + 1))
            continue;
        const double d = std::hypot(x - p.x(), y - p.y());
        // Of equally near points the first one stays.
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

TEST(NearestPoint, KnownPointsOfTwoFilesWithAGap)
{
    const RawSeries s = twoRecordings();
    const PointSummary summary(s);
    // 45356.5 .. 45356.5 + 64 min over 400 px; signal -1 .. 15 over 200 px.
    const PixelMapping m = viewOf(45356.5, 45356.5 + 64 / 1440.0, -1, 15);
    // That is 6.25 pixels per minute and 12.5 per signal unit. The nearest point is measured in
    // pixels, so one unit of signal weighs as much as two minutes.
    const double pxPerMinute = kWidth / 64.0;
    const double pxPerUnit = kHeight / 16.0;
    // Turns minutes and signal into a mouse position: at(0, 0) is (0, 187.5) and at(64, 14) is
    // (400, 12.5). The case at minute -3 puts the mouse at x = -18.75, outside the view, and still
    // expects an answer.
    const auto at = [&](double minute, double signal) {
        return QPointF(minute * pxPerMinute, kHeight - (signal + 1) * pxPerUnit);
    };
    struct Case { const char *what; QPointF mouse; std::size_t expected; };
    const Case cases[] = {
        {"first point", at(0, 0), 0},
        {"left of the first point", at(-3, 0), 0},
        {"last point", at(64, 14), 9},
        {"between two points, nearer the second", at(2.7, 2.6), 3},
        {"between two points, nearer the first", at(2.3, 2.4), 2},
        {"in the gap, near the end of the first file", at(10, 4), 4},
        {"in the gap, near the start of the second", at(55, 10), 5},
        {"under the fourth point, nearer the third", at(3.0, 1.5), 2},
    };
    for (const Case &c : cases) {
        const auto found = nearestPoint(s, summary, m, c.mouse);
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(*found, c.expected) << c.what;
    }
}

// Finding nothing is an empty optional, not an index, both for a series without points and for a
// view that lies far from all of them.
TEST(NearestPoint, NothingForAnEmptySeriesOrAViewWithoutPoints)
{
    const RawSeries empty;
    EXPECT_FALSE(nearestPoint(empty, PointSummary(empty), viewOf(0, 1, 0, 1), {10, 10}));
    const RawSeries s = twoRecordings();
    EXPECT_FALSE(nearestPoint(s, PointSummary(s), viewOf(1000, 1001, 0, 1), {10, 10}));
    // Points left and right of the view do not count, however near.
    EXPECT_EQ(nearestPoint(s, PointSummary(s), viewOf(45356.5 + 1.5 / 1440, 45356.5 + 3.5 / 1440, -1, 15), {0, 0}),
              std::optional<std::size_t>(2));
}

TEST(NearestPoint, AgreesWithAScanOfEveryPoint)
{
    // A fixed seed repeats the same series and mouse positions, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    struct Layout { const char *what; std::size_t points; bool shuffled; };
    // The last has enough points out of order for time buckets, and so for the index.
    for (const Layout layout : {Layout{"in time order", 50000, false}, Layout{"random order", 50000, true},
                                Layout{"random order, time buckets", 300000, true}}) {
        RawSeries s;
        for (std::size_t i = 0; i < layout.points; ++i) {
            const double t = layout.shuffled ? uniform(random) : double(i) / double(layout.points);
            s.times.push_back(45000 + t);
            s.signalValues.push_back(std::sin(t * 40) + uniform(random) * 0.2);
        }
        // An infinite signal has no place on the screen. The scan drops it by its bounds, and the
        // search must do likewise.
        s.signalValues[123] = std::numeric_limits<double>::infinity();
        const PointSummary summary(s);
        const OutOfOrderIndex index(s, summary);
        // Makes sure the layouts cover both paths: at 50000 points the index is empty even in
        // random order, at 300000 it is filled. Should that limit move, this fails rather than
        // letting the indexed search go untested.
        EXPECT_EQ(index.empty(), layout.points < 300000) << layout.what;
        // The first view shows the whole day, with 125 or 750 points to a column. The second shows
        // a hundredth of it, some 500 or 3000 points, many of them cut off above and below.
        for (const PixelMapping &m : {viewOf(45000, 45001, -1.5, 1.5), viewOf(45000.3, 45000.31, 0, 1)}) {
            for (int k = 0; k < 40; ++k) {
                const QPointF mouse(uniform(random) * kWidth, uniform(random) * kHeight);
                const auto expected = nearestByScan(s, m, mouse);
                const auto found = nearestPoint(s, summary, m, mouse, &index);
                // Both must agree on whether there is a point at all; after this, a missing found
                // means that expected is missing too and there is no distance to compare.
                ASSERT_EQ(found.has_value(), expected.has_value()) << layout.what;
                if (!found)
                    continue;
                // Equally near points may differ; their distance may not.
                const auto distance = [&](std::size_t i) {
                    return std::hypot((s.times[i] - m.xOrigin) * m.xScale - mouse.x(),
                                      (s.signalValues[i] - m.yOrigin) * m.yScale + m.yOffset - mouse.y());
                };
                EXPECT_NEAR(distance(*found), distance(*expected), 1e-9) << layout.what;
            }
        }
    }
}

// Grows a series piece by piece and demands the same summary, level by level, as one built in a
// single go.
TEST(PointSummaryAppend, PiecesAddedAtTheEndSummariseAsTheWholeSeries)
{
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 1.0);
    RawSeries whole;
    for (int i = 0; i < 100000; ++i) {
        whole.times.push_back(45000 + i / 86400.0);
        whole.signalValues.push_back(noise(random));
    }
    const PointSummary expected(whole);
    RawSeries growing;
    PointSummary summary(growing);
    std::size_t at = 0;
    // The sizes add up to 100000 and take the series through 1, 128, 129, 429, 5429 and 5431
    // points, so append() meets an empty start, single points and large blocks. A changed size
    // must be balanced by another.
    for (std::size_t piece : {1u, 127u, 1u, 300u, 5000u, 2u, 94569u}) {
        growing.times.insert(growing.times.end(), whole.times.begin() + at, whole.times.begin() + at + piece);
        growing.signalValues.insert(growing.signalValues.end(), whole.signalValues.begin() + at,
                                    whole.signalValues.begin() + at + piece);
        at += piece;
        // Receives the whole grown series, not just the new piece.
        summary.append(growing);
    }
    ASSERT_EQ(at, whole.size());
    ASSERT_EQ(summary.pointCount(), expected.pointCount());
    // These counts stop the test when they differ, because the loops below index both summaries by
    // the expected sizes.
    ASSERT_EQ(summary.levels().size(), expected.levels().size());
    for (std::size_t level = 0; level < expected.levels().size(); ++level) {
        ASSERT_EQ(summary.levels()[level].size(), expected.levels()[level].size());
        for (std::size_t i = 0; i < expected.levels()[level].size(); ++i) {
            // Exact equality is fair here: a minimum or maximum is one of the input values, picked
            // and not calculated.
            EXPECT_EQ(summary.levels()[level][i].timeMaximum, expected.levels()[level][i].timeMaximum);
            EXPECT_EQ(summary.levels()[level][i].signalMinimum, expected.levels()[level][i].signalMinimum);
        }
    }
    EXPECT_EQ(summary.extents()->timeMaximum, 45000 + 99999 / 86400.0);
    EXPECT_EQ(summary.extents()->signalMaximum, expected.extents()->signalMaximum);
}

// The text starts from three significant digits and gains more only until the value reads
// differently from its neighbours.
TEST(CursorReadout, SignalDigitsTellThePointFromItsNeighbours)
{
    const QLocale c = QLocale::c();
    // A missing neighbour stands for the first or last point of a series.
    struct Case { double value; std::optional<double> previous, next; const char *expected; };
    // Against 1.23457, five digits would show 1.2346 for both, so the second case needs six. A
    // neighbour of equal value asks for no extra digits, as no number of them could tell the two
    // apart. Trailing zeros are dropped, which is why 0.1 stays short even beside 0.1 + 1e-16.
    const Case cases[] = {
        {1.23456, 0.5, 2.5, "1.23"},
        {1.23456, 1.23457, 2.5, "1.23456"},
        {1.23456, 1.2346, std::nullopt, "1.23456"},
        {1.23456, 1.23456, 1.23456, "1.23"},
        {0.1, std::nullopt, 0.1 + 1e-16, "0.1"},
        {0.1 + 1e-16, 0.1, std::nullopt, "0.1000000000000001"},
        {-42, -41, -43, "-42"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(cursorSignalText(k.value, k.previous, k.next, c), QLatin1String(k.expected)) << k.expected;
    EXPECT_EQ(cursorSignalText(1.23456, 0.5, 2.5, QLocale(QLocale::German, QLocale::Germany)), "1,23");
}

TEST(CursorReadout, TimeToTheMillisecondInTheLocale)
{
    // A double near 45356 resolves less than a microsecond of a day, so the quarter second
    // survives the sum.
    const double day = 45356 + (14 * 3600 + 7 * 60 + 9.25) / 86400.0;   // 5 March 2024 14:07:09.250
    EXPECT_EQ(cursorTimeText(day, QLocale(QLocale::English, QLocale::UnitedKingdom)), "05/03/2024 14:07:09.250");
    EXPECT_EQ(cursorTimeText(day, QLocale(QLocale::German, QLocale::Germany)), "05.03.24 14:07:09,250");
    // A number far beyond any calendar date gives an empty text.
    EXPECT_EQ(cursorTimeText(1e200), QString());
}

} // namespace
