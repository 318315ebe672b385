/*
 * Runs the window's zoom, scroll, undo and clear commands through buttons, menu actions and keys,
 * and compares the chart's axis ranges before and after. SetUp loads a known series and stores the
 * untouched ranges in full, which the tests take as their reference. Undo leads back to that view,
 * so several tests end with the same check of ranges and automatic flags.
 */
#include "WindowTestSupport.h"

#include <QTest>

#include <cmath>

namespace {

class ChartCommands : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Times 100 to 200, signals 0 to 50.
        RawSeries points;
        for (int i = 0; i <= 100; ++i) {
            points.times.push_back(100.0 + i);
            // Neighbouring points jump between 0 and 50, so the left range is the same wherever
            // the data is cut.
            points.signalValues.push_back(i % 2 ? 50.0 : 0.0);
        }
        chart()->setSeries(std::move(points));
        // Stored after the series is set and before any command, in the order bottom minimum,
        // bottom maximum, left minimum, left maximum.
        full = {chart()->bottomMinimum(), chart()->bottomMaximum(), chart()->leftMinimum(), chart()->leftMaximum()};
    }

    double bottomWidth() const { return chart()->bottomMaximum() - chart()->bottomMinimum(); }
    double leftWidth() const { return chart()->leftMaximum() - chart()->leftMinimum(); }
    // The flags are checked beside the ranges, because an axis fixed at the full range would show
    // the same numbers and yet not follow new data.
    void expectFullAutomaticView() const
    {
        EXPECT_TRUE(chart()->bottomAutomatic());
        EXPECT_TRUE(chart()->leftAutomatic());
        EXPECT_DOUBLE_EQ(chart()->bottomMinimum(), full[0]);
        EXPECT_DOUBLE_EQ(chart()->bottomMaximum(), full[1]);
        EXPECT_DOUBLE_EQ(chart()->leftMinimum(), full[2]);
        EXPECT_DOUBLE_EQ(chart()->leftMaximum(), full[3]);
    }

    std::array<double, 4> full{};
};

TEST_F(ChartCommands, ZoomInThenOutLeaves96PercentAboutTheSameMiddle)
{
    const double width = bottomWidth();
    const double middle = (chart()->bottomMinimum() + chart()->bottomMaximum()) / 2;
    button("btnZoomIn")->click();
    EXPECT_NEAR(bottomWidth(), 0.8 * width, 1e-9);
    EXPECT_FALSE(chart()->bottomAutomatic());
    action("ZoomOut1")->trigger();
    // Zooming out widens by 1.2 what zooming in narrowed to 0.8, and 0.8 * 1.2 = 0.96, so the pair
    // does not cancel out.
    EXPECT_NEAR(bottomWidth(), 0.96 * width, 1e-9);
    EXPECT_NEAR((chart()->bottomMinimum() + chart()->bottomMaximum()) / 2, middle, 1e-9);
    EXPECT_NEAR(leftWidth(), 0.96 * (full[3] - full[2]), 1e-9);
}

TEST_F(ChartCommands, BothZoomButtonsAreOffWhileTheZoomAnimates)
{
    QList<bool> enabledWhileDrawing;
    // Samples the buttons at each finished drawing during the click. One enabled button is enough
    // to record true.
    QObject::connect(chart(), &QCustomPlot::afterReplot, window.get(), [&] {
        enabledWhileDrawing << (button("btnZoomIn")->isEnabled() || button("btnZoomOut")->isEnabled());
    });
    button("btnZoomIn")->click();
    // Without a single drawing the next check would pass on an empty list.
    ASSERT_FALSE(enabledWhileDrawing.isEmpty());
    EXPECT_FALSE(enabledWhileDrawing.contains(true));
    EXPECT_TRUE(button("btnZoomIn")->isEnabled());
    EXPECT_TRUE(button("btnZoomOut")->isEnabled());
}

TEST_F(ChartCommands, ZoomTwiceThenUndoGivesTheFullAutomaticView)
{
    button("btnZoomIn")->click();
    button("btnZoomIn")->click();
    // One undo takes back both zooms: it returns to the full view, not to the step before.
    button("btnUndo")->click();
    expectFullAutomaticView();
}

TEST_F(ChartCommands, ScrollRightThreeTimesThenUndoGivesTheFullView)
{
    const double width = bottomWidth();
    for (int i = 0; i < 3; ++i)
        button("btnRight")->click();
    // Scrolling keeps the width, so the steps add up: with a range from 100 to 200, three clicks
    // put the minimum at 103.
    EXPECT_NEAR(chart()->bottomMinimum(), full[0] + 3 * width / 100, 1e-9);
    EXPECT_FALSE(chart()->bottomAutomatic());
    // With the check-limits flag off a zero offset fixes the vertical axes where they are.
    EXPECT_FALSE(chart()->leftAutomatic());
    EXPECT_DOUBLE_EQ(chart()->leftMinimum(), full[2]);
    action("Undo1")->trigger();
    expectFullAutomaticView();
}

struct ScrollCase
{
    const char *control;
    bool isMenuItem;
    double horizontalSteps;   // in hundredths of the bottom range
    // A positive number raises the axis minimum. The vertical buttons and the menu items of like
    // name go opposite ways: btnUp lowers the left range, Up1 raises it.
    double verticalSteps;     // in hundredths of the left range
};

