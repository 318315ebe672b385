#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace rigsheet {

// One device instance of the machine's PCI bus as the board scan sees it.
struct DeviceInstance
{
    QString deviceClass;   // the class text the scan searches for
    QString service;       // the driver serving the device; empty when none
    bool running = false;  // the system runs the device at the moment
};

// Lists the PCI device instances of the machine, read only. Walkers differ by
// platform; the scan depends on this interface alone.
class DeviceWalker
{
public:
    virtual ~DeviceWalker() = default;

    // Calls `visit` once per device instance, in an order that stays the same
    // from one walk to the next. Instances that cannot be read are skipped
    // silently. A value of the wrong type throws common::AppError
    // "Invalid data type for '<value name>'", which ends the walk there.
    virtual void walk(const std::function<void(const DeviceInstance &)> &visit) const = 0;
};

// The walker over the machine's own PCI devices, from the platform's folder.
std::shared_ptr<const DeviceWalker> machinePciWalker();

} // namespace rigsheet
