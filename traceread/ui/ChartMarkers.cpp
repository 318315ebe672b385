/*
 * Keeps up to two markers as curve and point index and draws them from that state. The event
 * filter turns mouse and key events into calls of place, click and clear, with m_drag remembering
 * between press and release what the press began. When a marker changes, show moves the drawn
 * items and changed is emitted; a listener may answer with setPeak, which runs show again. The
 * markers are valid for one curvesVersion of the chart, and are dropped before the next draw or
 * placement once it differs.
 */
#include "ui/ChartMarkers.h"

#include "ui/RawDataChart.h"

#include "common/ErrorHandler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace {

const QColor kMarkerAColour(60, 200, 255);
const QColor kMarkerBColour(255, 150, 40);
const QColor kBaselineColour(255, 255, 255);
const QColor kPeakColour(255, 255, 0);

// Plot coordinates across, the plot area's height down.
void spanPlotArea(QCPItemLine *line, double x)
{
    // Across, the line follows the time axis through zoom and pan. Down, 0 is the top of the plot
    // area and 1 its bottom, so it spans the area whatever the signal range.
    for (QCPItemPosition *end : {line->start, line->end}) {
        end->setTypeX(QCPItemPosition::ptPlotCoords);
        end->setTypeY(QCPItemPosition::ptAxisRectRatio);
    }
    line->start->setCoords(x, 0.0);
    line->end->setCoords(x, 1.0);
}

} // namespace

ChartMarkers::ChartMarkers(RawDataChart &chart) : QObject(&chart), m_chart(chart), m_search(chart)
{
    setObjectName(QStringLiteral("ChartMarkers"));
    // Above "main", so that the markers are painted over what lies on that layer.
    chart.addLayer(QStringLiteral("markers"), chart.layer(QStringLiteral("main")), QCustomPlot::limAbove);
    m_layer = chart.layer(QStringLiteral("markers"));
    m_layer->setMode(QCPLayer::lmBuffered);

    // Creates the three items of one marker. The chart owns them, as QCustomPlot items register
    // with the plot they are built on, so Marker holds plain pointers and nothing here deletes
    // them.
    const auto makeMarker = [&](const QString &name, const QColor &colour) {
        Marker m;
        m.line = new QCPItemLine(&chart);
        m.line->setPen(QPen(colour, 1.0, Qt::DashLine));
        m.ring = new QCPItemTracer(&chart);
        m.ring->setStyle(QCPItemTracer::tsCircle);
        m.ring->setSize(9);
        m.ring->setPen(QPen(colour, 1.5));
        m.ring->setBrush(Qt::NoBrush);
        m.ring->position->setType(QCPItemPosition::ptPlotCoords);
        m.label = new QCPItemText(&chart);
        m.label->setText(name);
        m.label->setColor(colour);
        m.label->position->setTypeX(QCPItemPosition::ptPlotCoords);
        // The label keeps to the top of the plot area while its x follows the marker's time.
        m.label->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        m.label->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        m.label->setPadding(QMargins(3, 1, 3, 1));
        QFont bold = m.label->font();
        bold.setBold(true);
        m.label->setFont(bold);
        for (QCPAbstractItem *item : {static_cast<QCPAbstractItem *>(m.line), static_cast<QCPAbstractItem *>(m.ring),
                                      static_cast<QCPAbstractItem *>(m.label)}) {
            item->setLayer(m_layer);
            item->setSelectable(false);
        }
        return m;
    };
    m_itemA = makeMarker(QStringLiteral("A"), kMarkerAColour);
    m_itemB = makeMarker(QStringLiteral("B"), kMarkerBColour);
    m_baseline = new QCPItemLine(&chart);
    m_baseline->setPen(QPen(kBaselineColour, 1.0, Qt::DashLine));
    m_peakStick = new QCPItemLine(&chart);
    m_peakStick->setPen(QPen(kPeakColour, 1.5, Qt::DotLine));
    for (QCPItemLine *line : {m_baseline, m_peakStick}) {
        line->setLayer(m_layer);
        line->setSelectable(false);
        // With both ends in plot coordinates, these lines follow zoom and pan without another call
        // of show.
        line->start->setType(QCPItemPosition::ptPlotCoords);
        line->end->setType(QCPItemPosition::ptPlotCoords);
    }
    m_layer->setVisible(false);
    // Taken now so that the first replot does not count the present curves as changed.
    m_curvesVersion = chart.curvesVersion();
    chart.installEventFilter(this);
    connect(&chart, &QCustomPlot::beforeReplot, this, [this] { common::guarded([this] { clearIfCurvesChanged(); }); });
}

