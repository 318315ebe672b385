/*
 * Checks operator messages both as recorded and as real boxes. While a RecordingMessageSink lives,
 * a message lands in it and the call returns at once; without one, the call opens a modal
 * QMessageBox and waits, so showAndRead() reads and closes the box from a timer. A test of a real
 * box therefore must not hold a sink. The application title outlives a test, so the tests that set
 * it clear it again.
 */
#include "common/core/ApplicationTitle.h"
#include "common/ErrorHandler.h"
#include "common/OperatorMessages.h"
#include "common/RecordingMessageSink.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

using common::RecordingMessageSink;

namespace {

// Shows a real box: read sees it before OK closes it.
void showAndRead(const std::function<void()> &show, const std::function<void(QMessageBox *)> &read)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The box is still open here, so read must copy out what it needs; the click that follows
        // lets show() return.
        read(box);
        box->button(QMessageBox::Ok)->click();
    });
    // Has to start before show(), which blocks until the box closes; the timeouts arrive in the
    // box's own event loop.
    poll.start(10);
    // Never hang: close whatever is left after five seconds.
    QTimer::singleShot(5000, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    show();
}

} // namespace

TEST(OperatorMessages, PlainBoxHasNoIconAndTheApplicationTitle)
{
    common::setApplicationTitle("Instrument SetUp");
    // Starts at a value the check refuses, so the test fails if no box was read.
    QMessageBox::Icon icon = QMessageBox::Critical;
    QString title;
    QList<QAbstractButton *> buttons;
    showAndRead([] { common::showPlain("Try failed"); }, [&](QMessageBox *box) {
        icon = box->icon();
        title = box->windowTitle();
        buttons = box->buttons();
    });

    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(title, "Instrument SetUp");
    // The count is all that may be used here, as the buttons can have gone with their box.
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

// Every box shows its text as it stands: a file name holding markup is no markup.
TEST(OperatorMessages, EveryBoxShowsItsTextAsPlainText)
{
    const QString name = QStringLiteral("File name: \"/data/<b>x</b>.rec\" Does not exists.");
    const std::pair<const char *, std::function<void()>> boxes[] = {
        {"information", [&] { common::showInformation(name); }},
        {"error", [&] { common::showError(QStringLiteral("Printer"), name); }},
        {"plain", [&] { common::showPlain(name); }},
        {"error box", [] { common::reportError(QStringLiteral("Cannot read <i>Key.ini</i> &amp; more")); }},
    };
    for (const auto &[kind, show] : boxes) {
        Qt::TextFormat format = Qt::RichText;
        QString shown;
        showAndRead(show, [&](QMessageBox *box) {
            // Both the box and the label inside it must be plain: a label of another format
            // overrides the box's value and fails the check. If no label is found, the shown text
            // stays empty and fails as well.
            format = box->textFormat();
            if (const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                shown = label->text();
                if (label->textFormat() != Qt::PlainText)
                    format = label->textFormat();
            }
        });
        EXPECT_EQ(format, Qt::PlainText) << kind;
        // reportError() ends its text with a full stop where it has none; the &amp; must stay as
        // typed and not turn into a single &.
        if (std::string(kind) == "error box")
            EXPECT_EQ(shown, "Cannot read <i>Key.ini</i> &amp; more.") << kind;
        else
            EXPECT_EQ(shown, "File name: \"/data/<b>x</b>.rec\" Does not exists.") << kind;
    }
}
