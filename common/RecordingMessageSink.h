#pragma once

#include "common/OperatorMessages.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace common {

// Records operator messages instead of showing them; installs itself for its
// lifetime. Used by tests.
class RecordingMessageSink final : public MessageSink
{
public:
    enum class Kind { Information, Error, Plain, Beep };

    struct Message
    {
        Kind kind;
        QString caption;
        QString text;
    };

    RecordingMessageSink();
    ~RecordingMessageSink() override;
    RecordingMessageSink(const RecordingMessageSink &) = delete;
    RecordingMessageSink &operator=(const RecordingMessageSink &) = delete;

    void information(QWidget *parent, const QString &text) override;
    void error(QWidget *parent, const QString &caption, const QString &text) override;
    void plain(QWidget *parent, const QString &caption, const QString &text) override;
    void beep() override;

    const QList<Message> &messages() const { return m_messages; }
    // The texts of the messages of one kind, in the order they came.
    QStringList texts(Kind kind) const;
    int beeps() const { return m_beeps; }
    void clear();

private:
    QList<Message> m_messages;
    int m_beeps = 0;
};

} // namespace common
