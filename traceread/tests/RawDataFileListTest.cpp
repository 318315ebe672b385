/*
 * Drives the raw data list through a real window on a temporary folder and checks its rows,
 * sorting, header pictures, refreshes and what View loads from it. The list is read in the
 * background, so a test that refreshes it or changes the folder must wait, with waitUntilListed or
 * a condition, before it reads rows. Results are seen in the list's model, the chart, the status
 * bar and the recorded messages. The fixture's names run A, B, C from newest to oldest, so name
 * order and date order can be foretold from each other.
 */
#include "WindowTestSupport.h"

#include "ui/TracereadIcons.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTest>

namespace {

const QDateTime kNewest(QDate(2026, 12, 15), QTime(8, 30, 4));
// Exactly midnight, so that one row shows a date without a time: "12/14/26".
const QDateTime kMiddle(QDate(2026, 12, 14), QTime(0, 0));
const QDateTime kOldest(QDate(2026, 12, 13), QTime(17, 5, 58));

// QIcon has no comparison of its own, so icons are drawn at one size and compared as images. A
// null icon gives a null image, which markers() reads as no picture.
QImage pictureOf(const QIcon &icon)
{
    return icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage();
}

// A folder with A.rec (newest), B.rec and C.rec (oldest), listed by a new
// window under a chosen locale.
class RawDataFileListTest : public WindowTest
{
protected:
    // The locale must be set before reopenOnFolder(), whose window formats the dates with it. The
    // files are written B, C, A, which is neither name nor date order, so a list left in order of
    // writing would fail. The last argument of recLines is the first signal value: A holds three
    // points starting at 100, B two at 200, C two at 300.
    void SetUp() override
    {
        WindowTest::SetUp();
        QLocale::setDefault(QLocale(QLatin1String("en_US")));
        writeFile(QStringLiteral("B.rec"), recLines(2, 46370.0, 200), kMiddle);
        writeFile(QStringLiteral("C.rec"), recLines(2, 46369.0, 300), kOldest);
        writeFile(QStringLiteral("A.rec"), recLines(3, 46371.0, 100), kNewest);
        reopenOnFolder();
    }

    void TearDown() override
    {
        // The window's teardown runs while the test locale is still in force; only then is the
        // earlier default put back for the tests that follow.
        WindowTest::TearDown();
        QLocale::setDefault(m_savedLocale);
    }

    RawDataFileList *list() const { return window->rawDataList(); }

    void clickHeader(int column)
    {
        // The click goes to the header's viewport, the widget that takes the mouse in a scroll
        // area. It aims at the middle of the section, since a press near an edge could start a
        // resize instead of a sort.
        QHeaderView *header = list()->header();
        const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    }

    // The header pictures: 13, 14 or none (-1) for Name and Date.
    std::pair<int, int> markers() const
    {
        auto imageNumber = [this](int column) {
            const QImage shown =
                pictureOf(qvariant_cast<QIcon>(list()->model()->headerData(column, Qt::Horizontal, Qt::DecorationRole)));
            if (shown.isNull())
                return -1;
            for (TracereadImage image : {TracereadImage::SortAscending, TracereadImage::SortDescending})
                if (shown == pictureOf(tracereadIcon(image)))
                    return int(image);
            // A picture that is neither arrow. No expected pair holds 0, so a wrong picture fails
            // and is told apart from a missing one, which gives -1.
            return 0;
        };
        return {imageNumber(0), imageNumber(1)};
    }

    void select(const QStringList &names) { selectRows(names); }

