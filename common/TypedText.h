#pragma once

#include <QString>

class QKeyEvent;

namespace common {

// The printable text a key press types, the only text a key filter judges.
// Empty for keys that type no printable character: editing and control keys
// (an X11 Delete carries "\x7f", Backspace "\b", Enter "\r", Esc "\x1b") and
// every key held with Ctrl, Alt or Meta (Ctrl+A carries "\x01", Alt+5 may carry
// "5"); those are commands for the edit and pass the filter untouched.
QString typedText(const QKeyEvent &event);

// True for a key held with Ctrl, Alt or Meta: a command, never typing.
bool isCommandKey(const QKeyEvent &event);

} // namespace common
