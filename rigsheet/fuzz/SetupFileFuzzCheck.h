#pragma once

#include <QByteArray>
#include <QString>

namespace rigsheet {

// Runs one input through the INI reader, the set-up loader and saver and the
// switch-box reader, and checks what must hold for any input. Returns the
// broken rule, or the empty text.
QString checkSetupFileInput(const QByteArray &bytes);

} // namespace rigsheet
