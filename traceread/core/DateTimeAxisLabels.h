#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

// Labels of the time axis. Times are day numbers: whole days since
// 30 December 1899 plus the fraction of the day, in local time.
namespace DateTimeAxisLabels {

QDate dateOf(double dayNumber);
QTime timeOf(double dayNumber);   // to the nearest millisecond
double dayNumberOf(const QDate &date, const QTime &time = QTime(0, 0));

// The step ladder: one minute, 5, 10, 15, 30 minutes; 1, 2, 6, 12 hours;
// 1, 2, 3, 7, 15, 30, 60, 90, 120, 182, 365 days; then doubling. Returns the
// first step whose labels fit: (range / step) labels of labelPixels each
// within axisPixels. Never below one minute; never below one day where the
// labels are dates.
double labelStep(double rangeDays, double axisPixels, double labelPixels);

// Short time while the range spans at most one day, else short date.
bool showsTimeOnly(double rangeDays);
QString label(double dayNumber, double rangeDays, const QLocale &locale);

} // namespace DateTimeAxisLabels
