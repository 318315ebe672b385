/*
 * Checks how a chart's four axes, left and right over signals, bottom and top over time, get their
 * ranges from data, zooming, scrolling, written limits and undo. The tests share no model: each
 * builds its own, mostly with automatic axes fitted to one set of extents. Commands then change
 * the ranges, and the outcome is read back through axis(), which includes the automatic flags, or
 * range(), which has just the two ends. Two kinds of undo recur: undoZoom acts only on scales
 * saved by a zoom or a pan, while undoCommand goes back to automatic axes even when nothing was
 * saved.
 */
#include "core/ChartViewModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Times of one day from noon, signals 0 to 10.
const DataExtents kData{45000.5, 45001.5, 0.0, 10.0};
// The times lie wholly outside kData and both signal ends differ, so an axis that kept its old
// range after a load cannot pass for one that refitted.
const DataExtents kOtherData{45010.0, 45010.25, -2.0, 3.0};

ChartViewModel modelWithData(const DataExtents &data = kData)
{
    ChartViewModel model;
    model.setDataExtents(data);
    return model;
}

// Looks at the left and bottom axes only; a test that cares about top and right has to check them
// itself. The ends must equal the data's, with no margin added.
void expectFullAutomaticView(const ChartViewModel &model, const DataExtents &data)
{
    for (Axis axis : {Axis::Left, Axis::Bottom}) {
        const AxisState s = model.axis(axis);
        EXPECT_TRUE(s.automatic && s.automaticMinimum && s.automaticMaximum) << int(axis);
    }
    EXPECT_DOUBLE_EQ(model.axis(Axis::Bottom).minimum, data.timeMinimum);
    EXPECT_DOUBLE_EQ(model.axis(Axis::Bottom).maximum, data.timeMaximum);
    EXPECT_DOUBLE_EQ(model.axis(Axis::Left).minimum, data.signalMinimum);
    EXPECT_DOUBLE_EQ(model.axis(Axis::Left).maximum, data.signalMaximum);
}

// Offsets are worked out afresh from the range shown at each call. Scrolling keeps the width, so
// repeated calls with one tag move by equal steps.
void scrollByTag(ChartViewModel &model, int tag, bool checkLimits)
{
    const ScrollOffsets offsets = model.scrollOffsetsForTag(tag);
    model.scroll(offsets.horizontal, offsets.vertical, checkLimits);
}

TEST(ChartViewModel, StartsAutomaticWithTitleAndFiveAnimatedSteps)
{
    ChartViewModel model;
    for (Axis axis : kAllAxes) {
        const AxisState s = model.axis(axis);
        EXPECT_TRUE(s.automatic && s.automaticMinimum && s.automaticMaximum) << int(axis);
    }
    EXPECT_EQ(model.titleLines(), QStringList{"Raw Data"});
    EXPECT_FALSE(model.scalesPending());
    // Animated in five steps: the first zoom draws four frames, then lands.
    EXPECT_EQ(model.animationSteps(), 5);
    model.setDataExtents(kData);
    int frames = 0;
    model.zoomByPercent(110, [&] { ++frames; });
    EXPECT_EQ(frames, 4);
}

// Top takes its range from the times like bottom, and right from the signals like left, although
// the data carry just one pair of limits for each kind.
TEST(ChartViewModel, AutomaticAxesFitTheirOwnKindOfData)
{
    const ChartViewModel model = modelWithData();
    expectFullAutomaticView(model, kData);
    EXPECT_EQ(model.range(Axis::Top), (AxisRange{kData.timeMinimum, kData.timeMaximum}));
    EXPECT_EQ(model.range(Axis::Right), (AxisRange{kData.signalMinimum, kData.signalMaximum}));
}

