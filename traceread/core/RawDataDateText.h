#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The date column of the raw data file list: a file's last-write time as the
// operator's locale writes it.
//
// The text is the locale's short date, a blank and its long time without the
// time zone (a file list has no room for it and the times are local anyway);
// at exactly midnight the time is left out. Seconds are the finest part shown.

// The locale's long time format without its time zone field.
QString longTimeFormatWithoutZone(const QLocale &locale);

// The date text of a local last-write time; empty for an invalid time.
QString rawDataDateText(const QDateTime &lastWrite, const QLocale &locale = QLocale());
