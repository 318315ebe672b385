#include "common/TypedText.h"

#include <QKeyEvent>

#include <algorithm>

namespace common {

bool isCommandKey(const QKeyEvent &event)
{
    return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != Qt::NoModifier;
}

QString typedText(const QKeyEvent &event)
{
    const QString text = event.text();
    if (text.isEmpty() || isCommandKey(event))
        return {};
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); }) ? text : QString();
}

} // namespace common
