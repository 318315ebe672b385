/*
 * Finds the series point drawn nearest a pixel by working down a summary's blocks and passing over
 * those that cannot hold a nearer one. Points of leaves flagged out of order can come from lists
 * sorted by time bucket instead. A Search serves one query, and both routes share the best
 * distance so far, m_best, and its point, m_found. With an index the buckets go first, so the
 * descent through the blocks starts with a tight limit and leaves out the flagged blocks.
 * Distances are compared squared, in pixels.
 */
#include "core/NearestPointSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// Goes over the flagged leaves twice in data order, so the indices within a bucket rise. An early
// return leaves both vectors empty, which makes empty() true and has Search use the blocks alone.
OutOfOrderIndex::OutOfOrderIndex(const RawSeries &series, const PointSummary &summary)
{
    const TimeBuckets &buckets = summary.timeBuckets();
    // Indices and offsets are kept in 32 bits, which limits the size of the series. The point
    // counts must agree because leaf numbers are turned into positions in the series.
    if (buckets.empty() || summary.levels().empty() || series.size() >= std::size_t(UINT32_MAX) ||
        summary.pointCount() != series.size())
        return;
    const std::size_t leaves = summary.levels().front().size();
    const std::size_t count = buckets.levels().front().size();
    const auto eachPoint = [&](auto &&take) {
        for (std::size_t leaf = 0; leaf < leaves; ++leaf) {
            if (!summary.outOfOrder(0, leaf))
                continue;
            const std::size_t end = std::min((leaf + 1) * PointSummary::kLeafSize, series.size());
            for (std::size_t i = leaf * PointSummary::kLeafSize; i < end; ++i) {
                // A flagged leaf may still hold NaN or infinite values. Both passes must leave out
                // the same points, or the places filled would not match the counts.
                if (std::isfinite(series.times[i]) && std::isfinite(series.signalValues[i]))
                    take(buckets.bucketOf(0, series.times[i]), i);
            }
        }
    };
    // Counted, then placed: a counting sort by bucket.
    m_offsets.assign(count + 1, 0);
    // Counting into b + 1 keeps slot b for the bucket's start: counts of 2, 0 and 3 stand here as
    // 0, 2, 0, 3 and become 0, 2, 2, 5 by the running sum, so bucket 2 is [2, 5).
    eachPoint([this](std::size_t b, std::size_t) { ++m_offsets[b + 1]; });
    for (std::size_t b = 0; b < count; ++b)
        m_offsets[b + 1] += m_offsets[b];
    m_points.resize(m_offsets.back());
    // A moving copy of the bucket starts, without the closing total; m_offsets itself must stay as
    // it is for begin() and end().
    std::vector<std::uint32_t> next(m_offsets.begin(), m_offsets.end() - 1);
    eachPoint([&](std::size_t b, std::size_t i) { m_points[next[b]++] = std::uint32_t(i); });
}

namespace {

// Keeps references and raw pointers to the caller's data, so it must not outlive them;
// nearestPoint() makes and runs it in one expression.
class Search
{
public:
    Search(const RawSeries &series, const PointSummary &summary, const PixelMapping &mapping, QPointF pixel,
           const OutOfOrderIndex *index)
        : m_index(index && !index->empty() ? index : nullptr),
          m_times(series.times.data()),
          m_signals(series.signalValues.data()),
          m_summary(summary),
          m_map(mapping),
          m_pixel(pixel)
    {
        // The view in pixels: columns firstColumn..lastColumn, rows
        // topRow..bottomRow, with the edges the axes' ends map to (one past
        // the last column, one above the top row).
        m_left = mapping.firstColumn;
        m_right = mapping.lastColumn + 1.0;
        m_top = mapping.topRow - 1.0;
        m_bottom = mapping.bottomRow + 1.0;
    }

