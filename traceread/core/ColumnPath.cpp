#include "core/ColumnPath.h"

#include "core/BucketColumnSpans.h"
#include "core/RowSpan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

namespace {

class ColumnPathBuilder
{
public:
    ColumnPathBuilder(const RawSeries &series, const PointSummary &summary, const PixelMapping &mapping)
        : m_times(series.times.data()),
          m_signals(series.signalValues.data()),
          m_summary(summary),
          m_map(mapping),
          m_leftOutside(std::int64_t(mapping.firstColumn) - 2),
          m_rightOutside(std::int64_t(mapping.lastColumn) + 2),
          m_room(std::size_t(m_rightOutside - m_leftOutside + 1), std::uint32_t(kRunsPerColumn)),
          m_crowds(m_room.size()),
          m_bucketLevel(BucketColumnSpans::levelFor(summary.timeBuckets(), mapping))
    {
        // A run outside is a line across the view: one per visible column.
        const auto visibleColumns = std::uint32_t(std::max(1, mapping.lastColumn - mapping.firstColumn + 1));
        m_room.front() = visibleColumns;
        m_room.back() = visibleColumns;
    }

    std::vector<ColumnRun> build()
    {
        const auto &levels = m_summary.levels();
        if (levels.empty())
            return {};
        const std::size_t top = levels.size() - 1;
        for (std::size_t i = 0; i < levels[top].size(); ++i)
            visit(top, i);
        flush();
        if (m_bucketsUsed)
            widenWithBuckets();
        addCrowdedSpans();
        return std::move(m_runs);
    }

private:
    double pixelX(double t) const { return (t - m_map.xOrigin) * m_map.xScale + m_map.xOffset; }
    double pixelY(double s) const { return (s - m_map.yOrigin) * m_map.yScale + m_map.yOffset; }

    std::int64_t column(double x) const
    {
        if (!(x >= m_map.firstColumn))
            return m_leftOutside;
        if (x >= double(m_map.lastColumn) + 1.0)
            return m_rightOutside;
        // Truncation is the floor here, and far cheaper than a call to floor.
        return x >= 0.0 ? std::int64_t(x) : std::int64_t(std::floor(x));
    }

    void visit(std::size_t level, std::size_t index)
    {
        const PointSummary::Block &block = m_summary.levels()[level][index];
        const std::size_t size = m_summary.blockSize(level);
        const std::size_t start = index * size;
        const std::size_t end = std::min(start + size, m_summary.pointCount());

        if (std::isfinite(block.timeMinimum) && std::isfinite(block.timeMaximum)
            && std::isfinite(block.signalMinimum) && std::isfinite(block.signalMaximum)) {
            const std::int64_t c = column(pixelX(block.timeMinimum));
            if (c == column(pixelX(block.timeMaximum))) {
                addRun(c, start, end - 1, pixelY(block.signalMinimum), pixelY(block.signalMaximum));
                return;
            }
            // Wholly above or below the view: every segment inside stays there,
            // so the first and the last point stand for the block.
            const double y1 = pixelY(block.signalMinimum);
            const double y2 = pixelY(block.signalMaximum);
            if (std::max(y1, y2) < m_map.topRow - 1 || std::min(y1, y2) > m_map.bottomRow + 1) {
                addPoint(start);
                addPoint(end - 1);
                return;
            }
        }

        if (m_bucketLevel && m_summary.outOfOrder(level, index)) {
            addOutOfOrderBlock(start, end);
            return;
        }
        if (level == 0) {
            addPoints(start, end);
            return;
        }
        const std::size_t childCount = m_summary.levels()[level - 1].size();
        const std::size_t firstChild = index * PointSummary::kFanout;
        const std::size_t lastChild = std::min(firstChild + PointSummary::kFanout, childCount);
        for (std::size_t child = firstChild; child < lastChild; ++child)
            visit(level - 1, child);
    }