// Extents of a single point have no width, so both ends must move apart, strictly below and
// strictly above the value.
TEST(ChartViewModel, AutomaticAxisOverOneValueOpensAboutIt)
{
    const ChartViewModel model = modelWithData({45000.5, 45000.5, 2.0, 2.0});
    EXPECT_LT(model.axis(Axis::Bottom).minimum, 45000.5);
    EXPECT_GT(model.axis(Axis::Bottom).maximum, 45000.5);
    EXPECT_LT(model.axis(Axis::Left).minimum, 2.0);
    EXPECT_GT(model.axis(Axis::Left).maximum, 2.0);
}

TEST(ChartViewModel, ZoomInThenOutLeavesNinetySixPercentAboutTheSameMiddle)
{
    for (bool animated : {false, true}) {
        ChartViewModel model = modelWithData();
        model.setZoomAnimation(animated);
        AxisRanges before;
        for (Axis axis : kAllAxes)
            before[axisIndex(axis)] = model.range(axis);

        model.zoomByPercent(ChartViewModel::kZoomInPercent);
        for (Axis axis : kAllAxes)
            EXPECT_NEAR(model.range(axis).size(), 0.8 * before[axisIndex(axis)].size(), 1e-9);
        model.zoomByPercent(ChartViewModel::kZoomOutPercent);

        for (Axis axis : kAllAxes) {
            const AxisRange first = before[axisIndex(axis)];
            const AxisRange now = model.range(axis);
            EXPECT_NEAR(now.size(), 0.96 * first.size(), 1e-9) << int(axis);
            // The sum of the ends is twice the middle, so equal sums mean the view stayed centred.
            EXPECT_NEAR(now.minimum + now.maximum, first.minimum + first.maximum, 1e-9) << int(axis);
            EXPECT_FALSE(model.axis(axis).automatic);
            EXPECT_FALSE(model.axis(axis).automaticMinimum);
            EXPECT_FALSE(model.axis(axis).automaticMaximum);
        }
    }
}

// Each frame covers a third of the distance still left, not of the whole way. From 0 towards 30
// the minimum goes to 10, then to 10 + 20 / 3, and after four frames stands near 24.07. The fifth
// step sets the target itself, which is why the final range can be compared exactly.
TEST(ChartViewModel, AnimationRunsStepsLessOneFramesEachAThirdOfTheWay)
{
    ChartViewModel model = modelWithData({0.0, 90.0, 0.0, 90.0});
    std::vector<AxisRange> frames;
    // Ranges are given in the order left, bottom, right, top. The callback runs while the model
    // holds the intermediate range, so reading the model there records what a frame would draw.
    model.setZoomedRanges({AxisRange{30, 60}, AxisRange{30, 60}, AxisRange{30, 60}, AxisRange{30, 60}},
                          [&] { frames.push_back(model.range(Axis::Bottom)); });
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_DOUBLE_EQ(frames[0].minimum, 10.0);
    EXPECT_DOUBLE_EQ(frames[0].maximum, 80.0);
    EXPECT_DOUBLE_EQ(frames[1].minimum, 10.0 + 20.0 / 3.0);
    EXPECT_EQ(model.range(Axis::Bottom), (AxisRange{30, 60}));

    struct Case { bool animation; int steps; std::size_t frames; };
    // Frames are the steps less one, but not below none: 0 steps behaves like 1 and goes straight
    // to the target. With animation off the step count has no effect.
    for (const Case c : {Case{true, 1, 0}, Case{true, 0, 0}, Case{true, 2, 1}, Case{true, 10, 9}, Case{false, 5, 0}}) {
        ChartViewModel other = modelWithData();
        other.setZoomAnimation(c.animation);
        other.setAnimationSteps(c.steps);
        std::size_t count = 0;
        other.zoomByPercent(110, [&] { ++count; });
        EXPECT_EQ(count, c.frames) << c.steps;
    }
}

