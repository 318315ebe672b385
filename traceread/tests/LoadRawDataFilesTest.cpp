/*
 * Drives the window's loading of raw data files, both by calling LoadRawDataFiles() and through
 * the Open button and menu entry. A test writes small files into the fixture's folder, loads them,
 * and then looks at the messages, the progress, the chart's points and the state of the controls.
 * The load lets events through while it runs, and several tests depend on that: timers with no
 * delay fire in the middle of a load to take snapshots, start a second load or ask the program to
 * exit.
 */
#include "WindowTestSupport.h"

#include "ui/RawDataOpenDialog.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>

#include <stdexcept>

namespace {

using common::RecordingMessageSink;

// Adds to the window fixture the means to observe a load from inside and to record its progress
// steps.
class LoadRawDataFiles : public WindowTest
{
protected:
    // What the window looks like at one moment during a load.
    struct Snapshot
    {
        QString message;
        bool listEnabled;
        bool openEnabled;
        bool viewEnabled;
        bool hourglass;
    };

    Snapshot snapshot() const
    {
        // Null when no override cursor is set, so it has to be tested before its shape is read; no
        // cursor counts as no hourglass.
        const QCursor *cursor = QApplication::overrideCursor();
        return {statusBar()->message(), window->rawDataList()->isEnabled(), button("btnOpenRawData")->isEnabled(),
                button("btnViewChart")->isEnabled(), cursor && cursor->shape() == Qt::WaitCursor};
    }

    // Records a snapshot each time the load lets events be processed.
    void watchDuringLoad(QList<Snapshot> &snapshots)
    {
        // Interval zero makes the timer due whenever events are processed. It belongs to the
        // window and is not stopped here, so the caller's list must live as long as events may
        // still be handled.
        auto *timer = new QTimer(window.get());
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, window.get(), [this, &snapshots] { snapshots.append(snapshot()); });
        timer->start();
    }

    // Kept in the fixture, not in a test, so that the connected lambda needs only the fixture
    // itself.
    QList<int> progressSteps;
    void recordProgress()
    {
        // The bar signals a change of value, not each setting: setting the same value twice adds
        // one entry.
        QObject::connect(statusBar()->progressPanel(), &QProgressBar::valueChanged, window.get(),
                         [this](int value) { progressSteps.append(value); });
    }

    // Builds points that name no files; the times and the signal values pair up by index.
    static RawSeries series(std::vector<double> times, std::vector<double> signalValues)
    {
        return RawSeries{std::move(times), std::move(signalValues)};
    }
};

TEST_F(LoadRawDataFiles, MissingFirstFileIsReportedAndNothingChanges)
{
    // Points, message and progress are given recognisable values first, so that a load which reset
    // them before checking the path would be noticed.
    chart()->setSeries(series({1.0, 2.0}, {5.0, 6.0}));
    statusBar()->setMessage(QStringLiteral("Completed "));
    statusBar()->setProgress(66);
    const QString missing = folder.filePath(QStringLiteral("gone.rec"));
    const QString good = writeFile(QStringLiteral("good.rec"), recLines(3, 45000, 10));

    // The missing path stands first and ends the whole call: the good file after it is not loaded,
    // and the chart keeps its 2 points instead of getting 3.
    window->LoadRawDataFiles({missing, good});

    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, RecordingMessageSink::Kind::Information);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("File name: \"%1\" Does not exists.").arg(missing));
    EXPECT_EQ(chart()->pointCount(), 2);
    EXPECT_EQ(statusBar()->message(), "Completed ");
    EXPECT_EQ(statusBar()->progress(), 66);
    EXPECT_TRUE(window->rawDataList()->isEnabled());
    EXPECT_TRUE(button("btnOpenRawData")->isEnabled());
    EXPECT_TRUE(button("btnViewChart")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LoadRawDataFiles, AFolderAsFirstPathIsNoFile)
{
    const QString subfolder = folder.filePath(QStringLiteral("old.rec"));
    // The folder exists and even has the right ending, so a test for mere existence would let it
    // through. It has to get the same message as a path that is not there.
    ASSERT_TRUE(QDir().mkpath(subfolder));
    window->LoadRawDataFiles({subfolder});
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("File name: \"%1\" Does not exists.").arg(subfolder));
}

