#include "core/DrawableRange.h"

#include "core/RecNumberParser.h"

#include <algorithm>
#include <cmath>

static_assert(kLargestRecValue <= kLargestDrawableValue, "every raw data value must fit a drawable range");

namespace {

// Not a number reads as zero; an infinite end stays far enough beyond the
// limit to be cut to it.
double finiteEnd(double value)
{
    if (std::isnan(value))
        return 0.0;
    return std::clamp(value, -kLargestDrawableValue * 10, kLargestDrawableValue * 10);
}

// Keeps the width where it fits: a scroll at the edge stops there instead of
// squeezing the range.
AxisRange withinLimits(AxisRange r)
{
    if (r.maximum - r.minimum >= 2 * kLargestDrawableValue)
        return {-kLargestDrawableValue, kLargestDrawableValue};
    if (r.maximum > kLargestDrawableValue)
        return {r.minimum - (r.maximum - kLargestDrawableValue), kLargestDrawableValue};
    if (r.minimum < -kLargestDrawableValue)
        return {-kLargestDrawableValue, r.maximum + (-kLargestDrawableValue - r.minimum)};
    return r;
}

double withoutDust(double end)
{
    return std::abs(end) < kSmallestDrawableWidth ? 0.0 : end;
}

} // namespace

double minimumDrawableWidth(double middle)
{
    return std::max(std::abs(middle) * kDrawableResolution, kSmallestDrawableWidth);
}

AxisRange drawableRange(AxisRange range, bool horizontal)
{
    AxisRange r{finiteEnd(range.minimum), finiteEnd(range.maximum)};
    if (r.minimum > r.maximum)
        std::swap(r.minimum, r.maximum);
    r = withinLimits(r);
    r = {withoutDust(r.minimum), withoutDust(r.maximum)};

    if (r.minimum == r.maximum)
        r = rangeAroundValue(r.minimum, horizontal);   // may still be too narrow for a large value
    const double middle = r.minimum / 2 + r.maximum / 2;
    const double width = minimumDrawableWidth(middle);
    if (r.maximum - r.minimum < width)
        return {middle - width / 2, middle + width / 2};
    return r;
}
