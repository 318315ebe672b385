#pragma once

#include <QString>

class QKeyEvent;

namespace common {

// The printable text a key press types. Empty for keys that type no
// printable character: editing and control keys (an X11 Delete carries
// "\x7f", Backspace "\b", Enter "\r", Esc "\x1b") and every key held with
// Ctrl, Alt or Meta (Ctrl+A carries "\x01", Alt+5 may carry "5"); those are
// commands for the edit. Ctrl+Alt with a printable character is AltGr as
// Windows sends it ("\u20ac" for AltGr+E): typing.
QString typedText(const QKeyEvent &event);

// True for a key held with Ctrl, Alt or Meta: a command, never typing; but
// not AltGr sent as Ctrl+Alt with its character.
bool isCommandKey(const QKeyEvent &event);

} // namespace common