void ChartMarkers::setOn(bool on)
{
    m_on = on;
    // Ends a drag in progress, so that a release coming after the markers are turned on again does
    // nothing.
    m_drag = Drag::None;
    if (!on) {
        m_search.release();
        clear();
    }
}

void ChartMarkers::clear()
{
    // Read before the reset, so that changed is emitted only if a marker was really removed.
    const bool had = m_a || m_b;
    m_a.reset();
    m_b.reset();
    m_peak.reset();
    show();
    m_layer->replot();
    if (had)
        emit changed();
}

void ChartMarkers::clearIfCurvesChanged()
{
    if (m_chart.curvesVersion() == m_curvesVersion)
        return;
    // Noted even when no marker is set; otherwise a marker placed later would be cleared at the
    // next draw for an old change.
    m_curvesVersion = m_chart.curvesVersion();
    if (!m_a && !m_b)
        return;
    m_a.reset();
    m_b.reset();
    m_peak.reset();
    // The layer is not replotted here: when called from beforeReplot, the draw that follows paints
    // it.
    show();
    emit changed();
}

std::optional<SeriesPoint> ChartMarkers::pointOf(const std::optional<CurvePoint> &marker) const
{
    if (!marker)
        return std::nullopt;
    const std::vector<RawDataChart::Curve> curves = m_chart.curves();
    // Between a change of curves and the clearing of the markers, a marker may name a curve or
    // index that is gone. It then counts as having no point, and show hides its items.
    if (marker->curve >= curves.size() || marker->index >= curves[marker->curve].series->size())
        return std::nullopt;
    const RawSeries &series = *curves[marker->curve].series;
    return SeriesPoint{marker->index, series.times[marker->index], series.signalValues[marker->index]};
}

std::optional<std::size_t> ChartMarkers::markersCurve() const
{
    if (m_a)
        return m_a->curve;
    if (m_b)
        return m_b->curve;
    return std::nullopt;
}

bool ChartMarkers::place(bool markerA, const QPoint &pos)
{
    // The curves may have changed since the last draw; an outdated other marker must not tie the
    // search to its curve.
    clearIfCurvesChanged();
    // The other marker holds the curve; a marker alone may change it.
    const std::optional<CurvePoint> &other = markerA ? m_b : m_a;
    const std::optional<CurvePoint> found = m_search.nearest(pos, other ? std::optional(other->curve) : std::nullopt);
    if (!found)
        return false;
    std::optional<CurvePoint> &marker = markerA ? m_a : m_b;
    // Moves of a drag that stay on the same point end here, without new figures or a redraw.
    if (marker == found)
        return true;
    marker = found;
    show();
    // Emitted before the replot, so that a peak set by a listener in answer is already in place
    // when the layer is painted.
    emit changed();
    m_layer->replot();
    return true;
}

void ChartMarkers::setPeak(const std::optional<SeriesPoint> &peak)
{
    // Only moves the items; painting is left to the caller's replot.
    m_peak = peak;
    show();
}

std::optional<bool> ChartMarkers::markerNear(double x) const
{
    std::optional<bool> nearest;
    // Whole pixel distances up to 4 pass and 4.5 does not. Only the distance across counts, so a
    // line can be grabbed at any height. A is tested first and the comparison is strict, so A wins
    // a tie.
    double best = kGrabPixels + 0.5;
    for (const bool isA : {true, false}) {
        const std::optional<CurvePoint> &marker = isA ? m_a : m_b;
        const std::optional<QPointF> at = marker ? m_search.pixelOf(*marker) : std::nullopt;
        if (at && std::abs(at->x() - x) < best) {
            best = std::abs(at->x() - x);
            nearest = isA;
        }
    }
    return nearest;
}

void ChartMarkers::click(const QPoint &pos)
{
    if (!m_a) {
        place(true, pos);
    } else if (!m_b) {
        place(false, pos);
    } else {
        // Both set: the one whose line is nearer the click moves there.
        const std::optional<QPointF> a = m_search.pixelOf(*m_a), b = m_search.pixelOf(*m_b);
        // For a click at 300 with A at 250 and B at 320, the distances are 50 and 20, so B moves.
        // A moves on a tie or when B has no pixel position; B moves when A has none.
        const bool moveA = a && (!b || std::abs(a->x() - pos.x()) <= std::abs(b->x() - pos.x()));
        place(moveA, pos);
    }
}

