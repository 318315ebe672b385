#pragma once

#include "core/AxisState.h"
#include "core/ChartViewModel.h"
#include "core/ColumnPath.h"
#include "core/FiguresTable.h"
#include "core/ForegroundSetting.h"
#include "core/PointSummary.h"
#include "core/RawSeries.h"
#include "core/RecordingOverlay.h"

#include <qcustomplot.h>

#include <QColor>
#include <QPoint>
#include <QStringList>

#include <memory>
#include <vector>

class FocusBorder;
class PaperFigures;
class RawSeriesPlottable;

// The raw data chart: the series as one lime line of signal against time on
// black, with zoom, scroll, undo and mouse navigation. All view state lives in
// the ChartViewModel; the four QCustomPlot axes always show the model's ranges
// (right and top exist but are not drawn). The series is kept as it is (no
// copy into QCustomPlot) and drawn per pixel column from a min/max summary.
class RawDataChart : public QCustomPlot
{
    Q_OBJECT
    Q_PROPERTY(qlonglong pointCount READ pointCount)
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(bool focusBorderVisible READ focusBorderVisible)
    Q_PROPERTY(double leftMinimum READ leftMinimum)
    Q_PROPERTY(double leftMaximum READ leftMaximum)
    Q_PROPERTY(bool leftAutomatic READ leftAutomatic)
    Q_PROPERTY(double bottomMinimum READ bottomMinimum)
    Q_PROPERTY(double bottomMaximum READ bottomMaximum)
    Q_PROPERTY(bool bottomAutomatic READ bottomAutomatic)
    Q_PROPERTY(double rightMinimum READ rightMinimum)
    Q_PROPERTY(double rightMaximum READ rightMaximum)
    Q_PROPERTY(bool rightAutomatic READ rightAutomatic)
    Q_PROPERTY(double topMinimum READ topMinimum)
    Q_PROPERTY(double topMaximum READ topMaximum)
    Q_PROPERTY(bool topAutomatic READ topAutomatic)

public:
    static constexpr int kMinimumZoomPixels = 16;   // a smaller rectangle does nothing

    explicit RawDataChart(QWidget *parent = nullptr);
    ~RawDataChart() override;

    // Replaces all points at once (moved in, no copy); automatic axes refit.
    void setSeries(RawSeries series);
    // Adds points at the end of the series at a cost that follows their
    // number; automatic axes refit, and fixed time axes that showed the
    // newest point move along with it (ChartViewModel::followNewest).
    void appendPoints(const double *times, const double *signalValues, std::size_t count);
    // Removes the last count points (all there are, if fewer): points that
    // stood for a line still being written. The summary is made anew.
    void dropLastPoints(std::size_t count);
    // Clear: removes the points and empties the title; axes untouched.
    void clearSeries();
    const RawSeries &series() const { return m_series; }
    const PointSummary &summary() const { return m_summary; }
    // How the series maps to the widget's pixels as last drawn.
    std::optional<PixelMapping> pixelMapping() const;

    // One line of the chart: the series, or in the overlay one recording of
    // it, drawn at its times less timeOffset. The pointers stay valid until
    // curvesVersion() changes.
    struct Curve
    {
        const RawSeries *series;
        const PointSummary *summary;
        double timeOffset;
        QString name;
        QColor colour;
    };
    std::vector<Curve> curves() const;
    // Changes whenever the curves are made anew (points replaced or cleared,
    // the overlay turned on or off, a recording added), not when points are added.
    quint64 curvesVersion() const { return m_curvesVersion; }
    std::optional<PixelMapping> pixelMapping(const Curve &curve) const;

    // Overlay: each recording of the series its own curve, in its own
    // colour, against the time elapsed since its first point, with a legend
    // of file names. Turning it on or off shows all of the data, as Undo does.
    void setOverlay(bool on);
    bool overlay() const { return m_overlay != nullptr; }

    void undoZoom();                      // restores saved scales if pending, redraws
    void undoCommand();                   // undoZoom, then left and bottom automatic
    void zoomByPercent(double percent);   // 110 in, 90 out; animated when on
    void scrollAxes(double horizontal, double vertical, bool checkLimits);
    AxisState axisState(Axis axis) const { return m_model.axis(axis); }
    void setZoomAnimation(bool on) { m_model.setZoomAnimation(on); }
    void prepareForLoad();                // display switches of a load: nothing to set here

