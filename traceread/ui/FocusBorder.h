#pragma once

#include <qcustomplot.h>

// The chart's focus border: a black line one pixel wide along the plot's
// edge, with square corners, on the overlay layer; hidden until shown.
class FocusBorder : public QCPItemRect
{
public:
    explicit FocusBorder(QCustomPlot *plot);

    // Lies along the edge of a plot of this size.
    void fitTo(const QSize &size);

protected:
    QRect clipRect() const override;
};