TEST_F(LoadRawDataFiles, BadMiddleFileIsReportedAndTheLoadGoesOn)
{
    const QString first = writeFile(QStringLiteral("a.rec"), recLines(4, 45000, 100));
    // Line 3 has a decimal comma: its first two lines stay.
    const QString bad = writeFile(QStringLiteral("b.rec"), "45001.0 1\n45001.1 2\n45001,2 3\n45001.3 4\n");
    const QString last = writeFile(QStringLiteral("c.rec"), recLines(2, 44999, 200));
    recordProgress();
    QList<Snapshot> during;
    watchDuringLoad(during);

    // The bad file is the second of three and still counts as a step: 33, 66 and 100 are the
    // whole-number percentages of one, two and three files done.
    window->LoadRawDataFiles({first, bad, last});

    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, RecordingMessageSink::Kind::Information);
    EXPECT_EQ(messages.messages()[0].text, "Unable to access raw data file: " + bad);
    EXPECT_EQ(progressSteps, QList<int>({33, 66, 100}));
    EXPECT_EQ(statusBar()->message(), "Completed ");

    // Points in load order, never sorted: the last file's earlier times come last.
    const RawSeries &points = chart()->series();
    // 4 points from the first file, the 2 before the faulty line of the second and 2 from the
    // last. The fourth line of the bad file is well-formed but is not taken, as reading that file
    // stops at the fault.
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(points.signalValues[0], 100.0);
    EXPECT_EQ(points.signalValues[3], 103.0);
    EXPECT_EQ(points.times[4], 45001.0);
    EXPECT_EQ(points.signalValues[5], 2.0);
    // Index 6 is the first point of the last file; its time near 44999 is smaller than the one
    // before it, which shows that nothing was sorted.
    EXPECT_EQ(points.signalValues[6], 200.0);
    EXPECT_LT(points.times[6], points.times[5]);

    // Every time the load let events through, the controls were off under the hourglass.
    ASSERT_FALSE(during.isEmpty());
    QStringList loading;
    for (const Snapshot &moment : during) {
        if (!moment.hourglass)
            break;   // the load has ended
        EXPECT_FALSE(moment.listEnabled);
        EXPECT_FALSE(moment.openEnabled);
        EXPECT_FALSE(moment.viewEnabled);
        // The same message is seen in many snapshots; it is kept once.
        if (!loading.contains(moment.message))
            loading << moment.message;
    }
    EXPECT_TRUE(loading.contains("Loading ... " + first));
    EXPECT_TRUE(loading.contains("Loading ... " + last));
    const Snapshot after = snapshot();
    EXPECT_TRUE(after.listEnabled && after.openEnabled && after.viewEnabled);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LoadRawDataFiles, EmptyFileStillAdvancesTheProgress)
{
    const QString empty = writeFile(QStringLiteral("empty.rec"), QByteArray());
    const QString good = writeFile(QStringLiteral("good.rec"), recLines(5, 45000, 0));
    recordProgress();
    // Progress goes by files, not by lines or bytes: the empty one is worth 50 of 100, and it
    // brings no message.
    window->LoadRawDataFiles({empty, good});
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(progressSteps, QList<int>({50, 100}));
    EXPECT_EQ(chart()->pointCount(), 5);
}

