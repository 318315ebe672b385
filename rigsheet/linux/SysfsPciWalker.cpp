/*
 * Lists PCI devices by reading a folder of sysfs entries and hands them one at a time to the
 * caller's function. The folder names are sorted by their parsed address, then each entry's vendor
 * id decides whether it is visited and which class it gets. The driver link supplies the service
 * name and the running flag. The walker stores only the folder's path, so each walk reads the
 * entries afresh.
 */
#include "linux/SysfsPciWalker.h"

#include "core/NuDaqBoardScan.h"

#include "common/core/RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace rigsheet {

namespace {

// Attribute files report a page as their size, whatever they hold.
constexpr qint64 attributeReadLimit = qint64(64) << 10;

// "0000:00:1f.3" -> {0, 0, 0x1f, 3}; nullopt for a name of another form.
std::optional<std::array<qulonglong, 4>> pciAddress(const QString &name)
{
    static const QRegularExpression form(
        QStringLiteral("^([0-9a-fA-F]+):([0-9a-fA-F]+):([0-9a-fA-F]+)\\.([0-9a-fA-F]+)$"));
    const QRegularExpressionMatch match = form.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    std::array<qulonglong, 4> parts{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        parts[i] = match.captured(i + 1).toULongLong(&ok, 16);
        // The pattern sets no limit on the digits, so a group too large for 64 bits ends up here.
        if (!ok)
            return std::nullopt;
    }
    return parts;
}

// Address order even where a domain number is wider than usual; names that
// are no address follow, by name.
bool addressLess(const QString &a, const QString &b)
{
    // Compared as text, "10000:00:00.0" would come before "ffff:00:00.0"; as numbers 0x10000
    // follows 0xffff. Names that differ only in the case or leading zeros of their digits have
    // equal addresses and fall through to the text comparison, which keeps the order definite.
    const auto addressA = pciAddress(a);
    const auto addressB = pciAddress(b);
    if (addressA && addressB && *addressA != *addressB)
        return *addressA < *addressB;
    if (addressA.has_value() != addressB.has_value())
        return addressA.has_value();
    return a < b;
}

std::optional<unsigned> readVendorId(const QString &deviceFolder)
{
    const common::FileContents contents =
        common::readRegularFile(QDir(deviceFolder).filePath(QStringLiteral("vendor")), attributeReadLimit);
    if (contents.status != common::FileStatus::Ok)
        return std::nullopt;
    bool ok = false;
    // Base 0 goes by the prefix: "0x144a" and its line end give 5194, while digits without a
    // prefix would be read as decimal.
    const unsigned id = QString::fromLatin1(contents.bytes.trimmed()).toUInt(&ok, 0);
    return ok ? std::optional<unsigned>(id) : std::nullopt;
}

} // namespace

SysfsPciWalker::SysfsPciWalker(QString devicesFolder)
    : m_devicesFolder(std::move(devicesFolder))
{
}

void SysfsPciWalker::walk(const std::function<void(const DeviceInstance &)> &visit) const
{
    const QDir devices(m_devicesFolder);
    // Left unsorted, as the order by name would be replaced in the next step anyway.
    QStringList names = devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Unsorted);
    std::sort(names.begin(), names.end(), addressLess);

    for (const QString &name : names) {
        const QString folder = devices.filePath(name);
        const std::optional<unsigned> vendor = readVendorId(folder);
        if (!vendor)
            continue;
        DeviceInstance device;
        if (*vendor == boardMakerVendorId)
            device.deviceClass = nuDaqDeviceClass;
        const QFileInfo driver(QDir(folder).filePath(QStringLiteral("driver")));
        // exists() follows the link, so a dangling one does not count as a bound driver.
        if (driver.isSymLink() && driver.exists()) {
            // The last part of the target is the name: a link to "../drivers/e1000e" gives
            // "e1000e".
            device.service = QFileInfo(driver.symLinkTarget()).fileName();
            device.running = true;
        }
        visit(device);
    }
}

std::shared_ptr<const DeviceWalker> machinePciWalker()
{
    return std::make_shared<SysfsPciWalker>();
}

} // namespace rigsheet
