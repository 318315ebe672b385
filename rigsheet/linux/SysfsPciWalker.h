#pragma once

#include "core/DeviceWalker.h"

#include <QString>

namespace rigsheet {

// The PCI devices of a Linux machine as sysfs lists them, one folder per
// device named by its address. A device whose "vendor" file holds the board
// maker's PCI vendor id 0x144A has the class "NUDAQ" (others have no class
// text); its service is the name of the driver its "driver" link points to,
// and it runs when such a driver is bound. Devices come in address order.
// Only reads; a device whose vendor cannot be read is skipped.
class SysfsPciWalker final : public DeviceWalker
{
public:
    static constexpr unsigned boardMakerVendorId = 0x144A;

    // `devicesFolder` is /sys/bus/pci/devices on a real machine.
    explicit SysfsPciWalker(QString devicesFolder = QStringLiteral("/sys/bus/pci/devices"));

    void walk(const std::function<void(const DeviceInstance &)> &visit) const override;

private:
    QString m_devicesFolder;
};

} // namespace rigsheet
