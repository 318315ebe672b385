#pragma once

#include "core/DeviceWalker.h"

#include "common/core/AppError.h"

#include <QList>

#include <utility>

// A device walker over a fixed list of PCI device instances. At position
// `failAt` it throws instead the error of a value that is not a string, naming
// the value `failingValue`.
class ListedDevices final : public rigsheet::DeviceWalker
{
public:
    explicit ListedDevices(QList<rigsheet::DeviceInstance> devices, int failAt = -1,
                           QString failingValue = QStringLiteral("Service"))
        : m_devices(std::move(devices)), m_failAt(failAt), m_failingValue(std::move(failingValue))
    {
    }

    void walk(const std::function<void(const rigsheet::DeviceInstance &)> &visit) const override
    {
        for (int i = 0; i < m_devices.size(); ++i) {
            if (i == m_failAt)
                throw common::AppError(QStringLiteral("Invalid data type for '%1'").arg(m_failingValue));
            visit(m_devices.at(i));
        }
    }

private:
    QList<rigsheet::DeviceInstance> m_devices;
    int m_failAt;
    QString m_failingValue;
};
