#include "WindowTestSupport.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>

namespace {

// Drops on the main window, as a file manager's drag ends there.
class DropOnWindow : public WindowTest
{
protected:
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
    data.setUrls({QUrl::fromLocalFile(newer), QUrl::fromLocalFile(older)});
    EXPECT_TRUE(drop(data));

    EXPECT_TRUE(messages.messages().isEmpty());
    const RawSeries &points = chart()->series();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.signalValues[0], 100.0);
    EXPECT_EQ(points.signalValues[3], 200.0);
    EXPECT_EQ(statusBar()->progress(), 100);
    EXPECT_EQ(statusBar()->message(), "Completed ");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Time Taken: \\d+ msec$")).match(statusBar()->timeText()).hasMatch());
}

TEST_F(DropOnWindow, AnythingElseIsRefusedWithAMessageAndChangesNothing)
{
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
        drop(data ? *data : mixed);
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages()[0].kind, common::RecordingMessageSink::Kind::Information);
        EXPECT_EQ(messages.messages()[0].text, refusal);
        EXPECT_EQ(chart()->pointCount(), 2);
        EXPECT_EQ(statusBar()->timeText(), "Time Taken: 7 msec");
    }
}

} // namespace
