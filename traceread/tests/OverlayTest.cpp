#include "ui/ChartDataCursor.h"
#include "ui/ChartFigures.h"
#include "ui/ChartMarkers.h"
#include "ui/RawDataChart.h"

#include "common/RecordingMessageSink.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr double kSecond = 1.0 / 86400.0;

// Yesterday's run, 60 points a second apart from 09:00 on 4 March 2024 with a
// peak of 10 at 20 s, loaded after today's run from 14:00 on 5 March, 40
// points with a peak of 6 at 10 s; each on a baseline of 1.
RawSeries twoRuns()
{
    RawSeries s;
    const auto run = [&s](double start, int points, int peakAt, double peak) {
        for (int i = 0; i < points; ++i) {
            s.times.push_back(start + i * kSecond);
            s.signalValues.push_back(i == peakAt ? peak : 1.0);
        }
    };
    s.files.push_back({0, QStringLiteral("/data/RawData/today.rec")});
    run(45356.0 + 14.0 / 24.0, 40, 10, 6.0);
    s.files.push_back({40, QStringLiteral("/data/RawData/yesterday.rec")});
    run(45355.0 + 9.0 / 24.0, 60, 20, 10.0);
    return s;
}

class OverlayTest : public ::testing::Test
{
protected:
    OverlayTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    ~OverlayTest() override { QLocale::setDefault(QLocale::system()); }

    void SetUp() override
    {
        chart = std::make_unique<RawDataChart>();
        markers = new ChartMarkers(*chart);
        figures = new ChartFigures(*chart, *markers);
        cursor = new ChartDataCursor(*chart);
        chart->resize(900, 500);
        chart->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
        chart->setSeries(twoRuns());
        chart->setOverlay(true);
        chart->replot(QCustomPlot::rpImmediateRefresh);
    }

    // Where a point at `seconds` elapsed with that signal is drawn.
    QPoint at(double seconds, double signal) const
    {
        return QPointF(chart->xAxis->coordToPixel(seconds * kSecond), chart->yAxis->coordToPixel(signal)).toPoint();
    }

    common::RecordingMessageSink messages;
    std::unique_ptr<RawDataChart> chart;
    ChartMarkers *markers = nullptr;
    ChartFigures *figures = nullptr;
    ChartDataCursor *cursor = nullptr;
};

int pixelsOf(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

TEST_F(OverlayTest, EachRecordingItsOwnCurveFromItsOwnFirstPoint)
{
    const std::vector<RawDataChart::Curve> curves = chart->curves();
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].name, "today.rec");
    EXPECT_EQ(curves[1].name, "yesterday.rec");
    EXPECT_NE(curves[0].colour, curves[1].colour);
    // Elapsed time: from 0 to the longer run's 59 seconds; the signal over both.
    EXPECT_DOUBLE_EQ(chart->bottomMinimum(), 0.0);
    EXPECT_NEAR(chart->bottomMaximum(), 59 * kSecond, 1e-12);
    EXPECT_DOUBLE_EQ(chart->leftMaximum(), 10.0);
    EXPECT_EQ(chart->xAxis->label(), "Elapsed time");
    ASSERT_TRUE(chart->legend->visible());
    ASSERT_EQ(chart->legend->itemCount(), 2);
    EXPECT_EQ(static_cast<QCPPlottableLegendItem *>(chart->legend->item(1))->plottable()->name(), "yesterday.rec");
    // Both curves are drawn, each in its colour.
    const QImage picture = chart->toPixmap().toImage();
    EXPECT_GT(pixelsOf(picture, curves[0].colour), 100);
    EXPECT_GT(pixelsOf(picture, curves[1].colour), 100);

    // Off again: one series of date-times, all of it.
    chart->setOverlay(false);
    EXPECT_EQ(chart->curves().size(), 1u);
    EXPECT_NEAR(chart->bottomMinimum(), 45355.0 + 9.0 / 24.0, 1e-9);
    EXPECT_FALSE(chart->legend->visible());
    EXPECT_EQ(chart->xAxis->label(), "Time");
}

