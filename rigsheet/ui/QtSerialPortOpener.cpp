#include "ui/QtSerialPortOpener.h"

#include <QFileInfo>
#include <QSerialPort>

namespace rigsheet {

SerialOpenOutcome QtSerialPortOpener::tryOpen(const QString &deviceName) const
{
#ifndef Q_OS_WIN
    // Most numbers have no device behind them: a look at the folder spares the
    // lock file that every open attempt creates and removes.
    if (!QFileInfo::exists(deviceName))
        return SerialOpenOutcome::NoDevice;
#endif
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

} // namespace rigsheet
