/*
 * Exercises the data cursor, follow and export commands in the real window: first their menu
 * entries and keys, then what the first two do. The cursor test loads a file, turns the cursor on
 * by key and moves the mouse over a known point. The follow test changes the folder while the
 * command is on and waits for the list to catch up.
 */
#include "WindowTestSupport.h"

#include "ui/ChartDataCursor.h"
#include "ui/RawDataFollower.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

using ViewerCommandsWindowTest = WindowTest;

TEST_F(ViewerCommandsWindowTest, CommandsInTheirMenusOffAtStartWithTheirKeys)
{
    QAction *cursor = action("DataCursor1");
    QAction *follow = action("Follow1");
    QAction *exportData = action("ExportDataAs1");
    // Checked before the texts are read, since a missing action would be a null pointer below.
    ASSERT_TRUE(cursor && follow && exportData);
    EXPECT_EQ(cursor->text(), "Data Cursor");
    EXPECT_EQ(follow->text(), "Follow");
    EXPECT_EQ(exportData->text(), "Export Data As...");
    EXPECT_TRUE(cursor->isCheckable() && follow->isCheckable());
    EXPECT_FALSE(cursor->isChecked() || follow->isChecked());
    EXPECT_EQ(cursor->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    EXPECT_EQ(follow->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_TRUE(childOf<QMenu>(window.get(), "Graph1")->actions().contains(cursor));
    EXPECT_TRUE(childOf<QMenu>(window.get(), "Graph1")->actions().contains(follow));
    EXPECT_TRUE(childOf<QMenu>(window.get(), "File1")->actions().contains(exportData));
}

TEST_F(ViewerCommandsWindowTest, CursorKeyTurnsTheCursorOnOverTheChart)
{
    writeFile("a.rec", recLines(10, 46371.5, 0));
    reopenOnFolder();
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->LoadRawDataFiles({folder.filePath("a.rec")});
    RawDataChart *chart = window->chart();
    // Replots at once, so that coordToPixel() below works with the axis ranges and the chart size
    // now in force.
    chart->replot(QCustomPlot::rpImmediateRefresh);
    chart->setFocus();
    // Ctrl+D carries character 4 as its text, D being the fourth letter. Sent straight to the
    // chart, the key bypasses Qt's shortcut map, so the tick below comes from the widgets' own key
    // handling and not from the action's shortcut.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
    QApplication::sendEvent(chart, &press);
    QApplication::sendEvent(chart, &release);
    EXPECT_TRUE(action("DataCursor1")->isChecked());

    // The fourth point: 15 December 2026 12:03, signal 3.
    const QPoint fourth(int(chart->xAxis->coordToPixel(46371.5 + 3 / 1440.0)), int(chart->yAxis->coordToPixel(3)));
    QTest::mouseMove(chart, fourth);
    ChartDataCursor *cursor = chart->findChild<ChartDataCursor *>();
    ASSERT_TRUE(cursor && cursor->markedPoint());
    // Points count from 0 and lie a minute apart, a minute being 1/1440 of a day: 12:03 is three
    // steps after 12:00, hence index 3.
    EXPECT_EQ(*cursor->markedPoint(), 3u);
}

TEST_F(ViewerCommandsWindowTest, FollowListsNewRecordingsAndPrunesDeletedOnesKeepingSortAndSelection)
{
    writeFile("b.rec", recLines(3, 46370.5, 0), QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    writeFile("d.rec", recLines(3, 46371.5, 0), QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    reopenOnFolder();
    RawDataFileList *list = window->rawDataList();
    // Sorted by name, d selected.
    list->header()->sectionClicked(0);
    ASSERT_EQ(list->fileNames(), QStringList({"b.rec", "d.rec"}));
    selectRows({"d.rec"});
    action("Follow1")->trigger();

    // One name belongs in the middle and one at the top, so a list that merely appended new files
    // would not match the expected order.
    writeFile("c.rec", recLines(3, 46372.5, 0));
    writeFile("a.rec", recLines(3, 46372.5, 0));
    const QStringList expected{"a.rec", "b.rec", "c.rec", "d.rec"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->fileNames() == expected; }, 5000)) << list->fileNames().join(' ').toStdString();
    // The selection must follow the name and not the row: d.rec moves from the second row to the
    // fourth here, and to the third once b.rec is gone.
    EXPECT_EQ(list->selectedFileNames(), QStringList{"d.rec"});
    EXPECT_EQ(list->sortState().nameMarker(), RawDataListSort::Marker::Ascending);

    // A recording deleted leaves the list, and the status bar says so.
    ASSERT_TRUE(QFile::remove(folder.filePath("b.rec")));
    const QStringList left{"a.rec", "c.rec", "d.rec"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->fileNames() == left; }, 5000)) << list->fileNames().join(' ').toStdString();
    EXPECT_EQ(list->selectedFileNames(), QStringList{"d.rec"});
    EXPECT_EQ(statusBar()->message(), "Gone from the folder: b.rec");
}

} // namespace
