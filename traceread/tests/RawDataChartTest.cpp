/*
 * Drives a RawDataChart in a shown window with mouse, wheel and key events and direct calls, then
 * checks its model, plot axes, properties and painted pixels against each other. The fixture shows
 * the chart at a fixed size; load hands it a series and drag plays a whole mouse gesture, and both
 * end with an immediate replot so that the checks meet a finished drawing. Global operator new and
 * delete are replaced for the whole program, and one shared flag makes large allocations fail. The
 * test that sets the flag has to clear it before anything else runs.
 */
#include "ui/RawDataChart.h"

#include "core/DateTimeAxisLabels.h"

#include "common/RecordingMessageSink.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>

// While armed, every allocation through operator new of 8 KB or more fails:
// the drawing's buffers for a whole plot are that large, Qt's own containers
// allocate elsewhere.
namespace {
// Atomic because operator new reads it on whichever thread allocates. While it is set, unrelated
// large allocations fail too, so it should stay set only around the frames under test.
std::atomic<bool> g_largeAllocationsFail{false};
}

// Replaces the global operator for the whole test program; the default operator new[] calls it as
// well. Memory comes from malloc, so both forms of delete below have to use free.
void *operator new(std::size_t size)
{
    if (size >= 8192 && g_largeAllocationsFail.load())
        throw std::bad_alloc();
    // A request for 0 bytes must still yield a pointer that is not null, while malloc(0) may
    // return null, hence at least 1 byte.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

// The sized form, which the compiler may call when it knows the size of the object. free does not
// need the size.
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// The pen colour of the trace. Pixels are compared with it exactly, so blended pixels do not
// count.
const QRgb kLime = qRgb(0, 255, 0);

// Files of 20000 points each, one day per file, in the given order, a sine on
// a small baseline.
RawSeries filesInOrder(std::initializer_list<int> files, std::size_t pointsPerFile = 20000)
{
    RawSeries series;
    for (int file : files) {
        for (std::size_t i = 0; i < pointsPerFile; ++i) {
            // File 0 runs from 45000 to just under 45001 and file 1 starts at 45001, so {0, 1} is
            // in time order and {1, 0} steps back in time at the file boundary. The sine has a
            // period of about 0.31 day, so roughly three waves fit in a file.
            const double t = 45000.0 + file + double(i) / double(pointsPerFile);
            series.times.push_back(t);
            series.signalValues.push_back(1.0 + std::sin(t * 20.0));
        }
    }
    return series;
}

class RawDataChartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests place the mouse at fixed pixel offsets inside the plot, so the window needs a
        // known size with room for them.
        chart.resize(800, 500);
        chart.show();
        // A fatal failure in SetUp keeps the test body from running on a window that never
        // appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        // Lays the chart out now, so that plotArea has its real geometry before the first test
        // step.
        chart.replot(QCustomPlot::rpImmediateRefresh);
    }

    // Takes the series by value, so a caller can move a large one in without a copy. The replot is
    // immediate rather than left to the event loop.
    void load(RawSeries series)
    {
        chart.setSeries(std::move(series));
        chart.undoZoom();
        chart.replot(QCustomPlot::rpImmediateRefresh);
    }

    // Read from the chart at each call, because a replot may change the layout.
    QRect plotArea() const { return chart.axisRect()->rect(); }

    // A full gesture: press, a move to the halfway point, a move to the end, release. From (100,
    // 50) to (300, 200) the halfway point is (200, 125). The direction is simply that from one
    // point to the other, so swapping them gives the leftward drag.
    void drag(Qt::MouseButton button, QPoint from, QPoint to)
    {
        QTest::mousePress(&chart, button, Qt::NoModifier, from);
        QTest::mouseMove(&chart, (from + to) / 2);
        QTest::mouseMove(&chart, to);
        QTest::mouseRelease(&chart, button, Qt::NoModifier, to);
        chart.replot(QCustomPlot::rpImmediateRefresh);
    }

    // Compares three views of each axis: the state in the model, the range of the plot axis, and
    // the properties named after the axis, such as leftMinimum. Equality is exact, so a range that
    // is rounded or adjusted on its way to the plot fails here.
    void expectAxesShowTheModel() const
    {
        // Indexed by axisIndex, so the order of these names must follow it.
        const char *names[] = {"left", "bottom", "right", "top"};
        for (Axis axis : kAllAxes) {
            const AxisState state = chart.model().axis(axis);
            const QCPRange shown = chart.plotAxis(axis)->range();
            const QString name = QString::fromLatin1(names[axisIndex(axis)]);
            EXPECT_EQ(shown.lower, state.minimum) << names[axisIndex(axis)];
            EXPECT_EQ(shown.upper, state.maximum) << names[axisIndex(axis)];
            EXPECT_EQ(chart.property((name + "Minimum").toLatin1()).toDouble(), state.minimum);
            EXPECT_EQ(chart.property((name + "Maximum").toLatin1()).toDouble(), state.maximum);
            EXPECT_EQ(chart.property((name + "Automatic").toLatin1()).toBool(), state.automatic);
        }
    }

    // Renders the chart into a new picture, so the count reflects its present state and not what
    // the window last painted. bottom() and right() of a QRect are the last row and column inside
    // it, hence <=.
    int limePixels(const QRect &area)
    {
        const QImage image = chart.toPixmap().toImage();
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixel(x, y) == kLime;
        return count;
    }

    // Declared before the chart and therefore destroyed after it.
    common::RecordingMessageSink messages;
    RawDataChart chart;
};

