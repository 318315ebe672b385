/*
 * Keeps the channel count purely as the text of the line edit, with no number stored beside it.
 * Button and arrow steps arrive in stepBy(), where the range works out the next text, and
 * stepEnabled() reads that same text to decide which directions are still open.
 */
#include "ui/ChannelSpinEdit.h"

#include <QLineEdit>
#include <QWheelEvent>

namespace rigsheet {

ChannelSpinEdit::ChannelSpinEdit(QWidget *parent)
    : QAbstractSpinBox(parent)
{
    // A read-only line edit refuses typing and pasting; the buttons and arrow
    // keys still step, as they go through stepBy().
    lineEdit()->setReadOnly(true);
    setValue(QStringLiteral("1"));
}

QString ChannelSpinEdit::value() const
{
    return lineEdit()->text();
}

void ChannelSpinEdit::setValue(const QString &text)
{
    lineEdit()->setText(text);
    update();
}

void ChannelSpinEdit::setRange(const ChannelRange &range)
{
    m_range = range;
    setValue(m_range.limited(value()));
}

void ChannelSpinEdit::stepBy(int steps)
{
    setValue(m_range.stepped(value(), steps));
}

QAbstractSpinBox::StepEnabled ChannelSpinEdit::stepEnabled() const
{
    if (!m_range.canStep() || !isEnabled())
        return StepNone;
    const int current = ChannelRange::valueOf(value());
    StepEnabled enabled = StepNone;
    if (current < m_range.upper())
        enabled |= StepUpEnabled;
    if (current > ChannelRange::lower)
        enabled |= StepDownEnabled;
    return enabled;
}

void ChannelSpinEdit::wheelEvent(QWheelEvent *event)
{
    // An ignored wheel event goes on to the parent widget, so an enclosing scroll area can still
    // use it.
    event->ignore();
}

} // namespace rigsheet