    // Built with the fixture, before SetUp changes the default, so it holds the locale that was in
    // force until then.
    QLocale m_savedLocale;
};

TEST_F(RawDataFileListTest, ListsNameAndLocaleDateNewestFirstWithTheDateMarker)
{
    RawDataFileList *lv = list();
    EXPECT_EQ(lv->objectName(), "lvRawData");
    EXPECT_EQ(lv->toolTip(), "Click column to sort by name or date");
    EXPECT_EQ(lv->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(lv->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(lv->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(lv->font().pointSize(), 8);
    EXPECT_EQ(lv->columnWidth(0), listPixels(lv, 125));
    EXPECT_EQ(lv->columnWidth(1), listPixels(lv, 120));
    EXPECT_EQ(lv->textElideMode(), Qt::ElideMiddle);

    EXPECT_EQ(lv->fileNames(), QStringList({"A.rec", "B.rec", "C.rec"}));
    EXPECT_EQ(listTexts(0), QStringList({"A.rec", "B.rec", "C.rec"}));
    // At midnight no time.
    EXPECT_EQ(listTexts(1), QStringList({"12/15/26 8:30:04 AM", "12/14/26", "12/13/26 5:05:58 PM"}));
    EXPECT_EQ(lv->model()->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(lv->model()->headerData(1, Qt::Horizontal).toString(), "Date");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(pictureOf(qvariant_cast<QIcon>(lv->model()->index(row, 0).data(Qt::DecorationRole))),
                  pictureOf(tracereadIcon(TracereadImage::RawDataFile)));
    EXPECT_EQ(markers(), std::make_pair(-1, 14));
    EXPECT_FALSE(window->checkLimits());
}

TEST_F(RawDataFileListTest, ColumnWidthsStayInTheirLimits)
{
    QHeaderView *header = list()->header();
    // The Date column is held between 100 and 120 list units: 400 is cut to 120, 40 is raised to
    // 100, and 110 lies between and stays.
    header->resizeSection(1, 400);
    EXPECT_EQ(list()->columnWidth(1), listPixels(list(), 120));
    header->resizeSection(1, 40);
    EXPECT_EQ(list()->columnWidth(1), listPixels(list(), 100));
    header->resizeSection(1, listPixels(list(), 110));
    EXPECT_EQ(list()->columnWidth(1), listPixels(list(), 110));
    // Fixed mode keeps only the user from dragging the edge; resizeSection from code would still
    // work in Qt. The width must therefore be put back to 125 by the list itself.
    header->resizeSection(0, 60);
    EXPECT_EQ(list()->columnWidth(0), listPixels(list(), 125));
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Fixed);
}

// One header click with the file order and header pictures expected after it. The steps build on
// each other, so they cannot be reordered or run singly.
struct ClickStep
{
    int column;
    QStringList order;
    std::pair<int, int> markers;
};

// 13 goes with ascending order and 14 with descending, for either column. The first Name click
// here follows Date clicks and sorts descending (C, B, A), whereas on a freshly listed window the
// first Name click sorts ascending. A second click on the same column turns the order round.
TEST_F(RawDataFileListTest, HeaderClicksSortByNameOrDateAndKeepTheSelection)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QStringList newestFirst{"A.rec", "B.rec", "C.rec"};
    const QStringList oldestFirst{"C.rec", "B.rec", "A.rec"};
    // One run of clicks; names sort as the dates do here (A newest).
    const ClickStep steps[] = {
        {1, oldestFirst, {-1, 13}}, {1, newestFirst, {-1, 14}}, {0, oldestFirst, {14, -1}},
        {0, newestFirst, {13, -1}}, {1, newestFirst, {-1, 14}}, {0, oldestFirst, {14, -1}},
    };
    select({"B.rec", "C.rec"});
    for (const ClickStep &step : steps) {
        clickHeader(step.column);
        EXPECT_EQ(list()->fileNames(), step.order) << step.column;
        EXPECT_EQ(markers(), step.markers) << step.column;
    }
    // Selected names come in list order, not in the order of selecting: the last click left C, B,
    // A, so C comes before B.
    QStringList selected = list()->selectedFileNames();
    EXPECT_EQ(selected, QStringList({"C.rec", "B.rec"}));
}

TEST_F(RawDataFileListTest, NewFilesShowAfterRefreshNewestFirstWithMarkersReset)
{
    // Three candidates, of which only D.REC may be listed: a folder is left out despite its name,
    // notes.txt despite being the newest, and the capital extension does not matter.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.rec")));
    writeFile(QStringLiteral("D.REC"), recLines(1, 46372.0, 0), kNewest.addDays(1));
    writeFile(QStringLiteral("notes.txt"), "x", kNewest.addDays(2));
    // From the fresh list the first Name click gives A, B, C and the second C, B, A, an order the
    // refresh must visibly undo.
    clickHeader(0);
    clickHeader(0);
    EXPECT_EQ(list()->fileNames(), QStringList({"C.rec", "B.rec", "A.rec"}));

    // What Refresh looks like while the list is read and when its rows come.
    bool hourglass = false;
    QStringList enabled;
    // Looks at the window from inside the model's reset, when the controls must still be locked.
    // The names of those wrongly enabled are gathered for the failure text. An empty list alone
    // would also pass if no reset came; the hourglass flag, false at the start, shows that the
    // handler ran.
    QObject::connect(list()->model(), &QAbstractItemModel::modelReset, window.get(), [&] {
        const QCursor *cursor = QApplication::overrideCursor();
        hourglass = cursor && cursor->shape() == Qt::WaitCursor;
        for (const char *name : {"btnRefreshList", "btnOpenRawData", "btnViewChart"})
            if (button(name)->isEnabled())
                enabled << name;
        if (list()->isEnabled())
            enabled << "lvRawData";
    });
    button("btnRefreshList")->click();
    // The click returns before the folder has been read, so the rows may be checked only after the
    // wait.
    EXPECT_TRUE(list()->isFilling());
    waitUntilListed();

    EXPECT_TRUE(hourglass);
    EXPECT_TRUE(enabled.isEmpty()) << enabled.join(' ').toStdString();
    EXPECT_EQ(list()->fileNames(), QStringList({"D.REC", "A.rec", "B.rec", "C.rec"}));
    EXPECT_EQ(markers(), std::make_pair(-1, 14));
    // False although the rows stand newest first, so this flag must not be read as the order on
    // show.
    EXPECT_FALSE(list()->sortState().dateDescending());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (const char *name : {"btnRefreshList", "btnOpenRawData", "btnViewChart"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    EXPECT_TRUE(list()->isEnabled());

    // The menu item does the same; asked twice, the hourglass still goes once the list is read.
    QFile::remove(folder.filePath(QStringLiteral("D.REC")));
    action("Refresh1")->trigger();
    action("Refresh1")->trigger();
    waitUntilListed();
    EXPECT_EQ(list()->fileNames(), QStringList({"A.rec", "B.rec", "C.rec"}));
    // Qt keeps override cursors on a stack, so null means that each hourglass set by the two
    // requests was taken off again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(button("btnRefreshList")->isEnabled());
}

TEST_F(RawDataFileListTest, MissingFolderGivesAnEmptyListWithoutMessage)
{
    // The folder was not there at the start, so there is nothing to report as gone, unlike a
    // folder that vanishes after it was listed.
    window = std::make_unique<TfrmRawTracereader>(folder.filePath(QStringLiteral("nowhere")));
    waitUntilListed();
    EXPECT_EQ(list()->model()->rowCount(), 0);
    button("btnRefreshList")->click();
    waitUntilListed();
    EXPECT_EQ(list()->model()->rowCount(), 0);
    // Still missing when the folder may have changed: nothing to tell.
    list()->folderMayHaveChanged();
    // No change is expected, so there is no condition to wait for; a fixed time gives a wrong
    // message the chance to appear.
    QTest::qWait(100);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(statusBar()->message(), QString());
}

// The list is told that the folder may have changed (Follow tells it so).
TEST_F(RawDataFileListTest, RecordingsGoneLeaveTheListWithAWordAndTheRestKeepOrderAndSelection)
{
    // One day older than C.rec, so it joins at the end: A, B, C, D.
    writeFile(QStringLiteral("D.rec"), recLines(1, 46368.0, 0), kOldest.addDays(-1));
    list()->folderMayHaveChanged();
    ASSERT_TRUE(QTest::qWaitFor([this] { return list()->model()->rowCount() == 4; }, 5000));
    select({"A.rec", "C.rec"});

    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("A.rec"))));
    list()->folderMayHaveChanged();
    ASSERT_TRUE(QTest::qWaitFor([this] { return list()->model()->rowCount() == 3; }, 5000));
    EXPECT_EQ(list()->fileNames(), QStringList({"B.rec", "C.rec", "D.rec"}));
    // A.rec was selected too and drops out of the selection with its row; C.rec stays selected
    // although it moved up.
    EXPECT_EQ(list()->selectedFileNames(), QStringList({"C.rec"}));
    EXPECT_EQ(statusBar()->message(), "Gone from the folder: A.rec");

    // Two at once, and a new one in the same look.
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("B.rec"))));
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("D.rec"))));
    writeFile(QStringLiteral("E.rec"), recLines(1, 46372.0, 0), kNewest.addDays(1));
    list()->folderMayHaveChanged();
    // Waits for the names, not the row count: three rows would also become two if just one
    // recording had left. The expected two are C.rec, which stayed, and the new E.rec on top.
    ASSERT_TRUE(QTest::qWaitFor([this] { return list()->fileNames() == QStringList({"E.rec", "C.rec"}); }, 5000))
        << list()->fileNames().join(' ').toStdString();
    EXPECT_EQ(list()->selectedFileNames(), QStringList({"C.rec"}));
    // A single lost recording is named, several are only counted. The newcomer E.rec gets no word.
    EXPECT_EQ(statusBar()->message(), "Gone from the folder: 2 recordings");
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(RawDataFileListTest, AFolderThatVanishesIsToldItsRowsLeaveAndComeBackWithIt)
{
    const QString path = folder.path();
    ASSERT_TRUE(QDir(path).removeRecursively());
    list()->folderMayHaveChanged();
    ASSERT_TRUE(QTest::qWaitFor([this] { return list()->model()->rowCount() == 0; }, 5000));
    EXPECT_EQ(statusBar()->message(), QStringLiteral("Folder gone: ") + path);
    // Told once.
    statusBar()->setMessage(QStringLiteral("Completed "));
    // The bar now holds another text, which a second report of the same loss would overwrite.
    list()->folderMayHaveChanged();
    QTest::qWait(100);
    EXPECT_EQ(statusBar()->message(), "Completed ");

    ASSERT_TRUE(QDir().mkpath(path));
    writeFile(QStringLiteral("B.rec"), recLines(2, 46370.0, 200), kMiddle);
    list()->folderMayHaveChanged();
    // Only B.rec was written again, so one row shows that the list was read anew and not restored
    // from the rows it had.
    ASSERT_TRUE(QTest::qWaitFor([this] { return list()->model()->rowCount() == 1; }, 5000));
    EXPECT_EQ(statusBar()->message(), QStringLiteral("Folder listed again: ") + path);
    EXPECT_TRUE(messages.messages().isEmpty());
}

