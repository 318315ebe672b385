#include "ui/RawSeriesPlottable.h"

#include "core/ColumnPath.h"

#include <algorithm>
#include <vector>

namespace {

// Liang-Barsky: clips the segment a-b to rect; false when nothing is left.
bool clipSegment(const QRectF &rect, QPointF &a, QPointF &b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(), rect.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
    }
    const QPointF start = a;
    if (t1 < 1.0)
        b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    if (t0 > 0.0)
        a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    return true;
}

// Draws the path as polylines of its visible pieces only: points far outside
// would overflow the raster engine's fixed-point arithmetic.
void drawClipped(QCPPainter *painter, const std::vector<QPointF> &path, const QRectF &rect)
{
    if (path.size() == 1) {
        if (rect.contains(path.front()))
            painter->drawPoint(path.front());
        return;
    }
    QVector<QPointF> piece;
    piece.reserve(int(std::min<std::size_t>(path.size(), 1 << 16)));
    const auto drawPiece = [&] {
        if (piece.size() >= 2)
            painter->drawPolyline(piece.constData(), int(piece.size()));
        piece.clear();
    };
    for (std::size_t i = 1; i < path.size(); ++i) {
        QPointF a = path[i - 1];
        QPointF b = path[i];
        const bool unclippedStart = rect.contains(a);
        if (!clipSegment(rect, a, b)) {
            drawPiece();
            continue;
        }
        if (piece.isEmpty() || !unclippedStart) {
            drawPiece();
            piece.append(a);
        }
        piece.append(b);
        if (b != path[i])
            drawPiece();
    }
    drawPiece();
}

} // namespace

RawSeriesPlottable::RawSeriesPlottable(QCPAxis *keyAxis, QCPAxis *valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis)
{
    setAntialiased(false);
    setSelectable(QCP::stNone);
}

void RawSeriesPlottable::setData(const RawSeries *series, const PointSummary *summary)
{
    m_series = series;
    m_summary = summary;
}

double RawSeriesPlottable::selectTest(const QPointF &, bool, QVariant *) const
{
    return -1.0;
}

QCPRange RawSeriesPlottable::getKeyRange(bool &foundRange, QCP::SignDomain) const
{
    foundRange = m_summary && m_summary->extents();
    if (!foundRange)
        return {};
    return {m_summary->extents()->timeMinimum, m_summary->extents()->timeMaximum};
}

QCPRange RawSeriesPlottable::getValueRange(bool &foundRange, QCP::SignDomain, const QCPRange &) const
{
    foundRange = m_summary && m_summary->extents();
    if (!foundRange)
        return {};
    return {m_summary->extents()->signalMinimum, m_summary->extents()->signalMaximum};
}

void RawSeriesPlottable::draw(QCPPainter *painter)
{
    QCPAxis *keyAxis = mKeyAxis.data();
    QCPAxis *valueAxis = mValueAxis.data();
    if (!keyAxis || !valueAxis || !m_series || !m_summary || m_series->empty())
        return;
    const QRect area = keyAxis->axisRect()->rect();
    if (area.width() <= 0 || area.height() <= 0)
        return;

    // The axes' own linear mapping (QCPAxis::coordToPixel), anchored at the
    // range's lower end.
    const QCPRange keyRange = keyAxis->range();
    const QCPRange valueRange = valueAxis->range();
    PixelMapping mapping;
    mapping.xOrigin = keyRange.lower;
    mapping.xScale = area.width() / keyRange.size();
    mapping.xOffset = area.left();
    mapping.yOrigin = valueRange.lower;
    mapping.yScale = -area.height() / valueRange.size();
    mapping.yOffset = area.bottom();
    mapping.firstColumn = area.left();
    mapping.lastColumn = area.right();
    mapping.topRow = area.top();
    mapping.bottomRow = area.bottom();

    const std::vector<QPointF> path = buildColumnPath(*m_series, *m_summary, mapping);
    if (path.empty())
        return;
    applyDefaultAntialiasingHint(painter);
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    drawClipped(painter, path, QRectF(area).adjusted(-2, -2, 2, 2));
}

void RawSeriesPlottable::drawLegendIcon(QCPPainter *painter, const QRectF &rect) const
{
    painter->setPen(pen());
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}
