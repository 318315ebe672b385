/*
 * Routes messages and beeps through messageSink(), which picks the installed sink or, when none is
 * set, the message-box one. The sink is looked up at each call, so a swap takes effect with the
 * next message. The box sink's three kinds of message differ in icon and caption and share one
 * modal show().
 */
#include "common/OperatorMessages.h"

#include "common/core/ApplicationTitle.h"

#include <QApplication>
#include <QMessageBox>

namespace common {

namespace {

class MessageBoxSink final : public MessageSink
{
public:
    void information(QWidget *parent, const QString &text) override
    {
        show(parent, QMessageBox::Information, QStringLiteral("Information"), text);
    }

    void error(QWidget *parent, const QString &caption, const QString &text) override
    {
        show(parent, QMessageBox::Critical, caption, text);
    }

    void plain(QWidget *parent, const QString &caption, const QString &text) override
    {
        show(parent, QMessageBox::NoIcon, caption, text);
    }

    void beep() override { QApplication::beep(); }

private:
    static void show(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text)
    {
        // activeWindow() can be null as well; the box then has no parent.
        if (!parent)
            parent = QApplication::activeWindow();
        QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
        // Texts hold file names and what the operator typed: never markup.
        box.setTextFormat(Qt::PlainText);
        // A box raised during a load must show the arrow, not the hourglass.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        // Blocks in a nested event loop, so timers and other events still run meanwhile. Override
        // cursors stack: the restore below uncovers the one set before.
        box.exec();
        QApplication::restoreOverrideCursor();
    }
};

MessageBoxSink &defaultSink()
{
    static MessageBoxSink sink;
    return sink;
}

MessageSink *currentSink = nullptr;

} // namespace

void setMessageSink(MessageSink *sink)
{
    // Only the pointer is kept: a sink must stay alive until another, or nullptr, replaces it.
    currentSink = sink;
}

MessageSink &messageSink()
{
    return currentSink ? *currentSink : defaultSink();
}

void showInformation(const QString &text, QWidget *parent)
{
    messageSink().information(parent, text);
}

void showError(const QString &caption, const QString &text, QWidget *parent)
{
    messageSink().error(parent, caption, text);
}

void showPlain(const QString &text, QWidget *parent)
{
    messageSink().plain(parent, applicationTitle(), text);
}

void beep()
{
    messageSink().beep();
}

} // namespace common
