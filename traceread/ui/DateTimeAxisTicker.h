#pragma once

#include <qcustomplot.h>

// Date-time labels for the time axis: the step rises through the date-time
// ladder from one minute until the labels fit the axis; short time within one
// day, else short date, in the user's locale.
class DateTimeAxisTicker : public QCPAxisTicker
{
public:
    explicit DateTimeAxisTicker(QCPAxis *axis);

    void generate(const QCPRange &range, const QLocale &locale, QChar formatChar, int precision,
                  QVector<double> &ticks, QVector<double> *subTicks, QVector<QString> *tickLabels) override;

protected:
    double getTickStep(const QCPRange &range) override;
    int getSubTickCount(double tickStep) override;
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision) override;

private:
    QCPAxis *m_axis;
    double m_rangeSize = 1.0;
};
