/*
 * Drives the recording window through one whole measuring session: actions in their starting
 * state, a loaded recording, markers switched on by a key press, two placed by mouse, the figures
 * copied as text, and everything cleared again. Each stage builds on the one before, so the order
 * matters. Clicks are aimed by asking the chart's axes where a point is drawn, which needs a shown
 * window and a fresh replot.
 */
#include "WindowTestSupport.h"

#include "ui/ChartMarkers.h"
#include "ui/ChartMeasuring.h"
#include "ui/FiguresPanel.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>

namespace {

using MeasuringWindowTest = WindowTest;

TEST_F(MeasuringWindowTest, MarkersFromTheKeyboardFiguresBesideTheChartCopiedAsText)
{
    for (const char *name : {"Markers1", "RangeStatistics1", "Overlay1"}) {
        ASSERT_TRUE(action(name));
        EXPECT_TRUE(action(name)->isCheckable()) << name;
        EXPECT_FALSE(action(name)->isChecked()) << name;
    }
    EXPECT_FALSE(action("CopyFigures1")->isEnabled());
    writeFile("a.rec", recLines(10, 46371.5, 0));
    reopenOnFolder();
    window->resize(1100, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->LoadRawDataFiles({folder.filePath("a.rec")});
    RawDataChart *chart = window->chart();
    chart->replot(QCustomPlot::rpImmediateRefresh);
    FiguresPanel *panel = window->measuring()->panel();
    EXPECT_TRUE(panel->isHidden());

    chart->setFocus();
    // Ctrl+M carries the carriage return as its text, as a real keyboard sends it, so a handler
    // that looked at the text would take it for Enter.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier, QStringLiteral("\x0d"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_M, Qt::ControlModifier, QStringLiteral("\x0d"));
    QApplication::sendEvent(chart, &press);
    QApplication::sendEvent(chart, &release);
    ASSERT_TRUE(action("Markers1")->isChecked());
    QApplication::processEvents();
    EXPECT_TRUE(panel->isVisible());
    // Both corners are mapped to the window, since positions in different parents do not compare.
    EXPECT_GE(panel->mapTo(window.get(), QPoint()).x(), chart->mapTo(window.get(), QPoint(chart->width(), 0)).x());

    // Replotted at once because the panel now stands beside the chart, and the axes must map to
    // the current size before pixels are taken from them.
    chart->replot(QCustomPlot::rpImmediateRefresh);
    const auto pointAt = [chart](int minute, double signal) {
        return QPoint(int(chart->xAxis->coordToPixel(46371.5 + minute / 1440.0)), int(chart->yAxis->coordToPixel(signal)));
    };
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, pointAt(2, 2));
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, pointAt(6, 6));
    ChartMarkers &markers = window->measuring()->markers();
    ASSERT_TRUE(markers.a() && markers.b());
    EXPECT_EQ(markers.a()->index, 2u);
    EXPECT_EQ(markers.b()->index, 6u);
    EXPECT_TRUE(action("ClearMarkers1")->isEnabled());

    ASSERT_TRUE(action("CopyFigures1")->isEnabled());
    action("CopyFigures1")->trigger();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QLatin1String("Markers\nA\t"))) << copied.toStdString();
    // Both ends count: indices 2 to 6 are five points, yet only four minutes apart.
    EXPECT_TRUE(copied.contains(QLatin1String("\nPoints\t5\n")));
    EXPECT_TRUE(copied.contains(QStringLiteral("\n\u0394t\t0:04:00.000\n")));

    action("ClearMarkers1")->trigger();
    EXPECT_FALSE(markers.a());
    action("Markers1")->trigger();
    EXPECT_TRUE(panel->isHidden());
}

} // namespace
