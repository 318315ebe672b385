/*
 * Sends real mouse and key events to a shown chart and checks which curve points the two markers
 * land on and what the figures table says about them. The series is built so that each figure can
 * be worked out by hand. Clicks and drags go through pixelOf(), which asks the chart's own axes,
 * so the chart has to be replotted after a change of data or range before positions or figures are
 * read. The last tests follow the same table into the panel's copied text and into an exported
 * picture.
 */
#include "PlatformSkips.h"
#include "ui/ChartDataCursor.h"
#include "ui/ChartFigures.h"
#include "ui/ChartMarkers.h"
#include "ui/ChartPictureWriter.h"
#include "ui/FiguresPanel.h"
#include "ui/RawDataChart.h"

#include "common/RecordingMessageSink.h"
#include "common/tests/RealKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kNoon = 45356.5;          // 5 March 2024, 12:00
// A power of two, so the times add up without rounding and a range can end exactly on a point.
constexpr double kStep = 1.0 / 65536.0;    // 1.318359375 s, exact in a day number
constexpr double kSeconds = 1.318359375;

// 201 points on a baseline rising from 1 by 1/64 a point, with a triangle
// five high from point 80 to point 120 (its top at 100).
RawSeries peakOnASlope()
{
    RawSeries s;
    for (int i = 0; i <= 200; ++i) {
        s.times.push_back(kNoon + i * kStep);
        // At point 100 the baseline is 1 + 100/64 = 2.5625 and the triangle adds 20 * 0.25 = 5,
        // giving 7.5625. At points 80 and 120 the triangle adds nothing, which leaves 2.25 and
        // 2.875.
        s.signalValues.push_back(1.0 + i / 64.0 + (i > 80 && i < 120 ? (20 - std::abs(i - 100)) * 0.25 : 0.0));
    }
    return s;
}

class ChartMarkersTest : public ::testing::Test
{
protected:
    // The expected dates and decimal points depend on the default locale, so it is fixed before
    // the chart exists and put back in the destructor for the tests that follow.
    ChartMarkersTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    ~ChartMarkersTest() override { QLocale::setDefault(QLocale::system()); }

    void SetUp() override
    {
        chart = std::make_unique<RawDataChart>();
        markers = new ChartMarkers(*chart);
        figures = new ChartFigures(*chart, *markers);
        chart->resize(900, 500);
        chart->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
        chart->setSeries(peakOnASlope());
        // Pixel positions come from the layout of the last drawing, so the new series is drawn at
        // once before a test asks for them.
        chart->replot(QCustomPlot::rpImmediateRefresh);
        markers->setOn(true);
    }

    // Where QCustomPlot's own axes draw point i of the series.
    QPoint pixelOf(int i) const
    {
        const RawSeries &s = chart->series();
        // Rounding to whole pixels can put the click up to half a pixel off the point in each
        // direction.
        return QPointF(chart->xAxis->coordToPixel(s.times[i]), chart->yAxis->coordToPixel(s.signalValues[i])).toPoint();
    }

    void click(const QPoint &at) { QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::NoModifier, at); }

    std::optional<std::size_t> indexOf(const std::optional<CurvePoint> &marker) const
    {
        return marker ? std::optional(marker->index) : std::nullopt;
    }

    // The value of a row of a section, by the row's label.
    QString value(const QString &section, const QString &label) const
    {
        // A row with several values comes back as one text joined by bars.
        for (const FiguresSection &s : figures->table())
            if (s.title == section)
                for (const FiguresRow &row : s.rows)
                    if (row.label == label)
                        return row.values.join(QLatin1Char('|'));
        // Differs from the dash of an unset marker, so a missing section or a mistyped label
        // cannot pass for an empty figure.
        return QStringLiteral("<none>");
    }

    common::RecordingMessageSink messages;
    std::unique_ptr<RawDataChart> chart;
    ChartMarkers *markers = nullptr;
    ChartFigures *figures = nullptr;
};

