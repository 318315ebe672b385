#pragma once

#include <QString>

class QWidget;

namespace common {

// Every message the programs show the operator goes through one sink. The
// default shows modal message boxes; tests install a recorder so that nothing
// ever blocks on a modal box.
class MessageSink
{
public:
    virtual ~MessageSink() = default;

    // "Information" box, information icon, one OK.
    virtual void information(QWidget *parent, const QString &text) = 0;
    // Error icon, one OK, the given caption.
    virtual void error(QWidget *parent, const QString &caption, const QString &text) = 0;
    // No icon, one OK, the given caption.
    virtual void plain(QWidget *parent, const QString &caption, const QString &text) = 0;
    // The system beep for refused keys.
    virtual void beep() = 0;
};

// Installs a sink (not owned); nullptr restores the message-box sink.
void setMessageSink(MessageSink *sink);
MessageSink &messageSink();

// Convenience wrappers through the current sink.
void showInformation(const QString &text, QWidget *parent = nullptr);
void showError(const QString &caption, const QString &text, QWidget *parent = nullptr);
// A plain box titled with the application title.
void showPlain(const QString &text, QWidget *parent = nullptr);
void beep();

} // namespace common
