/*
 * Formats one point's day number and signal value as locale text. The two functions share no
 * state; the time goes through the DateTimeAxisLabels helpers, so date and time are rounded to the
 * millisecond together and a value just before midnight moves to the next day in both.
 */
#include "core/CursorReadout.h"

#include "core/DateTimeAxisLabels.h"
#include "core/RawDataDateText.h"

#include <cmath>

QString cursorTimeText(double dayNumber, const QLocale &locale)
{
    const QDate date = DateTimeAxisLabels::dateOf(dayNumber);
    const QTime time = DateTimeAxisLabels::timeOf(dayNumber);
    if (!date.isValid() || !time.isValid())
        return QString();
    QString timeFormat = longTimeFormatWithoutZone(locale);
    // The milliseconds follow the seconds, as the locale writes a fraction.
    const qsizetype seconds = timeFormat.lastIndexOf(QLatin1Char('s'));
    // The quotes keep the locale's decimal point literal in the format: h:mm:ss AP becomes
    // h:mm:ss'.'zzz AP. A format without seconds stays as it is.
    if (seconds >= 0)
        timeFormat.insert(seconds + 1, QStringLiteral("'%1'zzz").arg(locale.decimalPoint()));
    return locale.toString(date, locale.dateFormat(QLocale::ShortFormat)) + QLatin1Char(' ') +
           locale.toString(time, timeFormat);
}

QString cursorSignalText(double value, std::optional<double> previous, std::optional<double> next,
                         const QLocale &locale)
{
    constexpr int kFewest = 3;
    constexpr int kMost = 17;
    const auto text = [&locale](double v, int digits) { return locale.toString(v, 'g', digits); };
    // For 1.2341 beside 1.2349, three digits give 1.23 for both; four give 1.234 and 1.235, so
    // 1.234 is returned.
    for (int digits = kFewest; digits < kMost; ++digits) {
        const QString mine = text(value, digits);
        const auto tells = [&](std::optional<double> other) {
            return !other || *other == value || text(*other, digits) != mine;
        };
        if (tells(previous) && tells(next))
            return mine;
    }
    return text(value, kMost);
}
