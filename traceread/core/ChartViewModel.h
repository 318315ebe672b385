#pragma once

#include "core/AxisState.h"

#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// Smallest and largest finite time and signal of the series.
struct DataExtents
{
    double timeMinimum = 0.0;
    double timeMaximum = 0.0;
    double signalMinimum = 0.0;
    double signalMaximum = 0.0;
};

// The two offsets of one scroll step, in axis units.
struct ScrollOffsets
{
    double horizontal = 0.0;
    double vertical = 0.0;
};

// The chart view state without widgets: four axes with their automatic flags
// and limits, the saved axis scales, zoom (with its animation), undo, scroll,
// the title lines. The widget draws exactly what this holds.
//
// Automatic ends are fitted to the data extents each time the chart is laid
// out: on new data, on an undo and on layOut() (the widget lays out before it
// draws). So minimum and maximum read the range in effect as last laid out.
// The vertical axes (Left, Right) fit the signals, the horizontal ones
// (Bottom, Top) the times. Without data an automatic end keeps its last value.
//
// Every range held is drawable (drawableRange): a zoom stops at the smallest
// width an axis resolves, a zoom out or scroll at the largest values, and a
// range without width opens about its value. What is held is what is drawn,
// so mouse positions read on the drawn axes and scroll steps taken from the
// held ranges agree.
class ChartViewModel
{
public:
    static constexpr int kDefaultAnimationSteps = 5;
    static constexpr double kZoomInPercent = 110.0;
    static constexpr double kZoomOutPercent = 90.0;
    static constexpr double kScrollDivisor = 100.0;    // one scroll step: 1/100 of the range
    static constexpr double kWheelFraction = 0.03;    // one wheel step: 3 % of the range

    // Called after each animation frame has been applied; the widget redraws
    // at once there.
    using FrameCallback = std::function<void()>;

    ChartViewModel();

    AxisState axis(Axis axis) const { return m_axes[axisIndex(axis)]; }
    AxisRange range(Axis axis) const;

    // Data: refits the automatic ends. std::nullopt means no (finite) points.
    void setDataExtents(const std::optional<DataExtents> &extents);
    const std::optional<DataExtents> &dataExtents() const { return m_extents; }

    // The axis rules the settings dialog relies on; an automatic end is
    // fitted at the next layOut(), so a run of settings is checked against
    // the limits stored before it.
    // automatic sets both automatic ends; turning one end off turns automatic
    // off, turning it on turns automatic on when the other end is on.
    void setAutomatic(Axis axis, bool on);
    void setAutomaticMinimum(Axis axis, bool on);
    void setAutomaticMaximum(Axis axis, bool on);
    // Stores a limit, flags unchanged (equal limits open about their value,
    // see drawableRange; a limit of an automatic end is replaced at the next
    // layOut()). Throws AxisLimitError "Axis Maximum Value must be >= Minimum"
    // / "Axis Minimum Value must be <= Maximum", against the other limit as
    // stored, and changes nothing then.
    void setMaximum(Axis axis, double value);
    void setMinimum(Axis axis, double value);
    // Fits every automatic end to the data, as drawing the chart does.
    void layOut();

    // Zoom by a percentage (110 in, 90 out): each axis shrinks or widens about
    // its centre by (percent - 100) % of its width at each end.
    AxisRanges zoomTargets(double percent) const;
    void zoomByPercent(double percent, const FrameCallback &frameDrawn = {});
    // Saves the scales if none are pending, runs steps - 1 animation frames
    // when animation is on (each moves both ends a third of the remaining
    // distance), then sets every axis to its target exactly, automatic off.
    // A reversed target is swapped.
    void setZoomedRanges(AxisRanges targets, const FrameCallback &frameDrawn = {});

    bool zoomAnimation() const { return m_zoomAnimation; }
    void setZoomAnimation(bool on) { m_zoomAnimation = on; }
    int animationSteps() const { return m_animationSteps; }
    void setAnimationSteps(int steps) { m_animationSteps = steps; }

    // Saved scales: the first zoom or pan after an undo saves every axis.
    bool scalesPending() const { return m_saved.has_value(); }
    void saveScalesIfNotPending();
    // Restores the saved scales if pending and clears the mark; else nothing.
    void undoZoom();
    // The Undo command: undoZoom, then Left and Bottom fully automatic.
    void undoCommand();

    // Axis scroll: moves the axis when checkLimits is off, or when the data
    // reach beyond the end the offset moves towards (tested before the move).
    // A move turns all three automatic flags off; it never saves scales.
    // Returns whether the axis moved.
    bool scrollAxis(Axis axis, double offset, bool checkLimits);
    // Left and Right by vertical, Bottom and Top by horizontal.
    void scroll(double horizontal, double vertical, bool checkLimits);
    // One scroll step for a scroll control's tag (0 left, 1 down, 2 up,
    // 3 right), from the Bottom and Left ranges before any move; any other
    // tag gives zero offsets.
    ScrollOffsets scrollOffsetsForTag(int tag) const;
    // One wheel step on the vertical axes, each by 3 % of its own range:
    // towards higher values when up is true. No limit check, no save.
    void wheelStep(bool up);

    // New points at the end of the data took its newest time from oldNewest
    // to newNewest. When the time axes are fixed and showed oldNewest, they
    // move along by the difference, their width kept (no limit check, no
    // save); otherwise nothing changes (automatic ends refit at layOut()).
    // Returns whether they moved.
    bool followNewest(double oldNewest, double newNewest);

    QStringList titleLines() const { return m_titleLines; }
    void setTitleLines(const QStringList &lines) { m_titleLines = lines; }
    // Clear leaves the title without any line; the axes stay as they are.
    void clearTitle() { m_titleLines.clear(); }

private:
    struct SavedScales
    {
        std::array<AxisState, 4> axes;
    };

    AxisState &state(Axis axis) { return m_axes[axisIndex(axis)]; }
    void setFixedRange(Axis axis, double minimum, double maximum);
    void setAutomaticEnd(Axis axis, bool AxisState::*end, bool AxisState::*otherEnd, bool on);
    void refit(Axis axis);
    void keepDrawable(Axis axis);
    std::optional<AxisRange> dataRange(Axis axis) const;

    std::array<AxisState, 4> m_axes;
    std::optional<SavedScales> m_saved;
    std::optional<DataExtents> m_extents;
    QStringList m_titleLines{QStringLiteral("Raw Data")};
    bool m_zoomAnimation = true;
    int m_animationSteps = kDefaultAnimationSteps;
};
