#include "core/ColumnPath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
          m_rightOutside(std::int64_t(mapping.lastColumn) + 2)
    {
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
        return std::int64_t(std::floor(x));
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

        if (level == 0) {
            for (std::size_t i = start; i < end; ++i)
                addPoint(i);
            return;
        }
        const std::size_t childCount = m_summary.levels()[level - 1].size();
        const std::size_t firstChild = index * PointSummary::kFanout;
        const std::size_t lastChild = std::min(firstChild + PointSummary::kFanout, childCount);
        for (std::size_t child = firstChild; child < lastChild; ++child)
            visit(level - 1, child);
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
        flush();
        m_open = true;
        m_column = c;
        m_first = first;
        m_last = last;
        m_low = yLow;
        m_high = yHigh;
        m_single = first == last;
    }

    QPointF point(std::size_t i) const { return {pixelX(m_times[i]), pixelY(m_signals[i])}; }

    void flush()
    {
        if (!m_open)
            return;
        m_open = false;
        const QPointF first = point(m_first);
        if (m_single) {
            m_runs.push_back({first, first, first.x(), first.y(), first.y()});
            return;
        }
        m_runs.push_back({first, point(m_last), double(m_column) + 0.5, m_low, m_high});
    }

    const double *m_times;
    const double *m_signals;
    const PointSummary &m_summary;
    PixelMapping m_map;
    std::int64_t m_leftOutside;
    std::int64_t m_rightOutside;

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
    if (series.empty() || summary.pointCount() != series.size() || !(mapping.xScale > 0.0)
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
