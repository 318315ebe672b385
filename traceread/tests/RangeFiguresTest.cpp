/*
 * Checks RangeFigureFinder against slow reference figures worked out in long double from every
 * point. Each test builds a RawSeries, makes a PointSummary of it and passes both to a finder with
 * a time range or two baseline points. Brute sorts the same series by time and computes the
 * reference; expectSame and near then compare counts and indices exactly and sums within a
 * relative tolerance. The summary has to keep up with the series, so the test that adds points
 * calls append after each batch. Random series come from generators with fixed seeds, so the order
 * of the calls decides what each series holds.
 */
#include "core/PointSummary.h"
#include "core/RangeFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <random>

namespace {

constexpr double kNoon = 45356.5;              // 5 March 2024, 12:00
// A power of two, so kNoon + i * kStep is not rounded: 45356.5 needs 16 bits before the point and
// the step 16 after it, 32 in all against the 53 of a double. The tests rely on this when they
// look up or compare times with ==.
constexpr double kStep = 1.0 / 65536.0;        // 1.318359375 s, exact in a day number
// Share of the reference by which a figure may differ. The peak area test applies it to the sum of
// two larger areas instead.
constexpr double kRelative = 1e-12;

// Neumaier's compensated sum in extended precision.
class CompensatedSum
{
public:
    void add(long double x)
    {
        const long double t = m_sum + x;
        // The larger operand survives the addition, so the digits lost are those of the smaller
        // one, and subtracting in this order recovers them. Adding 1, 1e100, 1, -1e100 leaves
        // m_sum at 0 and m_compensation at 2, which is the true sum; a plain sum would give 0.
        m_compensation += std::fabs(m_sum) >= std::fabs(x) ? (m_sum - t) + x : (x - t) + m_sum;
        m_sum = t;
    }
    long double value() const { return m_sum + m_compensation; }

private:
    long double m_sum = 0.0L;
    long double m_compensation = 0.0L;
};

// Indices count in the series as it was loaded, not in time order. With a count of 0 the other
// members stay at 0 and mean nothing.
struct Reference
{
    std::size_t count = 0;
    std::size_t first = 0, last = 0, minimum = 0, maximum = 0;   // indices
    long double sum = 0, mean = 0, deviation = 0, area = 0;
};

// Every finite point of the series with its time in [from, to], listed by
// time (equal times in data order) and summed with compensation.
class Brute
{
public:
    explicit Brute(const RawSeries &s) : m_s(s)
    {
        // A point is dropped if either its time or its signal is not finite. A NaN time would also
        // break the strict ordering that the sort below needs.
        for (std::size_t i = 0; i < s.size(); ++i)
            if (std::isfinite(s.times[i]) && std::isfinite(s.signalValues[i]))
                m_byTime.push_back(i);
        // The indices go in ascending and the sort is stable, which is what keeps equal times in
        // data order. The first and last index and the ties between extremes depend on it.
        std::stable_sort(m_byTime.begin(), m_byTime.end(),
                         [&s](std::size_t a, std::size_t b) { return s.times[a] < s.times[b]; });
    }

    // Both ends belong to the range, so from == to still finds the points at that time. A reversed
    // range finds none.
    std::vector<std::size_t> between(double from, double to) const
    {
        std::vector<std::size_t> in;
        for (std::size_t i : m_byTime)
            if (m_s.times[i] >= from && m_s.times[i] <= to)
                in.push_back(i);
        return in;
    }

