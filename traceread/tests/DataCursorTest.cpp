/*
 * Drives a ChartDataCursor with simulated mouse and wheel events on a shown RawDataChart and
 * checks which point it marks, the readout text and the painted pixels. The fixture loads two
 * recordings with a gap between them and replots before each test, because mouse positions are
 * worked out from the chart's current axes. After data is replaced, a test replots again before it
 * moves the mouse. The later tests cover the cases where nothing may be marked, and zooming,
 * panning and scrolling while the cursor is on.
 */
#include "ui/ChartDataCursor.h"
#include "ui/RawDataChart.h"

#include "common/RecordingMessageSink.h"

#include <QTest>
#include <QWheelEvent>
#include "TwoRecordings.h"

#include <gtest/gtest.h>

namespace {

class DataCursorTest : public ::testing::Test
{
protected:
    // The expected readouts put the day before the month, as British English does, so the default
    // locale is fixed before the chart exists. The destructor puts the system's locale back for
    // the tests that follow.
    DataCursorTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    ~DataCursorTest() override { QLocale::setDefault(QLocale::system()); }

    void SetUp() override
    {
        chart = std::make_unique<RawDataChart>();
        cursor = new ChartDataCursor(*chart);
        chart->resize(800, 500);
        chart->show();
        // The fatal form ends the set-up here when the window does not appear, since the tests
        // need a laid-out chart to aim the mouse at.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
        chart->setSeries(twoRecordings());
        // Drawing at once settles the axis ranges and the plot area. Without it pixelOf() could
        // convert with the axes as they were before the data came.
        chart->replot(QCustomPlot::rpImmediateRefresh);
        cursor->setOn(true);
    }

    // Where QCustomPlot's own axes put a time and a signal.
    QPoint pixelOf(double time, double signal) const
    {
        return QPointF(chart->xAxis->coordToPixel(time), chart->yAxis->coordToPixel(signal)).toPoint();
    }

