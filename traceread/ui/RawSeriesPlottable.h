#pragma once

#include "core/ColumnPath.h"
#include "core/PointSummary.h"
#include "core/RawSeries.h"

#include <qcustomplot.h>

#include <optional>

// Draws a RawSeries that lives elsewhere (nothing is copied into QCustomPlot)
// as one line in data order, reduced per pixel column through the series'
// PointSummary: every column shows the span from its lowest to its highest
// point. The series and summary must outlive their use here.
class RawSeriesPlottable : public QCPAbstractPlottable
{
    Q_OBJECT

public:
    RawSeriesPlottable(QCPAxis *keyAxis, QCPAxis *valueAxis);

    // nullptr for none.
    void setData(const RawSeries *series, const PointSummary *summary);
    // Drawn at times less offset (days) on the time axis: elapsed times.
    void setTimeOffset(double offset) { m_timeOffset = offset; }
    double timeOffset() const { return m_timeOffset; }

    // How the axes map data to the widget's pixels now; nothing while the
    // plot area has no size.
    std::optional<PixelMapping> pixelMapping() const;

    double selectTest(const QPointF &pos, bool onlySelectable, QVariant *details = nullptr) const override;
    QCPRange getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange &inKeyRange = QCPRange()) const override;

protected:
    QRect clipRect() const override;
    // Never throws: an error unwinding through the plot's replot would leave
    // it marked as replotting and never drawing again. A frame that fails
    // goes without the line; the error box follows once the frame is done,
    // once for a run of failing frames.
    void draw(QCPPainter *painter) override;
    void drawLegendIcon(QCPPainter *painter, const QRectF &rect) const override;

private:
    void drawSeries(QCPPainter *painter);
    void reportFailure(const QString &message);

    const RawSeries *m_series = nullptr;
    const PointSummary *m_summary = nullptr;
    double m_timeOffset = 0.0;
    bool m_failureReported = false;
};
