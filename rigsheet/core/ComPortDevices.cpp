/*
 * Translates port numbers into device names and, for the Linux scheme, detects serial port entries
 * with no hardware behind them. The factory functions fix the scheme and folders, on which both
 * queries then depend.
 */
#include "core/ComPortDevices.h"

#include "common/core/RegularFile.h"

#include <QDir>

#include <array>
#include <utility>

namespace rigsheet {

namespace {

// Blocks of 32 port numbers and the device name stem each maps to, from port 1.
constexpr int blockSize = 32;
// The order is part of the mapping: moving a stem would make existing port numbers mean other
// devices.
constexpr std::array<const char *, 3> linuxStems = {"ttyS", "ttyUSB", "ttyACM"};

} // namespace

ComPortDevices::ComPortDevices(Scheme scheme, QString folder, QString ttyClassFolder)
    : m_scheme(scheme)
    , m_folder(std::move(folder))
    , m_ttyClassFolder(std::move(ttyClassFolder))
{
}

ComPortDevices ComPortDevices::forThisPlatform()
{
#ifdef Q_OS_WIN
    return windows();
#else
    return linuxDevices();
#endif
}

ComPortDevices ComPortDevices::windows()
{
    return ComPortDevices(Scheme::Windows, QString());
}

ComPortDevices ComPortDevices::linuxDevices(const QString &deviceFolder, const QString &ttyClassFolder)
{
    return ComPortDevices(Scheme::Linux, deviceFolder, ttyClassFolder);
}

QString ComPortDevices::deviceFor(int port) const
{
    if (port < firstPort || port > lastPort)
        return {};
    if (m_scheme == Scheme::Windows)
        return QStringLiteral("COM%1").arg(port);
    // Port 35 gives block 34 / 32 = 1 and index 34 % 32 = 2, hence ttyUSB2.
    const int block = (port - firstPort) / blockSize;
    // The three stems cover ports 1 to 96; a higher one has no Linux name.
    if (block >= static_cast<int>(linuxStems.size()))
        return {};
    const int index = (port - firstPort) % blockSize;
    return QDir(m_folder).filePath(QLatin1String(linuxStems[static_cast<std::size_t>(block)]) + QString::number(index));
}

} // namespace rigsheet

namespace rigsheet {

bool ComPortDevices::isPlaceholder(int port) const
{
    // Only the first block maps to ttyS devices, the ones whose type is looked up below.
    if (m_scheme != Scheme::Linux || port < firstPort || port > blockSize)
        return false;
    // An attribute file of the kernel: a few bytes, though it claims a page.
    const QString type = QDir(m_ttyClassFolder).filePath(QStringLiteral("ttyS%1/type").arg(port - firstPort));
    const common::FileContents contents = common::readRegularFile(type, 64 * 1024);
    // An unreadable type proves nothing, so the port is not called a placeholder.
    if (contents.status != common::FileStatus::Ok)
        return false;
    bool isNumber = false;
    const int uart = contents.bytes.trimmed().toInt(&isNumber);
    // The kernel reports type 0 for an unknown UART. toInt() also returns 0 for text that is no
    // number, so isNumber must be tested too.
    return isNumber && uart == 0;
}

} // namespace rigsheet
