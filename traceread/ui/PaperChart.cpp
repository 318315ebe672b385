/*
 * Draws the chart into a rectangle of a given painter by laying it out in screen-sized pixels and
 * scaling the result to fit. The size in inches decides the layout and the target rectangle only
 * the scale, so devices of different resolution get the same picture. For the time of the drawing
 * the chart itself is switched to its paper look.
 */
#include "ui/PaperChart.h"

#include "ui/RawDataChart.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Gives the chart its screen look back, also if drawing fails.
class PaperLook
{
public:
    explicit PaperLook(RawDataChart &chart) : m_chart(chart) { m_chart.setPaperLook(true); }
    ~PaperLook()
    {
        m_chart.setPaperLook(false);
        // Queued, so the chart is not redrawn in the middle of the caller's painting.
        m_chart.replot(QCustomPlot::rpQueuedReplot);
    }
    PaperLook(const PaperLook &) = delete;
    PaperLook &operator=(const PaperLook &) = delete;

private:
    RawDataChart &m_chart;
};

} // namespace

int paperPixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
}

void drawChartOnPaper(RawDataChart &chart, QCPPainter &painter, const QRectF &target, const QSizeF &targetInches,
                      double detailScale)
{
    // Empty sizes end here, before the screen look is touched.
    if (target.isEmpty() || targetInches.isEmpty() || !painter.isActive())
        return;
    const double chartPixelsPerInch = paperPixelsPerInch() * detailScale;
    // Ten inches at 96 pixels per inch and a detail scale of 1 make 960 chart pixels; on a target
    // 3000 wide they are drawn 3.125 times as large. A detail scale of 2 gives 1920 pixels and a
    // factor of 1.5625, so text comes out half the size. At least one pixel keeps the divisions
    // below valid.
    const QSize chartSize(std::max(1, qRound(targetInches.width() * chartPixelsPerInch)),
                          std::max(1, qRound(targetInches.height() * chartPixelsPerInch)));
    const PaperLook paper(chart);
    painter.save();
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    painter.scale(target.width() / chartSize.width(), target.height() / chartSize.height());
    // Hairlines would vanish at printer resolution: every line is drawn at
    // least one chart pixel wide, scaled with the rest.
    painter.setMode(QCPPainter::pmNonCosmetic);
    chart.toPainter(&painter, chartSize.width(), chartSize.height());
    // Taken back by hand, as restore() does not cover QCPPainter's modes.
    painter.setMode(QCPPainter::pmNonCosmetic, false);
    painter.restore();
}