TEST_F(RawDataChartTest, StartsEmptyAutomaticWithTheInstrumentLook)
{
    EXPECT_EQ(chart.objectName(), "RawDataChart");
    EXPECT_EQ(chart.property("title").toString(), "Raw Data");
    EXPECT_EQ(chart.property("pointCount").toLongLong(), 0);
    EXPECT_FALSE(chart.property("focusBorderVisible").toBool());
    EXPECT_EQ(chart.xAxis->label(), "Time");
    EXPECT_EQ(chart.xAxis2->label(), "Time");
    EXPECT_EQ(chart.yAxis->label(), "Signal");
    EXPECT_TRUE(chart.xAxis->visible() && chart.yAxis->visible());
    // Hidden here, yet the top and right axes still have ranges, which expectAxesShowTheModel
    // compares like the others.
    EXPECT_FALSE(chart.xAxis2->visible() || chart.yAxis2->visible());
    EXPECT_EQ(chart.xAxis->grid()->pen().color(), QColor(0, 64, 0));
    EXPECT_EQ(chart.xAxis->grid()->pen().style(), Qt::SolidLine);
    for (ForegroundSetting setting : kForegroundSettings)
        EXPECT_EQ(chart.foregroundColour(setting), QColor(Qt::white)) << int(setting);
    EXPECT_EQ(chart.plottable(0)->name(), "Instrument 1");
    EXPECT_EQ(chart.plottable(0)->pen().color(), QColor(0, 255, 0));
    EXPECT_FALSE(chart.legend->visible());
    const QImage image = chart.toPixmap().toImage();
    EXPECT_EQ(image.pixel(plotArea().center()), qRgb(0, 0, 0));
    expectAxesShowTheModel();
}

TEST_F(RawDataChartTest, SeriesIsTakenWithoutCopyAndFitsTheAutomaticAxes)
{
    RawSeries series = filesInOrder({0, 1});
    // Moving a vector hands over its buffer, so the address noted here must reappear in the chart.
    // A copy made on the way would have another address.
    const double *times = series.times.data();
    load(std::move(series));
    EXPECT_EQ(chart.series().times.data(), times);
    EXPECT_EQ(chart.property("pointCount").toLongLong(), 40000);
    EXPECT_EQ(chart.model().axis(Axis::Bottom).minimum, 45000.0);
    // A line across the whole plot lights about one pixel in each column, so a count above the
    // width shows that a trace was drawn and not just a few stray points.
    EXPECT_GT(limePixels(plotArea()), plotArea().width());
    expectAxesShowTheModel();
}

TEST_F(RawDataChartTest, RectangleZoomByMouseThenLeftwardRectangleUndoes)
{
    load(filesInOrder({0}));
    const QRect area = plotArea();
    const QPoint from = area.topLeft() + QPoint(100, 50);
    const QPoint to = from + QPoint(200, 150);
    // Worked out before the drag, because the zoom changes the ranges that pixelToCoord uses.
    // Pixel rows count downwards, so the upper edge of the rectangle gives the new maximum.
    const double expectedStart = chart.xAxis->pixelToCoord(from.x());
    const double expectedEnd = chart.xAxis->pixelToCoord(to.x());
    const double expectedTop = chart.yAxis->pixelToCoord(from.y());

    drag(Qt::LeftButton, from, to);
    EXPECT_TRUE(chart.model().scalesPending());
    EXPECT_DOUBLE_EQ(chart.model().axis(Axis::Bottom).minimum, expectedStart);
    EXPECT_DOUBLE_EQ(chart.model().axis(Axis::Bottom).maximum, expectedEnd);
    EXPECT_DOUBLE_EQ(chart.model().axis(Axis::Left).maximum, expectedTop);
    EXPECT_FALSE(chart.property("bottomAutomatic").toBool());
    expectAxesShowTheModel();

    // The same rectangle drawn from its far corner back goes leftward, which undoes the zoom and
    // returns the axes to automatic.
    drag(Qt::LeftButton, to, from);
    EXPECT_FALSE(chart.model().scalesPending());
    EXPECT_TRUE(chart.property("bottomAutomatic").toBool());
    EXPECT_EQ(chart.model().axis(Axis::Bottom).minimum, 45000.0);
    expectAxesShowTheModel();
}

