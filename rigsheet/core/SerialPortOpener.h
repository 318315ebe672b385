#pragma once

#include <QString>

#include <memory>

namespace rigsheet {

// How an attempt to open a serial device ended.
enum class SerialOpenOutcome {
    Opened,        // opened (and closed again at once)
    AccessDenied,  // there, but refused: held by another program, or no right to it
    NoDevice,      // nothing by that name
    Failed,        // any other failure (a device without hardware behind it, ...)
};

// Opens a serial device by name for reading and writing, exclusively, and
// closes it again at once. The real opener talks to the system's serial
// driver; tests supply their own.
class SerialPortOpener
{
public:
    virtual ~SerialPortOpener() = default;
    virtual SerialOpenOutcome tryOpen(const QString &deviceName) const = 0;
};

// The opener of the system's serial driver, from the platform's folder.
std::shared_ptr<const SerialPortOpener> systemSerialPortOpener();

} // namespace rigsheet