// A zoom rectangle dragged backwards gives its ends in falling order; each axis is put in order by
// itself, so 8 to 2 becomes 2 to 8.
TEST(ChartViewModel, ReversedZoomTargetIsSwapped)
{
    ChartViewModel model = modelWithData();
    model.setZoomAnimation(false);
    model.setZoomedRanges({AxisRange{8, 2}, AxisRange{45001.0, 45000.75}, AxisRange{8, 2}, AxisRange{5, 4}});
    EXPECT_EQ(model.range(Axis::Left), (AxisRange{2, 8}));
    EXPECT_EQ(model.range(Axis::Bottom), (AxisRange{45000.75, 45001.0}));
    EXPECT_EQ(model.range(Axis::Top), (AxisRange{4, 5}));
}

// The second zoom must not save again. If it did, the single undo would stop at the view after the
// first zoom instead of the full one.
TEST(ChartViewModel, ZoomTwiceThenUndoGivesTheFullAutomaticView)
{
    ChartViewModel model = modelWithData();
    model.zoomByPercent(110);
    model.zoomByPercent(110);
    EXPECT_TRUE(model.scalesPending());
    model.undoCommand();
    EXPECT_FALSE(model.scalesPending());
    expectFullAutomaticView(model, kData);
    // The saved scales were those of the first zoom: all four axes automatic.
    EXPECT_TRUE(model.axis(Axis::Top).automatic);
    EXPECT_TRUE(model.axis(Axis::Right).automatic);
}

// Scrolling saves no scales, so undoCommand has nothing to restore and makes the axes automatic
// instead. Three steps of a hundredth of the one-day range give the 0.03 days.
TEST(ChartViewModel, ScrollRightThreeTimesThenUndoGivesTheFullView)
{
    ChartViewModel model = modelWithData();
    for (int i = 0; i < 3; ++i)
        scrollByTag(model, 3, false);
    EXPECT_FALSE(model.scalesPending());
    EXPECT_NEAR(model.axis(Axis::Bottom).minimum, kData.timeMinimum + 0.03, 1e-9);
    EXPECT_FALSE(model.axis(Axis::Bottom).automatic);
    model.undoCommand();
    expectFullAutomaticView(model, kData);
}

TEST(ChartViewModel, ScrollThenLoadShowsTheNewDataInTheScrolledRanges)
{
    ChartViewModel model = modelWithData();
    for (int i = 0; i < 3; ++i)
        scrollByTag(model, 3, false);
    const AxisRange scrolledTime = model.range(Axis::Bottom);
    const AxisRange signal = model.range(Axis::Left);

    // What a load does: new points, then undo zoom.
    model.setDataExtents(kOtherData);
    // Nothing is pending after a scroll, so this undo leaves the fixed ranges alone, and the new
    // points may lie outside the view.
    model.undoZoom();

    EXPECT_EQ(model.range(Axis::Bottom), scrolledTime);
    EXPECT_EQ(model.range(Axis::Top), scrolledTime);
    // A zero offset without the limit check fixes an axis too: the vertical
    // axes keep the range they had when scrolled.
    EXPECT_EQ(model.range(Axis::Left), signal);
    EXPECT_FALSE(model.axis(Axis::Left).automatic);
}

// What the zoom saved includes the automatic flags. Restoring them makes the axes fit the data
// present now, so the view shows kOtherData and not the limits that were in force when the zoom
// began.
TEST(ChartViewModel, LoadAfterZoomRestoresTheSavedAutomaticScales)
{
    ChartViewModel model = modelWithData();
    model.zoomByPercent(110);
    model.setDataExtents(kOtherData);
    model.undoZoom();
    expectFullAutomaticView(model, kOtherData);
}

