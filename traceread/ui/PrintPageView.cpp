/*
 * Shows a page with its margins and chart, and lets the operator drag the chart's edges to change
 * the layout. Page positions are in points and are scaled to fit the widget; mouse positions take
 * the reverse way. The chart is kept as a pixmap and redrawn only when marked stale, so ordinary
 * repaints are cheap. The layout is held by reference, so code that changes it elsewhere must call
 * refresh() for the picture to follow.
 */
#include "ui/PrintPageView.h"

#include "common/ErrorHandler.h"
#include "ui/PaperChart.h"
#include "ui/RawDataChart.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPadding = 16.0;

} // namespace

PrintPageView::PrintPageView(RawDataChart &chart, PrintPageLayout &layout, double chartAspect, QWidget *parent)
    : QWidget(parent), m_chart(chart), m_layout(layout), m_chartAspect(chartAspect)
{
    setObjectName(QStringLiteral("PrintPage"));
    // Moves must arrive without a button held, or the cursor could not change over an edge.
    setMouseTracking(true);
    setMinimumSize(240, 240);
}

void PrintPageView::setPageSize(const QSizeF &points)
{
    m_page = points;
    refresh();
}

void PrintPageView::refresh()
{
    // update() alone would paint the old chart picture again.
    m_stale = true;
    update();
}

double PrintPageView::pointsToScreen() const
{
    if (m_page.isEmpty())
        return 1.0;
    // The tighter direction decides, so the whole page fits: a page of 600 by 800 points in a
    // widget of 632 by 632 gives 600 / 600 = 1 and 600 / 800 = 0.75, so 0.75 is used.
    return std::min((width() - 2 * kPadding) / m_page.width(), (height() - 2 * kPadding) / m_page.height());
}

QRectF PrintPageView::pageOnScreen() const
{
    // The floor keeps the page's size positive when the widget is smaller than its padding and the
    // scale falls to zero or below.
    QRectF page(QPointF(), m_page * std::max(pointsToScreen(), 0.01));
    page.moveCenter(QRectF(rect()).center());
    return page;
}

QRectF PrintPageView::chartOnScreen() const
{
    const double scale = pointsToScreen();
    const QRectF chart = m_layout.chartRect(m_page, m_chartAspect);
    return QRectF(pageOnScreen().topLeft() + chart.topLeft() * scale, chart.size() * scale);
}

void PrintPageView::drawChart()
{
    const QRectF onScreen = chartOnScreen();
    // The picture is made in device pixels to stay sharp: a chart 300 wide at a ratio of 2 gets a
    // pixmap 600 wide.
    const double ratio = devicePixelRatioF();
    const QSize pixels((onScreen.size() * ratio).toSize());
    // Cleared before the drawing starts, so a drawing that fails is not tried again at every
    // paint.
    m_stale = false;
    if (pixels.isEmpty()) {
        m_chartPicture = QPixmap();
        return;
    }
    m_chartPicture = QPixmap(pixels);
    m_chartPicture.fill(Qt::white);
    QCPPainter painter(&m_chartPicture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The chart's size on paper, not on screen, so resizing the preview scales the text with the
    // page and leaves the chart's layout as printed.
    const QSizeF inches = m_layout.chartRect(m_page, m_chartAspect).size() / kPointsPerInch;
    drawChartOnPaper(m_chart, painter, QRectF(QPointF(), QSizeF(pixels)), inches, m_layout.detailScale());
    painter.end();
    // Set only after drawing, so that the painter above works in plain pixels; from here on the
    // pixmap is drawn at its on-screen size.
    m_chartPicture.setDevicePixelRatio(ratio);
}

void PrintPageView::paintEvent(QPaintEvent *)
{
    common::guarded([this] {
        if (m_stale)
            drawChart();
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const QRectF page = pageOnScreen();
        painter.fillRect(page.translated(3, 3), QColor(0, 0, 0, 60));
        painter.fillRect(page, Qt::white);

        // The margin box, where the margins put it.
        const PrintPageLayout::Margins m = m_layout.margins();
        // Margins are percentages of the page: on a page 400 wide, 10 left and 5 right put the box
        // 40 in and make it 340 wide.
        const QRectF box(page.left() + page.width() * m.left / 100.0, page.top() + page.height() * m.top / 100.0,
                         page.width() * (100.0 - m.left - m.right) / 100.0,
                         page.height() * (100.0 - m.top - m.bottom) / 100.0);
        painter.setPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
        painter.drawRect(box);

        const QRectF chart = chartOnScreen();
        painter.drawPixmap(chart.topLeft(), m_chartPicture);
    });
}

void PrintPageView::resizeEvent(QResizeEvent *)
{
    // No update() is needed, as Qt sends a paint event after a resize.
    m_stale = true;
}

// Finds the chart edge within kGrabPixels of the position, on either side of the line and slightly
// past its ends. The sides are tested before top and bottom, so at a corner the left or right edge
// wins.
std::optional<PrintPageLayout::Side> PrintPageView::edgeAt(const QPointF &pos) const
{
    const QRectF chart = chartOnScreen();
    const bool withinHeight = pos.y() >= chart.top() - kGrabPixels && pos.y() <= chart.bottom() + kGrabPixels;
    const bool withinWidth = pos.x() >= chart.left() - kGrabPixels && pos.x() <= chart.right() + kGrabPixels;
    if (withinHeight && std::abs(pos.x() - chart.left()) <= kGrabPixels)
        return PrintPageLayout::Side::Left;
    if (withinHeight && std::abs(pos.x() - chart.right()) <= kGrabPixels)
        return PrintPageLayout::Side::Right;
    if (withinWidth && std::abs(pos.y() - chart.top()) <= kGrabPixels)
        return PrintPageLayout::Side::Top;
    if (withinWidth && std::abs(pos.y() - chart.bottom()) <= kGrabPixels)
        return PrintPageLayout::Side::Bottom;
    return std::nullopt;
}

void PrintPageView::mousePressEvent(QMouseEvent *event)
{
    // A press away from the edges yields nothing, so no drag begins.
    if (event->button() == Qt::LeftButton)
        m_dragging = edgeAt(event->position());
}

void PrintPageView::mouseMoveEvent(QMouseEvent *event)
{
    common::guarded([&] {
        const QPointF pos = event->position();
        // Without a drag the move only picks the cursor that tells which way an edge can go.
        if (!m_dragging) {
            const std::optional<PrintPageLayout::Side> edge = edgeAt(pos);
            if (!edge)
                unsetCursor();
            else if (*edge == PrintPageLayout::Side::Left || *edge == PrintPageLayout::Side::Right)
                setCursor(Qt::SizeHorCursor);
            else
                setCursor(Qt::SizeVerCursor);
            return;
        }
        // Back from screen to page points: with the page's left edge at 100 and a scale of 0.5, a
        // mouse at 200 is 200 points into the page.
        const QPointF onPage = (pos - pageOnScreen().topLeft()) / pointsToScreen();
        const bool sideEdge = *m_dragging == PrintPageLayout::Side::Left || *m_dragging == PrintPageLayout::Side::Right;
        m_layout.dragEdge(*m_dragging, sideEdge ? onPage.x() : onPage.y(), m_page, m_chartAspect);
        refresh();
        // Sent after the layout has changed, so a listener reads the new margins.
        emit marginsDragged();
    });
}

void PrintPageView::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button leaves the drag going.
    if (event->button() == Qt::LeftButton)
        m_dragging.reset();
}
