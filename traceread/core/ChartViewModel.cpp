/*
 * Keeps the limits and automatic flags of the four axes and changes them on new data, zoom, scroll
 * and undo. Zooms and scrolls go through setFixedRange, which turns the automatic flags off, so a
 * later layOut leaves the chosen range in place. Flag setters do not move limits; that waits for
 * layOut, which refits each axis. Paths that change a limit end in keepDrawable, so the stored
 * range may differ from the one asked for.
 */
#include "core/ChartViewModel.h"

#include "core/DrawableRange.h"

#include <algorithm>
#include <cmath>

ChartViewModel::ChartViewModel() = default;

AxisRange ChartViewModel::range(Axis axis) const
{
    const AxisState &s = m_axes[axisIndex(axis)];
    return {s.minimum, s.maximum};
}

void ChartViewModel::setDataExtents(const std::optional<DataExtents> &extents)
{
    m_extents = extents;
    layOut();
}

std::optional<AxisRange> ChartViewModel::dataRange(Axis axis) const
{
    if (!m_extents)
        return std::nullopt;
    if (isHorizontal(axis))
        return AxisRange{m_extents->timeMinimum, m_extents->timeMaximum};
    return AxisRange{m_extents->signalMinimum, m_extents->signalMaximum};
}

void ChartViewModel::layOut()
{
    for (Axis axis : kAllAxes)
        refit(axis);
}

void ChartViewModel::refit(Axis axis)
{
    AxisState &s = state(axis);
    if (const std::optional<AxisRange> data = dataRange(axis)) {
        if (s.automaticMinimum)
            s.minimum = data->minimum;
        if (s.automaticMaximum)
            s.maximum = data->maximum;
    }
    // Runs without data and for fixed ends too, so default or restored limits are also made
    // drawable.
    keepDrawable(axis);
}

void ChartViewModel::keepDrawable(Axis axis)
{
    AxisState &s = state(axis);
    const AxisRange drawable = drawableRange({s.minimum, s.maximum}, isHorizontal(axis));
    s.minimum = drawable.minimum;
    s.maximum = drawable.maximum;
}

void ChartViewModel::setAutomatic(Axis axis, bool on)
{
    AxisState &s = state(axis);
    s.automatic = on;
    s.automaticMinimum = on;
    s.automaticMaximum = on;
}

// The member pointers let both ends share one rule. Turning one end on while the other is off
// leaves automatic as it was.
void ChartViewModel::setAutomaticEnd(Axis axis, bool AxisState::*end, bool AxisState::*otherEnd, bool on)
{
    AxisState &s = state(axis);
    s.*end = on;
    if (!on)
        s.automatic = false;
    else if (s.*otherEnd)
        s.automatic = true;
}

void ChartViewModel::setAutomaticMinimum(Axis axis, bool on)
{
    setAutomaticEnd(axis, &AxisState::automaticMinimum, &AxisState::automaticMaximum, on);
}

void ChartViewModel::setAutomaticMaximum(Axis axis, bool on)
{
    setAutomaticEnd(axis, &AxisState::automaticMaximum, &AxisState::automaticMinimum, on);
}

void ChartViewModel::setMaximum(Axis axis, double value)
{
    AxisState &s = state(axis);
    if (value < s.minimum)
        throw AxisLimitError("Axis Maximum Value must be >= Minimum");
    s.maximum = value;
    // May adjust both ends, for instance when value equals the minimum and the range has to open.
    keepDrawable(axis);
}

void ChartViewModel::setMinimum(Axis axis, double value)
{
    AxisState &s = state(axis);
    if (value > s.maximum)
        throw AxisLimitError("Axis Minimum Value must be <= Maximum");
    s.minimum = value;
    keepDrawable(axis);
}

void ChartViewModel::setFixedRange(Axis axis, double minimum, double maximum)
{
    AxisState &s = state(axis);
    s.minimum = minimum;
    s.maximum = maximum;
    s.automatic = false;
    s.automaticMinimum = false;
    s.automaticMaximum = false;
    keepDrawable(axis);
}

AxisRanges ChartViewModel::zoomTargets(double percent) const
{
    AxisRanges targets;
    for (Axis axis : kAllAxes) {
        const AxisState &s = m_axes[axisIndex(axis)];
        // A range of 0 to 100 at 110 percent gives d = 10 and the target 10 to 90; at 90 percent d
        // = -10 gives -10 to 110. Above 150 percent the ends cross, which setZoomedRanges swaps
        // back.
        const double d = (s.maximum - s.minimum) * (percent - 100.0) * 0.01;
        targets[axisIndex(axis)] = {s.minimum + d, s.maximum - d};
    }
    return targets;
}

void ChartViewModel::zoomByPercent(double percent, const FrameCallback &frameDrawn)
{
    setZoomedRanges(zoomTargets(percent), frameDrawn);
}

