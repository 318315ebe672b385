#pragma once

#include "core/RangeFigures.h"
#include "ui/CurvePointSearch.h"

#include <QObject>
#include <QPoint>

#include <optional>

class QCPItemLine;
class QCPItemText;
class QCPItemTracer;
class QCPLayer;
class RawDataChart;

// Markers A and B on the chart, each on a point as the data cursor finds it
// (the point drawn nearest the mouse). While on: a click sets A, the next
// one B, later clicks move the marker nearer the click; a marker's line can
// be dragged along the curve; the keys A and B put that marker on the point
// nearest the mouse, Escape clears both. Both markers stand on one curve: in
// the overlay the first one set picks the recording, the other one and every
// move take points of that recording.
//
// Drawn on a layer of their own: a line through each marker across the plot
// area, a ring on its point, the straight baseline from A to B and a stick
// from it up to the peak (setPeak). Only clicks, drags of a marker's line
// and those keys are taken: a drag elsewhere zooms as before. New points
// keep the markers; points replaced, Clear and the overlay turned on or off
// clear them.
class ChartMarkers : public QObject
{
    Q_OBJECT

public:
    // A drag that starts this close to a marker's line moves the marker.
    static constexpr int kGrabPixels = 4;

    explicit ChartMarkers(RawDataChart &chart);

    void setOn(bool on);   // off clears the markers
    bool isOn() const { return m_on; }
    void clear();

    std::optional<CurvePoint> a() const { return m_a; }
    std::optional<CurvePoint> b() const { return m_b; }
    // The series point a marker stands on.
    std::optional<SeriesPoint> pointOf(const std::optional<CurvePoint> &marker) const;

    // Sets a marker on the point of its curve nearest pos (widget pixels);
    // false when no point is near enough to be drawn there.
    bool place(bool markerA, const QPoint &pos);
    // The point highest above the baseline, to be drawn; nothing hides it.
    void setPeak(const std::optional<SeriesPoint> &peak);

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Drag { None, Pending, MarkerA, MarkerB };

    std::optional<std::size_t> markersCurve() const;
    // The marker whose line lies within kGrabPixels of x, the nearer one.
    std::optional<bool> markerNear(double x) const;
    void click(const QPoint &pos);
    void show();
    void clearIfCurvesChanged();

    RawDataChart &m_chart;
    CurvePointSearch m_search;
    QCPLayer *m_layer = nullptr;
    struct Marker
    {
        QCPItemLine *line;
        QCPItemTracer *ring;
        QCPItemText *label;
    };
    Marker m_itemA{};
    Marker m_itemB{};
    QCPItemLine *m_baseline = nullptr;
    QCPItemLine *m_peakStick = nullptr;
    bool m_on = false;
    std::optional<CurvePoint> m_a;
    std::optional<CurvePoint> m_b;
    std::optional<SeriesPoint> m_peak;
    quint64 m_curvesVersion = 0;
    Drag m_drag = Drag::None;
    QPoint m_pressed;
    QPoint m_mouse;
};