    Reference figures(double from, double to) const
    {
        Reference r;
        const std::vector<std::size_t> in = between(from, to);
        r.count = in.size();
        if (in.empty())
            return r;
        r.first = in.front();
        r.last = in.back();
        // Both extremes start at the earliest point and move only on a strictly smaller or larger
        // signal, so among equal values the first in time order wins. Signals 3, 1, 1 give the
        // minimum at the second point.
        r.minimum = r.maximum = in.front();
        CompensatedSum sum, squares, area;
        for (std::size_t k = 0; k < in.size(); ++k) {
            const double y = m_s.signalValues[in[k]];
            sum.add(y);
            if (y < m_s.signalValues[r.minimum])
                r.minimum = in[k];
            if (y > m_s.signalValues[r.maximum])
                r.maximum = in[k];
            if (k > 0) {
                const std::size_t p = in[k - 1];
                // One trapezoid between neighbours in time: the width in days times the mean of
                // the two signals. The operands are widened before the subtraction and the
                // addition, so neither is rounded to double. A gap between files counts as one
                // wide trapezoid, and points with equal times add nothing.
                area.add(0.5L * ((long double)m_s.times[in[k]] - m_s.times[p]) *
                         ((long double)m_s.signalValues[p] + y));
            }
        }
        r.sum = sum.value();
        r.mean = r.sum / in.size();
        // The deviations need the finished mean, hence a second pass. Summing squares of the raw
        // signals and subtracting afterwards would lose digits when the mean is large against the
        // spread.
        for (std::size_t i : in)
            squares.add(((long double)m_s.signalValues[i] - r.mean) * ((long double)m_s.signalValues[i] - r.mean));
        // Sample deviation, with n - 1 as the divisor; one point would divide by zero. The 0 set
        // in that case is not compared, since expectSame then wants no deviation at all.
        r.deviation = in.size() > 1 ? std::sqrt(squares.value() / (in.size() - 1)) : 0.0L;
        // Times are in days, so the area is turned into signal times seconds.
        r.area = area.value() * 86400.0L;
        return r;
    }

