#pragma once

#include "core/FiguresTable.h"
#include "core/RangeFigures.h"

#include <QObject>

#include <vector>

class ChartMarkers;
class RawDataChart;

// The figures beside the chart: the markers' (while they are on) and the
// visible range's (while asked for), worked out again before the chart is
// drawn (new points, new ranges) and when a marker moves, and handed to the
// chart's paper look and to whoever shows them (tableChanged). The visible
// range is the time axis's range; in the overlay each recording has a column
// of its own, its times elapsed since its first point.
class ChartFigures : public QObject
{
    Q_OBJECT

public:
    ChartFigures(RawDataChart &chart, ChartMarkers &markers);

    void setVisibleRangeOn(bool on);
    bool visibleRangeOn() const { return m_visibleRange; }
    const FiguresTable &table() const { return m_table; }
    // Works the figures out now.
    void refresh();

signals:
    void tableChanged(const FiguresTable &table);

private:
    FiguresColumn columnOf(std::size_t curve) const;
    FiguresSection markerSection();
    FiguresSection visibleRangeSection();

    RawDataChart &m_chart;
    ChartMarkers &m_markers;
    bool m_visibleRange = false;
    std::vector<RangeFigureFinder> m_finders;   // per curve of m_curvesVersion
    quint64 m_curvesVersion = 0;
    FiguresTable m_table;
};
