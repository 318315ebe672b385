/*
 * Sorts key presses into typing and commands by the modifiers held and the text carried;
 * typedText() builds on isCommandKey().
 */
#include "common/TypedText.h"

#include <QKeyEvent>

#include <algorithm>

namespace common {

namespace {

bool isPrintable(const QString &text)
{
    // all_of() is true for an empty range, hence the separate test.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

} // namespace

bool isCommandKey(const QKeyEvent &event)
{
    // Shift is left out of the mask: Shift+A is typing.
    const Qt::KeyboardModifiers held = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Windows sends AltGr as Ctrl+Alt, with the character it types.
    if (held == (Qt::ControlModifier | Qt::AltModifier) && isPrintable(event.text()))
        return false;
    return held != Qt::NoModifier;
}

QString typedText(const QKeyEvent &event)
{
    const QString text = event.text();
    return !isCommandKey(event) && isPrintable(text) ? text : QString();
}

} // namespace common