TEST_F(RawDataChartTest, SmallRectangleDoesNothingAndLeftwardDoesNotSetAutomatic)
{
    load(filesInOrder({0}));
    const QPoint from = plotArea().center();
    // One side is 100 pixels and the other only 16, once in each direction: a single short side is
    // enough for the rectangle to be ignored.
    drag(Qt::LeftButton, from, from + QPoint(16, 100));
    drag(Qt::LeftButton, from, from + QPoint(100, 16));
    EXPECT_FALSE(chart.model().scalesPending());
    EXPECT_TRUE(chart.model().axis(Axis::Bottom).automatic);

    // Scrolls without leaving a zoom to undo. The leftward rectangle must then keep the scrolled
    // range and not fall back to automatic.
    chart.scrollAxes(0.01, 0.0, false);
    const AxisState scrolled = chart.axisState(Axis::Bottom);
    drag(Qt::LeftButton, from, from - QPoint(100, 100));
    EXPECT_EQ(chart.axisState(Axis::Bottom), scrolled);
}

TEST_F(RawDataChartTest, RightDragPansAllAxesAndSavesTheScalesOnce)
{
    load(filesInOrder({0}));
    const AxisState before = chart.axisState(Axis::Bottom);
    // Time shown per pixel column. Dragging 100 pixels to the right moves earlier times into view,
    // so the minimum falls by 100 of these.
    const double perPixel = (before.maximum - before.minimum) / plotArea().width();
    const QPoint from = plotArea().center();
    drag(Qt::RightButton, from, from + QPoint(100, 0));
    EXPECT_TRUE(chart.model().scalesPending());
    EXPECT_NEAR(chart.axisState(Axis::Bottom).minimum, before.minimum - 100 * perPixel, 1e-9);
    EXPECT_NEAR(chart.axisState(Axis::Top).minimum, before.minimum - 100 * perPixel, 1e-9);
    EXPECT_FALSE(chart.axisState(Axis::Left).automatic);
    expectAxesShowTheModel();

    // A second pan before the undo. One undo still returns to the state before the first pan, so
    // the second must not have overwritten the saved scales.
    drag(Qt::RightButton, from, from + QPoint(0, 100));
    chart.undoZoom();
    EXPECT_EQ(chart.axisState(Axis::Bottom), before);
    expectAxesShowTheModel();
}

TEST_F(RawDataChartTest, DragOnAnAxisScrollsThatAxisOnlyWithAHandCursor)
{
    load(filesInOrder({0}));
    const QRect area = plotArea();
    // 15 pixels left of the plot lies on the labels of the left axis, outside the plot area.
    const QPoint onLeftAxis(area.left() - 15, area.center().y());
    QTest::mouseMove(&chart, onLeftAxis);
    EXPECT_EQ(chart.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&chart, area.center());
    EXPECT_NE(chart.cursor().shape(), Qt::PointingHandCursor);

    const AxisState left = chart.axisState(Axis::Left);
    const AxisState bottom = chart.axisState(Axis::Bottom);
    // Signal shown per pixel row. Dragging the axis down brings higher values into view, so the
    // minimum rises by 50 of these.
    const double perPixel = (left.maximum - left.minimum) / area.height();
    drag(Qt::LeftButton, onLeftAxis, onLeftAxis + QPoint(0, 50));
    EXPECT_NEAR(chart.axisState(Axis::Left).minimum, left.minimum + 50 * perPixel, 1e-9);
    EXPECT_EQ(chart.axisState(Axis::Bottom), bottom);
    EXPECT_TRUE(chart.axisState(Axis::Right).automatic);
    // Unlike a pan of the plot, scrolling one axis saves no scales to go back to.
    EXPECT_FALSE(chart.model().scalesPending());
    expectAxesShowTheModel();

    const QPoint onBottomAxis(area.center().x(), area.bottom() + 10);
    drag(Qt::LeftButton, onBottomAxis, onBottomAxis + QPoint(-40, 0));
    EXPECT_GT(chart.axisState(Axis::Bottom).minimum, bottom.minimum);
    expectAxesShowTheModel();
}

