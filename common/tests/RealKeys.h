#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace common::test {

// A key press as a real keyboard sends it under X11: with the text it
// carries, which QTest's synthetic keys leave out for control keys.
struct RealKey
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

inline const RealKey deleteKey{Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f")};
inline const RealKey backspaceKey{Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")};
inline const RealKey enterKey{Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")};
inline const RealKey escapeKey{Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")};
inline const RealKey ctrlA{Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")};
inline const RealKey ctrlC{Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03")};
inline const RealKey ctrlV{Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")};
inline const RealKey ctrlX{Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18")};
inline const RealKey ctrlZ{Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a")};
inline const RealKey homeKey{Qt::Key_Home, Qt::NoModifier, QString()};

// A printable character typed without modifiers (Shift is part of typing).
inline RealKey typed(char c)
{
    const bool shifted = c == '+' || (c >= 'A' && c <= 'Z');
    const int key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    return {Qt::Key(key), shifted ? Qt::ShiftModifier : Qt::NoModifier, QString(QLatin1Char(c))};
}

// Presses and releases `key` on `widget` as the window system delivers it.
inline void press(QWidget *widget, const RealKey &key)
{
    QKeyEvent down(QEvent::KeyPress, key.key, key.modifiers, key.text);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key.key, key.modifiers, key.text);
    QCoreApplication::sendEvent(widget, &up);
}

inline void typeText(QWidget *widget, const char *text)
{
    for (const char *c = text; *c; ++c)
        press(widget, typed(*c));
}

} // namespace common::test
