#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>

// The chart's four axes. Left and Right are vertical (signal), Bottom and Top
// horizontal (time, day numbers).
enum class Axis { Left, Bottom, Right, Top };

inline constexpr std::array<Axis, 4> kAllAxes{Axis::Left, Axis::Bottom, Axis::Right, Axis::Top};

inline constexpr std::size_t axisIndex(Axis axis) { return static_cast<std::size_t>(axis); }
inline constexpr bool isHorizontal(Axis axis) { return axis == Axis::Bottom || axis == Axis::Top; }

// One axis as drawn: its limits (always the range in effect: automatic ends
// hold the fitted values) and its three automatic flags.
struct AxisState
{
    double minimum = 0.0;
    double maximum = 1.0;
    bool automatic = true;
    bool automaticMinimum = true;
    bool automaticMaximum = true;

    friend bool operator==(const AxisState &, const AxisState &) = default;
};

struct AxisRange
{
    double minimum = 0.0;
    double maximum = 0.0;

    double size() const { return maximum - minimum; }
    friend bool operator==(const AxisRange &, const AxisRange &) = default;
};

// A range of no width cannot be drawn: an automatic axis over data of a
// single value, or a fixed axis set to one, opens about that value (an hour
// on the time axes, 1 % of the value or 1 on the signal axes).
inline AxisRange rangeAroundValue(double value, bool horizontal)
{
    const double half = horizontal ? 1.0 / 24.0 : (value != 0.0 ? (value < 0 ? -value : value) * 0.01 : 1.0);
    return {value - half, value + half};
}

// Indexed by axisIndex().
using AxisRanges = std::array<AxisRange, 4>;

// A limit that the axis refuses ("Axis Maximum Value must be >= Minimum");
// the text is meant for the operator.
class AxisLimitError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