TEST_F(RawDataChartTest, WheelScrollsTheVerticalAxesOnlyWhileFocused)
{
    load(filesInOrder({0}));
    const AxisState before = chart.axisState(Axis::Left);
    const auto turn = [&](int delta) {
        const QPointF pos = plotArea().center();
        // A wheel reports 120 units of angle for one ordinary step; delta goes in as the vertical
        // angle. sendEvent delivers the event to the chart directly, focused or not, so the chart
        // itself has to decide whether to react.
        QWheelEvent event(pos, chart.mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &event);
    };
    chart.clearFocus();
    ASSERT_FALSE(chart.hasFocus());
    turn(-120);
    EXPECT_EQ(chart.axisState(Axis::Left), before);

    chart.activateWindow();
    chart.setFocus();
    // A widget has keyboard focus only in an active window, and activation goes through the window
    // system, so it has to be awaited before focus is checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chart));
    ASSERT_TRUE(chart.hasFocus());
    // One wheel step scrolls by 3 percent of the range shown: 0.06 for an axis from 0 to 2.
    const double step = (before.maximum - before.minimum) * 0.03;
    turn(-120);   // towards the user: up
    EXPECT_NEAR(chart.axisState(Axis::Left).minimum, before.minimum + step, 1e-12);
    EXPECT_NEAR(chart.axisState(Axis::Right).maximum, before.maximum + step, 1e-12);
    // Each event carries half a step. Together they must take back exactly the one step scrolled
    // above, so part steps may not be lost or rounded up.
    turn(60);
    turn(60);     // two half steps away from the user: one step down
    EXPECT_NEAR(chart.axisState(Axis::Left).minimum, before.minimum, 1e-12);
    EXPECT_FALSE(chart.model().scalesPending());
    expectAxesShowTheModel();
}

TEST_F(RawDataChartTest, KeysEmitTheirCommandSignals)
{
    QSignalSpy undo(&chart, &RawDataChart::undoKeyPressed);
    QSignalSpy scroll(&chart, &RawDataChart::scrollKeyPressed);
    QSignalSpy zoomIn(&chart, &RawDataChart::zoomInKeyPressed);
    QSignalSpy zoomOut(&chart, &RawDataChart::zoomOutKeyPressed);
    QTest::keyClick(&chart, Qt::Key_Space);
    QTest::keyClick(&chart, Qt::Key_Plus);
    QTest::keyClick(&chart, Qt::Key_Minus);
    EXPECT_EQ(undo.count(), 1);
    EXPECT_EQ(zoomIn.count(), 1);
    EXPECT_EQ(zoomOut.count(), 1);
    struct Case { Qt::Key key; int tag; };
    for (const Case c : {Case{Qt::Key_Left, 0}, Case{Qt::Key_Down, 1}, Case{Qt::Key_Up, 2}, Case{Qt::Key_Right, 3}}) {
        // Emptied for each key, so the count of 1 and the first emission belong to that key alone.
        scroll.clear();
        QTest::keyClick(&chart, c.key);
        ASSERT_EQ(scroll.count(), 1);
        EXPECT_EQ(scroll.at(0).at(0).toInt(), c.tag);
    }
}

TEST_F(RawDataChartTest, ClickEmitsClickedAndTheFocusBorderShows)
{
    QSignalSpy clicked(&chart, &RawDataChart::clicked);
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, plotArea().center());
    EXPECT_EQ(clicked.count(), 1);

    // The border is black on the black chart; on white it shows: a line one
    // pixel wide along every edge, corners included.
    chart.setBackground(Qt::white);
    const QRgb black = qRgb(0, 0, 0);
    // Returns eight pixels: first six on the outer edge, two of them corners, then two that lie
    // one pixel further in. The checks below rely on this order.
    const auto edgePixels = [&](bool visible) {
        chart.setFocusBorderVisible(visible);
        chart.replot(QCustomPlot::rpImmediateRefresh);
        const QImage image = chart.toPixmap().toImage();
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        const int midX = image.width() / 3;   // clear of the title and the axis labels
        const int midY = image.height() / 3;
        return std::vector<QRgb>{image.pixel(0, midY), image.pixel(right, midY), image.pixel(midX, 0),
                                 image.pixel(midX, bottom), image.pixel(0, 0), image.pixel(right, bottom),
                                 image.pixel(1, midY), image.pixel(midX, 1)};
    };
    const std::vector<QRgb> shown = edgePixels(true);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(shown[i], black) << "edge pixel " << i;
    // Entries 6 and 7 are the pixels one step inside the left and top edges. They stay free of the
    // border only if it is a single pixel wide.
    EXPECT_NE(shown[6], black);   // one pixel wide
    EXPECT_NE(shown[7], black);
    for (QRgb pixel : edgePixels(false))
        EXPECT_NE(pixel, black);
}