    std::optional<std::size_t> run()
    {
        const auto &levels = m_summary.levels();
        if (levels.empty())
            return std::nullopt;
        if (m_index)
            searchBuckets();
        const std::size_t top = levels.size() - 1;
        visitChildren(top, 0, levels[top].size());
        return m_found;
    }

private:
    double x(double time) const { return (time - m_map.xOrigin) * m_map.xScale + m_map.xOffset; }
    double y(double signal) const { return (signal - m_map.yOrigin) * m_map.yScale + m_map.yOffset; }

    // Squared distance from the pixel to the block's box within the view;
    // infinity when the box misses the view.
    double bound(const PointSummary::Block &block) const
    {
        if (!(block.timeMinimum <= block.timeMaximum))
            return kInfinity;   // no finite point
        double x0 = x(block.timeMinimum), x1 = x(block.timeMaximum);
        double y0 = y(block.signalMinimum), y1 = y(block.signalMaximum);
        if (x0 > x1)
            std::swap(x0, x1);
        // A negative scale turns the ends round: with yScale -2, yOrigin 0 and yOffset 100,
        // signals 10 and 20 map to rows 80 and 60.
        if (y0 > y1)
            std::swap(y0, y1);
        // Infinite bounds (a block with a non-finite point) give NaN here.
        if (std::isnan(x0) || std::isnan(x1))
            x0 = -kInfinity, x1 = kInfinity;
        if (std::isnan(y0) || std::isnan(y1))
            y0 = -kInfinity, y1 = kInfinity;
        // consider() refuses points outside the view, so only the part of the box inside it
        // counts. Clipping can only raise the bound, which lets more blocks be passed over.
        x0 = std::max(x0, m_left);
        x1 = std::min(x1, m_right);
        y0 = std::max(y0, m_top);
        y1 = std::min(y1, m_bottom);
        if (x0 > x1 || y0 > y1)
            return kInfinity;
        // Zero when the pixel lies within the box's columns: for columns 10 to 20 a pixel at 25
        // gives 5, and one at 4 gives 6.
        const double dx = m_pixel.x() < x0 ? x0 - m_pixel.x() : (m_pixel.x() > x1 ? m_pixel.x() - x1 : 0.0);
        const double dy = m_pixel.y() < y0 ? y0 - m_pixel.y() : (m_pixel.y() > y1 ? m_pixel.y() - y1 : 0.0);
        return dx * dx + dy * dy;
    }

    // Blocks [first, end) of a level, nearest box first.
    void visitChildren(std::size_t level, std::size_t first, std::size_t end)
    {
        const auto &blocks = m_summary.levels()[level];
        // Large enough because a call covers either the children of one block or the whole top
        // level, which PointSummary keeps to at most kFanout blocks.
        std::array<std::pair<double, std::size_t>, PointSummary::kFanout> order;
        std::size_t count = 0;
        for (std::size_t i = first; i < end; ++i) {
            // The index has taken in every point of such a block.
            if (m_index && m_summary.outOfOrder(level, i))
                continue;
            const double d = bound(blocks[i]);
            if (d < m_best)
                order[count++] = {d, i};
        }
        std::sort(order.begin(), order.begin() + count);
        for (std::size_t k = 0; k < count; ++k) {
            const auto [d, i] = order[k];
            // m_best may have fallen since the list was made. At an equal distance a block is
            // passed over only when the point found comes before its first point, since ties go to
            // the lower index.
            if (d > m_best || (d == m_best && m_found && *m_found < i * m_summary.blockSize(level)))
                continue;
            if (level == 0)
                scanLeaf(i);
            else
                visitChildren(level - 1, i * PointSummary::kFanout,
                              std::min((i + 1) * PointSummary::kFanout, m_summary.levels()[level - 1].size()));
        }
    }