void ChartViewModel::setZoomedRanges(AxisRanges targets, const FrameCallback &frameDrawn)
{
    // Must come before the first frame, as setFixedRange overwrites both limits and flags.
    saveScalesIfNotPending();
    for (AxisRange &target : targets) {
        if (target.minimum > target.maximum)
            std::swap(target.minimum, target.maximum);
    }
    if (m_zoomAnimation) {
        // With 5 steps this runs 4 frames, each leaving two thirds of the distance, so about a
        // fifth (16/81) remains for the final jump.
        for (int frame = 1; frame < m_animationSteps; ++frame) {
            for (Axis axis : kAllAxes) {
                const AxisState &s = m_axes[axisIndex(axis)];
                const AxisRange &target = targets[axisIndex(axis)];
                // s refers to the live state, but both new ends are computed before the call
                // changes it.
                setFixedRange(axis, s.minimum + (target.minimum - s.minimum) / 3.0,
                              s.maximum + (target.maximum - s.maximum) / 3.0);
            }
            if (frameDrawn)
                frameDrawn();
        }
    }
    // Sets the exact targets, which the frames only approach. frameDrawn is not called for this
    // last step, so drawing it is left to the caller.
    for (Axis axis : kAllAxes)
        setFixedRange(axis, targets[axisIndex(axis)].minimum, targets[axisIndex(axis)].maximum);
}

void ChartViewModel::saveScalesIfNotPending()
{
    // Scales already saved are kept, so one undo goes back past a whole series of zooms. The flags
    // are saved along with the limits.
    if (!m_saved)
        m_saved = SavedScales{m_axes};
}

void ChartViewModel::undoZoom()
{
    if (!m_saved)
        return;
    m_axes = m_saved->axes;
    m_saved.reset();
    // Restored automatic ends may date from before newer data, so they are fitted again.
    layOut();
}

void ChartViewModel::undoCommand()
{
    undoZoom();
    setAutomatic(Axis::Left, true);
    setAutomatic(Axis::Bottom, true);
    // Needed even after undoZoom has laid out: setAutomatic only sets flags, and undoZoom does
    // nothing when no scales are saved. Right and Top keep the flags they have.
    layOut();
}

bool ChartViewModel::scrollAxis(Axis axis, double offset, bool checkLimits)
{
    AxisState &s = state(axis);
    if (checkLimits) {
        // With the check on, a zero offset or missing data never moves the axis. With data up to
        // 12 and an axis of 0 to 10, an offset of 5 moves it to 5 to 15: the check permits the
        // move but does not shorten it.
        const std::optional<AxisRange> data = dataRange(axis);
        const bool beyondMaximum = offset > 0.0 && data && data->maximum > s.maximum;
        const bool beyondMinimum = offset < 0.0 && data && data->minimum < s.minimum;
        if (!beyondMaximum && !beyondMinimum)
            return false;
    }
    setFixedRange(axis, s.minimum + offset, s.maximum + offset);
    return true;
}

void ChartViewModel::scroll(double horizontal, double vertical, bool checkLimits)
{
    // Each axis is checked against its own limits, so one of a pair may move while the other
    // stays.
    scrollAxis(Axis::Left, vertical, checkLimits);
    scrollAxis(Axis::Right, vertical, checkLimits);
    scrollAxis(Axis::Bottom, horizontal, checkLimits);
    scrollAxis(Axis::Top, horizontal, checkLimits);
}

ScrollOffsets ChartViewModel::scrollOffsetsForTag(int tag) const
{
    const double horizontalStep = range(Axis::Bottom).size() / kScrollDivisor;
    const double verticalStep = range(Axis::Left).size() / kScrollDivisor;
    switch (tag) {
    case 0: return {-horizontalStep, 0.0};
    case 1: return {0.0, -verticalStep};
    case 2: return {0.0, verticalStep};
    case 3: return {horizontalStep, 0.0};
    default: return {};
    }
}

void ChartViewModel::wheelStep(bool up)
{
    for (Axis axis : {Axis::Left, Axis::Right}) {
        const double step = range(axis).size() * kWheelFraction;
        scrollAxis(axis, up ? step : -step, false);
    }
}

bool ChartViewModel::followNewest(double oldNewest, double newNewest)
{
    const AxisState bottom = axis(Axis::Bottom);
    // The negated comparison also turns away NaN times. Only Bottom is tested, yet Top moves with
    // it. With Bottom at 0 to 10, a newest time going from 9 to 12 moves it to 3 to 13.
    if (bottom.automaticMaximum || !(newNewest > oldNewest) || oldNewest < bottom.minimum ||
        oldNewest > bottom.maximum)
        return false;
    scrollAxis(Axis::Bottom, newNewest - oldNewest, false);
    scrollAxis(Axis::Top, newNewest - oldNewest, false);
    return true;
}