TEST(ChartViewModel, CheckLimitsStopsScrollingOnceTheDataEndIsPassed)
{
    ChartViewModel model = modelWithData();
    model.zoomByPercent(110);   // visible: the middle 80 %
    int moves = 0;
    // The bound of 1000 ends the loop if the limit check should fail to stop it. The zoom left
    // 45000.6 to 45001.4, 0.8 wide, so a step is 0.008 and the data end is 0.1 away. Twelve steps
    // reach 45001.496, still short of 45001.5; the thirteenth reaches 45001.504 and the next is
    // refused.
    while (moves < 1000 && model.scrollAxis(Axis::Bottom, model.scrollOffsetsForTag(3).horizontal, true))
        ++moves;
    // The test comes before the move: the last step may end up to one step beyond.
    EXPECT_GE(model.axis(Axis::Bottom).maximum, kData.timeMaximum);
    // Just over one step of 0.008, leaving room for rounding.
    EXPECT_LT(model.axis(Axis::Bottom).maximum, kData.timeMaximum + 0.0081);
    EXPECT_EQ(moves, 13);

    moves = 0;
    while (moves < 1000 && model.scrollAxis(Axis::Bottom, model.scrollOffsetsForTag(0).horizontal, true))
        ++moves;
    EXPECT_LE(model.axis(Axis::Bottom).minimum, kData.timeMinimum);
    EXPECT_GT(model.axis(Axis::Bottom).minimum, kData.timeMinimum - 0.0081);
}

// With the check on, a scroll is refused when there are no extents to compare with or the offset
// has no direction. A refused scroll must also leave the axis automatic, since a scroll that goes
// through fixes it.
TEST(ChartViewModel, CheckLimitsWithoutDataOrOffsetMovesNothing)
{
    ChartViewModel empty;
    EXPECT_FALSE(empty.scrollAxis(Axis::Bottom, 1.0, true));
    EXPECT_TRUE(empty.axis(Axis::Bottom).automatic);

    ChartViewModel model = modelWithData();
    EXPECT_FALSE(model.scrollAxis(Axis::Left, 0.0, true));
    EXPECT_TRUE(model.axis(Axis::Left).automatic);
    // Without the check an offset of 0 fixes the axis at its current range.
    EXPECT_TRUE(model.scrollAxis(Axis::Left, 0.0, false));
    EXPECT_FALSE(model.axis(Axis::Left).automatic);
    EXPECT_EQ(model.range(Axis::Left), (AxisRange{0, 10}));
    EXPECT_FALSE(model.scalesPending());
}

// Tags 0 and 3 move the time axes back and forward, 1 and 2 the signal axes down and up; other
// tags give no offset. The ranges are 1 day and 10 signal units wide, hence 0.01 and 0.1.
TEST(ChartViewModel, ScrollOffsetsPerTagAreOneHundredthOfTheRange)
{
    const ChartViewModel model = modelWithData();
    struct Case { int tag; double horizontal; double vertical; };
    for (const Case c : {Case{0, -0.01, 0}, Case{1, 0, -0.1}, Case{2, 0, 0.1}, Case{3, 0.01, 0}, Case{4, 0, 0},
                         Case{-1, 0, 0}}) {
        const ScrollOffsets offsets = model.scrollOffsetsForTag(c.tag);
        EXPECT_DOUBLE_EQ(offsets.horizontal, c.horizontal) << c.tag;
        EXPECT_DOUBLE_EQ(offsets.vertical, c.vertical) << c.tag;
    }
}

TEST(ChartViewModel, ScrollMovesLeftAndRightVerticallyBottomAndTopHorizontally)
{
    ChartViewModel model = modelWithData();
    model.scroll(0.5, 2.0, false);
    EXPECT_EQ(model.range(Axis::Left), (AxisRange{2, 12}));
    EXPECT_EQ(model.range(Axis::Right), (AxisRange{2, 12}));
    EXPECT_EQ(model.range(Axis::Bottom), (AxisRange{45001.0, 45002.0}));
    EXPECT_EQ(model.range(Axis::Top), (AxisRange{45001.0, 45002.0}));
}