TEST_F(RawDataChartTest, ZoomedViewOfTheOlderFileLoadedNewestFirstIsNotEmpty)
{
    load(filesInOrder({1, 0}));
    chart.setZoomAnimation(false);
    // Lies wholly in the older file, which is second in memory: its points 0.3 to 0.5 are series
    // indices 26000 to 30000. A search that took the series as sorted by time could miss them.
    const AxisRange older{45000.3, 45000.5};
    // The ranges go in the order left, bottom, right, top, so both time axes get the same range
    // and the signal axes keep theirs.
    chart.model().setZoomedRanges({chart.model().range(Axis::Left), older, chart.model().range(Axis::Right), older});
    chart.redraw();
    EXPECT_GT(limePixels(plotArea()), plotArea().width());
}

TEST_F(RawDataChartTest, AFrameThatRunsOutOfMemoryIsReportedAndTheNextOneDraws)
{
    load(filesInOrder({0}));
    QSignalSpy replots(&chart, &QCustomPlot::afterReplot);
    // From here until the flag is cleared, the checks must be of the kind that continues after a
    // failure. An ASSERT would return with the flag still set, and later tests would run out of
    // memory.
    g_largeAllocationsFail = true;
    EXPECT_NO_THROW(chart.replot(QCustomPlot::rpImmediateRefresh));
    EXPECT_NO_THROW(chart.replot(QCustomPlot::rpImmediateRefresh));
    g_largeAllocationsFail = false;
    QCoreApplication::processEvents();
    // One error box for the failing frames, shown after them.
    ASSERT_EQ(messages.texts(common::RecordingMessageSink::Kind::Error).size(), 1);

    // Forgets the replots counted so far, so the next check sees the recovered frame alone.
    replots.clear();
    chart.replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(replots.count(), 1);
    EXPECT_GT(limePixels(plotArea()), plotArea().width());
}

TEST_F(RawDataChartTest, PointsAtBothEndsOfAnAutomaticRangeAreDrawn)
{
    // A flat baseline at the lowest value and a plateau at the highest: with
    // automatic axes they lie on the very first and last rows of the view.
    RawSeries series;
    for (int i = 0; i < 1000; ++i) {
        series.times.push_back(45000.0 + i / 1000.0);
        series.signalValues.push_back(i >= 400 && i < 600 ? 1.0 : 0.0);
    }
    load(std::move(series));
    const QImage image = chart.toPixmap().toImage();
    // 0.2 day is point 200, on the baseline before the plateau; 0.5 day below is point 500, in the
    // middle of the plateau from 400 to 599.
    const int x = int(chart.xAxis->coordToPixel(45000.2));
    EXPECT_EQ(image.pixel(x, int(chart.yAxis->coordToPixel(0.0))), kLime);
    EXPECT_EQ(image.pixel(int(chart.xAxis->coordToPixel(45000.5)), int(chart.yAxis->coordToPixel(1.0))), kLime);
}

TEST_F(RawDataChartTest, ZoomBetweenTwoPointsShowsTheLineThatCrossesTheView)
{
    load(RawSeries{{45000.0, 45001.0}, {0.0, 1.0}});
    chart.setZoomAnimation(false);
    // Neither of the two points lies in this view, so drawing only the points inside it would
    // leave the plot empty.
    const AxisRange middle{45000.495, 45000.505};
    chart.model().setZoomedRanges({AxisRange{0.49, 0.51}, middle, AxisRange{0.49, 0.51}, middle});
    chart.redraw();
    // The line rises by 1 per day, so across the view it climbs from 0.495 to 0.505, which is half
    // of the 0.02 shown vertically.
    EXPECT_GE(limePixels(plotArea()), plotArea().height() / 2);
}

