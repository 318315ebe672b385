/*
 * Turns each port number into a device name, rules out placeholders, then lets one trial open
 * decide. Nothing is cached, so each call of presentPorts() probes the whole range again.
 */
#include "core/ComPortProbe.h"

#include <utility>

namespace rigsheet {

ComPortProbe::ComPortProbe(const SerialPortOpener &opener, ComPortDevices devices)
    : m_opener(opener)
    , m_devices(std::move(devices))
{
}

bool ComPortProbe::isPresent(int port) const
{
    const QString device = m_devices.deviceFor(port);
    if (device.isEmpty() || m_devices.isPlaceholder(port))
        return false;
    switch (m_opener.tryOpen(device)) {
    case SerialOpenOutcome::Opened:
    case SerialOpenOutcome::AccessDenied:
        return true;
    case SerialOpenOutcome::NoDevice:
    case SerialOpenOutcome::Failed:
        return false;
    }
    // A value that no case matches counts as absent.
    return false;
}

QList<int> ComPortProbe::presentPorts() const
{
    QList<int> ports;
    for (int port = ComPortDevices::firstPort; port <= ComPortDevices::lastPort; ++port) {
        if (isPresent(port))
            ports.append(port);
    }
    return ports;
}

} // namespace rigsheet
