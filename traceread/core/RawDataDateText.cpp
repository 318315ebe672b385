/*
 * Writes a file time as short date, blank and long time, the time pattern being the locale's own
 * after longTimeFormatWithoutZone() has filtered it.
 */
#include "core/RawDataDateText.h"

// Without the time zone field ("t") and any brackets or blanks it leaves behind.
QString longTimeFormatWithoutZone(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // A quoted t is literal text and stays, as do the quotes. "HH:mm:ss (t)" becomes "HH:mm:ss
        // ()", then "HH:mm:ss".
        if (quoted || c != QLatin1Char('t'))
            kept += c;
    }
    kept.replace(QLatin1String("()"), QString());
    return kept.simplified();
}

QString rawDataDateText(const QDateTime &lastWrite, const QLocale &locale)
{
    if (!lastWrite.isValid())
        return QString();
    const QDate date = lastWrite.date();
    // Dropping the milliseconds makes 00:00:00.500 count as midnight too.
    const QTime time(lastWrite.time().hour(), lastWrite.time().minute(), lastWrite.time().second());
    const QString dateText = locale.toString(date, locale.dateFormat(QLocale::ShortFormat));
    if (time == QTime(0, 0))
        return dateText;
    return dateText + QLatin1Char(' ') + locale.toString(time, longTimeFormatWithoutZone(locale));
}