const QRegularExpression kTimeTaken(QStringLiteral("^Time Taken: \\d+ msec$"));

TEST_F(RawDataFileListTest, ViewLoadsTheSelectedFilesInListOrderAndTimesIt)
{
    // Selected as C, A but loaded as A, C, because the list's order decides. That gives 3 + 2 = 5
    // points, with C's first signal, 300, at index 3.
    select({"C.rec", "A.rec"});
    statusBar()->setProgress(30);
    button("btnViewChart")->click();

    // A (newest) first: its three points, then C's two.
    const RawSeries &points = chart()->series();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.signalValues[0], 100.0);
    EXPECT_EQ(points.signalValues[3], 300.0);
    EXPECT_EQ(statusBar()->progress(), 100);
    EXPECT_EQ(statusBar()->message(), "Completed ");
    EXPECT_TRUE(kTimeTaken.match(statusBar()->timeText()).hasMatch()) << statusBar()->timeText().toStdString();

    // After a Name click the order is by name: the menu's View loads B then C.
    clickHeader(0);
    // The single Name click sorted ascending, so B stands above C. Two points each make 4, and the
    // first signal, 200, is B's.
    select({"C.rec", "B.rec"});
    action("View1")->trigger();
    ASSERT_EQ(chart()->series().size(), 4u);
    EXPECT_EQ(chart()->series().signalValues[0], 200.0);
}

