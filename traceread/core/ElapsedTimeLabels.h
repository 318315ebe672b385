#pragma once

#include <QString>

// Elapsed times and durations, held as days like the date-times they come
// from, written as hours, minutes and seconds: "1:05:00" (hours are never
// turned into days: "30:00:00"), "-0:00:02.5".
namespace ElapsedTimeLabels {

// The step of the elapsed-time axis: the first of 1, 2, 5 ms ... 0.5 s; 1, 2,
// 5, 10, 15, 30 s; 1, 2, 5, 10, 15, 30 min; 1, 2, 3, 6, 12 h; then whole days
// doubling, whose labels fit: (range / step) labels of labelPixels each
// within axisPixels.
double labelStep(double rangeDays, double axisPixels, double labelPixels);

// An axis label at a tick of that step: as many decimals of the second as the
// step needs.
QString label(double elapsedDays, double stepDays);

// A duration to the millisecond: "0:05:00.000", "-1:00:00.250". Empty for a
// value that is not finite.
QString durationText(double days);

} // namespace ElapsedTimeLabels
