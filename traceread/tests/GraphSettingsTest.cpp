/*
 * Tests the copying of graph settings between a chart model and the dialog's fields, in both
 * directions and with failures part-way. RecordingFields plays the dialog: fill() puts the chart's
 * values in through the setters, a test then changes the public members as a user would, and
 * write() reads them through the getters into the model. Readings and writings go into one call
 * list, so the order of the steps is checked along with the values. Order matters because a limit
 * that crosses the opposite one is refused, and a step that throws leaves the steps before it
 * done.
 */
#include "core/ChartViewModel.h"
#include "core/GraphSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// Dialog fields that note every reading and writing, in order. A limit can be
// made unreadable, as an edit holding pasted text is.
class RecordingFields final : public GraphSettingsFields
{
public:
    // A getter and its setter note the same name, so the list alone does not tell a reading from a
    // writing. A test has to start from an empty list to know which it sees.
    QString title() const override { return note("title", m_title); }
    void setTitle(const QString &title) override { m_title = noted("title", title); }
    bool automatic() const override { return note("automatic", m_automatic); }
    void setAutomatic(bool on) override { m_automatic = noted("automatic", on); }
    bool automaticMinimum() const override { return note("automaticMinimum", m_automaticMinimum); }
    void setAutomaticMinimum(bool on) override { m_automaticMinimum = noted("automaticMinimum", on); }
    bool automaticMaximum() const override { return note("automaticMaximum", m_automaticMaximum); }
    void setAutomaticMaximum(bool on) override { m_automaticMaximum = noted("automaticMaximum", on); }
    double minimum() const override { return note("minimum", readable(m_minimum)); }
    void setMinimum(double value) override { m_minimum = noted("minimum", value); }
    double maximum() const override { return note("maximum", readable(m_maximum)); }
    void setMaximum(double value) override { m_maximum = noted("maximum", value); }
    int zoomSteps() const override { return note("zoomSteps", m_zoomSteps); }
    void setZoomSteps(int steps) override { m_zoomSteps = noted("zoomSteps", steps); }
    bool checkLimits() const override { return note("checkLimits", m_checkLimits); }
    void setCheckLimits(bool on) override { m_checkLimits = noted("checkLimits", on); }

    QString m_title;
    bool m_automatic = false;
    bool m_automaticMinimum = false;
    bool m_automaticMaximum = false;
    std::optional<double> m_minimum = 0.0;   // nullopt: the edit holds no number
    std::optional<double> m_maximum = 0.0;
    int m_zoomSteps = 0;
    bool m_checkLimits = false;
    // Mutable because the getters are const and still have to add to it.
    mutable QStringList calls;

private:
    template <typename T>
    T note(const char *name, T value) const
    {
        calls << QLatin1String(name);
        return value;
    }
    // Gives the value back so that a setter can note the call and store the value in one
    // expression.
    template <typename T>
    T noted(const char *name, T value)
    {
        calls << QLatin1String(name);
        return value;
    }
    // Runs while the argument of note() is being evaluated, so an unreadable limit throws before
    // its name reaches the call list.
    static double readable(const std::optional<double> &value)
    {
        if (!value)
            throw std::runtime_error("'1,2,3' is not a valid floating point value");
        return *value;
    }
};

// Filling sets the minimum before the maximum; the write-back below takes them the other way
// round.
const QStringList kOrderFilled{"title",   "automatic", "automaticMinimum", "automaticMaximum",
                               "minimum", "maximum",   "zoomSteps",        "checkLimits"};
// The maximum goes first so that a range can move upwards: from 0..100 to 150..200, 200 is
// accepted above 0 and then 150 below 200. With the minimum first, 150 would meet the old maximum
// of 100 and be refused.
const QStringList kOrderWritten{"title",   "automatic", "automaticMinimum", "automaticMaximum",
                                "maximum", "minimum",   "zoomSteps",        "checkLimits"};

// A chart whose signals run from 0 to 100.
ChartViewModel chartWithSignals(double low = 0.0, double high = 100.0)
{
    ChartViewModel model;
    // The times are the same for each caller; the signal limits are what the left axis follows
    // when it is automatic.
    model.setDataExtents(DataExtents{46371.0, 46371.5, low, high});
    return model;
}

// Fixes the left axis without passing through a crossed range, provided minimum <= maximum. The
// maximum is first raised to the larger of the old and the new one, which leaves room for the new
// minimum, and is then brought down to its final value. From 0..100 to 150..200 the steps are
// 0..200, 150..200 and 150..200 again.
void fixLeftAxis(ChartViewModel &model, double minimum, double maximum)
{
    model.setAutomatic(Axis::Left, false);
    model.setMaximum(Axis::Left, std::max(maximum, model.axis(Axis::Left).maximum));
    model.setMinimum(Axis::Left, minimum);
    model.setMaximum(Axis::Left, maximum);
}

