#pragma once

#include <QRectF>
#include <QSizeF>

// Where the chart stands on the printed page, and how finely it is drawn.
//
// The four margins are percent of the page: left and right of its width, top
// and bottom of its height. The chart fills the box they leave; with
// proportional on it keeps its screen proportions instead, as large as fits
// and centred in the box. Dragging an edge of the chart resizes it, the
// opposite edge staying put (proportional: the neighbouring edge follows);
// the margins then hold the chart exactly. The chart never leaves the page
// and never gets smaller than kMinimumChartPercent of it either way.
//
// Page sizes and positions are in any one unit (points on paper).
class PrintPageLayout
{
public:
    enum class Side { Left, Top, Right, Bottom };

    struct Margins
    {
        double left = 10.0;
        double top = 10.0;
        double right = 10.0;
        double bottom = 10.0;
        friend bool operator==(const Margins &, const Margins &) = default;
    };

    static constexpr double kMinimumChartPercent = 10.0;
    static constexpr int kMinimumDetail = 0;
    static constexpr int kMaximumDetail = 100;
    static constexpr int kDefaultDetail = 50;

    Margins margins() const { return m_margins; }
    double margin(Side side) const;
    // Brought into 0 up to what leaves the chart its minimum beside the
    // opposite margin.
    void setMargin(Side side, double percent);
    void resetMargins();

    bool proportional() const { return m_proportional; }
    void setProportional(bool on) { m_proportional = on; }

    // Level of detail, 0 (coarse) to 100 (fine); the middle draws the chart
    // as the screen does.
    int detail() const { return m_detail; }
    void setDetail(int detail);
    // The chart's own pixels per pixel of the device it is drawn on: 0.5 at
    // the coarsest detail, 1 in the middle, 2 at the finest. Text and lines
    // get smaller on the page as the detail rises.
    double detailScale() const;

    // The chart on a page of the given size; chartAspect is its width over its
    // height on screen (used with proportional on, when positive).
    QRectF chartRect(const QSizeF &page, double chartAspect) const;

    // Moves one edge of the chart to position (in page units).
    void dragEdge(Side edge, double position, const QSizeF &page, double chartAspect);

private:
    void holdRect(const QRectF &rect, const QSizeF &page);

    Margins m_margins;
    bool m_proportional = true;
    int m_detail = kDefaultDetail;
};