// Three percent of the signal range of 10 is 0.3. One step up and two down end at -0.3, because
// the width, and with it the step, stays the same. The time axes do not take part.
TEST(ChartViewModel, WheelStepMovesTheVerticalAxesThreePercentWithoutSaving)
{
    ChartViewModel model = modelWithData();
    model.wheelStep(true);
    EXPECT_NEAR(model.axis(Axis::Left).minimum, 0.3, 1e-12);
    EXPECT_NEAR(model.axis(Axis::Right).maximum, 10.3, 1e-12);
    EXPECT_EQ(model.range(Axis::Bottom), (AxisRange{kData.timeMinimum, kData.timeMaximum}));
    model.wheelStep(false);
    model.wheelStep(false);
    EXPECT_NEAR(model.axis(Axis::Left).minimum, 0.3 - 2 * 0.3, 1e-12);
    EXPECT_FALSE(model.scalesPending());
}

// A pan saves before it moves. Had the second save replaced the first, undo would return to the
// fixed range left by the first pan, 45000.75 to 45001.75, and not to the automatic view.
TEST(ChartViewModel, PanSavesOnlyWhenNothingIsPending)
{
    ChartViewModel model = modelWithData();
    model.saveScalesIfNotPending();
    model.scrollAxis(Axis::Bottom, 0.25, false);
    model.saveScalesIfNotPending();   // a second pan keeps the first save
    model.scrollAxis(Axis::Bottom, 0.25, false);
    model.undoZoom();
    expectFullAutomaticView(model, kData);
}

// The scroll fixed the axis without saving. Unlike undoCommand, undoZoom must not fall back to
// automatic axes here, or a load would lose the scrolled view.
TEST(ChartViewModel, UndoZoomWithoutPendingScalesChangesNothing)
{
    ChartViewModel model = modelWithData();
    scrollByTag(model, 3, false);
    const AxisState scrolled = model.axis(Axis::Bottom);
    model.undoZoom();
    EXPECT_EQ(model.axis(Axis::Bottom), scrolled);
}

TEST(ChartViewModel, ClearEmptiesTheTitleAndKeepsTheAxes)
{
    ChartViewModel model = modelWithData();
    scrollByTag(model, 3, false);
    // The scroll fixed the left axis too, through its zero vertical offset. Making it automatic
    // again gives the test one axis of each kind.
    model.setAutomatic(Axis::Left, true);
    const AxisState bottom = model.axis(Axis::Bottom);
    const AxisState left = model.axis(Axis::Left);
    model.clearTitle();
    // Without extents an automatic axis has nothing to fit and keeps the range it last had.
    model.setDataExtents(std::nullopt);
    EXPECT_TRUE(model.titleLines().isEmpty());
    EXPECT_EQ(model.axis(Axis::Bottom), bottom);
    EXPECT_EQ(model.axis(Axis::Left), left);
    // A load afterwards leaves the title empty.
    model.setDataExtents(kOtherData);
    model.undoZoom();
    EXPECT_TRUE(model.titleLines().isEmpty());
}

TEST(ChartViewModel, FixedVerticalScaleThenUndoIsAutomaticAgain)
{
    ChartViewModel model = modelWithData();
    model.setAutomatic(Axis::Left, false);
    // The maximum has to go first: the axis still holds 0 to 10, and a minimum of 150 would be
    // refused against the old maximum.
    model.setMaximum(Axis::Left, 200);
    model.setMinimum(Axis::Left, 150);
    EXPECT_EQ(model.range(Axis::Left), (AxisRange{150, 200}));
    model.undoCommand();
    expectFullAutomaticView(model, kData);
}

