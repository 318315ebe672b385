#include "common/core/ApplicationTitle.h"
#include "common/OperatorMessages.h"
#include "common/RecordingMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using common::RecordingMessageSink;

// The real box: whatever the test sees of it is read before OK closes it.
TEST(OperatorMessages, PlainBoxHasNoIconAndTheApplicationTitle)
{
    common::setApplicationTitle("Instrument SetUp");
    QMessageBox::Icon icon = QMessageBox::Critical;
    QString title;
    QList<QAbstractButton *> buttons;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        icon = box->icon();
        title = box->windowTitle();
        buttons = box->buttons();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    // Never hang: close whatever is left after five seconds.
    QTimer::singleShot(5000, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });

    common::showPlain("Try failed");

    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(title, "Instrument SetUp");
    EXPECT_EQ(buttons.size(), 1);
    common::setApplicationTitle(QString());
}

TEST(OperatorMessages, RecorderKeepsPlainMessagesWithTheirCaption)
{
    RecordingMessageSink sink;
    common::setApplicationTitle("Instrument SetUp");
    common::showPlain("Try failed");
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(sink.messages()[0].kind, RecordingMessageSink::Kind::Plain);
    EXPECT_EQ(sink.messages()[0].caption, "Instrument SetUp");
    EXPECT_EQ(sink.messages()[0].text, "Try failed");
    common::setApplicationTitle(QString());
}