    // Times of points in time order, for ranges that end on points.
    double timeAt(std::size_t k) const { return m_s.times[m_byTime[k]]; }
    // Number of finite points, which can be smaller than the size of the series. It bounds the
    // argument of timeAt.
    std::size_t size() const { return m_byTime.size(); }

private:
    // Held by reference: the series must outlive this object and stay unchanged, because m_byTime
    // is built once in the constructor.
    const RawSeries &m_s;
    std::vector<std::size_t> m_byTime;
};

::testing::AssertionResult near(double value, long double reference)
{
    const long double difference = std::fabs(value - reference);
    // The bound shrinks with the reference: for 45 it is 4.5e-11, and for 0 only an exact 0
    // passes. A NaN value fails, since the comparison is then false.
    if (difference <= kRelative * std::fabs(reference))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << value << " against " << (double)reference << ", relative difference "
                                         << (double)(difference / std::fabs(reference));
}

void expectSame(const RawSeries &s, const std::optional<RangeFigures> &f, const Reference &r, const std::string &what)
{
    if (r.count == 0) {
        EXPECT_FALSE(f) << what;
        return;
    }
    // A fatal assertion in a helper leaves only the helper, so the caller goes on with its next
    // range. It must come before f is dereferenced below.
    ASSERT_TRUE(f) << what;
    EXPECT_EQ(f->count, r.count) << what;
    EXPECT_EQ(f->first.index, r.first) << what;
    EXPECT_EQ(f->last.index, r.last) << what;
    EXPECT_EQ(f->minimum.index, r.minimum) << what;
    EXPECT_EQ(f->minimum.signal, s.signalValues[r.minimum]) << what;
    EXPECT_EQ(f->minimum.time, s.times[r.minimum]) << what;
    EXPECT_EQ(f->maximum.index, r.maximum) << what;
    EXPECT_EQ(f->maximum.signal, s.signalValues[r.maximum]) << what;
    EXPECT_EQ(f->maximum.time, s.times[r.maximum]) << what;
    EXPECT_TRUE(near(f->sum, r.sum)) << what << " sum";
    EXPECT_TRUE(near(f->mean, r.mean)) << what << " mean";
    // A deviation needs two points. For a single one the finder must return an empty optional and
    // an area of exactly 0.
    if (r.count > 1) {
        ASSERT_TRUE(f->standardDeviation) << what;
        EXPECT_TRUE(near(*f->standardDeviation, r.deviation)) << what << " deviation";
        EXPECT_TRUE(near(f->area, r.area)) << what << " area";
    } else {
        EXPECT_FALSE(f->standardDeviation) << what;
        EXPECT_EQ(f->area, 0.0) << what;
    }
}

// The series kinds the figures must get right, each built from its own rule.
struct Kind
{
    const char *name;
    // The generator is passed by reference and runs on from one kind to the next, so a kind added
    // in the middle changes the random data of those after it.
    std::function<RawSeries(std::mt19937_64 &)> make;
};

// A random walk with evenly spaced times: each signal is the one before plus a normal step, and
// signalBase itself is never stored. The noise must be above zero, as the normal distribution
// requires.
RawSeries file(std::mt19937_64 &random, std::size_t n, double start, double signalBase, double noise)
{
    std::normal_distribution<double> jitter(0.0, noise);
    RawSeries s;
    double y = signalBase;
    for (std::size_t i = 0; i < n; ++i) {
        s.times.push_back(start + double(i) * kStep);
        y += jitter(random);
        s.signalValues.push_back(y);
    }
    return s;
}

// The two arguments must be different objects, because a vector may not insert a range of its own
// elements. The kind that loads one file twice therefore makes a copy first.
void appendTo(RawSeries &into, const RawSeries &part)
{
    into.times.insert(into.times.end(), part.times.begin(), part.times.end());
    into.signalValues.insert(into.signalValues.end(), part.signalValues.begin(), part.signalValues.end());
}

// The range test and the peak test both run every entry. An entry needs at least two finite
// points, or the picks by position in compareOnRanges have no valid bounds.
const Kind kKinds[] = {
    {"one file in time order", [](std::mt19937_64 &r) { return file(r, 70000, kNoon, 0.05, 0.01); }},
    {"two files with a gap",
     [](std::mt19937_64 &r) {
         RawSeries s = file(r, 20000, kNoon, 0.1, 0.02);
         appendTo(s, file(r, 30000, kNoon + 1.0, -3.0, 0.5));
         return s;
     }},
    {"files loaded newest first",
     [](std::mt19937_64 &r) {
         RawSeries s;
         // The longest file has 9000 + 517 * 5 = 11585 points, about 0.18 day, so files that start
         // 0.25 day apart do not overlap.
         for (int f = 5; f >= 0; --f)
             appendTo(s, file(r, 9000 + 517 * f, kNoon + f * 0.25, f, 0.1));
         return s;
     }},
    {"points in random order, repeated times",
     [](std::mt19937_64 &r) {
         RawSeries s = file(r, 30000, kNoon, 1.0, 1.0);
         // Every seventh point takes the time of an earlier one, and the copies chain: point 7
         // takes the time of point 3, then point 14 that of point 7, so all three share one time.
         for (std::size_t i = 0; i < s.size(); i += 7)
             s.times[i] = s.times[i / 2];
         // A Fisher-Yates shuffle. Time and signal are swapped together so that each point keeps
         // its pair.
         for (std::size_t i = s.size() - 1; i > 0; --i) {
             const std::size_t j = std::uniform_int_distribution<std::size_t>(0, i)(r);
             std::swap(s.times[i], s.times[j]);
             std::swap(s.signalValues[i], s.signalValues[j]);
         }
         return s;
     }},
    {"the same file loaded twice",
     [](std::mt19937_64 &r) {
         RawSeries s = file(r, 12000, kNoon, 2.0, 0.3);
         const RawSeries copy = s;
         appendTo(s, copy);
         return s;
     }},
    {"signals near the reader's limits",
     [](std::mt19937_64 &r) {
         RawSeries s = file(r, 40000, kNoon, 0.0, 1.0);
         std::uniform_int_distribution<int> pick(0, 3);
         std::uniform_real_distribution<double> unit(-1.0, 1.0);
         // Only the times of the walk are kept; every signal is replaced. Values near 1e249 have
         // squares near 1e498, beyond the range of a double, so the reference needs a long double
         // with a wider exponent.
         for (double &y : s.signalValues) {
             switch (pick(r)) {
             case 0: y = 1e249 * unit(r); break;
             case 1: y = 1e-300 * unit(r); break;
             case 2: y = std::numeric_limits<double>::denorm_min() * std::floor(100 * unit(r)); break;
             default: y = -9.99e248; break;
             }
         }
         return s;
     }},
    {"large values with a small spread",
     [](std::mt19937_64 &r) { return file(r, 50000, kNoon, 1e6, 1e-3); }},
    {"points that are not finite among them",
     [](std::mt19937_64 &r) {
         RawSeries s = file(r, 20000, kNoon, 0.0, 1.0);
         // The step of 997 changes both i % 2 and i % 3, so all combinations occur: point 3 gets
         // an infinite time, 1000 a NaN signal, 1997 a NaN time and 2994 an infinite signal.
         for (std::size_t i = 3; i < s.size(); i += 997)
             (i % 2 ? s.times[i] : s.signalValues[i]) = i % 3 ? std::nan("") : std::numeric_limits<double>::infinity();
         return s;
     }},
};

// Random ranges, ranges that end exactly on points, and ranges of one and two points.
void compareOnRanges(const RawSeries &s, const PointSummary &summary, RangeFigureFinder &finder,
                     std::mt19937_64 &random, const char *name)
{
    const Brute brute(s);
    const double lowest = brute.timeAt(0), highest = brute.timeAt(brute.size() - 1);
    std::uniform_real_distribution<double> anyTime(lowest - 0.01, highest + 0.01);
    // The upper bound is the last position but one, so that at + 1 below is still a valid
    // position. The last point is reached by the closing check over the whole series.
    std::uniform_int_distribution<std::size_t> anyPoint(0, brute.size() - 2);
    for (int k = 0; k < 60; ++k) {
        double from = anyTime(random), to = anyTime(random);
        if (k % 3 == 1) {
            from = brute.timeAt(anyPoint(random));
            to = brute.timeAt(anyPoint(random));
        } else if (k % 3 == 2) {
            const std::size_t at = anyPoint(random);
            from = brute.timeAt(at);
            to = brute.timeAt(at + (k % 2));   // one point, or two (more where times repeat)
        }
        if (from > to)
            std::swap(from, to);
        expectSame(s, finder.figures(s, summary, from, to), brute.figures(from, to),
                   std::string(name) + " over " + std::to_string(from) + ".." + std::to_string(to));
    }
    expectSame(s, finder.figures(s, summary, lowest, highest), brute.figures(lowest, highest),
               std::string(name) + ", all");
}

TEST(RangeFigures, AgreeWithCompensatedSumsOverEveryPoint)
{
    std::mt19937_64 random(2024);
    for (const Kind &kind : kKinds) {
        const RawSeries s = kind.make(random);
        const PointSummary summary(s);
        // One finder answers all 61 ranges of a series, so an answer that depended on an earlier
        // range would show up as a difference.
        RangeFigureFinder finder;
        compareOnRanges(s, summary, finder, random, kind.name);
    }
}

TEST(RangeFigures, AgreeAfterPointsAreAdded)
{
    // Follow adds points at the end: to a series in time order, to one out of
    // order whose new points come later, and to one where they go back.
    std::mt19937_64 random(7);
    struct Case { const char *name; RawSeries start; RawSeries added; };
    RawSeries newestFirst = file(random, 3000, kNoon + 1, 5.0, 0.1);
    appendTo(newestFirst, file(random, 3000, kNoon, 1.0, 0.1));
    // The points added in the first case start at step 5000, one after the last of the 5000 there
    // already, so that series stays in time order throughout.
    Case cases[] = {
        {"in time order", file(random, 5000, kNoon, 0.0, 0.2), file(random, 9000, kNoon + 5000 * kStep, 0.0, 0.2)},
        {"newest first, then later points", newestFirst, file(random, 7000, kNoon + 2, 3.0, 0.1)},
        {"newest first, then earlier points", newestFirst, file(random, 7000, kNoon - 1, 3.0, 0.1)},
    };
    for (Case &c : cases) {
        RawSeries s = c.start;
        PointSummary summary(s);
        RangeFigureFinder finder;
        ASSERT_TRUE(finder.figures(s, summary, -1e9, 1e9));   // made before the points come
        // Points come in batches of 1500: six for the 9000 added points, five for the 7000, the
        // last of those with 1000. std::min keeps the final batch inside the data.
        for (std::size_t at = 0; at < c.added.size(); at += 1500) {
            const std::size_t n = std::min<std::size_t>(1500, c.added.size() - at);
            s.times.insert(s.times.end(), c.added.times.begin() + at, c.added.times.begin() + at + n);
            s.signalValues.insert(s.signalValues.end(), c.added.signalValues.begin() + at,
                                  c.added.signalValues.begin() + at + n);
            // Called with the whole series, once both vectors have grown to the same length.
            summary.append(s);
        }
        compareOnRanges(s, summary, finder, random, c.name);
    }
}

TEST(RangeFigures, ConstantSignalHasNoSpreadAndItsOwnMean)
{
    // Raw sums of squares lose every digit here; the figures must not.
    for (const double value : {0.1, 1e8 + 0.3, -7.25e200, 3e-310}) {
        RawSeries s;
        for (int i = 0; i < 100000; ++i) {
            s.times.push_back(kNoon + i * kStep);
            s.signalValues.push_back(value);
        }
        const PointSummary summary(s);
        RangeFigureFinder finder;
        // The range ends exactly on points 17 and 99000, both included, which makes 99000 - 17 + 1
        // = 98984 points.
        const auto f = finder.figures(s, summary, kNoon + 17 * kStep, kNoon + 99000 * kStep);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->count, 98984u);
        // Compared exactly, without the tolerance of near: a rounded mean would also leave a small
        // spread where 0 is expected. All signals are equal, so both extremes must be the first
        // point in the range, 17.
        EXPECT_EQ(f->mean, value);
        ASSERT_TRUE(f->standardDeviation);
        EXPECT_EQ(*f->standardDeviation, 0.0) << value;
        EXPECT_EQ(f->minimum.index, 17u);
        EXPECT_EQ(f->maximum.index, 17u);
    }
}

