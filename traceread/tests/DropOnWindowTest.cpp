/*
 * Sends drag and drop events straight to the main window and checks what is loaded, which messages
 * appear and which drop action the window settles on. Loading happens after the drop event has
 * returned, so a test must let the event loop run before it looks at the chart. Messages go to a
 * recording sink instead of dialogs, which lets the tests count them and compare their text.
 * Opening files by other ways is tested here too, since it shares the loading but differs in how
 * failures are told.
 */
#include "WindowTestSupport.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>

namespace {

// Drops on the main window, as a file manager's drag ends there.
class DropOnWindow : public WindowTest
{
protected:
    // Plays a whole drag at the window's centre: enter, drop, then the pending events. The result
    // is true only if the window accepted both events, and the chart may be examined as soon as
    // this returns.
    bool drop(const QMimeData &data)
    {
        const QPoint at = window->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &dropped);
        QCoreApplication::processEvents();   // the drop is handled once it has finished
        return enter.isAccepted() && dropped.isAccepted();
    }
};

TEST_F(DropOnWindow, DroppedRecFilesLoadInTheirOrderAndTheTimeIsShown)
{
    const QString newer = writeFile(QStringLiteral("newer.rec"), recLines(3, 46371.0, 100));
    const QString older = writeFile(QStringLiteral("older.rec"), recLines(2, 46370.0, 200));
    QMimeData data;
    // The newer file is given first on purpose. Its three points must stay in front, so index 0
    // holds 100 and index 3 holds the first signal of the older file; sorting by time would swap
    // them.
    data.setUrls({QUrl::fromLocalFile(newer), QUrl::fromLocalFile(older)});
    EXPECT_TRUE(drop(data));

    EXPECT_TRUE(messages.messages().isEmpty());
    const RawSeries &points = chart()->series();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.signalValues[0], 100.0);
    EXPECT_EQ(points.signalValues[3], 200.0);
    EXPECT_EQ(statusBar()->progress(), 100);
    EXPECT_EQ(statusBar()->message(), "Completed ");
    // The duration differs from run to run, so only the form of the text is checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Time Taken: \\d+ msec$")).match(statusBar()->timeText()).hasMatch());
}

TEST_F(DropOnWindow, FilesGivenFromOutsideLoadAsADropDoesAndTheListStaysAsItWas)
{
    // Files named on the command line, or by a later start, from anywhere.
    writeFile(QStringLiteral("listed.rec"), recLines(2, 46370.0, 1));
    writeFile(QStringLiteral("other.rec"), recLines(2, 46369.0, 1));
    // Done after both files are written, so that the list shows them.
    reopenOnFolder();
    QTemporaryDir elsewhere;
    const QString given = elsewhere.filePath(QStringLiteral("given.rec"));
    {
        QFile file(given);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(recLines(4, 46371.0, 300));
    }
    RawDataFileList *list = window->rawDataList();
    // Selecting a row first gives the load something it could disturb; with nothing selected a
    // lost selection would go unnoticed.
    selectRows({list->fileNames().at(1)});
    const QStringList names = list->fileNames();
    const QStringList selected = list->selectedFileNames();

    // A missing file among those given is told in a message but does not keep the other one from
    // loading.
    window->loadGivenFiles({given, elsewhere.filePath(QStringLiteral("missing.rec"))});

    EXPECT_EQ(chart()->pointCount(), 4);
    EXPECT_EQ(chart()->series().signalValues[0], 300.0);
    EXPECT_EQ(messages.texts(common::RecordingMessageSink::Kind::Information),
              QStringList{"Unable to access raw data file: " + elsewhere.filePath(QStringLiteral("missing.rec"))});
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Time Taken: \\d+ msec$")).match(statusBar()->timeText()).hasMatch());
    EXPECT_EQ(list->fileNames(), names);
    EXPECT_EQ(list->selectedFileNames(), selected);
}