// Gives fields as an opened dialog would hold them. The notes from filling are dropped, so the
// list shows just what a later write() reads.
RecordingFields fieldsFor(const ChartViewModel &model, bool checkLimits = false)
{
    RecordingFields fields;
    GraphSettings::fill(fields, model, checkLimits);
    fields.calls.clear();
    return fields;
}

TEST(GraphSettings, FilledInOrderFromTheChartAsCreated)
{
    const ChartViewModel model = chartWithSignals();
    RecordingFields fields;
    // The check-limits flag is no part of the model: it goes in here as an argument, and write()
    // hands it back through a reference.
    GraphSettings::fill(fields, model, false);
    EXPECT_EQ(fields.calls, kOrderFilled);
    EXPECT_EQ(fields.m_title, "Raw Data");
    EXPECT_TRUE(fields.m_automatic && fields.m_automaticMinimum && fields.m_automaticMaximum);
    EXPECT_EQ(fields.m_minimum, 0.0);
    EXPECT_EQ(fields.m_maximum, 100.0);
    EXPECT_EQ(fields.m_zoomSteps, 5);
    EXPECT_FALSE(fields.m_checkLimits);
}

TEST(GraphSettings, ZoomStepsOutsideOneToTenAreBroughtIn)
{
    ChartViewModel model = chartWithSignals();
    const std::pair<int, int> cases[] = {{0, 1}, {-4, 1}, {1, 1}, {10, 10}, {11, 10}, {50, 10}};
    for (const auto &[steps, shown] : cases) {
        // The chart gets the raw number and the field must show the bounded one, for instance 50
        // shown as 10. The second half takes the same number the other way, from the field into
        // the chart.
        model.setAnimationSteps(steps);
        EXPECT_EQ(fieldsFor(model).m_zoomSteps, shown) << steps;
        RecordingFields fields = fieldsFor(chartWithSignals());
        fields.m_zoomSteps = steps;
        bool checkLimits = false;
        GraphSettings::write(fields, model, checkLimits);
        EXPECT_EQ(model.animationSteps(), shown) << steps;
    }
}

TEST(GraphSettings, OkWithoutChangesWritesEverythingBackInOrder)
{
    ChartViewModel model = chartWithSignals();
    // The dialog edits just the first title line; the second has to survive the write-back.
    model.setTitleLines({"Run 12", "second line"});
    model.setAnimationSteps(7);
    RecordingFields fields = fieldsFor(model, true);
    bool checkLimits = false;
    GraphSettings::write(fields, model, checkLimits);
    EXPECT_EQ(fields.calls, kOrderWritten);
    EXPECT_EQ(model.titleLines(), QStringList({"Run 12", "second line"}));
    EXPECT_TRUE(model.axis(Axis::Left).automatic);
    EXPECT_EQ(model.range(Axis::Left), (AxisRange{0.0, 100.0}));
    EXPECT_EQ(model.animationSteps(), 7);
    EXPECT_TRUE(checkLimits);
}

TEST(GraphSettings, TitleWithoutLinesShowsEmptyAndGetsAFirstLine)
{
    ChartViewModel model = chartWithSignals();
    model.clearTitle();
    RecordingFields fields = fieldsFor(model);
    EXPECT_EQ(fields.m_title, "");
    // The spaces around the text must arrive in the title untrimmed.
    fields.m_title = "  Run 7 ";
    bool checkLimits = false;
    GraphSettings::write(fields, model, checkLimits);
    EXPECT_EQ(model.titleLines(), QStringList({"  Run 7 "}));

    // An empty text gives an empty first line: a line all the same.
    model.clearTitle();
    fields.m_title.clear();
    GraphSettings::write(fields, model, checkLimits);
    EXPECT_EQ(model.titleLines(), QStringList({""}));
}

TEST(GraphSettings, AutomaticOffWithNewLimitsFixesTheAxis)
{
    ChartViewModel model = chartWithSignals();
    RecordingFields fields = fieldsFor(model);
    // All three flags have to go off: with both ends left automatic the axis would turn automatic
    // again, as the next test shows.
    fields.m_automatic = fields.m_automaticMinimum = fields.m_automaticMaximum = false;
    // The new minimum lies above the old maximum of 100, so this passes only because the maximum
    // is written first.
    fields.m_minimum = 150.0;
    fields.m_maximum = 200.0;
    bool checkLimits = false;
    GraphSettings::write(fields, model, checkLimits);
    const AxisState left = model.axis(Axis::Left);
    EXPECT_FALSE(left.automatic || left.automaticMinimum || left.automaticMaximum);
    EXPECT_EQ(model.range(Axis::Left), (AxisRange{150.0, 200.0}));
}

