#include "linux/QtSerialPortOpener.h"

#include <QFile>
#include <QSerialPort>

#include <optional>

#include <cerrno>
#include <sys/stat.h>

namespace rigsheet {

namespace {

// Most numbers have no device node. Qt Serial Port takes and syncs a lock
// file before it even looks at a device, some milliseconds each, so a look at
// the node answers those first, without opening anything: each open of a
// real port pulses its DTR line, so the port is opened once, by Qt Serial Port.
std::optional<SerialOpenOutcome> quickAnswer(const QString &deviceName)
{
    const QByteArray path = QFile::encodeName(deviceName);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? SerialOpenOutcome::NoDevice : SerialOpenOutcome::Failed;
    // Only a character device can be a serial port; a file refused for its
    // mode must not count as a port held by someone else.
    if (!S_ISCHR(status.st_mode))
        return SerialOpenOutcome::Failed;
    return std::nullopt;
}

} // namespace

SerialOpenOutcome QtSerialPortOpener::tryOpen(const QString &deviceName) const
{
    if (const std::optional<SerialOpenOutcome> answer = quickAnswer(deviceName))
        return *answer;
    // The port answers; Qt Serial Port then also sees a lock held by another program.
    QSerialPort port;
    port.setPortName(deviceName);
    if (port.open(QIODevice::ReadWrite)) {
        port.close();
        return SerialOpenOutcome::Opened;
    }
    switch (port.error()) {
    case QSerialPort::PermissionError:
        return SerialOpenOutcome::AccessDenied;
    case QSerialPort::DeviceNotFoundError:
        return SerialOpenOutcome::NoDevice;
    default:
        return SerialOpenOutcome::Failed;
    }
}

std::shared_ptr<const SerialPortOpener> systemSerialPortOpener()
{
    return std::make_shared<QtSerialPortOpener>();
}

} // namespace rigsheet