TEST_F(OverlayTest, CursorAndMarkersReadTheCurveUnderTheMouse)
{
    cursor->setOn(true);
    QTest::mouseMove(chart.get(), at(20, 10));
    ASSERT_TRUE(cursor->markedPoint());
    EXPECT_EQ(cursor->markedCurve(), 1u);
    EXPECT_EQ(*cursor->markedPoint(), 20u);
    EXPECT_EQ(cursor->readout(), "yesterday.rec\n0:00:20.000\n04/03/2024 09:00:20.000\n10");
    QTest::mouseMove(chart.get(), at(10, 6));
    EXPECT_EQ(cursor->markedCurve(), 0u);
    cursor->setOn(false);

    // A on today's peak picks today's run; B, clicked on a point of
    // yesterday's run after today's has ended, stays on today's run.
    markers->setOn(true);
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::NoModifier, at(10, 6));
    ASSERT_TRUE(markers->a());
    EXPECT_EQ(markers->a()->curve, 0u);
    EXPECT_EQ(markers->a()->index, 10u);
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::NoModifier, at(50, 1.0));
    ASSERT_TRUE(markers->b());
    EXPECT_EQ(markers->b()->curve, 0u);
    EXPECT_EQ(markers->b()->index, 39u);
    const FiguresSection &section = figures->table().front();
    EXPECT_EQ(section.columns, QStringList({"today.rec"}));
    EXPECT_EQ(section.rows[0].values, QStringList({"0:00:10.000"}));
    EXPECT_EQ(section.rows[2].values, QStringList({"0:00:39.000"}));

    // Turning the overlay off clears them: their points are of another curve.
    chart->setOverlay(false);
    chart->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_FALSE(markers->a());
}

TEST_F(OverlayTest, VisibleRangeFiguresPerRecordingAndNewPointsJoinTheLastOne)
{
    figures->setVisibleRangeOn(true);
    chart->replot(QCustomPlot::rpImmediateRefresh);
    const FiguresSection &section = figures->table().front();
    ASSERT_EQ(section.title, "Visible range");
    EXPECT_EQ(section.columns, QStringList({"today.rec", "yesterday.rec"}));
    const auto row = [&](const QString &label) {
        for (const FiguresRow &r : figures->table().front().rows)
            if (r.label == label)
                return r.values;
        return QStringList();
    };
    EXPECT_EQ(row("Points"), QStringList({"40", "60"}));
    EXPECT_EQ(row("Maximum"), QStringList({"6", "10"}));
    EXPECT_EQ(row("Maximum at"), QStringList({"0:00:10.000", "0:00:20.000"}));
    EXPECT_EQ(row("From"), QStringList({"0:00:00.000", "0:00:00.000"}));

    // Follow adds to the last file of the load: yesterday's run here.
    const double time = 45355.0 + 9.0 / 24.0 + 75 * kSecond, signal = 12.0;
    chart->appendPoints(&time, &signal, 1);
    chart->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(chart->curves()[1].series->size(), 61u);
    EXPECT_NEAR(chart->bottomMaximum(), 75 * kSecond, 1e-12);
    EXPECT_EQ(row("Points"), QStringList({"40", "61"}));
    EXPECT_EQ(row("Maximum"), QStringList({"6", "12"}));
}

} // namespace

namespace {

// Follow replaces a point the load took from an unfinished last line: the
// last recording's curve then holds the line's point, not the dropped one.
TEST_F(OverlayTest, ADroppedLastPointLeavesTheLastRecordingsCurveToo)
{
    const double lastTime = chart->series().times.back();
    chart->dropLastPoints(1);
    const double time = lastTime;
    const double signal = 7.5;
    chart->appendPoints(&time, &signal, 1);

    const std::vector<RawDataChart::Curve> curves = chart->curves();
    ASSERT_EQ(curves.size(), 2u);
    const RawSeries &yesterday = *curves[1].series;
    ASSERT_EQ(yesterday.size(), 60u);
    EXPECT_EQ(yesterday.signalValues.back(), 7.5);
    EXPECT_EQ(yesterday.times.back(), lastTime);
    EXPECT_EQ(chart->series().size(), 100u);
}

} // namespace
