#pragma once

#include "core/NearestPointSearch.h"
#include "ui/RawDataChart.h"

#include <QPoint>

#include <cstddef>
#include <optional>
#include <vector>

// A point of one of the chart's curves (RawDataChart::curves()).
struct CurvePoint
{
    std::size_t curve = 0;
    std::size_t index = 0;   // in that curve's series
    friend bool operator==(const CurvePoint &, const CurvePoint &) = default;
};

// The point drawn nearest a pixel among the chart's curves, as the data
// cursor finds it (nearestPoint); of points equally near, the one of the
// first curve. Keeps each curve's index of points out of order, made at the
// first search of that curve after the curves changed.
class CurvePointSearch
{
public:
    explicit CurvePointSearch(const RawDataChart &chart) : m_chart(chart) {}

    // Among all curves, or only the given one; nothing off the plot area (and
    // the edges just past it) or where no point is drawn.
    std::optional<CurvePoint> nearest(const QPoint &pos, std::optional<std::size_t> onlyCurve = std::nullopt);
    // Where a point is drawn now, in widget pixels.
    std::optional<QPointF> pixelOf(const CurvePoint &point) const;
    // Gives the indexes' memory back.
    void release();

private:
    const RawDataChart &m_chart;
    std::vector<OutOfOrderIndex> m_indexes;   // per curve of m_version
    std::vector<bool> m_made;
    std::optional<quint64> m_version;
};
