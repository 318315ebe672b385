#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The texts the data cursor shows beside the point it marks.

// The point's date-time in the locale: its short date, a blank and its long
// time (without time zone) with the milliseconds after the seconds. Empty for
// a value no calendar date stands for.
QString cursorTimeText(double dayNumber, const QLocale &locale = QLocale());

// The signal in the locale with as few significant digits as tell it from
// its neighbours in data order (at least three, at most the seventeen that
// give the double back); a neighbour of the same value needs no more.
QString cursorSignalText(double value, std::optional<double> previous, std::optional<double> next,
                         const QLocale &locale = QLocale());