void ChartMarkers::show()
{
    const std::vector<RawDataChart::Curve> curves = m_chart.curves();
    // Places one marker's items, or hides them if it has no point, and returns its plot position
    // for the baseline.
    const auto draw = [&](const Marker &items, const std::optional<CurvePoint> &marker) {
        const std::optional<SeriesPoint> p = pointOf(marker);
        for (QCPAbstractItem *item : {static_cast<QCPAbstractItem *>(items.line),
                                      static_cast<QCPAbstractItem *>(items.ring),
                                      static_cast<QCPAbstractItem *>(items.label)})
            item->setVisible(p.has_value());
        if (!p)
            return std::optional<QPointF>();
        // Plot coordinates are series time less the curve's offset, so the items line up with the
        // curve in the overlay too.
        const QPointF at(p->time - curves[marker->curve].timeOffset, p->signal);
        spanPlotArea(items.line, at.x());
        items.ring->position->setCoords(at);
        items.label->position->setCoords(at.x(), 0.0);
        return std::optional<QPointF>(at);
    };
    const std::optional<QPointF> a = draw(m_itemA, m_a);
    const std::optional<QPointF> b = draw(m_itemB, m_b);
    m_baseline->setVisible(a && b);
    // With A and B at the same time the baseline has no slope, and the division below would be by
    // zero.
    m_peakStick->setVisible(a && b && m_peak && a->x() != b->x());
    if (a && b) {
        m_baseline->start->setCoords(*a);
        m_baseline->end->setCoords(*b);
        if (m_peak && a->x() != b->x()) {
            const double x = m_peak->time - curves[m_a->curve].timeOffset;
            // The baseline's height at the peak's time, by linear interpolation: from A (0, 10) to
            // B (4, 30), x = 1 gives 10 + 20 * 1 / 4 = 15. The stick runs from there to the peak's
            // signal.
            const double base = a->y() + (b->y() - a->y()) * (x - a->x()) / (b->x() - a->x());
            m_peakStick->start->setCoords(x, base);
            m_peakStick->end->setCoords(x, m_peak->signal);
        }
    }
    m_layer->setVisible(m_on && (a || b));
}

bool ChartMarkers::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_chart || !m_on)
        return false;
    // The returns inside the lambda leave only the lambda; taken carries the result out. True
    // keeps the event from the chart.
    bool taken = false;
    common::guarded([&] {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt sends the second press of a quick pair as a double click. Handled like a press, it
        // can set B right after A.
        case QEvent::MouseButtonDblClick: {
            const auto *press = static_cast<QMouseEvent *>(event);
            const QPoint pos = press->position().toPoint();
            // A press with another button or outside the plot area leaves it at None, so the
            // release does nothing.
            m_drag = Drag::None;
            if (press->button() != Qt::LeftButton || !m_chart.axisRect()->rect().contains(pos))
                return;
            if (const std::optional<bool> near = markerNear(pos.x())) {
                m_drag = *near ? Drag::MarkerA : Drag::MarkerB;
                taken = true;
            } else {
                // Not taken: the chart gets the press too and can start its zoom, while the
                // release decides whether this was a click.
                m_drag = Drag::Pending;
                m_pressed = pos;
            }
            return;
        }
        case QEvent::MouseMove: {
            const auto *move = static_cast<QMouseEvent *>(event);
            // Kept for the keys A and B, whose events carry no mouse position.
            m_mouse = move->position().toPoint();
            if (m_drag == Drag::MarkerA || m_drag == Drag::MarkerB) {
                place(m_drag == Drag::MarkerA, m_mouse);
                taken = true;
            } else if (m_drag == Drag::Pending &&
                       (m_mouse - m_pressed).manhattanLength() > QApplication::startDragDistance()) {
                // With a drag distance of 10, a move of 6 across and 5 down counts as 11 and ends
                // the click. Moving back does not restore it, since the state is no longer
                // Pending.
                m_drag = Drag::None;   // a zoom rectangle, not a click
            }
            return;
        }
        case QEvent::MouseButtonRelease: {
            const auto *release = static_cast<QMouseEvent *>(event);
            if (release->button() != Qt::LeftButton)
                return;
            // Copied and reset first, so the drag is over even if click fails.
            const Drag drag = m_drag;
            m_drag = Drag::None;
            // The press of this drag was kept from the chart, so its release is too.
            if (drag == Drag::MarkerA || drag == Drag::MarkerB)
                taken = true;
            else if (drag == Drag::Pending)
                click(release->position().toPoint());
            return;
        }
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Combinations with Ctrl, Alt or Meta go on to the chart; Shift and the keypad flag do
            // not matter.
            if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
                return;
            if (key->key() == Qt::Key_A || key->key() == Qt::Key_B) {
                place(key->key() == Qt::Key_A, m_mouse);
                taken = true;
            } else if (key->key() == Qt::Key_Escape && (m_a || m_b)) {
                // Escape is taken only while a marker is set; otherwise the chart receives it.
                clear();
                taken = true;
            }
            return;
        }
        default:
            return;
        }
    });
    return taken;
}
