/*
 * Checks where a chart lands on a printed page and how margins, dragged edges and the detail
 * setting change that. Margins are percentages of the page, rectangles are in page units. A drag
 * works on the chart as drawn and is stored back as margins, so the tests compare the rectangle
 * that comes out with the one asked for.
 */
#include "core/PrintPageLayout.h"

#include <gtest/gtest.h>

namespace {

using Side = PrintPageLayout::Side;

const QSizeF kPage(600.0, 800.0);   // portrait, in points
constexpr double kWide = 2.0;       // a chart twice as wide as high

// Compares within 1e-9, since the rectangles come from percentages and divisions; what names the
// case in a failure.
void expectRect(const QRectF &actual, const QRectF &expected, const char *what)
{
    EXPECT_NEAR(actual.left(), expected.left(), 1e-9) << what;
    EXPECT_NEAR(actual.top(), expected.top(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}

TEST(PrintPageLayout, ChartFillsTheMarginBoxOrKeepsItsProportionsCentred)
{
    PrintPageLayout layout;
    EXPECT_TRUE(layout.proportional());
    // 10 % margins: the box is 480 by 640 from (60, 80); a 2:1 chart fits its width.
    expectRect(layout.chartRect(kPage, kWide), QRectF(60, 280, 480, 240), "proportional, wide chart");
    // Height limits here: 640 high gives 320 wide, centred in the 480 box at 60 + 80 = 140.
    expectRect(layout.chartRect(kPage, 0.5), QRectF(140, 80, 320, 640), "proportional, tall chart");
    layout.setProportional(false);
    expectRect(layout.chartRect(kPage, kWide), QRectF(60, 80, 480, 640), "filling the box");
}

TEST(PrintPageLayout, MarginsStayWithinThePageLeavingTheChartItsMinimum)
{
    PrintPageLayout layout;
    layout.setMargin(Side::Left, 25.0);
    layout.setMargin(Side::Right, 70.0);   // 100 - 10 minimum - 25
    layout.setMargin(Side::Top, -5.0);
    // The order is left, top, right, bottom. The negative top became 0, the right was cut from 70
    // to 65, and the untouched bottom keeps 10.
    EXPECT_EQ(layout.margins(), (PrintPageLayout::Margins{25.0, 0.0, 65.0, 10.0}));
    layout.resetMargins();
    EXPECT_EQ(layout.margins(), (PrintPageLayout::Margins{10.0, 10.0, 10.0, 10.0}));
}

// The position is an x for the left and right edges and a y for the top and bottom ones; chart is
// the rectangle expected after the drag.
struct DragCase
{
    const char *name;
    bool proportional;
    Side edge;
    double position;
    QRectF chart;
};

// The limits, worked out: a left edge dragged to 590 stops at 540 - 60 = 480, the minimum width
// being a tenth of 600. A proportional bottom at 700 asks for 420 high and 840 wide, but only 540
// fit before the page ends, so the height becomes 270.
TEST(PrintPageLayout, DraggingAnEdgeResizesTheChartAndTheMarginsFollow)
{
    // Each drag starts from a chart at (60, 280), 480 by 240.
    const DragCase cases[] = {
        {"right in", false, Side::Right, 300, QRectF(60, 280, 240, 240)},
        {"top down", false, Side::Top, 400, QRectF(60, 400, 480, 120)},
        {"left past the right edge stops at the minimum width", false, Side::Left, 590, QRectF(480, 280, 60, 240)},
        {"bottom off the page stops at its edge", false, Side::Bottom, 900, QRectF(60, 280, 480, 520)},
        {"right in, proportional: the bottom follows", true, Side::Right, 300, QRectF(60, 280, 240, 120)},
        {"left out, proportional", true, Side::Left, 0, QRectF(0, 280, 540, 270)},
        {"bottom down, proportional: the right follows up to the page", true, Side::Bottom, 700,
         QRectF(60, 280, 540, 270)},
        {"top up, proportional: held by the page from the dragged edge", true, Side::Top, 220,
         QRectF(60, 250, 540, 270)},
    };
    for (const DragCase &c : cases) {
        PrintPageLayout layout;
        layout.setProportional(c.proportional);
        // 35 % of 800 is 280 at top and bottom, which leaves a box of 480 by 240. That is exactly
        // 2:1, so both modes start from the same rectangle.
        layout.setMargin(Side::Top, 35.0);
        layout.setMargin(Side::Bottom, 35.0);
        expectRect(layout.chartRect(kPage, kWide), QRectF(60, 280, 480, 240), c.name);
        layout.dragEdge(c.edge, c.position, kPage, kWide);
        expectRect(layout.chartRect(kPage, kWide), c.chart, c.name);
    }

    // With the default margins the chart is drawn at (60, 280), and the drag makes it 240 by 120.
    // The margins then close around it: right 300 of 600 is 50 %, top 280 of 800 is 35 %, bottom
    // 400 of 800 is 50 %.
    PrintPageLayout layout;
    layout.dragEdge(Side::Right, 300, kPage, kWide);
    const PrintPageLayout::Margins held = layout.margins();
    EXPECT_DOUBLE_EQ(held.left, 10.0);
    EXPECT_DOUBLE_EQ(held.right, 50.0);
    EXPECT_DOUBLE_EQ(held.top, 35.0);
    EXPECT_DOUBLE_EQ(held.bottom, 50.0);
}

TEST(PrintPageLayout, DetailScalesFromHalfToTwice)
{
    PrintPageLayout layout;
    EXPECT_EQ(layout.detailScale(), 1.0);
    layout.setDetail(0);
    EXPECT_EQ(layout.detailScale(), 0.5);
    layout.setDetail(100);
    EXPECT_EQ(layout.detailScale(), 2.0);
    layout.setDetail(250);
    EXPECT_EQ(layout.detail(), 100);
    // The scale grows by equal factors, not equal steps: halfway between 1 at 50 and 2 at 100 lies
    // the square root of 2.
    layout.setDetail(75);
    EXPECT_NEAR(layout.detailScale(), 1.41421356, 1e-8);
}

} // namespace