TEST_F(ChartMarkersTest, ClicksSetAThenBWithTheFiguresBetweenThem)
{
    // A little off the point on purpose: the marker must snap to the curve.
    click(pixelOf(80) + QPoint(1, -2));
    EXPECT_EQ(indexOf(markers->a()), 80u);
    EXPECT_FALSE(markers->b());
    // 80 steps of 1.318359375 s are 105.469 s after noon.
    EXPECT_EQ(value("Markers", "A"), "05/03/2024 12:01:45.469");
    EXPECT_EQ(value("Markers", "B"), "\u2013");
    click(pixelOf(120) + QPoint(-1, 2));
    EXPECT_EQ(indexOf(markers->b()), 120u);

    // From the definitions: 41 points; a triangle 5 high over 40 steps on the baseline.
    EXPECT_EQ(value("Markers", "Points"), "41");
    // Both markers sit on the feet of the triangle, so their signals are those of the bare
    // baseline.
    EXPECT_EQ(value("Markers", "A signal"), "2.25");
    EXPECT_EQ(value("Markers", "B signal"), "2.875");
    // 40 steps of 1.318359375 s are 52.734 s.
    EXPECT_EQ(value("Markers", "\u0394t"), "0:00:52.734");
    EXPECT_EQ(value("Markers", "Peak height"), "5");
    EXPECT_EQ(value("Markers", "Peak at"), "05/03/2024 12:02:11.836");
    // Half of 40 steps times 5 is 100, in signal times steps; kSeconds turns steps into seconds.
    EXPECT_EQ(value("Markers", "Peak area (signal \u00d7 s)"), QLocale().toString(100 * kSeconds, 'g', 10));
    // Under the trace: the baseline's trapezoid (40 steps, 2.25 to 2.875) and the triangle.
    EXPECT_EQ(value("Markers", "Area (signal \u00d7 s)"), QLocale().toString(202.5 * kSeconds, 'g', 10));
    // The area above is 40 * (2.25 + 2.875) / 2 = 102.5 for the trapezoid plus 100 for the
    // triangle. The maximum is the top at point 100, with its baseline included.
    EXPECT_EQ(value("Markers", "Maximum"), "7.5625");
    EXPECT_EQ(value("Markers", "Minimum"), "2.25");
}

TEST_F(ChartMarkersTest, ADraggedMarkerFollowsTheCurveAndNothingZooms)
{
    click(pixelOf(80));
    click(pixelOf(120));
    // Kept for comparison, since a left drag away from the markers zooms.
    const double bottomMinimum = chart->bottomMinimum(), bottomMaximum = chart->bottomMaximum();
    // Press on B's line well above its point, drag to point 140, release.
    const QPoint grab(pixelOf(120).x() + 2, chart->axisRect()->rect().top() + 20);
    QTest::mousePress(chart.get(), Qt::LeftButton, Qt::NoModifier, grab);
    QTest::mouseMove(chart.get(), pixelOf(130));
    // The marker follows while the button is still down, not just on release.
    EXPECT_EQ(indexOf(markers->b()), 130u);
    QTest::mouseMove(chart.get(), pixelOf(140));
    QTest::mouseRelease(chart.get(), Qt::LeftButton, Qt::NoModifier, pixelOf(140));
    EXPECT_EQ(indexOf(markers->b()), 140u);
    EXPECT_EQ(indexOf(markers->a()), 80u);
    EXPECT_EQ(chart->bottomMinimum(), bottomMinimum);
    EXPECT_EQ(chart->bottomMaximum(), bottomMaximum);
    // Points 80 to 140 with both ends counted.
    EXPECT_EQ(value("Markers", "Points"), "61");
}