    // From the bucket under the pixel outwards, nearer side first, until no
    // bucket left can hold a nearer point.
    void searchBuckets()
    {
        const TimeBuckets &buckets = m_summary.timeBuckets();
        const std::size_t count = m_index->buckets();
        const auto timeAt = [this](double px) { return (px - m_map.xOffset) / m_map.xScale + m_map.xOrigin; };
        const std::size_t under = buckets.bucketOf(0, timeAt(m_pixel.x()));
        // Pixel distance from the pixel's column to a bucket's time range.
        const auto gap = [&](std::size_t b) {
            const double x0 = x(buckets.bucketBegin(0, b)), x1 = x(buckets.bucketEnd(0, b));
            const double lo = std::min(x0, x1), hi = std::max(x0, x1);
            const double d = m_pixel.x() < lo ? lo - m_pixel.x() : (m_pixel.x() > hi ? m_pixel.x() - hi : 0.0);
            return d * d;
        };
        std::size_t left = under + 1;   // next to look at: left - 1
        std::size_t right = under;
        for (;;) {
            const double leftGap = left > 0 ? gap(left - 1) : kInfinity;
            const double rightGap = right < count ? gap(right) : kInfinity;
            if (!(std::min(leftGap, rightGap) <= m_best))
                break;
            const std::size_t b = leftGap <= rightGap ? --left : right++;
            // The bucket's signal span bounds its points from above and below.
            const TimeBuckets::Span span = buckets.levels().front()[b];
            if (!(span.low <= span.high))
                continue;
            double y0 = y(span.low), y1 = y(span.high);
            if (y0 > y1)
                std::swap(y0, y1);
            const double dy = m_pixel.y() < y0 ? y0 - m_pixel.y() : (m_pixel.y() > y1 ? m_pixel.y() - y1 : 0.0);
            // Both terms are lower bounds for the bucket's points, so their sum is one too. A
            // bucket at exactly m_best is still read, as it may hold an equally near point with a
            // lower index.
            if (std::min(leftGap, rightGap) + dy * dy > m_best)
                continue;
            for (const std::uint32_t *p = m_index->begin(b); p != m_index->end(b); ++p)
                consider(*p);
        }
    }

    void consider(std::size_t i)
    {
        // Most points of a crowded stretch lie too far left or right.
        const double px = x(m_times[i]);
        const double dx = px - m_pixel.x();
        // The negated comparison also refuses a NaN column, and an infinite one fails the view
        // test. The signal is mapped only for points that get past here.
        if (!(dx * dx <= m_best) || px < m_left || px > m_right)
            return;
        const double py = y(m_signals[i]);
        if (!(py >= m_top && py <= m_bottom))
            return;
        const double dy = py - m_pixel.y();
        const double d = dx * dx + dy * dy;
        // The index test makes the result independent of the order in which points arrive, which
        // follows buckets and box distances, not the data.
        if (d < m_best || (d == m_best && m_found && i < *m_found)) {
            m_best = d;
            m_found = i;
        }
    }

    void scanLeaf(std::size_t leaf)
    {
        const std::size_t start = leaf * PointSummary::kLeafSize;
        const std::size_t end = std::min(start + PointSummary::kLeafSize, m_summary.pointCount());
        for (std::size_t i = start; i < end; ++i)
            consider(i);
    }

    static constexpr double kInfinity = std::numeric_limits<double>::infinity();

    const OutOfOrderIndex *const m_index;
    const double *m_times;
    const double *m_signals;
    const PointSummary &m_summary;
    const PixelMapping &m_map;
    const QPointF m_pixel;
    double m_left, m_right, m_top, m_bottom;
    double m_best = kInfinity;
    std::optional<std::size_t> m_found;
};

} // namespace

std::optional<std::size_t> nearestPoint(const RawSeries &series, const PointSummary &summary,
                                        const PixelMapping &mapping, QPointF pixel, const OutOfOrderIndex *index)
{
    // Leaves are turned into positions by the summary's count, so with a longer summary the search
    // would read past the series' arrays.
    if (summary.pointCount() != series.size() || series.empty())
        return std::nullopt;
    return Search(series, summary, mapping, pixel, index).run();
}
