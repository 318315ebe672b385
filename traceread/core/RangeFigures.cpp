/*
 * Answers range and peak questions from the sums in a MomentTree instead of walking the points.
 * Both public calls go through inTimeOrder(), which picks a matching pair of time-ordered points
 * and tree, from the summary or from m_index, and hands it to figuresOf() or peakOf(). These turn
 * times into positions and ask the tree about that stretch, so points and tree must always come
 * from the same source. m_index is the only state kept between calls.
 */
#include "core/RangeFigures.h"

#include <cmath>

namespace {

// A position counts in time order; index() leads back to the place in data order.
template <class Points>
SeriesPoint pointAt(const Points &points, std::size_t position)
{
    return {points.index(position), points.time(position), points.signal(position)};
}

template <class Points>
std::optional<RangeFigures> figuresOf(const Points &points, const MomentTree &tree, double from, double to)
{
    // The positions form a half-open stretch: for times 1, 2, 2, 3 and the range 2 to 2, begin is
    // 1 and end is 3, which takes in both points at 2.
    const std::size_t begin = firstPositionAtOrAfter(points, tree.size(), from);
    const std::size_t end = firstPositionAfter(points, tree.size(), to);
    if (begin >= end)
        return std::nullopt;
    const MomentTree::Span span = tree.span(points, begin, end);
    RangeFigures f;
    f.count = span.count;
    f.first = pointAt(points, span.first);
    f.last = pointAt(points, span.last);
    f.minimum = pointAt(points, span.minimumAt);
    f.maximum = pointAt(points, span.maximumAt);
    f.mean = static_cast<double>(span.mean);
    f.sum = static_cast<double>(span.mean * static_cast<long double>(span.count));
    // A single point would divide by zero, so its deviation stays unset. Signals 1, 2, 3 have
    // squares 2, and 2 / (3 - 1) gives a deviation of 1.
    if (span.count > 1)
        f.standardDeviation = static_cast<double>(std::sqrt(span.squares / static_cast<long double>(span.count - 1)));
    // Times are day numbers, so the tree's area is in signal x days until scaled.
    f.area = static_cast<double>(span.area * RangeFigureFinder::kSecondsPerDay);
    return f;
}

template <class Points>
std::optional<PeakFigures> peakOf(const Points &points, const MomentTree &tree, const SeriesPoint &a,
                                  const SeriesPoint &b)
{
    const SeriesPoint &left = a.time <= b.time ? a : b;
    const SeriesPoint &right = a.time <= b.time ? b : a;
    // Equal times are turned away here because width is a divisor below; the negation also catches
    // NaN.
    if (!(left.time < right.time))
        return std::nullopt;
    const std::size_t begin = firstPositionAtOrAfter(points, tree.size(), left.time);
    const std::size_t end = firstPositionAfter(points, tree.size(), right.time);
    if (begin >= end)
        return std::nullopt;
    const MomentTree::Span span = tree.span(points, begin, end);
    const long double width = static_cast<long double>(right.time) - left.time;
    // The baseline's own trapezoid: from signal 2 on day 1 to signal 4 on day 3, width is 2, the
    // area 0.5 * 2 * 6 = 6 and the slope 1.
    const long double baselineArea = 0.5L * width * (static_cast<long double>(left.signal) + right.signal);
    const MomentTree::Line baseline{left.time, left.signal, (static_cast<long double>(right.signal) - left.signal) / width};
    const std::optional<MomentTree::Highest> highest = tree.highestAbove(points, begin, end, baseline);
    PeakFigures p;
    p.area = static_cast<double>((span.area - baselineArea) * RangeFigureFinder::kSecondsPerDay);
    p.peak = pointAt(points, highest->position);
    p.height = static_cast<double>(highest->height);
    return p;
}

} // namespace

// work is called with either kind of points, so it has to be generic and return the same type for
// both.
template <class Work>
auto RangeFigureFinder::inTimeOrder(const RawSeries &series, const PointSummary &summary, Work &&work)
{
    // A summary that has not yet taken in appended points fails the count check, and the index
    // answers instead.
    if (summary.inTimeOrder() && summary.pointCount() == series.size())
        return work(summary.points(series), summary.moments(series));
    // An index still empty is built outright; otherwise extend() is tried first and a full rebuild
    // follows only if it fails. Only sizes are compared, so a replaced series of equal length
    // would go unnoticed.
    if (m_index.seriesSize() != series.size() && (m_index.seriesSize() == 0 || !m_index.extend(series)))
        m_index = TimeOrderIndex(series);
    return work(m_index.points(series), m_index.tree());
}

std::optional<RangeFigures> RangeFigureFinder::figures(const RawSeries &series, const PointSummary &summary,
                                                       double from, double to)
{
    if (series.empty() || !(from <= to))
        return std::nullopt;
    return inTimeOrder(series, summary,
                       [&](const auto &points, const MomentTree &tree) { return figuresOf(points, tree, from, to); });
}

std::optional<PeakFigures> RangeFigureFinder::peak(const RawSeries &series, const PointSummary &summary,
                                                   const SeriesPoint &a, const SeriesPoint &b)
{
    if (series.empty())
        return std::nullopt;
    return inTimeOrder(series, summary,
                       [&](const auto &points, const MomentTree &tree) { return peakOf(points, tree, a, b); });
}
