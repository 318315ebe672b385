#pragma once

#include "ui/CurvePointSearch.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>

class QCPItemText;
class QCPItemTracer;
class QCPLayer;
class RawDataChart;

// The data cursor over the raw data chart: while on, the point drawn nearest
// the mouse in the plot area is ringed and its date-time and signal are shown
// beside it, inside the plot area. It only watches the mouse (an event filter
// that lets every event through), so the chart's zoom, pan, wheel and axis
// drags work as before; marker and readout sit on a layer of their own, drawn
// again alone as the mouse moves. Nothing is shown off the plot area, on an
// empty chart, or while a button is held. In the overlay it reads the curve
// under the mouse, and names its recording and the time elapsed in it.
class ChartDataCursor : public QObject
{
    Q_OBJECT

public:
    explicit ChartDataCursor(RawDataChart &chart);

    void setOn(bool on);
    bool isOn() const { return m_on; }

    // What is shown now: the index of the marked point in its curve's series
    // and the readout text ("date-time\nsignal"; in the overlay "recording\n
    // elapsed time\ndate-time\nsignal"); nothing while hidden.
    std::optional<std::size_t> markedPoint() const { return m_marked; }
    std::size_t markedCurve() const { return m_markedCurve; }
    QString readout() const;

    // Marks the point nearest pos (widget pixels), or hides the marker.
    void moveTo(const QPoint &pos);
    void hide();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Marks the point nearest pos, or hides; false when hidden.
    bool mark(const QPoint &pos);
    void placeReadout(const QPointF &marker);

    RawDataChart &m_chart;
    QCPLayer *m_layer = nullptr;
    QCPItemTracer *m_marker = nullptr;
    QCPItemText *m_text = nullptr;
    bool m_on = false;
    std::optional<std::size_t> m_marked;
    std::size_t m_markedCurve = 0;
    QPoint m_mouse;
    CurvePointSearch m_search;
};