TEST_F(RawDataFileListTest, ViewWithNothingSelectedLoadsNothing)
{
    // Two points and a progress of 80 are set beforehand to tell what View touches: the chart
    // keeps its points, while the progress goes back to 0 and a time is still written.
    chart()->setSeries(RawSeries{{1.0, 2.0}, {3.0, 4.0}});
    statusBar()->setProgress(80);
    statusBar()->setMessage(QStringLiteral("Completed "));
    list()->clearSelection();
    button("btnViewChart")->click();
    EXPECT_EQ(chart()->pointCount(), 2);
    EXPECT_EQ(statusBar()->progress(), 0);
    EXPECT_TRUE(kTimeTaken.match(statusBar()->timeText()).hasMatch()) << statusBar()->timeText().toStdString();
    EXPECT_TRUE(messages.messages().isEmpty());
}

// Keeps each information box "open" for a while before the operator's OK.
class SlowOperator final : public common::MessageSink
{
public:
    // Remembers the sink in force before taking its place, and the destructor puts it back, so the
    // object must live in a scope that ends before the earlier sink does.
    SlowOperator() : m_previous(&common::messageSink()) { common::setMessageSink(this); }
    ~SlowOperator() override { common::setMessageSink(m_previous); }
    void information(QWidget *, const QString &text) override
    {
        texts << text;
        // qWait keeps the event loop running, much as an open message box would, and makes the box
        // last at least 120 ms.
        QTest::qWait(120);
    }
    void error(QWidget *, const QString &, const QString &text) override { texts << text; }
    void plain(QWidget *, const QString &, const QString &text) override { texts << text; }
    void beep() override {}
    QStringList texts;

private:
    common::MessageSink *m_previous;
};

TEST_F(RawDataFileListTest, ViewOfADeletedFileTellsTheOperatorAndTimesTheBoxToo)
{
    chart()->setSeries(RawSeries{{1.0, 2.0}, {3.0, 4.0}});
    select({"A.rec", "B.rec"});
    // No events are handled between the removal and the click, so A.rec still has its selected row
    // and View meets the missing file itself.
    ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("A.rec"))));
    SlowOperator slow;
    button("btnViewChart")->click();

    ASSERT_EQ(slow.texts.size(), 1);
    EXPECT_EQ(slow.texts[0], QStringLiteral("File name: \"%1\" Does not exists.")
                                 .arg(QDir(folder.path()).filePath(QStringLiteral("A.rec"))));
    EXPECT_EQ(chart()->pointCount(), 2);
    EXPECT_EQ(statusBar()->progress(), 0);
    const QRegularExpressionMatch time = kTimeTaken.match(statusBar()->timeText());
    ASSERT_TRUE(time.hasMatch());
    // Split at blanks, "Time Taken: 135 msec" has the number as field 2. It must be at least 120,
    // the time the box stayed open, so the clock may not stop before the operator's OK.
    EXPECT_GE(statusBar()->timeText().section(' ', 2, 2).toInt(), 120);
}

} // namespace
