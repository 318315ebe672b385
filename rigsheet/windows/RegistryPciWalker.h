#pragma once

#include "core/DeviceWalker.h"

#include <QString>

#include <windows.h>

namespace rigsheet {

// The PCI device instances the Windows registry lists below
// HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Enum\PCI: one key per device
// kind, below it one key per instance, in the order the registry gives them.
// An instance's class is its "Class" string; only for a "NUDAQ" instance is
// its "Service" string read (empty when missing) and is it running when it
// has the subkey "Control". Keys are opened for reading only; one that cannot
// be opened is skipped. "Class" or "Service" holding no string throws.
class RegistryPciWalker final : public DeviceWalker
{
public:
    // Tests give a key of their own in place of the machine's.
    explicit RegistryPciWalker(HKEY root = HKEY_LOCAL_MACHINE,
                               QString keyPath = QStringLiteral("SYSTEM\\CurrentControlSet\\Enum\\PCI"));

    void walk(const std::function<void(const DeviceInstance &)> &visit) const override;

private:
    HKEY m_root;
    QString m_keyPath;
};

} // namespace rigsheet