TEST(GraphSettings, BothEndsAutomaticByHandMakeTheAxisAutomatic)
{
    ChartViewModel model = chartWithSignals();
    fixLeftAxis(model, 150.0, 200.0);
    RecordingFields fields = fieldsFor(model);
    ASSERT_FALSE(fields.m_automatic);
    // The flag for the whole axis stays off in the fields; the two end flags together must switch
    // it on in the model.
    fields.m_automaticMinimum = fields.m_automaticMaximum = true;
    bool checkLimits = false;
    GraphSettings::write(fields, model, checkLimits);
    EXPECT_TRUE(model.axis(Axis::Left).automatic);
    model.layOut();   // as the chart's next drawing does
    EXPECT_EQ(model.range(Axis::Left), (AxisRange{0.0, 100.0}));
    EXPECT_TRUE(fieldsFor(model).m_automatic);
}

TEST(GraphSettings, RoundedLimitsOfAFixedAxisAreWrittenAsShown)
{
    // At two decimals 0.0012 shows as 0.00 and 0.0057 as 0.01. The write takes those shown values,
    // so OK without an edit moves the axis from 0.0012..0.0057 to 0.00..0.01.
    ChartViewModel model = chartWithSignals(0.001, 0.004);
    fixLeftAxis(model, 0.0012, 0.0057);
    RecordingFields fields = fieldsFor(model);
    fields.m_minimum = 0.00;   // as the two-decimal edits show them
    fields.m_maximum = 0.01;
    bool checkLimits = false;
    GraphSettings::write(fields, model, checkLimits);
    EXPECT_EQ(model.range(Axis::Left), (AxisRange{0.00, 0.01}));
}

// One row of the table below: the axis before the write, what the fields hold, the expected error
// and the range that remains.
struct FailingWrite
{
    const char *name;
    std::optional<double> fixedMinimum;   // nullopt: the axis stays automatic
    std::optional<double> fixedMaximum;
    // Put into all three automatic flags of the fields.
    bool automatic;
    std::optional<double> typedMinimum;   // nullopt: the edit holds no number
    std::optional<double> typedMaximum;
    const char *error;
    AxisRange rangeAfter;
};

// Each failure ends the write-back at its step: the title and the flags are
// written, the zoom steps and the check-limits flag keep their values.
TEST(GraphSettings, FailingStepEndsTheWriteBack)
{
    // Traced in order: 100 is below the fixed minimum 150, so nothing moves. Then 3 is accepted
    // above 0 but 5 exceeds it, which leaves 0..3. A shown 0.00 is below the real minimum 0.001.
    // Last, reading the maximum throws before the typed minimum of 5 is looked at.
    const FailingWrite cases[] = {
        {"maximum below the current minimum", 150.0, 200.0, false, 0.0, 100.0,
         "Axis Maximum Value must be >= Minimum", {150.0, 200.0}},
        {"minimum above the maximum just written", 0.0, 100.0, false, 5.0, 3.0,
         "Axis Minimum Value must be <= Maximum", {0.0, 3.0}},
        {"automatic range shown rounded to 0.00", std::nullopt, std::nullopt, true, 0.0, 0.0,
         "Axis Maximum Value must be >= Minimum", {0.001, 0.004}},
        {"pasted text in the maximum", 0.0, 100.0, false, 5.0, std::nullopt,
         "'1,2,3' is not a valid floating point value", {0.0, 100.0}},
    };
    for (const FailingWrite &c : cases) {
        // A row without a fixed minimum gets the tiny signals, whose automatic limits both round
        // to 0.00.
        ChartViewModel model = c.fixedMinimum ? chartWithSignals() : chartWithSignals(0.001, 0.004);
        if (c.fixedMinimum)
            fixLeftAxis(model, *c.fixedMinimum, *c.fixedMaximum);
        RecordingFields fields = fieldsFor(model);
        fields.m_title = "New title";
        fields.m_automatic = fields.m_automaticMinimum = fields.m_automaticMaximum = c.automatic;
        fields.m_minimum = c.typedMinimum;
        fields.m_maximum = c.typedMaximum;
        fields.m_zoomSteps = 9;
        fields.m_checkLimits = true;
        bool checkLimits = false;
        try {
            GraphSettings::write(fields, model, checkLimits);
            // Notes a failure without throwing, so the checks after the catch still run for this
            // row.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::exception &e) {
            EXPECT_STREQ(e.what(), c.error) << c.name;
        }
        EXPECT_EQ(model.titleLines(), QStringList({"New title"})) << c.name;
        EXPECT_EQ(model.axis(Axis::Left).automatic, c.automatic) << c.name;
        EXPECT_EQ(model.range(Axis::Left), c.rangeAfter) << c.name;
        // Still the 5 of a new chart, not the 9 in the field.
        EXPECT_EQ(model.animationSteps(), 5) << c.name;
        EXPECT_FALSE(checkLimits) << c.name;
        EXPECT_FALSE(fields.calls.contains("zoomSteps")) << c.name;
    }
}

} // namespace
