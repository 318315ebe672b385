/*
 * Builds a table of figures from the markers and the visible time range, and passes it on when it
 * differs from the last one. Everything runs through refresh, which is reached from a replot, a
 * marker change or the visible range switch. It first brings m_finders in line with the chart's
 * curves, which both section builders rely on when they index it. The marker section also sends
 * the peak it found back to ChartMarkers, which draws it.
 */
#include "ui/ChartFigures.h"

#include "core/CursorReadout.h"
#include "core/ElapsedTimeLabels.h"
#include "ui/ChartMarkers.h"
#include "ui/RawDataChart.h"

#include "common/ErrorHandler.h"

#include <algorithm>

ChartFigures::ChartFigures(RawDataChart &chart, ChartMarkers &markers)
    : QObject(&chart), m_chart(chart), m_markers(markers)
{
    setObjectName(QStringLiteral("ChartFigures"));
    // Qt calls slots in the order they were connected. The markers object exists before this one,
    // so it has dropped markers of replaced curves by the time refresh reads them here.
    connect(&chart, &QCustomPlot::beforeReplot, this, [this] { common::guarded([this] { refresh(); }); });
    connect(&markers, &ChartMarkers::changed, this, [this] { common::guarded([this] { refresh(); }); });
}

void ChartFigures::setVisibleRangeOn(bool on)
{
    m_visibleRange = on;
    refresh();
}

FiguresColumn ChartFigures::columnOf(std::size_t curve) const
{
    const std::vector<RawDataChart::Curve> curves = m_chart.curves();
    // An index past the last curve is allowed and gives the nameless date-time column;
    // markerSection passes curves.size() for this when no marker is set.
    if (!m_chart.overlay() || curve >= curves.size())
        return {QString(), dateTimeWriter(m_chart.locale())};
    return {curves[curve].name, elapsedWriter(curves[curve].timeOffset)};
}

FiguresSection ChartFigures::markerSection()
{
    const std::vector<RawDataChart::Curve> curves = m_chart.curves();
    const std::optional<CurvePoint> a = m_markers.a(), b = m_markers.b();
    const std::optional<SeriesPoint> pointA = m_markers.pointOf(a), pointB = m_markers.pointOf(b);
    const std::size_t curve = a ? a->curve : (b ? b->curve : 0);
    std::optional<RangeFigures> range;
    std::optional<PeakFigures> peak;
    if (pointA && pointB && curve < curves.size()) {
        const RawSeries &series = *curves[curve].series;
        const PointSummary &summary = *curves[curve].summary;
        // B may stand left of A, so the times are put in order: A at 46371.5 and B at 46371.2 give
        // the range 46371.2 to 46371.5.
        range = m_finders[curve].figures(series, summary, std::min(pointA->time, pointB->time),
                                         std::max(pointA->time, pointB->time));
        peak = m_finders[curve].peak(series, summary, *pointA, *pointB);
    }
    // Also called without a peak, to remove an old one. setPeak does not emit changed, so this
    // does not lead back into refresh.
    m_markers.setPeak(peak ? std::optional<SeriesPoint>(peak->peak) : std::nullopt);
    const FiguresColumn column = a || b ? columnOf(curve) : columnOf(curves.size());
    return markerFigures(column, pointA, pointB, range, peak, m_chart.locale());
}

FiguresSection ChartFigures::visibleRangeSection()
{
    const std::vector<RawDataChart::Curve> curves = m_chart.curves();
    const double from = m_chart.bottomMinimum(), to = m_chart.bottomMaximum();
    std::vector<FiguresColumn> columns;
    std::vector<std::optional<RangeFigures>> figures;
    for (std::size_t k = 0; k < curves.size(); ++k) {
        columns.push_back(columnOf(k));
        const double offset = curves[k].timeOffset;
        // Axis values plus the curve's offset give times of its series: 0.25 on the axis with an
        // offset of 46371.0 is 46371.25.
        figures.push_back(m_finders[k].figures(*curves[k].series, *curves[k].summary, from + offset, to + offset));
    }
    const auto timeText = [this](double t) {
        return m_chart.overlay() ? ElapsedTimeLabels::durationText(t) : cursorTimeText(t, m_chart.locale());
    };
    return visibleRangeFigures(timeText(from), timeText(to), columns, figures, m_chart.locale());
}

void ChartFigures::refresh()
{
    // A finder must not outlive the points it worked on, so a new version replaces them all. The
    // size test also covers the first call, when m_finders is still empty.
    if (m_chart.curvesVersion() != m_curvesVersion || m_finders.size() != m_chart.curves().size()) {
        m_finders.assign(m_chart.curves().size(), RangeFigureFinder());
        m_curvesVersion = m_chart.curvesVersion();
    }
    FiguresTable table;
    if (m_markers.isOn())
        table << markerSection();
    else
        m_markers.setPeak(std::nullopt);
    if (m_visibleRange)
        table << visibleRangeSection();
    // refresh runs before each replot, so an unchanged table must not reach the listeners every
    // time.
    if (table == m_table)
        return;
    // Stored before anyone is told: a refresh set off by either call below then finds the same
    // table and stops.
    m_table = table;
    m_chart.setPaperFigures(m_table);
    emit tableChanged(m_table);
}