TEST_F(DropOnWindow, AnythingElseIsRefusedWithAMessageAndChangesNothing)
{
    // Two points and a made-up time are put in place as a known state. A refused drop must leave
    // both exactly so.
    chart()->setSeries(RawSeries{{1.0, 2.0}, {3.0, 4.0}});
    statusBar()->setTimeText(QStringLiteral("Time Taken: 7 msec"));
    const QString good = writeFile(QStringLiteral("good.rec"), recLines(3, 46371.0, 0));
    const QString notes = writeFile(QStringLiteral("notes.txt"), "x");

    QMimeData text;
    text.setText(QStringLiteral("46371.5 1"));
    const std::pair<const QMimeData *, QString> cases[] = {
        {nullptr, QStringLiteral("Only raw data files (*.rec) can be dropped here; \"notes.txt\" is not one.")},
        {&text, QStringLiteral("Only raw data files (*.rec) can be dropped here.")},
    };
    QMimeData mixed;
    mixed.setUrls({QUrl::fromLocalFile(good), QUrl::fromLocalFile(notes)});
    for (const auto &[data, refusal] : cases) {
        messages.clear();
        // A null entry stands for the mixed drop, which is built after the table. One unsuitable
        // file refuses the whole drop: the three points of good.rec must not load, so the count
        // stays at 2.
        drop(data ? *data : mixed);
        // Fatal, because the next lines read the first message.
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages()[0].kind, common::RecordingMessageSink::Kind::Information);
        EXPECT_EQ(messages.messages()[0].text, refusal);
        EXPECT_EQ(chart()->pointCount(), 2);
        EXPECT_EQ(statusBar()->timeText(), "Time Taken: 7 msec");
    }
}

TEST_F(DropOnWindow, ADragIsTakenAsACopyOnlyWhateverTheSourceProposes)
{
    const QString file = writeFile(QStringLiteral("run.rec"), recLines(3, 46371.0, 100));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at = window->rect().center();

    // A file manager proposing a move (Shift held, or its default for the same disk).
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
    // The window has to override this proposal. By the usual convention a source deletes its files
    // after a drop that ends as a move, so accepting one could cost the user the recording.
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    // The action is settled anew for each event of a drag, so the move and the drop are checked as
    // well as the enter.
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
    move.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(window.get(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ShiftModifier);
    dropped.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(window.get(), &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    EXPECT_EQ(dropped.dropAction(), Qt::CopyAction);
    // These events were sent without drop(), so the pending load has to be run here.
    QCoreApplication::processEvents();
    EXPECT_EQ(chart()->pointCount(), 3);

    // A source that offers only a move is refused.
    QDragEnterEvent moveOnly(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // With no copy on offer there is no action the window could take, so it must refuse at the
    // enter.
    QApplication::sendEvent(window.get(), &moveOnly);
    EXPECT_FALSE(moveOnly.isAccepted());
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(DropOnWindow, ManyFilesThatFailAreToldOnceWithTheirCountButOpenTellsEach)
{
    QStringList paths{writeFile(QStringLiteral("good.rec"), recLines(3, 46371.0, 100))};
    for (const char *name : {"bad1.rec", "bad2.rec", "bad3.rec", "bad4.rec"})
        paths << writeFile(QString::fromLatin1(name), "46371,5\t1\r\n");   // a decimal comma
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);

    // The drop counts as accepted although four of its five files cannot be read: the files are
    // recognised by name here and fail only when loaded.
    EXPECT_TRUE(drop(data));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages()[0].kind, common::RecordingMessageSink::Kind::Information);
    EXPECT_EQ(messages.messages()[0].text,
              "Unable to access 4 raw data files, the first of them: " + folder.filePath(QStringLiteral("bad1.rec")));
    // The good file's three points are loaded in spite of the failures beside it.
    EXPECT_EQ(chart()->pointCount(), 3);
    EXPECT_EQ(statusBar()->message(), "Completed ");

    // One that fails is told as Open tells it.
    messages.clear();
    QMimeData one;
    // Index 0 is good.rec and index 2 is bad2.rec, so exactly one file fails and the message names
    // it without a count.
    one.setUrls({urls[0], urls[2]});
    EXPECT_TRUE(drop(one));
    EXPECT_EQ(messages.texts(common::RecordingMessageSink::Kind::Information),
              QStringList{"Unable to access raw data file: " + folder.filePath(QStringLiteral("bad2.rec"))});

    messages.clear();
    // Stands in for the file dialog and answers with all five paths. It holds a reference to the
    // local list, so it must not be called after this test's body has ended.
    window->setOpenDialogRunner([&paths](QWidget *, const QString &) { return paths; });
    action("Open1")->trigger();
    QStringList each;
    for (const char *name : {"bad1.rec", "bad2.rec", "bad3.rec", "bad4.rec"})
        each << "Unable to access raw data file: " + folder.filePath(QString::fromLatin1(name));
    // One message for each failing file, in the order of the paths, and none for the good one.
    EXPECT_EQ(messages.texts(common::RecordingMessageSink::Kind::Information), each);
}

} // namespace