TEST(RangeFigures, NothingOutsideThePointsOrForAReversedRange)
{
    RawSeries s;
    for (int i = 0; i < 10; ++i) {
        s.times.push_back(kNoon + i * kStep);
        s.signalValues.push_back(i);
    }
    const PointSummary summary(s);
    RangeFigureFinder finder;
    // In turn: before the first point, after the last one at step 9, between steps 3 and 4,
    // reversed although both ends lie on points, and a series without points.
    EXPECT_FALSE(finder.figures(s, summary, kNoon - 1, kNoon - kStep));
    EXPECT_FALSE(finder.figures(s, summary, kNoon + 9.5 * kStep, kNoon + 20 * kStep));
    EXPECT_FALSE(finder.figures(s, summary, kNoon + 3.2 * kStep, kNoon + 3.8 * kStep));
    EXPECT_FALSE(finder.figures(s, summary, kNoon + 5 * kStep, kNoon + 4 * kStep));
    EXPECT_FALSE(finder.figures(RawSeries{}, PointSummary{}, kNoon, kNoon + 1));
}

// A triangle five high and ten steps wide standing on a line rising from 1 to 3.
RawSeries peakOnASlope()
{
    RawSeries s;
    for (int i = -20; i <= 30; ++i) {
        s.times.push_back(kNoon + i * kStep);
        // The line reaches 1 at step 0 and 3 at step 10. The triangle adds 0 at those two steps
        // and 5 at step 5, where the signal is 2 + 5 = 7.
        const double base = 1.0 + 0.2 * i;
        s.signalValues.push_back(i >= 0 && i <= 10 ? base + (5 - std::abs(i - 5)) : base);
    }
    return s;
}