TEST_F(ChartCommands, EveryScrollControlMovesItsWayByOneHundredth)
{
    const ScrollCase cases[] = {
        {"btnLeft", false, -1, 0}, {"btnUp", false, 0, -1}, {"btnDown", false, 0, 1}, {"btnRight", false, 1, 0},
        {"Left1", true, -1, 0},    {"down1", true, 0, -1},  {"Up1", true, 0, 1},      {"Right1", true, 1, 0},
    };
    for (const ScrollCase &c : cases) {
        // Each case starts from the full view, so earlier scrolls do not add up and the step is
        // the same size for each control.
        button("btnUndo")->click();
        const double bottomMinimum = chart()->bottomMinimum();
        const double leftMinimum = chart()->leftMinimum();
        const double topMinimum = chart()->topMinimum();
        const double rightMinimum = chart()->rightMinimum();
        const double hStep = bottomWidth() / 100;
        const double vStep = leftWidth() / 100;
        if (c.isMenuItem)
            action(c.control)->trigger();
        else
            button(c.control)->click();
        EXPECT_NEAR(chart()->bottomMinimum(), bottomMinimum + c.horizontalSteps * hStep, 1e-9) << c.control;
        EXPECT_NEAR(chart()->leftMinimum(), leftMinimum + c.verticalSteps * vStep, 1e-9) << c.control;
        // The undrawn top and right axes move along by the same offsets.
        EXPECT_NEAR(chart()->topMinimum(), topMinimum + c.horizontalSteps * hStep, 1e-9) << c.control;
        EXPECT_NEAR(chart()->rightMinimum(), rightMinimum + c.verticalSteps * vStep, 1e-9) << c.control;
    }
}

TEST_F(ChartCommands, WithCheckLimitsScrollingStopsPastTheData)
{
    window->setCheckLimits(true);
    // The full view ends exactly at the data: nothing lies beyond it to scroll to.
    button("btnRight")->click();
    // The maximum already equals the last time, so with the limits checked the click changes
    // nothing.
    EXPECT_DOUBLE_EQ(chart()->bottomMaximum(), full[1]);

    button("btnZoomIn")->click();
    for (int i = 0; i < 300; ++i)
        button("btnRight")->click();
    // Zoomed in, the range is 80 wide and a step is 0.8. From a maximum of 190, twelve clicks
    // reach 199.6 and the thirteenth 200.4, which is past the data by less than a step; the other
    // clicks must not move it.
    const double step = bottomWidth() / 100;
    EXPECT_GT(chart()->bottomMaximum(), 200.0);
    EXPECT_LE(chart()->bottomMaximum(), 200.0 + step + 1e-9);

    for (int i = 0; i < 600; ++i)
        button("btnLeft")->click();
    // The same rule at the other end: the minimum may pass 100 by one step at most.
    EXPECT_LT(chart()->bottomMinimum(), 100.0);
    EXPECT_GE(chart()->bottomMinimum(), 100.0 - step - 1e-9);
}

TEST_F(ChartCommands, ScrollChartFocusesTheChartAndLeavesTheBorder)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The list takes the focus first, so that the chart can only have it afterwards through
    // ScrollChart.
    window->rawDataList()->setFocus();
    ASSERT_FALSE(chart()->focusBorderVisible());

    window->ScrollChart(0.5, 0.0);
    EXPECT_TRUE(chart()->hasFocus());
    EXPECT_FALSE(chart()->focusBorderVisible());
    // ScrollChart takes its offset in axis units, not in hundredths of the range.
    EXPECT_NEAR(chart()->bottomMinimum(), full[0] + 0.5, 1e-9);
}

TEST_F(ChartCommands, ClearRemovesThePointsAndTheTitleButKeepsTheAxes)
{
    button("btnZoomIn")->click();
    const double minimum = chart()->bottomMinimum();
    action("Clear1")->trigger();
    EXPECT_EQ(chart()->pointCount(), 0);
    EXPECT_TRUE(chart()->titleLines().isEmpty());
    // Compared exactly, because clearing must leave the zoomed range as it is rather than work it
    // out again.
    EXPECT_EQ(chart()->bottomMinimum(), minimum);
    EXPECT_FALSE(chart()->bottomAutomatic());
}

TEST_F(ChartCommands, NamedKeysOnTheChartRunTheSameCommands)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // No setFocus comes before this: the chart must hold the focus as soon as the window is shown,
    // or the keys would go elsewhere.
    ASSERT_TRUE(chart()->hasFocus());

    const double width = bottomWidth();
    QTest::keyClick(chart(), Qt::Key_Right);
    EXPECT_NEAR(chart()->bottomMinimum(), full[0] + width / 100, 1e-9);
    QTest::keyClick(chart(), Qt::Key_Plus);
    // The scroll before it left the width alone, so the zoom is measured against the first width.
    EXPECT_NEAR(bottomWidth(), 0.8 * width, 1e-9);
    QTest::keyClick(chart(), Qt::Key_Space);
    expectFullAutomaticView();
    EXPECT_TRUE(chart()->hasFocus());   // the arrows do not move the focus
}

} // namespace