    // Points in random order spend nearly all their time here: in a crowded
    // stretch, a point in a crowded column only widens that column's span.
    // The mapping is copied into locals: the spans are doubles too, and a
    // store to one could otherwise alias it and force a reload per point.
    void addPoints(std::size_t start, std::size_t end)
    {
        const PixelMapping map = m_map;
        // Truncation is the floor from column 0 on, and far cheaper than floor().
        const double firstColumn = std::max(map.firstColumn, 0);
        const double pastLastColumn = double(map.lastColumn) + 1.0;
        const double *const times = m_times;
        const double *const signalValues = m_signals;
        const std::uint32_t *const room = m_room.data();
        RowSpan *const crowds = m_crowds.data();
        for (std::size_t i = start; i < end; ++i) {
            const double t = times[i];
            const double s = signalValues[i];
            if (!std::isfinite(t) || !std::isfinite(s))
                continue;
            const double x = (t - map.xOrigin) * map.xScale + map.xOffset;
            const double y = (s - map.yOrigin) * map.yScale + map.yOffset;
            if (m_inCrowd && x >= firstColumn && x < pastLastColumn) {
                const std::size_t slot = std::size_t(std::int64_t(x) - m_leftOutside);
                if (room[slot] == 0) {
                    crowds[slot].include(y, y);
                    m_crowdExit = i;
                    continue;
                }
            }
            addRun(column(x), i, i, y, y);
        }
    }

    void addPoint(std::size_t i)
    {
        const double t = m_times[i];
        const double s = m_signals[i];
        if (!std::isfinite(t) || !std::isfinite(s))
            return;
        const double y = pixelY(s);
        addRun(column(pixelX(t)), i, i, y, y);
    }

    // Points first..last (data order) lie in column c, their pixel rows within
    // [yLow, yHigh] in either order.
    void addRun(std::int64_t c, std::size_t first, std::size_t last, double yA, double yB)
    {
        const double yLow = std::min(yA, yB);
        const double yHigh = std::max(yA, yB);
        if (m_open && c == m_column) {
            m_low = std::min(m_low, yLow);
            m_high = std::max(m_high, yHigh);
            m_last = last;
            m_single = false;
            return;
        }
        const std::size_t slot = std::size_t(c - m_leftOutside);
        if (m_room[slot] == 0) {
            addToCrowd(slot, first, last, yLow, yHigh);
            return;
        }
        flush();
        if (m_inCrowd)
            leaveCrowd();
        --m_room[slot];
        m_open = true;
        m_column = c;
        m_first = first;
        m_last = last;
        m_low = yLow;
        m_high = yHigh;
        m_single = first == last;
    }

    void addToCrowd(std::size_t slot, std::size_t first, std::size_t last, double yLow, double yHigh)
    {
        enterCrowd(first);
        m_crowdExit = last;
        m_crowds[slot].include(yLow, yHigh);
    }

    void enterCrowd(std::size_t first)
    {
        if (m_inCrowd)
            return;
        flush();
        // The true line into the crowded stretch, to its first point.
        addSinglePoint(first, true);
        m_inCrowd = true;
        m_crowdEntry = first;
    }

    // The block's points in time order at its start and at its end keep
    // their lines; those between make a crowded stretch whose columns take
    // their spans from the time buckets, without a visit to each point.
    void addOutOfOrderBlock(std::size_t start, std::size_t end)
    {
        const std::size_t firstBack = firstStepBack(start, end);
        std::size_t lastBack = firstBack;
        std::size_t beforeLastBack = firstBack;
        lastStepBack(start, end, lastBack, beforeLastBack);
        if (lastBack <= firstBack) {
            addPoints(start, end);   // not out of order after all
            return;
        }
        addPoints(start, firstBack);
        enterCrowd(firstBack);
        m_crowdExit = beforeLastBack;
        m_bucketsUsed = true;
        addPoints(lastBack, end);
    }

    // The first finite point earlier than the finite point before it; the
    // block has one (its leaves step back more than once).
    std::size_t firstStepBack(std::size_t start, std::size_t end) const
    {
        double previous = -std::numeric_limits<double>::infinity();
        for (std::size_t i = start; i < end; ++i) {
            if (!std::isfinite(m_times[i]) || !std::isfinite(m_signals[i]))
                continue;
            if (m_times[i] < previous)
                return i;
            previous = m_times[i];
        }
        return end;
    }

    // The last such point, and the finite point before it.
    void lastStepBack(std::size_t start, std::size_t end, std::size_t &back, std::size_t &before) const
    {
        std::size_t later = end;
        for (std::size_t i = end; i-- > start;) {
            if (!std::isfinite(m_times[i]) || !std::isfinite(m_signals[i]))
                continue;
            if (later != end && m_times[later] < m_times[i]) {
                back = later;
                before = i;
                return;
            }
            later = i;
        }
    }