TEST(RangeFigures, PeakAreaAndHeightAboveTheBaseline)
{
    const double seconds = kStep * 86400.0;   // 1.318359375
    struct Case { const char *what; RawSeries s; };
    RawSeries reversed = peakOnASlope();
    std::reverse(reversed.times.begin(), reversed.times.end());
    std::reverse(reversed.signalValues.begin(), reversed.signalValues.end());
    const Case cases[] = {{"in time order", peakOnASlope()}, {"in reverse data order", reversed}};
    for (const Case &c : cases) {
        const PointSummary summary(c.s);
        RangeFigureFinder finder;
        // Finds a point by its exact time, so it works in either data order: step 0 is index 20 in
        // time order and index 30 in the reversed series. The step must lie between -20 and 30, or
        // the search ends past the data.
        const auto pointAtStep = [&](int step) {
            const auto at = std::find(c.s.times.begin(), c.s.times.end(), kNoon + step * kStep) - c.s.times.begin();
            return SeriesPoint{std::size_t(at), c.s.times[at], c.s.signalValues[at]};
        };
        const SeriesPoint a = pointAtStep(0), b = pointAtStep(10);
        // The two baseline points may be given in either order and must yield the same peak.
        for (const auto &[first, second] : {std::pair{a, b}, std::pair{b, a}}) {
            const auto p = finder.peak(c.s, summary, first, second);
            ASSERT_TRUE(p) << c.what;
            // Triangle: half of ten steps times five.
            EXPECT_DOUBLE_EQ(p->area, 25.0 * seconds) << c.what;
            EXPECT_DOUBLE_EQ(p->height, 5.0) << c.what;
            EXPECT_EQ(p->peak.time, kNoon + 5 * kStep) << c.what;
            EXPECT_DOUBLE_EQ(p->peak.signal, 7.0) << c.what;
        }
        // The trace itself over the same points: the trapezoid under the baseline (10 steps x 2) and the triangle.
        const auto f = finder.figures(c.s, summary, a.time, b.time);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->count, 11u);
        EXPECT_DOUBLE_EQ(f->area, 45.0 * seconds) << c.what;
        // A baseline under a flat stretch: no peak, no area.
        const auto flat = finder.peak(c.s, summary, pointAtStep(-20), pointAtStep(-1));
        ASSERT_TRUE(flat);
        // The expected value is 0, where a relative tolerance would demand an exact match, so the
        // bound is absolute.
        EXPECT_NEAR(flat->area, 0.0, 1e-12);
        EXPECT_NEAR(flat->height, 0.0, 1e-12);
        EXPECT_FALSE(finder.peak(c.s, summary, a, a)) << "A and B at one time";
    }
}

