#pragma once

#include "core/SerialPortOpener.h"

namespace rigsheet {

// Opens serial devices through Qt Serial Port. A refusal for lack of rights,
// a busy device or a port locked by another program counts as AccessDenied;
// something that is no terminal (a plain file, a folder) as Failed.
class QtSerialPortOpener final : public SerialPortOpener
{
public:
    SerialOpenOutcome tryOpen(const QString &deviceName) const override;
};

} // namespace rigsheet