TEST(ChartViewModel, FlagsWrittenInARowAreCheckedAgainstTheStoredLimits)
{
    // Both ends turned automatic by hand on an axis fixed above the data: the
    // old limits still hold while the run of settings is written.
    ChartViewModel model = modelWithData();
    model.setAutomatic(Axis::Left, false);
    model.setMaximum(Axis::Left, 200);
    model.setMinimum(Axis::Left, 150);
    model.setAutomaticMinimum(Axis::Left, true);
    model.setAutomaticMaximum(Axis::Left, true);
    model.setMaximum(Axis::Left, 200);
    model.setMinimum(Axis::Left, 150);
    // Writing limits does not switch the automatic flags off, so the layout below replaces 150 and
    // 200 with the ends of the data.
    EXPECT_TRUE(model.axis(Axis::Left).automatic);
    model.layOut();
    EXPECT_EQ(model.range(Axis::Left), (AxisRange{kData.signalMinimum, kData.signalMaximum}));
}

// An axis counts as automatic exactly when both of its ends are. Changing one end recomputes that,
// and setAutomatic writes both ends at once.
TEST(ChartViewModel, AutomaticFlagRules)
{
    ChartViewModel model = modelWithData();
    model.setAutomaticMinimum(Axis::Left, false);
    EXPECT_FALSE(model.axis(Axis::Left).automatic);
    EXPECT_TRUE(model.axis(Axis::Left).automaticMaximum);
    model.setAutomaticMinimum(Axis::Left, true);   // the other end is on
    EXPECT_TRUE(model.axis(Axis::Left).automatic);

    model.setAutomatic(Axis::Left, false);
    EXPECT_FALSE(model.axis(Axis::Left).automaticMinimum);
    EXPECT_FALSE(model.axis(Axis::Left).automaticMaximum);
    model.setAutomaticMaximum(Axis::Left, true);   // the other end is off
    EXPECT_FALSE(model.axis(Axis::Left).automatic);
    model.setAutomaticMinimum(Axis::Left, true);
    EXPECT_TRUE(model.axis(Axis::Left).automatic);
}

TEST(ChartViewModel, LimitsAreCheckedAgainstEachOtherAndRefusalsChangeNothing)
{
    ChartViewModel model = modelWithData();
    model.setAutomatic(Axis::Left, false);
    model.setMaximum(Axis::Left, 200);
    model.setMinimum(Axis::Left, 150);
    // The message is compared as well as the type, so the error is caught by hand. FAIL leaves the
    // test at once if the call returns without throwing.
    try {
        model.setMaximum(Axis::Left, 100);
        FAIL() << "no error";
    } catch (const AxisLimitError &e) {
        EXPECT_STREQ(e.what(), "Axis Maximum Value must be >= Minimum");
    }
    EXPECT_EQ(model.range(Axis::Left), (AxisRange{150, 200}));

    // Going down, the order is reversed: a maximum of 3 would be refused while the minimum is
    // still 150.
    model.setMinimum(Axis::Left, 0);
    model.setMaximum(Axis::Left, 3);
    try {
        model.setMinimum(Axis::Left, 5);
        FAIL() << "no error";
    } catch (const AxisLimitError &e) {
        EXPECT_STREQ(e.what(), "Axis Minimum Value must be <= Maximum");
    }
    EXPECT_EQ(model.range(Axis::Left), (AxisRange{0, 3}));
    // Equal is accepted; a range without width cannot be drawn, so the axis
    // opens about the value.
    model.setMinimum(Axis::Left, 3);
    EXPECT_LT(model.range(Axis::Left).minimum, 3.0);
    EXPECT_GT(model.range(Axis::Left).maximum, 3.0);
    // Ends that add up to 6 lie equally far from 3.
    EXPECT_DOUBLE_EQ(model.range(Axis::Left).minimum + model.range(Axis::Left).maximum, 6.0);
}

// What the plotting accepts as an axis range: ends in order and within
// +-1e250, a width between 1e-280 and 1e250, and ends whose ratio is finite.
bool plottable(const AxisRange &r)
{
    const double width = r.maximum - r.minimum;
    // The ratio matters only when both ends lie on the same side of zero: 1e-70 to 1e249 has an
    // acceptable width, but its ratio of 1e319 overflows to infinity. A range with a NaN end fails
    // the comparisons and is rejected too.
    return r.minimum > -1e250 && r.maximum < 1e250 && width > 1e-280 && width < 1e250
        && !(r.minimum > 0 && std::isinf(r.maximum / r.minimum))
        && !(r.maximum < 0 && std::isinf(r.minimum / r.maximum));
}

