#pragma once

#include "core/PointSummary.h"
#include "core/RawSeries.h"
#include "core/TimeOrderIndex.h"

#include <cstddef>
#include <optional>

// One point of the series: its place in data order, time and signal.
struct SeriesPoint
{
    std::size_t index = 0;
    double time = 0.0;     // day number
    double signal = 0.0;
};

// The figures of the points whose time lies in a range, both ends included,
// wherever they stand in the data: the points the chart draws between those
// times. Points that are not finite are left out.
struct RangeFigures
{
    std::size_t count = 0;
    SeriesPoint first;     // the earliest point; of equal times the first in data order
    SeriesPoint last;      // the latest; of equal times the last in data order
    SeriesPoint minimum;   // of equal signals the earliest
    SeriesPoint maximum;
    double sum = 0.0;      // of the signals
    double mean = 0.0;
    // The sample standard deviation (n - 1); nothing for a single point.
    std::optional<double> standardDeviation;
    // Trapezoids between the points taken in time order, signal x seconds.
    double area = 0.0;
};

// What stands between two points A and B above the straight line from one to
// the other (the baseline), over the points from A's time to B's.
struct PeakFigures
{
    // The area between the trace and the baseline, signal x seconds: the
    // trace's trapezoids less the baseline's; negative where the trace runs
    // below it.
    double area = 0.0;
    // The point highest above the baseline (of equal heights the earliest),
    // and its height there.
    SeriesPoint peak;
    double height = 0.0;
};

// The figures of any time range of one series. For a series in time order
// they come from the sums its PointSummary keeps (made at the first figures):
// O(log n). A series out of
// time order is first listed by time (TimeOrderIndex, made at the first
// figures asked of it: 4 bytes a point, one pass for files loaded in another
// order than their times, a sort for points out of order within a file), then
// O(log n) as well. Points added to the series are taken in at the next call
// at a cost that follows their number (unless they go back in time in a
// series out of order: the index is then made again).
//
// Keeps the index of the last series asked about: a finder serves one series;
// make a new one when that series is replaced.
class RangeFigureFinder
{
public:
    static constexpr double kSecondsPerDay = 86400.0;

    // Nothing when no finite point lies in [from, to] (or the range is reversed).
    std::optional<RangeFigures> figures(const RawSeries &series, const PointSummary &summary, double from,
                                        double to);
    // Over the points from a's time to b's (either may come first); nothing
    // when their times are equal.
    std::optional<PeakFigures> peak(const RawSeries &series, const PointSummary &summary, const SeriesPoint &a,
                                    const SeriesPoint &b);

private:
    template <class Work>
    auto inTimeOrder(const RawSeries &series, const PointSummary &summary, Work &&work);

    TimeOrderIndex m_index;
};
