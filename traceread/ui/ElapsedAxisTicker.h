#pragma once

#include <qcustomplot.h>

// Labels for the time axis while it shows elapsed time (days since each
// recording's first point): hours, minutes and seconds at a step that lets
// the labels fit the axis.
class ElapsedAxisTicker : public QCPAxisTicker
{
public:
    explicit ElapsedAxisTicker(QCPAxis *axis);

protected:
    double getTickStep(const QCPRange &range) override;
    int getSubTickCount(double tickStep) override;
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision) override;

private:
    QCPAxis *m_axis;
    double m_step = 1.0;
};
