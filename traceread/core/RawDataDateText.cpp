#include "core/RawDataDateText.h"

#include "core/DateTimeAxisLabels.h"

// Without the time zone field ("t") and any brackets or blanks it leaves behind.
QString longTimeFormatWithoutZone(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            kept += c;
    }
    kept.replace(QLatin1String("()"), QString());
    return kept.simplified();
}

namespace {

QString dateTimeFormat(const QLocale &locale)
{
    return locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + longTimeFormatWithoutZone(locale);
}

// Qt reads "yy" as 1900 to 1999; the file dates are recent.
QDate withTwoDigitYearWindow(QDate date, const QString &dateFormat)
{
    const bool twoDigitYear = dateFormat.contains(QLatin1String("yy")) && !dateFormat.contains(QLatin1String("yyyy"));
    if (twoDigitYear && date.year() < 1950)
        return date.addYears(100);
    return date;
}

} // namespace

QString rawDataDateText(const QDateTime &lastWrite, const QLocale &locale)
{
    if (!lastWrite.isValid())
        return QString();
    const QDate date = lastWrite.date();
    const QTime time(lastWrite.time().hour(), lastWrite.time().minute(), lastWrite.time().second());
    const QString dateText = locale.toString(date, locale.dateFormat(QLocale::ShortFormat));
    if (time == QTime(0, 0))
        return dateText;
    return dateText + QLatin1Char(' ') + locale.toString(time, longTimeFormatWithoutZone(locale));
}

bool TryParseDateTime(const QString &text, double &value, const QLocale &locale)
{
    value = 0.0;
    const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    const QDateTime dateTime = locale.toDateTime(text, dateTimeFormat(locale));
    if (dateTime.isValid()) {
        value = DateTimeAxisLabels::dayNumberOf(withTwoDigitYearWindow(dateTime.date(), dateFormat), dateTime.time());
        return true;
    }
    const QDate date = locale.toDate(text, dateFormat);
    if (date.isValid()) {
        value = DateTimeAxisLabels::dayNumberOf(withTwoDigitYearWindow(date, dateFormat));
        return true;
    }
    return false;
}