TEST_F(RawDataChartTest, OneSpikeInsideADenseColumnIsDrawn)
{
    RawSeries series;
    // The chart is 800 pixels wide, so each column holds at least 500 points. The spike is a
    // single one of them, and thinning the data to a few samples per column would lose it.
    const std::size_t n = 400000;
    for (std::size_t i = 0; i < n; ++i) {
        series.times.push_back(45000.0 + double(i) / double(n));
        series.signalValues.push_back(i == 200001 ? 10.0 : 0.0);
    }
    series.times.push_back(45000.0);
    series.signalValues.push_back(-1.0);   // keeps the spike below the top edge
    load(std::move(series));
    chart.model().setMaximum(Axis::Left, 10.0);
    chart.model().setAutomatic(Axis::Left, false);
    // Leaves room above the spike at 10, so that the row just over its tip lies inside the plot
    // and can be checked.
    chart.model().setMaximum(Axis::Left, 11.0);
    chart.redraw();
    const QImage image = chart.toPixmap().toImage();
    const int spikeRow = int(chart.yAxis->coordToPixel(10.0));
    const int spikeColumn = int(chart.xAxis->coordToPixel(45000.0 + 200001.0 / n));
    const int baselineRow = int(chart.yAxis->coordToPixel(0.0));
    // The whole span from the baseline to the spike, in the spike's column,
    // and nothing above it.
    for (int y = spikeRow; y <= baselineRow; ++y)
        EXPECT_EQ(image.pixel(spikeColumn, y), kLime) << y;
    // The column must end at the true maximum; a span drawn one row too far would show here.
    EXPECT_NE(image.pixel(spikeColumn, spikeRow - 1), kLime);
}

TEST_F(RawDataChartTest, ALonePointAmongManyInRandomOrderIsDrawn)
{
    // Half a million points in random order over the first 0.4 day, and
    // among them one alone in its column at 0.6 day: no line leads to it.
    // The last point, at 0.8 day, keeps it off the edge; the line to that
    // one passes above it.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> value(0.0, 1.0);
    RawSeries series;
    for (int i = 0; i < 500000; ++i) {
        series.times.push_back(45000.0 + 0.4 * value(random));
        series.signalValues.push_back(value(random));
    }
    // The other times stay below 45000.4, so this point has its column to itself. It sits in the
    // middle of the data, where neither the first nor the last point would bring it in.
    series.times[250000] = 45000.6;
    series.signalValues[250000] = 0.2;
    series.times.push_back(45000.8);
    series.signalValues.push_back(1.0);
    load(std::move(series));
    const QImage image = chart.toPixmap().toImage();
    EXPECT_EQ(image.pixel(int(chart.xAxis->coordToPixel(45000.6)), int(chart.yAxis->coordToPixel(0.2))), kLime);
}

TEST_F(RawDataChartTest, EveryCommandLeavesTheAxesShowingTheModel)
{
    load(filesInOrder({0, 1}));
    QSignalSpy replots(&chart, &QCustomPlot::afterReplot);
    chart.zoomByPercent(ChartViewModel::kZoomInPercent);
    // Counted straight after the call returns, without processing events, so the animation frames
    // must be drawn during the call.
    EXPECT_GE(replots.count(), ChartViewModel::kDefaultAnimationSteps - 1);   // animation frames
    expectAxesShowTheModel();
    chart.zoomByPercent(ChartViewModel::kZoomOutPercent);
    expectAxesShowTheModel();
    chart.scrollAxes(0.01, -0.1, true);
    expectAxesShowTheModel();
    chart.undoZoom();
    expectAxesShowTheModel();
    // A scroll takes the axes off automatic; undoCommand has to restore that state as well, as the
    // check of leftAutomatic shows.
    chart.scrollAxes(0.02, 0.0, false);
    chart.undoCommand();
    expectAxesShowTheModel();
    EXPECT_TRUE(chart.property("leftAutomatic").toBool());
    chart.clearSeries();
    expectAxesShowTheModel();
}

TEST_F(RawDataChartTest, ClearThenLoadDrawsTheLineUnderAnEmptyTitle)
{
    load(filesInOrder({0}));
    const AxisState bottom = chart.axisState(Axis::Bottom);
    chart.clearSeries();
    EXPECT_EQ(chart.property("pointCount").toLongLong(), 0);
    EXPECT_EQ(chart.property("title").toString(), "");
    EXPECT_TRUE(chart.titleLines().isEmpty());
    // Clearing removes the points and the title but leaves the time range where it was.
    EXPECT_EQ(chart.axisState(Axis::Bottom), bottom);
    EXPECT_EQ(limePixels(plotArea()), 0);

    load(filesInOrder({1}));
    // Loading again does not bring back the title, and a chart without one must still draw its
    // trace.
    EXPECT_EQ(chart.property("title").toString(), "");
    EXPECT_GT(limePixels(plotArea()), plotArea().width());
}