    // The visible columns' spans take in the points the buckets hold.
    void widenWithBuckets()
    {
        const auto firstVisible = std::size_t(std::int64_t(m_map.firstColumn) - m_leftOutside);
        const auto visibleCount = std::size_t(m_map.lastColumn - m_map.firstColumn + 1);
        BucketColumnSpans(m_summary.timeBuckets(), m_map, *m_bucketLevel)
            .widen(std::span<RowSpan>(m_crowds).subspan(firstVisible, visibleCount));
    }

    // The next run's line comes from the crowded stretch's last point.
    void leaveCrowd()
    {
        m_inCrowd = false;
        if (m_crowdExit != m_crowdEntry)
            addSinglePoint(m_crowdExit, false);
    }

    void addSinglePoint(std::size_t i, bool joined)
    {
        const QPointF p = point(i);
        m_runs.push_back({p, p, p.x(), p.y(), p.y(), joined});
    }

    void addCrowdedSpans()
    {
        // The outside columns' spans are never seen.
        for (std::size_t slot = 1; slot + 1 < m_crowds.size(); ++slot) {
            const RowSpan &crowd = m_crowds[slot];
            if (crowd.empty())
                continue;
            const double x = double(m_leftOutside + std::int64_t(slot)) + 0.5;
            m_runs.push_back({{x, crowd.low}, {x, crowd.low}, x, crowd.low, crowd.high, false});
        }
    }

    QPointF point(std::size_t i) const { return {pixelX(m_times[i]), pixelY(m_signals[i])}; }

    void flush()
    {
        if (!m_open)
            return;
        m_open = false;
        if (m_single) {
            addSinglePoint(m_first, true);
            return;
        }
        m_runs.push_back({point(m_first), point(m_last), double(m_column) + 0.5, m_low, m_high, true});
    }

    const double *m_times;
    const double *m_signals;
    const PointSummary &m_summary;
    PixelMapping m_map;
    std::int64_t m_leftOutside;
    std::int64_t m_rightOutside;

    // Per column, from m_leftOutside on: the runs it may still start, and the
    // rows of the points it took once crowded.
    std::vector<std::uint32_t> m_room;
    std::vector<RowSpan> m_crowds;
    std::optional<std::size_t> m_bucketLevel;   // time buckets used for blocks out of order
    bool m_bucketsUsed = false;
    bool m_inCrowd = false;
    std::size_t m_crowdEntry = 0;
    std::size_t m_crowdExit = 0;

    bool m_open = false;
    bool m_single = false;
    std::int64_t m_column = 0;
    std::size_t m_first = 0;
    std::size_t m_last = 0;
    double m_low = 0.0;
    double m_high = 0.0;
    std::vector<ColumnRun> m_runs;
};

} // namespace

std::vector<ColumnRun> buildColumnRuns(const RawSeries &series, const PointSummary &summary,
                                       const PixelMapping &mapping)
{
    if (series.empty() || summary.pointCount() != series.size() || mapping.lastColumn < mapping.firstColumn
        || !(mapping.xScale > 0.0)
        || !std::isfinite(mapping.xScale) || !std::isfinite(mapping.xOffset) || !std::isfinite(mapping.xOrigin)
        || !std::isfinite(mapping.yScale) || !std::isfinite(mapping.yOffset) || !std::isfinite(mapping.yOrigin))
        return {};
    return ColumnPathBuilder(series, summary, mapping).build();
}

std::vector<QPointF> buildColumnPath(const RawSeries &series, const PointSummary &summary,
                                     const PixelMapping &mapping)
{
    std::vector<QPointF> path;
    const auto append = [&path](const QPointF &p) {
        if (path.empty() || path.back() != p)
            path.push_back(p);
    };
    for (const ColumnRun &run : buildColumnRuns(series, summary, mapping)) {
        append(run.first);
        // The span from the row nearer the first point to the other.
        const bool lowFirst = std::abs(run.first.y() - run.low) <= std::abs(run.first.y() - run.high);
        append({run.x, lowFirst ? run.low : run.high});
        append({run.x, lowFirst ? run.high : run.low});
        append(run.last);
    }
    return path;
}
