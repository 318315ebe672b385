#pragma once

#include <QString>

class ChartViewModel;

// The fields of the graph settings dialog, in the order it is filled and
// written back. The dialog implements them on its controls; setting a check
// box runs its enabling rule exactly as a click would.
class GraphSettingsFields
{
public:
    virtual ~GraphSettingsFields() = default;

    virtual QString title() const = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual bool automatic() const = 0;
    virtual void setAutomatic(bool on) = 0;
    virtual bool automaticMinimum() const = 0;
    virtual void setAutomaticMinimum(bool on) = 0;
    virtual bool automaticMaximum() const = 0;
    virtual void setAutomaticMaximum(bool on) = 0;
    // The limits as their edits show them; reading throws common::AppError
    // when an edit holds no number (only possible by pasting).
    virtual double minimum() const = 0;
    virtual void setMinimum(double value) = 0;
    virtual double maximum() const = 0;
    virtual void setMaximum(double value) = 0;
    virtual int zoomSteps() const = 0;
    virtual void setZoomSteps(int steps) = 0;
    virtual bool checkLimits() const = 0;
    virtual void setCheckLimits(bool on) = 0;
};

namespace GraphSettings {

inline constexpr int kMinimumZoomSteps = 1;
inline constexpr int kMaximumZoomSteps = 10;

// Fills the fields from the chart, in this order: the title's first line (empty
// when the title has no line, as after Clear), the signal axis's Automatic,
// AutomaticMinimum and AutomaticMaximum, its Minimum and Maximum (the range in
// effect), the zoom animation steps brought into 1 to 10, the check-limits flag.
void fill(GraphSettingsFields &fields, const ChartViewModel &model, bool checkLimits);

// Writes the fields back, in this order: the title's first line (added when
// the title has none; further lines stay), Automatic, AutomaticMinimum,
// AutomaticMaximum, Maximum, Minimum, the zoom steps (1 to 10), the
// check-limits flag. Both limits are written whatever the flags say, each
// checked by the axis against the other's current value. A step that fails
// throws (AxisLimitError, or the AppError of an edit that holds no number):
// the steps before it keep their effect, the later ones are not done.
void write(const GraphSettingsFields &fields, ChartViewModel &model, bool &checkLimits);

} // namespace GraphSettings