TEST_F(RawDataChartTest, TimeLabelsAreShortTimesWithinADayElseShortDatesOnALadderStep)
{
    load(filesInOrder({0}, 7200));   // one day
    chart.model().setAutomatic(Axis::Bottom, false);
    chart.model().setMinimum(Axis::Bottom, 45000.25);
    chart.model().setMaximum(Axis::Bottom, 45000.375);   // 06:00 to 09:00
    chart.redraw();
    chart.replot(QCustomPlot::rpImmediateRefresh);
    const QVector<double> ticks = chart.xAxis->tickVector();
    ASSERT_GE(ticks.size(), 3);
    // Distance between neighbouring ticks, in days. A tick every 15 minutes gives 15 / 1440, about
    // 0.0104.
    const double step = ticks[1] - ticks[0];
    const double minute = 1.0 / 1440.0;
    bool onLadder = false;
    // Steps allowed here, in minutes. The tolerance of 1e-9 day is under a tenth of a millisecond,
    // enough for the rounding of day numbers near 45000.
    for (double rung : {5.0, 10.0, 15.0, 30.0, 60.0})
        onLadder = onLadder || std::abs(step - rung * minute) < 1e-9;
    EXPECT_TRUE(onLadder) << step * 1440.0;
    // The expected text is built with the current locale, so the check does not depend on how the
    // machine writes times.
    EXPECT_EQ(chart.xAxis->tickVectorLabels().at(0),
              QLocale().toString(DateTimeAxisLabels::timeOf(ticks[0]), QLocale::ShortFormat));

    // The view now spans 45000.25 to 45003, or 2.75 days, so the labels must switch from times to
    // dates.
    chart.model().setMaximum(Axis::Bottom, 45003.0);
    chart.redraw();
    chart.replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(chart.xAxis->tickVectorLabels().at(0),
              QLocale().toString(DateTimeAxisLabels::dateOf(chart.xAxis->tickVector().at(0)), QLocale::ShortFormat));
}

TEST_F(RawDataChartTest, FixedAxisWithoutWidthIsShownOpenedAboutItsValue)
{
    load(filesInOrder({0}));
    chart.model().setAutomatic(Axis::Left, false);
    const double value = chart.model().axis(Axis::Left).maximum;
    // Minimum and maximum are now equal, which leaves the axis no width to draw on. The redraw
    // must widen the range on both sides, and in the model itself, so that model and plot still
    // agree.
    chart.model().setMinimum(Axis::Left, value);
    chart.redraw();
    EXPECT_LT(chart.model().axis(Axis::Left).minimum, value);
    EXPECT_GT(chart.model().axis(Axis::Left).maximum, value);
    expectAxesShowTheModel();
    EXPECT_FALSE(chart.toPixmap().isNull());
}

TEST_F(RawDataChartTest, DeepZoomKeepsTheAxesOnTheModelAndARectangleStillZoomsIn)
{
    load(filesInOrder({0}));
    chart.setZoomAnimation(false);
    // Enough steps to reach the deepest zoom, so the checks below run at the limit.
    for (int i = 0; i < 100; ++i)
        chart.zoomByPercent(ChartViewModel::kZoomInPercent);
    chart.replot(QCustomPlot::rpImmediateRefresh);
    expectAxesShowTheModel();
    EXPECT_DOUBLE_EQ(chart.model().scrollOffsetsForTag(3).horizontal, chart.xAxis->range().size() / 100);
    // The signal labels still tell their ticks apart.
    const QVector<QString> labels = chart.yAxis->tickVectorLabels();
    ASSERT_GE(labels.size(), 3);
    // A set drops duplicates, so equal sizes mean that no two ticks share a label. Labels with too
    // few digits would repeat at this depth.
    EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size()) << labels.join(' ').toStdString();

    // As deep as it goes: a rectangle can only recentre the view on itself,
    // never widen it.
    const double widthBefore = chart.model().range(Axis::Bottom).size();
    const QPoint from = plotArea().topLeft() + QPoint(100, 50);
    const QPoint to = from + QPoint(200, 150);
    const double rectangleMiddle = chart.xAxis->pixelToCoord((from.x() + to.x()) / 2.0);
    drag(Qt::LeftButton, from, to);
    const AxisRange after = chart.model().range(Axis::Bottom);
    EXPECT_LE(after.size(), widthBefore * (1 + 1e-6));
    // The sum of the ends is twice the centre, so the view must be centred on the rectangle to
    // within half a percent of its width. The small factor in the check above only allows for
    // rounding.
    EXPECT_NEAR(after.minimum + after.maximum, 2 * rectangleMiddle, after.size() * 0.01);
    expectAxesShowTheModel();
}

