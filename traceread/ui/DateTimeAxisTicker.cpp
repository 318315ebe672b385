/*
 * Chooses tick spacing and text for a date-time axis so that neighbouring labels do not run into
 * each other. generate() stores the range's size and hands over to the base class, which calls
 * back for the step, the minor ticks and the labels. The step is found by measuring a sample label
 * from the middle of the range in the axis's font.
 */
#include "ui/DateTimeAxisTicker.h"

#include "core/DateTimeAxisLabels.h"

#include <QFontMetricsF>

namespace {

constexpr int kMinorTicks = 3;

} // namespace

DateTimeAxisTicker::DateTimeAxisTicker(QCPAxis *axis) : m_axis(axis)
{
    setTickOrigin(0.0);
}

void DateTimeAxisTicker::generate(const QCPRange &range, const QLocale &locale, QChar formatChar, int precision,
                                  QVector<double> &ticks, QVector<double> *subTicks,
                                  QVector<QString> *tickLabels)
{
    // Must be set before the base call: getTickLabel() runs inside it and is given no range.
    m_rangeSize = range.size();
    QCPAxisTicker::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
}

double DateTimeAxisTicker::getTickStep(const QCPRange &range)
{
    const QFontMetricsF metrics(m_axis->tickLabelFont());
    const QString sample = DateTimeAxisLabels::label(range.center(), range.size(), QLocale());
    // A label plus a gap of two average characters.
    const double labelPixels = metrics.horizontalAdvance(sample) + 2.0 * metrics.averageCharWidth();
    // Before the first layout the axis has no width yet; the plot's is close.
    double axisPixels = m_axis->axisRect() ? m_axis->axisRect()->width() : 0.0;
    if (axisPixels <= 0.0)
        axisPixels = m_axis->parentPlot()->width();
    return DateTimeAxisLabels::labelStep(range.size(), axisPixels, labelPixels);
}

int DateTimeAxisTicker::getSubTickCount(double)
{
    // Three minor ticks cut each step into four equal parts.
    return kMinorTicks;
}

QString DateTimeAxisTicker::getTickLabel(double tick, const QLocale &, QChar, int)
{
    return DateTimeAxisLabels::label(tick, m_rangeSize, QLocale());
}