TEST_F(LoadRawDataFiles, OpenLoadsTheChosenFilesAndLeavesTheTimePanel)
{
    const QStringList files = {writeFile(QStringLiteral("1.rec"), recLines(3, 45000, 0)),
                               writeFile(QStringLiteral("2.rec"), recLines(3, 45001, 0)),
                               writeFile(QStringLiteral("3.rec"), recLines(3, 45002, 0))};
    QString askedFolder;
    // Takes the place of the dialog and answers at once with the three files. It holds references
    // to the locals above, which must therefore outlive the click.
    window->setOpenDialogRunner([&](QWidget *, const QString &initialFolder) {
        askedFolder = initialFolder;
        return files;
    });
    // Both are set before recording starts, so 40 is not in the recorded steps. The list then
    // begins at 33, without a return to 0, and the time text must come through the load unchanged.
    statusBar()->setTimeText(QStringLiteral("Time Taken: 12 msec"));
    statusBar()->setProgress(40);
    recordProgress();

    button("btnOpenRawData")->click();

    // The RawData folder beside the executable, no separator at the end.
    EXPECT_EQ(askedFolder, QDir(QStringLiteral(TRACEREAD_WINDOW_TESTS_DIR)).canonicalPath() + "/RawData");
    EXPECT_EQ(progressSteps, QList<int>({33, 66, 100}));
    EXPECT_EQ(statusBar()->timeText(), "Time Taken: 12 msec");
    EXPECT_EQ(chart()->pointCount(), 9);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(LoadRawDataFiles, CancelledOpenChangesNothing)
{
    chart()->setSeries(series({1.0}, {2.0}));
    int asked = 0;
    // An empty list is what a cancelled dialog returns. The count shows that the question was
    // really asked, as an action doing nothing would pass the other checks too.
    window->setOpenDialogRunner([&](QWidget *, const QString &) {
        ++asked;
        return QStringList();
    });
    action("Open1")->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(chart()->pointCount(), 1);
    EXPECT_EQ(statusBar()->message(), QString());
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(LoadRawDataFiles, OpenDialogSettings)
{
    QFileDialog dialog;
    // The dialog is configured but not shown, so its settings can be read without anyone answering
    // it.
    RawDataOpenDialog::configure(dialog, folder.path());
    EXPECT_EQ(dialog.objectName(), "OpenDialog");
    EXPECT_EQ(dialog.windowTitle(), "Load raw data from disk");
    EXPECT_EQ(dialog.nameFilters(), QStringList({"Raw Data files (*.rec)"}));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.defaultSuffix(), "rec");
    // Both sides are made canonical because a temporary folder may be reached through a symbolic
    // link, and the plain paths could then differ.
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
}

TEST_F(LoadRawDataFiles, LoadStartedDuringALoadRunsFirstThenTheInterruptedOneReplacesTheSeries)
{
    const QString a = writeFile(QStringLiteral("a.rec"), recLines(4, 45000, 0));
    const QString b = writeFile(QStringLiteral("b.rec"), recLines(5, 45001, 0));
    const QString c = writeFile(QStringLiteral("c.rec"), recLines(7, 45002, 0));
    // Stays at -1 if the timer never fires during the load, which a count of points could not be.
    qlonglong nestedResult = -1;
    bool enabledWhileOuterRuns = false;
    window->setOpenDialogRunner([&](QWidget *, const QString &) { return QStringList{c}; });
    // The menu's Open is chosen while the first load services events.
    QTimer::singleShot(0, window.get(), [&] {
        // Runs a complete load inside the first one, so on return the chart holds the 7 points of
        // the third file.
        action("Open1")->trigger();
        nestedResult = chart()->pointCount();
        // The inner load switches the controls on when it ends, although the outer one is still
        // going.
        enabledWhileOuterRuns = button("btnOpenRawData")->isEnabled();
    });

    window->LoadRawDataFiles({a, b});

    EXPECT_EQ(nestedResult, 7);
    EXPECT_TRUE(enabledWhileOuterRuns);
    // The outer load finishes with its own 4 + 5 points. They replace the inner 7 and are not
    // added to them, which would make 16.
    EXPECT_EQ(chart()->pointCount(), 9);
    EXPECT_EQ(chart()->series().times.front(), 45000.0);
    EXPECT_EQ(statusBar()->message(), "Completed ");
    // Override cursors form a stack, so each of the two loads must have taken off the one it put
    // on.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window->rawDataList()->isEnabled());
}

TEST_F(LoadRawDataFiles, ExitDuringALoadEndsTheLoopOnceTheLoadHasReturned)
{
    const QString a = writeFile(QStringLiteral("a.rec"), recLines(4, 45000, 0));
    const QString b = writeFile(QStringLiteral("b.rec"), recLines(5, 45001, 0));
    bool loadReturned = false;
    QString messageAtReturn;
    QTimer::singleShot(0, window.get(), [&] {
        // Queued just before the load starts, so it comes due when the load first lets events
        // through and the exit is asked for in mid-load.
        QTimer::singleShot(0, window.get(), [&] { action("Exit1")->trigger(); });
        window->LoadRawDataFiles({a, b});
        loadReturned = true;
        messageAtReturn = statusBar()->message();
    });
    QTimer safety;
    // Ends the event loop with code 7 after ten seconds, so an exit that is lost shows as a wrong
    // code instead of a test that hangs.
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    safety.start(10000);

    const int code = QApplication::exec();

    // Zero comes from the exit action. The checks after it show that the load ran to its end with
    // all 9 points before the loop was left.
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(loadReturned);
    EXPECT_EQ(messageAtReturn, "Completed ");
    EXPECT_EQ(chart()->pointCount(), 9);
}

// A message that cannot be shown: the error leaves the load part-way.
class FailingMessageSink final : public common::MessageSink
{
public:
    // Registers itself for as long as it lives; the destructor clears the registration so that no
    // pointer to a destroyed sink remains.
    FailingMessageSink() { common::setMessageSink(this); }
    ~FailingMessageSink() override { common::setMessageSink(nullptr); }
    // The one call that throws, as a bad file is reported through information().
    void information(QWidget *, const QString &) override { throw std::runtime_error("no message box"); }
    void error(QWidget *, const QString &, const QString &) override {}
    void plain(QWidget *, const QString &, const QString &) override {}
    void beep() override {}
};

TEST_F(LoadRawDataFiles, ALoadThatFailsPartWayStillLeavesTheWindowAsItWas)
{
    // The decimal comma in the signal makes the first line unreadable, which forces the message
    // that fails.
    const QString bad = writeFile(QStringLiteral("bad.rec"), "45000.0 1,5\n");
    {
        // The block limits the failing sink to this one load.
        const FailingMessageSink failing;
        EXPECT_THROW(window->LoadRawDataFiles({bad}), std::runtime_error);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window->rawDataList()->isEnabled());
    EXPECT_TRUE(button("btnOpenRawData")->isEnabled());
    EXPECT_TRUE(button("btnViewChart")->isEnabled());
    // Zoom animates again: the next zoom draws its animation frames.
    chart()->setSeries(series({45000.0, 45001.0}, {0.0, 1.0}));
    // Counted from here, so the drawing for the new series is left out. The count is read right
    // after the click, so the frames have to be drawn before the click returns.
    QSignalSpy replots(chart(), &QCustomPlot::afterReplot);
    button("btnZoomIn")->click();
    EXPECT_GE(replots.count(), 4);   // five steps: four frames, then the target
}

TEST_F(LoadRawDataFiles, LoadUndoesAZoomSoTheNewDataFit)
{
    chart()->setSeries(series({10.0, 20.0}, {0.0, 1.0}));
    button("btnZoomIn")->click();
    const QString file = writeFile(QStringLiteral("a.rec"), "45000.0 5\n45000.5 9\n");
    window->LoadRawDataFiles({file});
    // The zoom had fixed the bottom axis around 10 to 20, where the new times near 45000 would be
    // out of sight. The load must make it automatic again; the limits may be rounded outwards, so
    // they are compared as bounds.
    EXPECT_TRUE(chart()->bottomAutomatic());
    EXPECT_LE(chart()->bottomMinimum(), 45000.0);
    EXPECT_GE(chart()->bottomMaximum(), 45000.5);
}

TEST_F(LoadRawDataFiles, AfterScrollingTheNewDataAppearWithinTheScrolledRanges)
{
    chart()->setSeries(series({10.0, 20.0}, {0.0, 1.0}));
    for (int i = 0; i < 3; ++i)
        button("btnRight")->click();
    // Unlike a zoom, scrolling is not undone by a load: the limits it left must be exactly the
    // same afterwards, although the new times are near 45000.
    const double minimum = chart()->bottomMinimum();
    const double maximum = chart()->bottomMaximum();
    const QString file = writeFile(QStringLiteral("a.rec"), "45000.0 5\n45000.5 9\n");
    window->LoadRawDataFiles({file});
    EXPECT_EQ(chart()->pointCount(), 2);
    EXPECT_FALSE(chart()->bottomAutomatic());
    EXPECT_EQ(chart()->bottomMinimum(), minimum);
    EXPECT_EQ(chart()->bottomMaximum(), maximum);
}

TEST_F(LoadRawDataFiles, ClearThenLoadDrawsTheLineWithAnEmptyTitle)
{
    chart()->setSeries(series({10.0, 20.0}, {0.0, 1.0}));
    button("btnClear")->click();
    window->LoadRawDataFiles({writeFile(QStringLiteral("a.rec"), recLines(3, 45000, 0))});
    EXPECT_EQ(chart()->pointCount(), 3);
    // Clearing also removed the title, and loading brings back the points but no title.
    EXPECT_TRUE(chart()->titleLines().isEmpty());
}

} // namespace