TEST_F(RawDataChartTest, ValuesNearTheEndsOfTheValueRangeAreDrawnAsTheModelHoldsThem)
{
    load(RawSeries{{-1e249, 0.0, 1e249}, {1e-70, 1e248, 1e249}});
    expectAxesShowTheModel();
    EXPECT_GE(limePixels(plotArea()), plotArea().height() / 2);
    chart.setZoomAnimation(false);
    // Drives the ranges as far out as the model lets them go, and the scroll by 1e300 then pushes
    // at that limit. If the plot axis declined a range the model had accepted, the exact
    // comparison would show it.
    for (int i = 0; i < 2000; ++i)
        chart.zoomByPercent(ChartViewModel::kZoomOutPercent);
    expectAxesShowTheModel();
    chart.scrollAxes(1e300, 1e300, false);
    expectAxesShowTheModel();
}

// Where each colour of the foreground set shows on the chart.
enum class Shows { Nowhere, Title, Frame, BelowPlot, LeftOfPlot };

struct ForegroundCase
{
    ForegroundSetting setting;
    // The one place where the colour may appear. Nowhere stands for a setting that is stored but
    // not painted in this look.
    Shows shows;
};

TEST_F(RawDataChartTest, EachForegroundColourShowsOnItsOwnElementOnly)
{
    load(filesInOrder({0}));
    const ForegroundCase cases[] = {
        {ForegroundSetting::BackWallBrush, Shows::Nowhere},
        {ForegroundSetting::BackWallPen, Shows::Frame},
        {ForegroundSetting::Title, Shows::Title},
        {ForegroundSetting::BottomAxisLine, Shows::Nowhere},
        {ForegroundSetting::BottomAxisLabels, Shows::BelowPlot},
        {ForegroundSetting::BottomAxisMinorTicks, Shows::BelowPlot},
        {ForegroundSetting::BottomAxisTicks, Shows::BelowPlot},
        {ForegroundSetting::BottomAxisTicksInner, Shows::Nowhere},
        {ForegroundSetting::BottomAxisTitle, Shows::BelowPlot},
        {ForegroundSetting::LeftAxisLine, Shows::Nowhere},
        {ForegroundSetting::LeftAxisLabels, Shows::LeftOfPlot},
        {ForegroundSetting::LeftAxisMinorTicks, Shows::LeftOfPlot},
        {ForegroundSetting::LeftAxisTicks, Shows::LeftOfPlot},
        {ForegroundSetting::LeftAxisTicksInner, Shows::Nowhere},
        {ForegroundSetting::LeftAxisTitle, Shows::LeftOfPlot},
    };
    // Magenta is used by nothing else in the drawing, so each pixel of this exact colour comes
    // from the setting under test.
    const QRgb marker = qRgb(255, 0, 255);
    for (const ForegroundCase &c : cases) {
        for (ForegroundSetting setting : kForegroundSettings)
            chart.setForegroundColour(setting, Qt::white);
        chart.setForegroundColour(c.setting, QColor(marker));
        EXPECT_EQ(chart.foregroundColour(c.setting), QColor(marker));

        const QImage image = chart.toPixmap().toImage();
        // Grows into the smallest rectangle around all marker pixels. One pixel in a wrong place
        // stretches it, so checking a single edge proves that nothing was painted beyond that
        // edge.
        QRect found;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == marker)
                    found |= QRect(x, y, 1, 1);
        const QRect plot = plotArea();
        const int setting = int(c.setting);
        switch (c.shows) {
        case Shows::Nowhere: EXPECT_TRUE(found.isNull()) << setting; break;
        case Shows::Title: EXPECT_LT(found.bottom(), plot.top()) << setting; break;
        case Shows::Frame:
            // The box around the frame must match the plot area on all four sides, with a pixel of
            // play for where the line falls.
            EXPECT_NEAR(found.left(), plot.left(), 1) << setting;
            EXPECT_NEAR(found.top(), plot.top(), 1) << setting;
            EXPECT_NEAR(found.right(), plot.right(), 1) << setting;
            EXPECT_NEAR(found.bottom(), plot.bottom(), 1) << setting;
            break;
        // Ticks may begin on the border of the plot, hence the two pixels of overlap allowed here
        // and on the left.
        case Shows::BelowPlot: EXPECT_GE(found.top(), plot.bottom() - 2) << setting; break;
        case Shows::LeftOfPlot: EXPECT_LE(found.right(), plot.left() + 2) << setting; break;
        }
        // An empty QRect has its right and bottom at -1, which would pass the title and left-hand
        // checks above. This makes sure that something was painted at all.
        if (c.shows != Shows::Nowhere) {
            EXPECT_FALSE(found.isNull()) << setting;
        }
    }
}

} // namespace