    common::RecordingMessageSink messages;
    std::unique_ptr<RawDataChart> chart;
    ChartDataCursor *cursor = nullptr;
};

TEST_F(DataCursorTest, ReadoutOfKnownPointsFollowsTheMouse)
{
    // Day 45356 is 5 March 2024 and the half is noon. A minute is 1/1440 of a day.
    const double noon = 45356.5;
    const double minute = 1 / 1440.0;
    struct Case { const char *what; QPoint mouse; std::size_t point; const char *readout; };
    // The nearest point wins, also across the gap: 2.2 minutes is 0.2 from the third point and 0.8
    // from the fourth. Minute 8 is 4 from point 4 but 52 from point 5, and minute 57 is 3 from
    // point 5 but 53 from point 4.
    const Case cases[] = {
        {"first point", pixelOf(noon, 0), 0, "05/03/2024 12:00:00.000\n0"},
        {"last point", pixelOf(noon + 64 * minute, 14), 9, "05/03/2024 13:04:00.000\n14"},
        {"between two points, nearer the third", pixelOf(noon + 2.2 * minute, 2.2), 2, "05/03/2024 12:02:00.000\n2"},
        {"in the gap, by the end of the first file", pixelOf(noon + 8 * minute, 4), 4, "05/03/2024 12:04:00.000\n4"},
        {"in the gap, by the start of the second", pixelOf(noon + 57 * minute, 10), 5, "05/03/2024 13:00:00.000\n10"},
    };
    for (const Case &c : cases) {
        QTest::mouseMove(chart.get(), c.mouse);
        // Fatal, because the next line dereferences the result.
        ASSERT_TRUE(cursor->markedPoint()) << c.what;
        EXPECT_EQ(*cursor->markedPoint(), c.point) << c.what;
        EXPECT_EQ(cursor->readout(), QString::fromUtf8(c.readout)) << c.what;
    }
    // Off the plot area (over the axis labels) nothing is shown.
    QTest::mouseMove(chart.get(), QPoint(chart->axisRect()->rect().left() - 20, chart->axisRect()->rect().center().y()));
    EXPECT_FALSE(cursor->markedPoint());
}

TEST_F(DataCursorTest, ReadoutStaysInsideThePlotArea)
{
    const QRect area = chart->axisRect()->rect();
    // The last point sits in the top right corner: the readout goes left of and below it.
    QTest::mouseMove(chart.get(), area.topRight() + QPoint(-2, 2));
    ASSERT_TRUE(cursor->markedPoint());
    const QImage image = chart->toPixmap().toImage();
    // The readout's yellow frame (and the marker) lie inside the plot area only.
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Yellow is taken as strong red and green with little blue, which tells it from white
            // and grey. The area is widened by one pixel on each side, so a frame drawn right on
            // the edge still counts as inside.
            if (c.red() > 160 && c.green() > 160 && c.blue() < 80)
                (area.adjusted(-1, -1, 1, 1).contains(x, y) ? inside : outside)++;
        }
    // Proves that something yellow was painted at all; without this the check for none outside
    // would also pass on a picture with no readout.
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(DataCursorTest, NothingShownOnAnEmptyChartOrWhenOff)
{
    const QPoint middle = chart->axisRect()->rect().center();
    chart->clearSeries();
    chart->replot(QCustomPlot::rpImmediateRefresh);
    QTest::mouseMove(chart.get(), middle);
    EXPECT_FALSE(cursor->markedPoint());

    chart->setSeries(twoRecordings());
    chart->replot(QCustomPlot::rpImmediateRefresh);
    cursor->setOn(false);
    // One pixel away from the last position, so that this is a real move and not a repeat of the
    // same place.
    QTest::mouseMove(chart.get(), middle + QPoint(1, 0));
    EXPECT_FALSE(cursor->markedPoint());
    EXPECT_EQ(cursor->readout(), QString());
}

TEST_F(DataCursorTest, NavigationWorksWithTheCursorOn)
{
    QRect area = chart->axisRect()->rect();
    // Rectangle zoom with the left button: the axes take the rectangle's edges.
    const QPoint from = area.topLeft() + QPoint(100, 50);
    const QPoint to = from + QPoint(200, 150);
    // The expected edges are read before the drag, because the zoom changes the very axes that
    // convert them.
    const double timeFrom = chart->xAxis->pixelToCoord(from.x());
    const double timeTo = chart->xAxis->pixelToCoord(to.x());
    QTest::mouseMove(chart.get(), from);
    EXPECT_TRUE(cursor->markedPoint());
    QTest::mousePress(chart.get(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(chart.get(), (from + to) / 2);
    EXPECT_FALSE(cursor->markedPoint());   // out of the way while dragging
    QTest::mouseMove(chart.get(), to);
    QTest::mouseRelease(chart.get(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_DOUBLE_EQ(chart->bottomMinimum(), timeFrom);
    EXPECT_DOUBLE_EQ(chart->bottomMaximum(), timeTo);

    // Panning with the right button moves the time axes by the mouse travel.
    chart->replot(QCustomPlot::rpImmediateRefresh);
    area = chart->axisRect()->rect();   // the labels may have changed its size
    const double width = chart->bottomMaximum() - chart->bottomMinimum();
    const double perPixel = width / area.width();
    const double minimumBefore = chart->bottomMinimum();
    QTest::mousePress(chart.get(), Qt::RightButton, Qt::NoModifier, area.center());
    QTest::mouseMove(chart.get(), area.center() + QPoint(40, 0));
    QTest::mouseRelease(chart.get(), Qt::RightButton, Qt::NoModifier, area.center() + QPoint(40, 0));
    // Dragging 40 pixels to the right brings earlier times into view, so the minimum falls by 40
    // pixels' worth of time. The tolerance is a hundredth of a pixel.
    EXPECT_NEAR(chart->bottomMinimum(), minimumBefore - 40 * perPixel, perPixel / 100);

    // The wheel scrolls the vertical axes by 3 % of their range.
    chart->setFocus();
    const double bottom = chart->leftMinimum();
    const double range = chart->leftMaximum() - chart->leftMinimum();
    // An angle of -120 is one notch of an ordinary wheel, turned towards the user. The check below
    // expects that to raise the lower limit.
    QWheelEvent wheel(QPointF(area.center()), chart->mapToGlobal(QPointF(area.center())), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart.get(), &wheel);
    EXPECT_NEAR(chart->leftMinimum(), bottom + 0.03 * range, range * 1e-9);

    // And the cursor still marks points afterwards.
    chart->undoCommand();
    chart->replot(QCustomPlot::rpImmediateRefresh);
    // Aims two pixels right of and above the second point, at 12:01 with signal 1, so the mark has
    // to come from nearness and not from an exact hit.
    QTest::mouseMove(chart.get(), pixelOf(45356.5 + 1 / 1440.0, 1) + QPoint(2, -2));
    ASSERT_TRUE(cursor->markedPoint());
    EXPECT_EQ(*cursor->markedPoint(), 1u);
}

} // namespace
