/*
 * Picks the tick step of an elapsed-time axis and writes day counts as signed hours, minutes and
 * seconds. label and durationText both round to whole milliseconds and leave the text to
 * hoursMinutesSeconds; the step from labelStep, in days, tells label how many decimals to show.
 */
#include "core/ElapsedTimeLabels.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace ElapsedTimeLabels {

namespace {

constexpr double kSecondsPerDay = 86400.0;

constexpr std::array<double, 28> kStepSeconds{
    0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5,   //
    1, 2, 5, 10, 15, 30,                                     //
    60, 120, 300, 600, 900, 1800,                            //
    3600, 7200, 10800, 21600, 43200,                         //
    86400, 172800,
};

// Hours, minutes and seconds of a count of thousandths of a second, with the
// given number of decimals of the second (0 to 3).
QString hoursMinutesSeconds(std::int64_t milliseconds, int decimals)
{
    const bool negative = milliseconds < 0;
    // The sign is written apart from the hours, since a zero hour count could not carry it: -2500
    // ms with one decimal gives -0:00:02.5.
    const std::uint64_t ms = negative ? std::uint64_t(-milliseconds) : std::uint64_t(milliseconds);
    const std::uint64_t seconds = ms / 1000;
    QString text = QStringLiteral("%1%2:%3:%4")
                       .arg(negative ? QStringLiteral("-") : QString())
                       .arg(seconds / 3600)
                       .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                       .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (decimals > 0) {
        // Padding comes before the cut: 50 ms is 050 and gives .05 at two decimals. Further digits
        // are dropped, not rounded.
        const QString fraction = QStringLiteral("%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
        text += QLatin1Char('.') + fraction.left(decimals);
    }
    return text;
}

} // namespace

double labelStep(double rangeDays, double axisPixels, double labelPixels)
{
    const double rangeSeconds = std::abs(rangeDays) * kSecondsPerDay;
    // An hour on 600 pixels with 60-pixel labels leaves room for 10: a 300 s step needs 12, 600 s
    // needs 6, so ten minutes is taken.
    const double fitting = labelPixels > 0.0 ? std::max(1.0, axisPixels / labelPixels) : 1.0;
    for (double step : kStepSeconds) {
        if (rangeSeconds / step <= fitting)
            return step / kSecondsPerDay;
    }
    double step = kStepSeconds.back();
    while (rangeSeconds / step > fitting && std::isfinite(step))
        step *= 2.0;
    return step / kSecondsPerDay;
}

QString label(double elapsedDays, double stepDays)
{
    if (!std::isfinite(elapsedDays) || std::abs(elapsedDays) > 1e9)
        return QString();
    const double stepSeconds = stepDays * kSecondsPerDay;
    const int decimals = stepSeconds >= 1.0 ? 0 : (stepSeconds >= 0.1 ? 1 : (stepSeconds >= 0.01 ? 2 : 3));
    return hoursMinutesSeconds(std::llround(elapsedDays * kSecondsPerDay * 1000.0), decimals);
}

QString durationText(double days)
{
    // The bound also keeps the millisecond count, at most 8.64e16, within 64 bits.
    if (!std::isfinite(days) || std::abs(days) > 1e9)
        return QString();
    return hoursMinutesSeconds(std::llround(days * kSecondsPerDay * 1000.0), 3);
}

} // namespace ElapsedTimeLabels