TEST(RangeFigures, PeakAgreesWithEveryPointOnRandomSeries)
{
    std::mt19937_64 random(99);
    for (const Kind &kind : kKinds) {
        const RawSeries s = kind.make(random);
        const PointSummary summary(s);
        RangeFigureFinder finder;
        const Brute brute(s);
        std::uniform_int_distribution<std::size_t> anyPoint(0, brute.size() - 1);
        for (int k = 0; k < 20; ++k) {
            const std::vector<std::size_t> all = brute.between(-1e300, 1e300);
            const std::size_t ia = all[anyPoint(random)], ib = all[anyPoint(random)];
            const SeriesPoint a{ia, s.times[ia], s.signalValues[ia]}, b{ib, s.times[ib], s.signalValues[ib]};
            const std::optional<PeakFigures> p = finder.peak(s, summary, a, b);
            // The same point may be drawn twice, and some kinds repeat times. A baseline between
            // equal times has no slope, so no figures are expected.
            if (a.time == b.time) {
                EXPECT_FALSE(p);
                continue;
            }
            ASSERT_TRUE(p) << kind.name;
            const SeriesPoint &l = a.time < b.time ? a : b, &r = a.time < b.time ? b : a;
            const long double slope = ((long double)r.signal - l.signal) / ((long double)r.time - l.time);
            // Starting at minus infinity lets the first point be taken whatever its height. The
            // strict comparison then keeps the earliest of equal heights.
            long double best = -std::numeric_limits<long double>::infinity();
            std::size_t bestIndex = 0;
            for (std::size_t i : brute.between(l.time, r.time)) {
                const long double h = s.signalValues[i] - (l.signal + slope * (s.times[i] - (long double)l.time));
                if (h > best) {
                    best = h;
                    bestIndex = i;
                }
            }
            // The trapezoids of the heights above the baseline, summed with compensation.
            const std::vector<std::size_t> in = brute.between(l.time, r.time);
            // Heights are signed, so stretches where the trace runs below the baseline reduce the
            // area.
            CompensatedSum peakArea;
            for (std::size_t k = 1; k < in.size(); ++k) {
                const auto height = [&](std::size_t i) {
                    return s.signalValues[i] - (l.signal + slope * (s.times[i] - (long double)l.time));
                };
                peakArea.add(0.5L * ((long double)s.times[in[k]] - s.times[in[k - 1]]) *
                             (height(in[k - 1]) + height(in[k])));
            }
            EXPECT_EQ(p->peak.index, bestIndex) << kind.name;
            EXPECT_TRUE(near(p->height, best)) << kind.name << " height";
            // The peak area is the trace's area less the baseline's: exact to
            // 1e-12 of those two, which a trace far above zero with a small
            // peak makes far larger than the peak area itself.
            const long double baseline = 0.5L * ((long double)r.time - l.time) * ((long double)l.signal + r.signal);
            const long double terms = std::fabs(brute.figures(l.time, r.time).area) + std::fabs(baseline * 86400.0L);
            // For a trace near 1e6 over 1000 s both areas are about 1e9, so the peak area may be
            // off by about 2e-3, however small the peak is.
            EXPECT_LE(std::fabs(p->area - peakArea.value() * 86400.0L), kRelative * terms) << kind.name << " peak area";
        }
    }
}

} // namespace
