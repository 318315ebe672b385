#include "core/DateTimeAxisLabels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace DateTimeAxisLabels {

namespace {

constexpr double kMinute = 1.0 / 1440.0;
constexpr double kHour = 1.0 / 24.0;
constexpr qint64 kMillisecondsPerDay = 86400000;

const QDate &epoch()
{
    static const QDate date(1899, 12, 30);
    return date;
}

struct DayAndTime
{
    qint64 days;
    qint64 milliseconds;
};

// Whole days and the milliseconds into the day; the fraction counts forward
// from midnight also before the epoch (-1.25 is 29 December 1899, 06:00), so
// a time that rounds up to midnight belongs to the next calendar day on both
// sides of the epoch. Nothing for values no calendar date stands for.
std::optional<DayAndTime> split(double dayNumber)
{
    if (!std::isfinite(dayNumber) || std::abs(dayNumber) > 1e9)
        return std::nullopt;
    double whole = std::trunc(dayNumber);
    qint64 ms = std::llround(std::abs(dayNumber - whole) * double(kMillisecondsPerDay));
    if (ms >= kMillisecondsPerDay) {
        ms = 0;
        whole += 1.0;
    }
    return DayAndTime{qint64(whole), ms};
}

} // namespace

QDate dateOf(double dayNumber)
{
    const std::optional<DayAndTime> parts = split(dayNumber);
    return parts ? epoch().addDays(parts->days) : QDate();
}

QTime timeOf(double dayNumber)
{
    const std::optional<DayAndTime> parts = split(dayNumber);
    return parts ? QTime(0, 0).addMSecs(int(parts->milliseconds)) : QTime();
}

double dayNumberOf(const QDate &date, const QTime &time)
{
    const double days = double(epoch().daysTo(date));
    const double fraction = double(QTime(0, 0).msecsTo(time)) / double(kMillisecondsPerDay);
    return days < 0 ? days - fraction : days + fraction;
}

double labelStep(double rangeDays, double axisPixels, double labelPixels)
{
    static constexpr std::array<double, 20> kLadder{
        kMinute,      5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute,
        kHour,        2 * kHour,   6 * kHour,    12 * kHour,   1.0,
        2.0,          3.0,         7.0,          15.0,         30.0,
        60.0,         90.0,        120.0,        182.0,        365.0};
    const auto fits = [&](double step) { return std::abs(rangeDays) / step * labelPixels <= axisPixels; };
    if (!std::isfinite(rangeDays))
        return kLadder.back();
    axisPixels = std::max(axisPixels, 1.0);
    labelPixels = std::max(labelPixels, 1.0);   // at most one label per pixel
    for (double step : kLadder) {
        // Date labels a day or less apart would repeat the same date.
        if (!showsTimeOnly(rangeDays) && step < 1.0)
            continue;
        if (fits(step))
            return step;
    }
    double step = kLadder.back();
    while (!fits(step) && std::isfinite(step))
        step *= 2.0;
    return step;
}

bool showsTimeOnly(double rangeDays)
{
    return std::abs(rangeDays) <= 1.0;
}

QString label(double dayNumber, double rangeDays, const QLocale &locale)
{
    if (showsTimeOnly(rangeDays))
        return locale.toString(timeOf(dayNumber), QLocale::ShortFormat);
    return locale.toString(dateOf(dayNumber), QLocale::ShortFormat);
}

} // namespace DateTimeAxisLabels
