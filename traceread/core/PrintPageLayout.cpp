/*
 * Converts between four page margins in percent and the chart's rectangle in page units.
 * chartRect() goes from margins to rectangle; dragEdge() takes that rectangle, moves one edge,
 * restores the proportions if asked and has holdRect() write the outcome back as margins. Only the
 * margins, the proportional flag and the detail are kept, so page size and aspect come in with
 * each call and have to be the same ones the chart was drawn with for a drag to start from what is
 * seen.
 */
#include "core/PrintPageLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// One mapping for both uses: a const Margins gives margin() a read-only reference, a mutable one
// lets setMargin() write through it.
template <typename MarginsType>
auto &marginOf(MarginsType &margins, PrintPageLayout::Side side)
{
    switch (side) {
    case PrintPageLayout::Side::Left: return margins.left;
    case PrintPageLayout::Side::Top: return margins.top;
    case PrintPageLayout::Side::Right: return margins.right;
    case PrintPageLayout::Side::Bottom: return margins.bottom;
    }
    return margins.left;
}

PrintPageLayout::Side opposite(PrintPageLayout::Side side)
{
    switch (side) {
    case PrintPageLayout::Side::Left: return PrintPageLayout::Side::Right;
    case PrintPageLayout::Side::Top: return PrintPageLayout::Side::Bottom;
    case PrintPageLayout::Side::Right: return PrintPageLayout::Side::Left;
    case PrintPageLayout::Side::Bottom: return PrintPageLayout::Side::Top;
    }
    return side;
}

bool isHorizontalEdge(PrintPageLayout::Side side)
{
    return side == PrintPageLayout::Side::Top || side == PrintPageLayout::Side::Bottom;
}

} // namespace

double PrintPageLayout::margin(Side side) const
{
    return marginOf(m_margins, side);
}

void PrintPageLayout::setMargin(Side side, double percent)
{
    // With the opposite margin at 30, room is 100 - 10 - 30 = 60.
    const double room = 100.0 - kMinimumChartPercent - margin(opposite(side));
    // std::clamp passes NaN through, so a value that is not finite is first turned into 0; this
    // makes infinity 0 as well, not room.
    marginOf(m_margins, side) = std::clamp(std::isfinite(percent) ? percent : 0.0, 0.0, room);
}

void PrintPageLayout::resetMargins()
{
    m_margins = Margins{};
}

void PrintPageLayout::setDetail(int detail)
{
    m_detail = std::clamp(detail, kMinimumDetail, kMaximumDetail);
}

double PrintPageLayout::detailScale() const
{
    // The exponent runs from -1 to 1, so equal steps of detail multiply the scale equally: 75
    // gives 2^0.5, about 1.41. Without the casts, integer division would make that exponent 0.
    return std::exp2(double(m_detail - kDefaultDetail) / double(kMaximumDetail - kDefaultDetail));
}

QRectF PrintPageLayout::chartRect(const QSizeF &page, double chartAspect) const
{
    const QRectF box(page.width() * m_margins.left / 100.0, page.height() * m_margins.top / 100.0,
                     page.width() * (100.0 - m_margins.left - m_margins.right) / 100.0,
                     page.height() * (100.0 - m_margins.top - m_margins.bottom) / 100.0);
    // Written as a negated comparison so that a NaN aspect also ends up with the plain box.
    if (!m_proportional || !(chartAspect > 0.0) || box.isEmpty())
        return box;
    // Full width is tried first, full height taken if that is too tall. A 400 x 300 box gives 400
    // x 200 at aspect 2, but 300 x 300 at aspect 1.
    QSizeF fitted(box.width(), box.width() / chartAspect);
    if (fitted.height() > box.height())
        fitted = QSizeF(box.height() * chartAspect, box.height());
    QRectF rect(QPointF(), fitted);
    rect.moveCenter(box.center());
    return rect;
}

void PrintPageLayout::dragEdge(Side edge, double position, const QSizeF &page, double chartAspect)
{
    // holdRect() divides by both page sizes.
    if (page.isEmpty())
        return;
    const double minimumWidth = page.width() * kMinimumChartPercent / 100.0;
    const double minimumHeight = page.height() * kMinimumChartPercent / 100.0;
    // The drag starts from the chart as drawn, which with proportional on can be smaller than the
    // box between the margins.
    QRectF r = chartRect(page, chartAspect);
    switch (edge) {
    case Side::Left: r.setLeft(std::clamp(position, 0.0, r.right() - minimumWidth)); break;
    case Side::Right: r.setRight(std::clamp(position, r.left() + minimumWidth, page.width())); break;
    case Side::Top: r.setTop(std::clamp(position, 0.0, r.bottom() - minimumHeight)); break;
    case Side::Bottom: r.setBottom(std::clamp(position, r.top() + minimumHeight, page.height())); break;
    }
    if (m_proportional && chartAspect > 0.0) {
        // The neighbouring edge follows: the bottom for a side edge, the right
        // for a top or bottom edge. What would leave the page shrinks back
        // from the dragged edge.
        if (isHorizontalEdge(edge)) {
            // The width is cut at the page's right border and the height then derived from it
            // again, so the aspect survives the cut. At aspect 2, height 300, left 100 and page
            // width 600, the width is 500 and the height 250.
            const double width = std::min(r.height() * chartAspect, page.width() - r.left());
            const double height = width / chartAspect;
            r.setWidth(width);
            if (edge == Side::Top)
                r.setTop(r.bottom() - height);
            else
                r.setHeight(height);
        } else {
            // The same with the axes swapped: at aspect 2, width 400, top 500 and page height 600,
            // the height is cut from 200 to 100 and the width becomes 200.
            const double height = std::min(r.width() / chartAspect, page.height() - r.top());
            const double width = height * chartAspect;
            r.setHeight(height);
            // setLeft() keeps the right edge and setWidth() the left one, so the edge opposite the
            // dragged one stays put.
            if (edge == Side::Left)
                r.setLeft(r.right() - width);
            else
                r.setWidth(width);
        }
    }
    holdRect(r, page);
}

void PrintPageLayout::holdRect(const QRectF &rect, const QSizeF &page)
{
    m_margins.left = rect.left() / page.width() * 100.0;
    m_margins.right = (page.width() - rect.right()) / page.width() * 100.0;
    m_margins.top = rect.top() / page.height() * 100.0;
    m_margins.bottom = (page.height() - rect.bottom()) / page.height() * 100.0;
}
