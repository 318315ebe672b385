/*
 * Turns mouse positions over the chart into a ringed point with a text box, both placed in widget
 * pixels on a buffered layer. The event filter passes moves without a button to moveTo, which has
 * mark search for the point, fill the text and set the positions, then replots that layer. Since
 * pixel positions go stale when the axes move, mark also runs again before a full replot, with the
 * last mouse position. m_marked ties this together: it holds a value only while a point is marked,
 * and both readout and the replot handler go by it.
 */
#include "ui/ChartDataCursor.h"

#include "core/CursorReadout.h"
#include "core/ElapsedTimeLabels.h"
#include "ui/RawDataChart.h"

#include "common/ErrorHandler.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>

namespace {

const QColor kMarkerColour(255, 255, 0);
const QColor kReadoutBackground(0, 0, 0, 200);
constexpr int kGap = 8;   // pixels between the marker and the readout

} // namespace

ChartDataCursor::ChartDataCursor(RawDataChart &chart) : QObject(&chart), m_chart(chart), m_search(chart)
{
    setObjectName(QStringLiteral("DataCursor"));
    chart.addLayer(QStringLiteral("cursor"), chart.layer(QStringLiteral("overlay")), QCustomPlot::limAbove);
    m_layer = chart.layer(QStringLiteral("cursor"));
    // A buffered layer has a paint buffer of its own, which lets m_layer->replot() redraw the
    // marker without drawing the curves again.
    m_layer->setMode(QCPLayer::lmBuffered);

    m_marker = new QCPItemTracer(&chart);
    m_marker->setLayer(m_layer);
    m_marker->setSelectable(false);
    m_marker->setStyle(QCPItemTracer::tsCircle);
    m_marker->setSize(9);
    m_marker->setPen(QPen(kMarkerColour, 1.5));
    m_marker->setBrush(Qt::NoBrush);
    m_marker->position->setType(QCPItemPosition::ptAbsolute);

    m_text = new QCPItemText(&chart);
    m_text->setLayer(m_layer);
    m_text->setSelectable(false);
    m_text->setClipToAxisRect(false);
    m_text->position->setType(QCPItemPosition::ptAbsolute);
    m_text->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setTextAlignment(Qt::AlignLeft);
    m_text->setColor(Qt::white);
    m_text->setBrush(kReadoutBackground);
    m_text->setPen(QPen(kMarkerColour, 0));
    m_text->setPadding(QMargins(4, 2, 4, 2));

    m_layer->setVisible(false);
    chart.installEventFilter(this);
    // New data or new ranges move the points under the mouse.
    connect(&chart, &QCustomPlot::beforeReplot, this, [this] {
        // mark is called rather than moveTo because the replot about to run paints this layer too.
        if (m_marked)
            common::guarded([this] { mark(m_mouse); });
    });
}

void ChartDataCursor::setOn(bool on)
{
    // Set before moveTo below, since mark finds nothing while m_on is false.
    m_on = on;
    if (!on)
        m_search.release();   // its memory follows the series' size
    // Moves without a button held reach the chart only while it tracks the mouse.
    if (on)
        m_chart.setMouseTracking(true);
    hide();
    if (on) {
        // With the mouse already over the chart, the readout appears at once instead of at the
        // next move.
        const QPoint pos = m_chart.mapFromGlobal(QCursor::pos());
        if (m_chart.rect().contains(pos))
            moveTo(pos);
    }
}

QString ChartDataCursor::readout() const
{
    // The text item keeps its last text while hidden, so m_marked decides.
    return m_marked ? m_text->text() : QString();
}

void ChartDataCursor::hide()
{
    const bool wasShown = m_layer->visible();
    m_marked.reset();
    m_layer->setVisible(false);
    if (wasShown)
        m_layer->replot();
}

void ChartDataCursor::moveTo(const QPoint &pos)
{
    if (mark(pos))
        m_layer->replot();
    else
        hide();
}

bool ChartDataCursor::mark(const QPoint &pos)
{
    // Kept so that the beforeReplot handler can search at the same pixel under the new ranges.
    m_mouse = pos;
    const std::optional<CurvePoint> found = m_on ? m_search.nearest(pos) : std::nullopt;
    const std::optional<QPointF> marker = found ? m_search.pixelOf(*found) : std::nullopt;
    if (!marker) {
        m_marked.reset();
        m_layer->setVisible(false);
        return false;
    }
    const RawDataChart::Curve curve = m_chart.curves()[found->curve];
    const RawSeries &series = *curve.series;
    const std::size_t i = found->index;
    // The index is worked out even where there is no neighbour: for i = 0, i - 1 wraps to the
    // largest size_t. The exists flag keeps it from being read.
    const auto neighbour = [&series](std::size_t at, bool exists) {
        return exists ? std::optional<double>(series.signalValues[at]) : std::nullopt;
    };
    QString text = cursorTimeText(series.times[i], m_chart.locale()) + QLatin1Char('\n') +
                   cursorSignalText(series.signalValues[i], neighbour(i - 1, i > 0),
                                    neighbour(i + 1, i + 1 < series.size()), m_chart.locale());
    if (m_chart.overlay())
        text = curve.name + QLatin1Char('\n') + ElapsedTimeLabels::durationText(series.times[i] - curve.timeOffset) +
               QLatin1Char('\n') + text;
    // Set before placeReadout, which measures this text.
    m_text->setText(text);
    m_marker->position->setCoords(*marker);
    placeReadout(*marker);
    // hide resets m_marked but not m_markedCurve, so the curve means something only while m_marked
    // has a value.
    m_marked = i;
    m_markedCurve = found->curve;
    m_layer->setVisible(true);
    return true;
}

void ChartDataCursor::placeReadout(const QPointF &marker)
{
    // Right of and below the marker where it fits, else left of or above it.
    const QRect area = m_chart.axisRect()->rect();
    const QMargins padding = m_text->padding();
    const QSize text = QFontMetrics(m_text->font()).size(0, m_text->text()) +
                       QSize(padding.left() + padding.right() + 2, padding.top() + padding.bottom() + 2);
    // With the right edge at 500, a marker at 450 and a text 110 wide, 458 + 110 passes the edge,
    // so x becomes 450 - 8 - 110 = 332.
    double x = marker.x() + kGap;
    if (x + text.width() > area.right())
        x = marker.x() - kGap - text.width();
    double y = marker.y() + kGap;
    if (y + text.height() > area.bottom())
        y = marker.y() - kGap - text.height();
    // std::clamp needs its upper bound not below its lower one. The inner max ensures that when
    // the text is wider than the area; the text then starts at the left edge.
    x = std::clamp<double>(x, area.left(), std::max(area.left(), area.right() - text.width()));
    y = std::clamp<double>(y, area.top(), std::max(area.top(), area.bottom() - text.height()));
    m_text->position->setCoords(x, y);
}

bool ChartDataCursor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_chart && m_on) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            const auto *move = static_cast<QMouseEvent *>(event);
            const QPoint pos = move->position().toPoint();
            // Hidden while a drag zooms or pans: the readout would stand in its way.
            common::guarded([&] { move->buttons() == Qt::NoButton ? moveTo(pos) : hide(); });
            break;
        }
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
            // A release is not handled here: after a press the readout comes back with the first
            // move without a button.
            common::guarded([this] { hide(); });
            break;
        default:
            break;
        }
    }
    return false;   // the chart gets every event as before
}
