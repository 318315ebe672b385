#pragma once

#include "core/AxisState.h"

// The ranges an axis can show. The chart draws exactly what its model holds,
// so the model keeps every range it holds within these limits.

// No end lies beyond +-kLargestDrawableValue: any two such values are less
// than the plotting's largest range (1e250) apart. Raw data values are held
// to the same limit (kLargestRecValue).
inline constexpr double kLargestDrawableValue = 1e249;

// No range is narrower than this, nor narrower than kDrawableResolution of
// its middle: a few thousand distinct doubles across it, so that every pixel
// of the widest screen still has a value of its own.
inline constexpr double kSmallestDrawableWidth = 1e-50;
inline constexpr double kDrawableResolution = 1e-12;

double minimumDrawableWidth(double middle);

// The range as an axis shows it:
// - ends in order, an end that is not a number at zero;
// - a range wider than +-kLargestDrawableValue is cut to it, one that sticks
//   out is moved back in, keeping its width;
// - an end nearer to zero than kSmallestDrawableWidth is zero (the plotting
//   refuses ends whose ratio overflows, and such an end is far below a pixel);
// - a range without width opens about its value (rangeAroundValue); then a
//   range narrower than minimumDrawableWidth widens about its middle to it
//   (a zoom at that width recentres instead of zooming further).
AxisRange drawableRange(AxisRange range, bool horizontal);
