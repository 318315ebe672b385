/*
 * Finds which curve point is drawn closest to a pixel, and where a given point is drawn. A search
 * asks nearestPoint() for each curve's candidate and compares their pixel distances. The per-curve
 * indexes are shared between searches and dropped when the chart's curves version changes.
 */
#include "ui/CurvePointSearch.h"

#include <limits>

// With a plot area of x 50 to 449 and y 20 to 319, positions with x 50 to 450 and y 19 to 319 are
// accepted.
std::optional<CurvePoint> CurvePointSearch::nearest(const QPoint &pos, std::optional<std::size_t> onlyCurve)
{
    // The points at the axes' ends lie just past the plot area's last column and top row.
    if (!m_chart.axisRect()->rect().adjusted(0, -1, 1, 0).contains(pos))
        return std::nullopt;
    const std::vector<RawDataChart::Curve> curves = m_chart.curves();
    // An empty m_version differs from any version, so the first search and the one after release()
    // size both vectors.
    if (m_version != m_chart.curvesVersion()) {
        m_indexes.assign(curves.size(), OutOfOrderIndex());
        m_made.assign(curves.size(), false);
        m_version = m_chart.curvesVersion();
    }
    std::optional<CurvePoint> found;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < curves.size(); ++k) {
        if (onlyCurve && *onlyCurve != k)
            continue;
        const RawDataChart::Curve &curve = curves[k];
        const std::optional<PixelMapping> mapping = m_chart.pixelMapping(curve);
        if (!mapping || curve.series->empty())
            continue;
        if (!m_made[k]) {
            m_indexes[k] = OutOfOrderIndex(*curve.series, *curve.summary);
            m_made[k] = true;
        }
        const std::optional<std::size_t> i = nearestPoint(*curve.series, *curve.summary, *mapping, QPointF(pos), &m_indexes[k]);
        if (!i)
            continue;
        // pixelOf() has a value here, as this curve's mapping and index were just found.
        const QPointF at = *pixelOf({k, *i});
        // The squared distance is enough for comparing: offsets 3 and 4 give 25.
        const double d = (at.x() - pos.x()) * (at.x() - pos.x()) + (at.y() - pos.y()) * (at.y() - pos.y());
        if (d < best) {
            best = d;
            found = CurvePoint{k, *i};
        }
    }
    return found;
}

std::optional<QPointF> CurvePointSearch::pixelOf(const CurvePoint &point) const
{
    const std::vector<RawDataChart::Curve> curves = m_chart.curves();
    if (point.curve >= curves.size() || point.index >= curves[point.curve].series->size())
        return std::nullopt;
    const RawDataChart::Curve &curve = curves[point.curve];
    const std::optional<PixelMapping> m = m_chart.pixelMapping(curve);
    if (!m)
        return std::nullopt;
    // With origin 10, scale 40 and offset 50, time 12.5 lands at x 150.
    return QPointF((curve.series->times[point.index] - m->xOrigin) * m->xScale + m->xOffset,
                   (curve.series->signalValues[point.index] - m->yOrigin) * m->yScale + m->yOffset);
}

void CurvePointSearch::release()
{
    m_indexes.clear();
    m_made.clear();
    // Without this reset, the next search would index into the emptied vectors.
    m_version.reset();
}