// Unlimited, 300 zooms to 0.8 would shrink one day to about 1e-29 days, far less than the gap
// between neighbouring doubles near 45001, and the two ends would become equal.
TEST(ChartViewModel, ZoomInStopsAtAWidthThatStillResolvesTheView)
{
    ChartViewModel model = modelWithData();
    model.setZoomAnimation(false);
    for (int i = 0; i < 300; ++i) {
        const double before = model.range(Axis::Bottom).size();
        model.zoomByPercent(ChartViewModel::kZoomInPercent);
        // Equal widths are allowed because zooming in has no further effect once the smallest
        // width is reached; the width may not grow again.
        ASSERT_LE(model.range(Axis::Bottom).size(), before) << i;
    }
    struct Case { Axis axis; double middle; };
    for (const Case c : {Case{Axis::Bottom, 45001.0}, Case{Axis::Left, 5.0}, Case{Axis::Top, 45001.0}}) {
        const AxisRange r = model.range(c.axis);
        // Deep: below a millisecond on the time axes, yet 2000 pixels still
        // get a value of their own each.
        const double spacing = std::nextafter(c.middle, 1e300) - c.middle;
        EXPECT_LT(r.size(), std::abs(c.middle) * 1e-9) << int(c.axis);
        // The gap between doubles grows with the value, so the smallest width differs by axis:
        // near 45001 the gap is about 7.3e-12 and the width at least 1.5e-8, while around 5 it can
        // be far smaller.
        EXPECT_GE(r.size(), 2000 * spacing) << int(c.axis);
        // Rounding may shift the middle, but by no more than half the width still shown.
        EXPECT_NEAR(r.minimum + r.maximum, 2 * c.middle, r.size()) << int(c.axis);
    }
}

TEST(ChartViewModel, EveryRangeHeldIsOneTheAxesCanShow)
{
    struct Case
    {
        const char *name;
        std::function<void(ChartViewModel &)> act;
    };
    const Case cases[] = {
        {"zoomed out 3000 times", [](ChartViewModel &m) { for (int i = 0; i < 3000; ++i) m.zoomByPercent(90); }},
        {"scrolled by 1e300", [](ChartViewModel &m) { m.scroll(1e300, -1e300, false); }},
        {"scrolled far, then zoomed out", [](ChartViewModel &m) {
             // Adding 9e248 to both ends of a range this narrow rounds them to the same number, so
             // the model has to open the range again before zooming out can widen it.
             m.scroll(9e248, 0, false);
             for (int i = 0; i < 2000; ++i) m.zoomByPercent(90);
         }},
        {"limits of +-1e300 written", [](ChartViewModel &m) {
             m.setAutomatic(Axis::Left, false);
             m.setMaximum(Axis::Left, 1e300);
             m.setMinimum(Axis::Left, -1e300);
         }},
        {"data at both ends of the value range", [](ChartViewModel &m) {
             m.setDataExtents(DataExtents{-1e249, 1e249, -1e249, 1e249});
         }},
        {"data from nearly zero to very large", [](ChartViewModel &m) {
             // The widths are acceptable here, but the ratio of the ends overflows on both the
             // time and the signal axes. The next case mirrors this below zero.
             m.setDataExtents(DataExtents{1e-300, 1e249, 1e-70, 1e249});
         }},
        {"data from very large to nearly zero below it", [](ChartViewModel &m) {
             m.setDataExtents(DataExtents{-1e249, -1e-300, -1e249, -1e-70});
         }},
    };
    for (const Case &c : cases) {
        ChartViewModel model = modelWithData();
        model.setZoomAnimation(false);
        c.act(model);
        // All four axes are checked even where a case changes just one, since the others must stay
        // drawable as well.
        for (Axis axis : kAllAxes) {
            const AxisRange r = model.range(axis);
            EXPECT_TRUE(plottable(r)) << c.name << ", axis " << int(axis) << ": " << r.minimum << " to " << r.maximum;
        }
    }
}

