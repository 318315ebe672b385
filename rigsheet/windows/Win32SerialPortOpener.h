#pragma once

#include "core/SerialPortOpener.h"

namespace rigsheet {

// Opens "COMn" as the device \\.\COMn with the Win32 file API, for reading
// and writing, shared with nobody, and closes it at once. ERROR_ACCESS_DENIED
// (the port is held by another program) counts as AccessDenied; a name the
// system does not know as NoDevice.
class Win32SerialPortOpener final : public SerialPortOpener
{
public:
    SerialOpenOutcome tryOpen(const QString &deviceName) const override;
};

} // namespace rigsheet
