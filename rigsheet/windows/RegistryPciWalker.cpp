#include "windows/RegistryPciWalker.h"

#include "core/NuDaqBoardScan.h"

#include "common/core/AppError.h"

#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace rigsheet {

namespace {

// A key opened for reading, closed when it goes.
class ReadKey
{
public:
    ReadKey(HKEY parent, const QString &name)
    {
        const std::wstring wide = name.toStdWString();
        if (::RegOpenKeyExW(parent, wide.c_str(), 0, KEY_READ, &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~ReadKey()
    {
        if (m_key)
            ::RegCloseKey(m_key);
    }
    ReadKey(const ReadKey &) = delete;
    ReadKey &operator=(const ReadKey &) = delete;

    explicit operator bool() const { return m_key != nullptr; }
    HKEY handle() const { return m_key; }

    QStringList subkeys() const
    {
        QStringList names;
        // Key names are at most 255 characters.
        wchar_t name[256];
        for (DWORD index = 0;; ++index) {
            DWORD length = 256;
            const LONG result = ::RegEnumKeyExW(m_key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (result == ERROR_NO_MORE_ITEMS)
                break;
            if (result == ERROR_SUCCESS)
                names << QString::fromWCharArray(name, static_cast<int>(length));
            else if (result != ERROR_MORE_DATA)
                break;
        }
        return names;
    }

    // The string value `name`; nullopt when there is none. Throws when the
    // value holds something else than a string.
    std::optional<QString> string(const QString &name) const
    {
        const std::wstring wide = name.toStdWString();
        DWORD type = 0;
        DWORD bytes = 0;
        if (::RegQueryValueExW(m_key, wide.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
            return std::nullopt;
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            throw common::AppError(QStringLiteral("Invalid data type for '%1'").arg(name));
        std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        if (::RegQueryValueExW(m_key, wide.c_str(), nullptr, &type, reinterpret_cast<BYTE *>(text.data()), &size)
            != ERROR_SUCCESS)
            return std::nullopt;
        // The stored string may or may not end in its terminator.
        return QString::fromWCharArray(text.data());
    }

private:
    HKEY m_key = nullptr;
};

} // namespace

RegistryPciWalker::RegistryPciWalker(HKEY root, QString keyPath)
    : m_root(root)
    , m_keyPath(std::move(keyPath))
{
}

void RegistryPciWalker::walk(const std::function<void(const DeviceInstance &)> &visit) const
{
    const ReadKey pci(m_root, m_keyPath);
    if (!pci)
        return;
    for (const QString &kind : pci.subkeys()) {
        const ReadKey kindKey(pci.handle(), kind);
        if (!kindKey)
            continue;
        for (const QString &instance : kindKey.subkeys()) {
            const ReadKey instanceKey(kindKey.handle(), instance);
            if (!instanceKey)
                continue;
            DeviceInstance device;
            device.deviceClass = instanceKey.string(QStringLiteral("Class")).value_or(QString());
            // Only the scan's own boards have their service read, as the scan of
            // the registry always did: another device's odd value stops nothing.
            if (device.deviceClass.toLower() == nuDaqDeviceClass.toLower()) {
                device.service = instanceKey.string(QStringLiteral("Service")).value_or(QString());
                device.running = bool(ReadKey(instanceKey.handle(), QStringLiteral("Control")));
            }
            visit(device);
        }
    }
}

std::shared_ptr<const DeviceWalker> machinePciWalker()
{
    return std::make_shared<RegistryPciWalker>();
}

} // namespace rigsheet