// Complements the test above, which a range cutting off part of the data would also pass. When the
// ratio of the ends is too large, the range may only be widened: the low end may go below 1e-70,
// but the high end must still reach 1e249.
TEST(ChartViewModel, AutomaticAxesStillHoldAllDataNearTheEndsOfTheValueRange)
{
    const ChartViewModel model = modelWithData({-1e249, 1e249, 1e-70, 1e249});
    EXPECT_LE(model.range(Axis::Bottom).minimum, -1e249);
    EXPECT_GE(model.range(Axis::Bottom).maximum, 1e249);
    EXPECT_LE(model.range(Axis::Left).minimum, 1e-70);
    EXPECT_GE(model.range(Axis::Left).maximum, 1e249);
}

TEST(ChartViewModel, LimitWrittenToAnAutomaticEndIsCheckedThenReplaced)
{
    ChartViewModel model = modelWithData({45000.0, 45001.0, 0.001, 0.004});
    // An automatic end does not escape the check: 0.0 lies below the stored minimum of 0.001 and
    // is refused.
    EXPECT_THROW(model.setMaximum(Axis::Left, 0.0), AxisLimitError);
    // Accepted, and held until the next layout puts the data's own maximum of 0.004 back.
    model.setMaximum(Axis::Left, 0.002);
    EXPECT_EQ(model.range(Axis::Left), (AxisRange{0.001, 0.002}));
    model.layOut();
    EXPECT_EQ(model.range(Axis::Left), (AxisRange{0.001, 0.004}));
}

TEST(ChartViewModel, FollowMovesFixedTimeAxesOnlyWhenTheyShowedTheNewestPoint)
{
    // Zoomed to 45001.0 .. 45001.5, the newest point (45001.5) in view: the
    // axes move by the 0.25 days the data grew, 0.5 days wide as before.
    ChartViewModel model = modelWithData();
    model.setZoomAnimation(false);
    model.setZoomedRanges({{{0.0, 10.0}, {45001.0, 45001.5}, {0.0, 10.0}, {45001.0, 45001.5}}});
    // The arguments are the newest time before and after the points arrived. Their difference is
    // the shift, and the result tells whether the axes moved.
    EXPECT_TRUE(model.followNewest(45001.5, 45001.75));
    for (Axis axis : {Axis::Bottom, Axis::Top}) {
        EXPECT_DOUBLE_EQ(model.axis(axis).minimum, 45001.25);
        EXPECT_DOUBLE_EQ(model.axis(axis).maximum, 45001.75);
    }
    // Scrolled back to earlier times: the view stays.
    model.setZoomedRanges({{{0.0, 10.0}, {45000.6, 45000.8}, {0.0, 10.0}, {45000.6, 45000.8}}});
    // The previous newest point, 45001.75, lies beyond the visible end at 45000.8, so someone
    // looking at older data is not pulled away from it.
    EXPECT_FALSE(model.followNewest(45001.75, 45002.0));
    EXPECT_DOUBLE_EQ(model.axis(Axis::Bottom).maximum, 45000.8);
    // Automatic: the axis refits to the data instead.
    ChartViewModel automatic = modelWithData();
    // Returns false as nothing is shifted here; the new extents set next are what bring the newest
    // point into view.
    EXPECT_FALSE(automatic.followNewest(45001.5, 45002.0));
    automatic.setDataExtents(DataExtents{45000.5, 45002.0, 0.0, 10.0});
    EXPECT_DOUBLE_EQ(automatic.axis(Axis::Bottom).maximum, 45002.0);
}

} // namespace
