/*
 * Copies the settings between the chart's model and the dialog's fields, fill() one way and
 * write() the other. Setters may run rules or throw, so the order of the calls is part of the
 * behaviour.
 */
#include "core/GraphSettings.h"

#include "core/ChartViewModel.h"

#include <algorithm>

namespace GraphSettings {

namespace {

int clampedSteps(int steps)
{
    return std::clamp(steps, kMinimumZoomSteps, kMaximumZoomSteps);
}

} // namespace

void fill(GraphSettingsFields &fields, const ChartViewModel &model, bool checkLimits)
{
    const AxisState left = model.axis(Axis::Left);
    fields.setTitle(model.titleLines().value(0));
    fields.setAutomatic(left.automatic);
    fields.setAutomaticMinimum(left.automaticMinimum);
    fields.setAutomaticMaximum(left.automaticMaximum);
    fields.setMinimum(left.minimum);
    fields.setMaximum(left.maximum);
    // The model may hold a count the dialog does not offer: 25 is shown as 10.
    fields.setZoomSteps(clampedSteps(model.animationSteps()));
    fields.setCheckLimits(checkLimits);
}

void write(const GraphSettingsFields &fields, ChartViewModel &model, bool &checkLimits)
{
    QStringList title = model.titleLines();
    if (title.isEmpty())
        title.append(fields.title());
    else
        title[0] = fields.title();
    model.setTitleLines(title);
    model.setAutomatic(Axis::Left, fields.automatic());
    model.setAutomaticMinimum(Axis::Left, fields.automaticMinimum());
    model.setAutomaticMaximum(Axis::Left, fields.automaticMaximum());
    // Going from 0..10 to 20..30, the maximum 30 is checked against the old 0, then the minimum 20
    // against the new 30.
    model.setMaximum(Axis::Left, fields.maximum());
    model.setMinimum(Axis::Left, fields.minimum());
    model.setAnimationSteps(clampedSteps(fields.zoomSteps()));
    checkLimits = fields.checkLimits();
}

} // namespace GraphSettings
