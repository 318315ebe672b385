#pragma once

#include "core/PrintPageLayout.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

class RawDataChart;

// One printed page as the preview shows it: white paper on grey, the margin
// box dotted, the chart drawn where and as it will print. The chart's edges
// can be dragged to resize it (the cursor says where); the chart itself
// cannot be moved.
class PrintPageView : public QWidget
{
    Q_OBJECT

public:
    // layout is changed by dragging; chartAspect is the chart's width over
    // its height on screen.
    PrintPageView(RawDataChart &chart, PrintPageLayout &layout, double chartAspect, QWidget *parent = nullptr);

    // The paper, in points (orientation applied).
    void setPageSize(const QSizeF &points);
    QSizeF pageSize() const { return m_page; }
    // Draws the chart again after the layout or the chart changed.
    void refresh();

    // Where the page and the chart lie in this widget.
    QRectF pageOnScreen() const;
    QRectF chartOnScreen() const;

signals:
    // An edge was dragged: the layout's margins changed.
    void marginsDragged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static constexpr double kGrabPixels = 4.0;

    double pointsToScreen() const;
    std::optional<PrintPageLayout::Side> edgeAt(const QPointF &pos) const;
    void drawChart();

    RawDataChart &m_chart;
    PrintPageLayout &m_layout;
    double m_chartAspect;
    QSizeF m_page{595.0, 842.0};
    QPixmap m_chartPicture;
    bool m_stale = true;
    std::optional<PrintPageLayout::Side> m_dragging;
};
