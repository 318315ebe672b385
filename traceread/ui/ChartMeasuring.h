#pragma once

#include <QObject>

class ChartFigures;
class ChartMarkers;
class FiguresPanel;
class QAction;
class QMenu;
class QToolBar;
class QWidget;
class RawDataChart;

// The chart's measuring commands, for the window's Graph menu and tool bar:
// Markers (Ctrl+M), Clear Markers (Ctrl+Shift+M), Visible Range Statistics
// (Ctrl+T), Overlay and Copy Figures (Ctrl+Shift+C), and the panel of
// figures the window puts beside the chart. All off at start.
class ChartMeasuring : public QObject
{
    Q_OBJECT

public:
    ChartMeasuring(RawDataChart &chart, QWidget *window);

    QAction *markersAction() const { return m_markers1; }
    QAction *clearMarkersAction() const { return m_clearMarkers1; }
    QAction *rangeStatisticsAction() const { return m_rangeStatistics1; }
    QAction *overlayAction() const { return m_overlay1; }
    QAction *copyFiguresAction() const { return m_copyFigures1; }

    // Markers, Visible Range Statistics and Overlay as tool buttons (btnMarkers,
    // btnRangeStatistics, btnOverlay) and a separator, before `before`.
    void addToolButtons(QToolBar &toolBar, QAction *before) const;
    // A separator (N4) and the five commands at the end of the menu.
    void addMenuEntries(QMenu &graph) const;

    FiguresPanel *panel() const { return m_panel; }
    ChartMarkers &markers() const { return *m_markers; }
    ChartFigures &figures() const { return *m_figures; }

private:
    RawDataChart &m_chart;
    ChartMarkers *m_markers = nullptr;
    ChartFigures *m_figures = nullptr;
    FiguresPanel *m_panel = nullptr;
    QAction *m_markers1 = nullptr;
    QAction *m_clearMarkers1 = nullptr;
    QAction *m_rangeStatistics1 = nullptr;
    QAction *m_overlay1 = nullptr;
    QAction *m_copyFigures1 = nullptr;
};