    QStringList titleLines() const { return m_model.titleLines(); }
    void setTitleLines(const QStringList &lines);

    void setFocusBorderVisible(bool visible);
    bool focusBorderVisible() const { return m_focusBorderVisible; }

    // Paper has no background of its own: only the plot area stays black,
    // and no focus border is drawn; the figures given last (the panel's)
    // stand right of the plot area. Off gives the screen look back.
    void setPaperLook(bool paper);
    void setPaperFigures(const FiguresTable &table);

    // One colour of the foreground set (white on screen, black for paper),
    // read back from what draws it. A tick is one stroke across the axis, in
    // the axis's Ticks colour; its TicksInner colour is kept but draws nothing
    // of its own.
    void setForegroundColour(ForegroundSetting setting, const QColor &colour);
    QColor foregroundColour(ForegroundSetting setting) const;

    // The model, for the settings dialog; call redraw() after changing it.
    ChartViewModel &model() { return m_model; }
    const ChartViewModel &model() const { return m_model; }
    // Lays the model out (automatic ends fitted), shows its ranges and
    // title, and redraws.
    void redraw();

    qlonglong pointCount() const { return qlonglong(m_series.size()); }
    QString title() const { return m_model.titleLines().join(QLatin1Char('\n')); }
    double leftMinimum() const { return axisState(Axis::Left).minimum; }
    double leftMaximum() const { return axisState(Axis::Left).maximum; }
    bool leftAutomatic() const { return axisState(Axis::Left).automatic; }
    double bottomMinimum() const { return axisState(Axis::Bottom).minimum; }
    double bottomMaximum() const { return axisState(Axis::Bottom).maximum; }
    bool bottomAutomatic() const { return axisState(Axis::Bottom).automatic; }
    double rightMinimum() const { return axisState(Axis::Right).minimum; }
    double rightMaximum() const { return axisState(Axis::Right).maximum; }
    bool rightAutomatic() const { return axisState(Axis::Right).automatic; }
    double topMinimum() const { return axisState(Axis::Top).minimum; }
    double topMaximum() const { return axisState(Axis::Top).maximum; }
    bool topAutomatic() const { return axisState(Axis::Top).automatic; }

    QCPAxis *plotAxis(Axis axis) const;

signals:
    // Keys pressed while the chart has the focus.
    void undoKeyPressed();                // Space
    void scrollKeyPressed(int tag);       // Left 0, Down 1, Up 2, Right 3
    void zoomInKeyPressed();              // +
    void zoomOutKeyPressed();             // -
    void clicked();                       // left button released over the chart

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Drag { None, ZoomRectangle, Pan, AxisScroll };

    void setUpAppearance();
    void applyRanges();
    void applyTitle();
    void replotNow();
    // The axis whose labels lie under pos (Left or Bottom), if any.
    std::optional<Axis> axisAt(const QPoint &pos) const;
    // Values spanned by a mouse move on one axis (positive: content moved
    // towards lower values of the axis).
    double mouseTravel(Axis axis, const QPoint &from, const QPoint &to) const;
    void finishZoomRectangle(const QPoint &end);
    std::optional<DataExtents> dataExtents() const;
    // The overlay's curves drawn anew from m_overlay, or the single series.
    void showCurves();
    // After m_series was replaced, shortened or cleared: its summary, the
    // overlay, the curves' version, the data extents, a redraw.
    void seriesReplaced();

    ChartViewModel m_model;
    RawSeries m_series;
    PointSummary m_summary;
    std::unique_ptr<RecordingOverlay> m_overlay;
    std::vector<RawSeriesPlottable *> m_overlayPlottables;
    quint64 m_curvesVersion = 0;

    RawSeriesPlottable *m_plottable = nullptr;
    QCPTextElement *m_title = nullptr;
    QCPItemRect *m_backWall = nullptr;
    QCPItemRect *m_zoomRectangle = nullptr;
    FocusBorder *m_focusBorder = nullptr;
    PaperFigures *m_paperFigures = nullptr;
    QColor m_bottomTicksInner;
    QColor m_leftTicksInner;
    bool m_focusBorderVisible = false;

    Drag m_drag = Drag::None;
    Axis m_dragAxis = Axis::Left;
    QPoint m_dragStart;
    QPoint m_dragLast;
    bool m_panMoved = false;
    int m_wheelRemainder = 0;
};
