#include "ui/RawSeriesPlottable.h"

#include "core/ColumnPath.h"

#include "common/core/AppError.h"
#include "common/ErrorHandler.h"

#include <algorithm>
#include <new>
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

// Every run's span and the joins between runs, clipped: points far
// outside would overflow the raster engine's fixed-point arithmetic. Spans and
// connections are separate lines so that no pixel is painted twice over a
// span's height.
QVector<QLineF> visibleLines(const std::vector<ColumnRun> &runs, const QRectF &rect)
{
    QVector<QLineF> lines;
    lines.reserve(qsizetype(std::min<std::size_t>(2 * runs.size(), 1 << 20)));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const ColumnRun &run = runs[i];
        // A span shorter than 1/64 pixel draws nothing at all: one that no
        // line reaches is drawn long enough to show its pixel.
        const double runHigh = run.joined ? run.high : std::max(run.high, run.low + 0.0625);
        if (runHigh > run.low && run.x >= rect.left() && run.x <= rect.right()) {
            const double low = std::max(run.low, rect.top());
            const double high = std::min(runHigh, rect.bottom());
            if (low <= high)
                lines.append(QLineF(run.x, low, run.x, high));
        }
        if (i == 0 || !run.joined)
            continue;
        QPointF a = runs[i - 1].last;
        QPointF b = run.first;
        if (a != b && clipSegment(rect, a, b))
            lines.append(QLineF(a, b));
    }
    return lines;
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
    return {m_summary->extents()->timeMinimum - m_timeOffset, m_summary->extents()->timeMaximum - m_timeOffset};
}

QCPRange RawSeriesPlottable::getValueRange(bool &foundRange, QCP::SignDomain, const QCPRange &) const
{
    foundRange = m_summary && m_summary->extents();
    if (!foundRange)
        return {};
    return {m_summary->extents()->signalMinimum, m_summary->extents()->signalMaximum};
}

QRect RawSeriesPlottable::clipRect() const
{
    // The axes map their range onto the rows top - 1 to bottom, and the layer
    // clips one row higher than the axis rect: one more row at the bottom, or
    // the lowest values of an automatic axis would never be drawn.
    return QCPAbstractPlottable::clipRect().adjusted(0, 0, 0, 1);
}

void RawSeriesPlottable::draw(QCPPainter *painter)
{
    try {
        drawSeries(painter);
        m_failureReported = false;
    } catch (const common::AppError &e) {
        reportFailure(e.message());
    } catch (const std::bad_alloc &) {
        reportFailure(QStringLiteral("Not enough memory to draw the raw data"));
    } catch (const std::exception &e) {
        reportFailure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportFailure(QStringLiteral("Unknown error"));
    }
}

void RawSeriesPlottable::reportFailure(const QString &message)
{
    if (m_failureReported)
        return;
    m_failureReported = true;
    // Not from inside the frame: the box runs its own event loop.
    QMetaObject::invokeMethod(
        this, [message] { common::reportError(message); }, Qt::QueuedConnection);
}

std::optional<PixelMapping> RawSeriesPlottable::pixelMapping() const
{
    QCPAxis *keyAxis = mKeyAxis.data();
    QCPAxis *valueAxis = mValueAxis.data();
    if (!keyAxis || !valueAxis)
        return std::nullopt;
    const QRect area = keyAxis->axisRect()->rect();
    if (area.width() <= 0 || area.height() <= 0)
        return std::nullopt;

    // The axes' own linear mapping (QCPAxis::coordToPixel), anchored at the
    // range's lower end.
    const QCPRange keyRange = keyAxis->range();
    const QCPRange valueRange = valueAxis->range();
    PixelMapping mapping;
    mapping.xOrigin = keyRange.lower + m_timeOffset;
    mapping.xScale = area.width() / keyRange.size();
    mapping.xOffset = area.left();
    mapping.yOrigin = valueRange.lower;
    mapping.yScale = -area.height() / valueRange.size();
    mapping.yOffset = area.bottom();
    mapping.firstColumn = area.left();
    mapping.lastColumn = area.right();
    mapping.topRow = area.top();
    mapping.bottomRow = area.bottom();
    return mapping;
}

void RawSeriesPlottable::drawSeries(QCPPainter *painter)
{
    const std::optional<PixelMapping> found = pixelMapping();
    if (!found || !m_series || !m_summary || m_series->empty())
        return;
    const PixelMapping &mapping = *found;
    const QRect area = mKeyAxis->axisRect()->rect();

    const std::vector<ColumnRun> runs = buildColumnRuns(*m_series, *m_summary, mapping);
    const QVector<QLineF> lines = visibleLines(runs, QRectF(area).adjusted(-2, -2, 2, 2));
    applyDefaultAntialiasingHint(painter);
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    if (!lines.isEmpty())
        painter->drawLines(lines.constData(), int(lines.size()));
    else if (runs.size() == 1 && area.contains(runs.front().first.toPoint()))
        painter->drawPoint(runs.front().first);   // a lone point has no line to show it
}

void RawSeriesPlottable::drawLegendIcon(QCPPainter *painter, const QRectF &rect) const
{
    painter->setPen(pen());
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}
