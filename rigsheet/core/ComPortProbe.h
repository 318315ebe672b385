#pragma once

#include "core/ComPortDevices.h"
#include "core/SerialPortOpener.h"

#include <QList>

namespace rigsheet {

// Finds the COM ports of the machine, once at start. A device node that the
// system marks as a placeholder without a port behind it is absent and never
// opened. Otherwise a port is present when its device opens, or when the open
// is refused because another program holds it or access is denied; a number
// without a device, or whose open fails any other way, is absent. Nothing is
// reported to the operator.
class ComPortProbe
{
public:
    // `opener` must outlive the probe.
    ComPortProbe(const SerialPortOpener &opener, ComPortDevices devices);

    bool isPresent(int port) const;
    // The present ports among 1..256, ascending.
    QList<int> presentPorts() const;

private:
    const SerialPortOpener &m_opener;
    ComPortDevices m_devices;
};

} // namespace rigsheet
