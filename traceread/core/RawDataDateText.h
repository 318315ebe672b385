#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The date column of the raw data file list: a file's last-write time as the
// operator's locale writes it, and reading such a text back for sorting.
//
// The text is the locale's short date, a blank and its long time without the
// time zone (a file list has no room for it and the times are local anyway);
// at exactly midnight the time is left out. Seconds are the finest part shown.

// The locale's long time format without its time zone field.
QString longTimeFormatWithoutZone(const QLocale &locale);

// The date text of a local last-write time; empty for an invalid time.
QString rawDataDateText(const QDateTime &lastWrite, const QLocale &locale = QLocale());

// Reads a text written by rawDataDateText with the same locale. On success
// value is the day number (days since 30 December 1899 plus the fraction of
// the day) and the result true; otherwise value is 0 and the result false.
// A two-digit year is read as 1950 to 2049.
bool TryParseDateTime(const QString &text, double &value, const QLocale &locale = QLocale());
