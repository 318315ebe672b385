/*
 * Keeps messages of every kind in one list, so their order across kinds is kept as well. Beeps
 * join that list as entries without caption or text and are counted separately.
 */
#include "common/RecordingMessageSink.h"

namespace common {

RecordingMessageSink::RecordingMessageSink()
{
    setMessageSink(this);
}

RecordingMessageSink::~RecordingMessageSink()
{
    // Leaves no sink installed, whatever was set before construction, so the lifetimes of two
    // recorders should not overlap.
    setMessageSink(nullptr);
}

void RecordingMessageSink::information(QWidget *, const QString &text)
{
    m_messages.append({Kind::Information, QStringLiteral("Information"), text});
}

void RecordingMessageSink::error(QWidget *, const QString &caption, const QString &text)
{
    m_messages.append({Kind::Error, caption, text});
}

void RecordingMessageSink::plain(QWidget *, const QString &caption, const QString &text)
{
    m_messages.append({Kind::Plain, caption, text});
}

void RecordingMessageSink::beep()
{
    ++m_beeps;
    m_messages.append({Kind::Beep, QString(), QString()});
}

QStringList RecordingMessageSink::texts(Kind kind) const
{
    QStringList result;
    for (const Message &message : m_messages) {
        if (message.kind == kind)
            result.append(message.text);
    }
    return result;
}

void RecordingMessageSink::clear()
{
    m_messages.clear();
    // Reset together with the list, so that the count keeps matching its Beep entries.
    m_beeps = 0;
}

} // namespace common