TEST_F(ChartMarkersTest, ARectangleDraggedAwayFromTheMarkersZooms)
{
    click(pixelOf(40));
    click(pixelOf(160));
    const QRect area = chart->axisRect()->rect();
    // The press lies 20 points away from the nearer marker, so it starts a rectangle and does not
    // grab a line.
    const QPoint from(pixelOf(60).x(), area.top() + 10), to(pixelOf(140).x(), area.bottom() - 10);
    // Converted before the drag, because the zoom changes what time a pixel stands for. The range
    // ends at the pixels dragged over, not at the nearest points.
    const double timeFrom = chart->xAxis->pixelToCoord(from.x()), timeTo = chart->xAxis->pixelToCoord(to.x());
    QTest::mousePress(chart.get(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(chart.get(), (from + to) / 2);
    QTest::mouseMove(chart.get(), to);
    QTest::mouseRelease(chart.get(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_DOUBLE_EQ(chart->bottomMinimum(), timeFrom);
    EXPECT_DOUBLE_EQ(chart->bottomMaximum(), timeTo);
    // Markers are held by point index, so a zoom leaves them where they were.
    EXPECT_EQ(indexOf(markers->a()), 40u);
    EXPECT_EQ(indexOf(markers->b()), 160u);
}

TEST_F(ChartMarkersTest, LaterClicksMoveTheNearerMarker)
{
    click(pixelOf(40));
    click(pixelOf(160));
    // Point 60 is 20 points from A and 100 from B, so A moves. The click at 150 is then 90 from A
    // and 10 from B, so B moves.
    click(pixelOf(60));
    EXPECT_EQ(indexOf(markers->a()), 60u);
    click(pixelOf(150));
    EXPECT_EQ(indexOf(markers->b()), 150u);
    EXPECT_EQ(indexOf(markers->a()), 60u);
}

TEST_F(ChartMarkersTest, KeysSetTheMarkerUnderTheMouseAndEscapeClears)
{
    chart->setFocus();
    // The key takes its place from the mouse, so the mouse has to move there first.
    QTest::mouseMove(chart.get(), pixelOf(100));
    common::test::press(chart.get(), common::test::typed('b'));
    // B can be set while A is still unset, unlike with clicks, where the first one sets A.
    EXPECT_EQ(indexOf(markers->b()), 100u);
    QTest::mouseMove(chart.get(), pixelOf(30));
    common::test::press(chart.get(), common::test::typed('a'));
    EXPECT_EQ(indexOf(markers->a()), 30u);
    EXPECT_EQ(value("Markers", "Points"), "71");
    common::test::press(chart.get(), common::test::escapeKey);
    EXPECT_FALSE(markers->a());
    EXPECT_FALSE(markers->b());
    EXPECT_EQ(value("Markers", "A"), "\u2013");
}

TEST_F(ChartMarkersTest, NewPointsKeepTheMarkersAndANewSeriesClearsThem)
{
    click(pixelOf(80));
    click(pixelOf(120));
    // Far past the last point, so the time axis has to change while the markers stay on their
    // indexes.
    const double t = kNoon + 300 * kStep, y = 9.0;
    chart->appendPoints(&t, &y, 1);
    chart->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(indexOf(markers->a()), 80u);
    EXPECT_EQ(indexOf(markers->b()), 120u);
    chart->setSeries(peakOnASlope());
    chart->replot(QCustomPlot::rpImmediateRefresh);
    // The new series has the same points as the first, yet the markers go: replacing the series is
    // what counts, not a difference in the data.
    EXPECT_FALSE(markers->a());
    EXPECT_FALSE(markers->b());
    markers->setOn(false);
    click(pixelOf(80));
    // With the markers switched off a click sets nothing.
    EXPECT_FALSE(markers->a());
}

TEST_F(ChartMarkersTest, VisibleRangeFiguresFollowZoomScrollAndNewPoints)
{
    markers->setOn(false);
    figures->setVisibleRangeOn(true);
    EXPECT_EQ(value("Visible range", "Points"), "201");
    EXPECT_EQ(value("Visible range", "Maximum"), "7.5625");
    // Only the first 101 points: the axis from point 0 to point 100 exactly.
    AxisRanges ranges;
    // The other axes keep their present ranges; only the bottom one is replaced below.
    for (Axis axis : kAllAxes)
        ranges[axisIndex(axis)] = chart->model().range(axis);
    ranges[axisIndex(Axis::Bottom)] = {kNoon, kNoon + 100 * kStep};
    // Without animation the new range holds at the first redraw, so the figures are not read
    // halfway.
    chart->setZoomAnimation(false);
    chart->model().setZoomedRanges(ranges);
    chart->redraw();
    chart->replot(QCustomPlot::rpImmediateRefresh);
    // Points exactly on either end of the range count as visible.
    EXPECT_EQ(value("Visible range", "Points"), "101");
    EXPECT_EQ(value("Visible range", "From"), "05/03/2024 12:00:00.000");
    // A scroll right by one hundredth of the range: one and a little point on, so point 0 leaves.
    chart->scrollAxes(101 * kStep / 100, 0, false);
    chart->replot(QCustomPlot::rpImmediateRefresh);
    // The view now runs from 1.01 to 101.01 steps, so points 2 to 101 lie inside it.
    EXPECT_EQ(value("Visible range", "Points"), "100");
    // Follow: new points at the end count once the view reaches them.
    chart->undoCommand();
    // The undo before this made the axis automatic again, so it grows to take in both new points:
    // 201 + 2 = 203. One of them lies below the baseline and becomes the minimum.
    const double times[] = {kNoon + 201 * kStep, kNoon + 202 * kStep}, signalValues[] = {-4.0, 3.0};
    chart->appendPoints(times, signalValues, 2);
    chart->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(value("Visible range", "Points"), "203");
    EXPECT_EQ(value("Visible range", "Minimum"), "-4");
}

TEST_F(ChartMarkersTest, PanelCopiesTheFiguresAsText)
{
    FiguresPanel panel;
    // Connected before the clicks, because the panel knows the table only from this signal.
    QObject::connect(figures, &ChartFigures::tableChanged, &panel, &FiguresPanel::showTable);
    click(pixelOf(80));
    click(pixelOf(120));
    panel.copy();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 19);   // 18 lines, each ending in a line feed
    EXPECT_EQ(lines[0], "Markers");
    EXPECT_EQ(lines[1], "A\t05/03/2024 12:01:45.469");
    EXPECT_EQ(lines[2], "A signal\t2.25");
    EXPECT_TRUE(lines.contains("Peak height\t5"));
    EXPECT_TRUE(lines.contains("Points\t41"));
    // The test never calls show(), so the panel must have come up by itself.
    EXPECT_FALSE(panel.isHidden());
}

// The last column of the plot area's black, across the middle of the picture.
int plotAreaRight(const QImage &image)
{
    // The scan goes on to the picture's edge instead of stopping at the first other colour,
    // because the curve may cross the middle row. Without any black the result is 0.
    int right = 0;
    for (int x = 0; x < image.width(); ++x)
        right = image.pixelColor(x, image.height() / 2) == QColor(Qt::black) ? x : right;
    return right;
}

// Dark pixels (text) right of the plot area.
int darkRightOfPlotArea(const QImage &image)
{
    // Leaves out 20 rows at the top and bottom and a gap of 4 columns beside the plot area, so its
    // border does not count as text.
    int dark = 0;
    for (int y = 20; y < image.height() - 20; ++y)
        for (int x = plotAreaRight(image) + 4; x < image.width(); ++x)
            dark += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    return dark;
}

TEST_F(ChartMarkersTest, ThePictureShowsTheFiguresBesideThePlotArea)
{
    SKIP_UNDER_WINE("pictures drawn in the test process under Wine show every character as a box, which the "
                    "test cannot tell apart from the plot area's black");
    QTemporaryDir folder;
    const QString without = folder.filePath("without.png"), with = folder.filePath("with.png");
    // Black text is what the search for dark pixels relies on.
    for (ForegroundSetting setting : kForegroundSettings)
        chart->setForegroundColour(setting, Qt::black);
    // The first picture, without markers, is the reference for the second; both have the same
    // size, so their columns can be compared.
    markers->setOn(false);
    writeChartPicture(*chart, {without, ChartPictureFormat::Png, QSize(800, 450)});
    markers->setOn(true);
    click(pixelOf(80));
    click(pixelOf(120));
    writeChartPicture(*chart, {with, ChartPictureFormat::Png, QSize(800, 450)});
    const QImage plain(without), figured(with);
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(figured.isNull());
    // The plot area gives room to a column of text at the right.
    EXPECT_LT(plotAreaRight(figured), plotAreaRight(plain) - 100);
    EXPECT_EQ(darkRightOfPlotArea(plain), 0);
    EXPECT_GT(darkRightOfPlotArea(figured), 200);
    // And the screen keeps its plot area.
    chart->replot(QCustomPlot::rpImmediateRefresh);
    // The picture was laid out 800 wide with a text column; the 900 wide widget must get its own
    // layout back.
    EXPECT_GT(chart->axisRect()->rect().width(), 700);
}

} // namespace
