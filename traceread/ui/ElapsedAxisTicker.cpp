/*
 * Spaces and labels the ticks of an elapsed-time axis by the measured width of a sample label. The
 * base class asks for the step first and the labels afterwards, and m_step carries the result from
 * one to the other.
 */
#include "ui/ElapsedAxisTicker.h"

#include "core/ElapsedTimeLabels.h"

#include <QFontMetricsF>

ElapsedAxisTicker::ElapsedAxisTicker(QCPAxis *axis) : m_axis(axis)
{
    setTickOrigin(0.0);
}

double ElapsedAxisTicker::getTickStep(const QCPRange &range)
{
    const QFontMetricsF metrics(m_axis->tickLabelFont());
    // The widest label of the range, with a gap of two average characters.
    const QString sample = ElapsedTimeLabels::label(std::max(std::abs(range.lower), std::abs(range.upper)), 0.001);
    const double labelPixels = metrics.horizontalAdvance(sample) + 2.0 * metrics.averageCharWidth();
    double axisPixels = m_axis->axisRect() ? m_axis->axisRect()->width() : 0.0;
    if (axisPixels <= 0.0)
        axisPixels = m_axis->parentPlot()->width();
    // Kept because getTickLabel() is not told the step, which the label's text depends on.
    m_step = ElapsedTimeLabels::labelStep(range.size(), axisPixels, labelPixels);
    return m_step;
}

int ElapsedAxisTicker::getSubTickCount(double)
{
    // Three minor ticks make four parts of each step.
    return 3;
}

QString ElapsedAxisTicker::getTickLabel(double tick, const QLocale &, QChar, int)
{
    return ElapsedTimeLabels::label(tick, m_step);
}
