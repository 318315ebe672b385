#include "core/ComPortDevices.h"

#include <QDir>

#include <array>
#include <utility>

namespace rigsheet {

namespace {

// Blocks of 32 port numbers and the device name stem each maps to, from port 1.
constexpr int blockSize = 32;
constexpr std::array<const char *, 3> linuxStems = {"ttyS", "ttyUSB", "ttyACM"};

} // namespace

ComPortDevices::ComPortDevices(Scheme scheme, QString folder)
    : m_scheme(scheme)
    , m_folder(std::move(folder))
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

ComPortDevices ComPortDevices::linuxDevices(const QString &deviceFolder)
{
    return ComPortDevices(Scheme::Linux, deviceFolder);
}

QString ComPortDevices::deviceFor(int port) const
{
    if (port < firstPort || port > lastPort)
        return {};
    if (m_scheme == Scheme::Windows)
        return QStringLiteral("COM%1").arg(port);
    const int block = (port - firstPort) / blockSize;
    if (block >= static_cast<int>(linuxStems.size()))
        return {};
    const int index = (port - firstPort) % blockSize;
    return QDir(m_folder).filePath(QLatin1String(linuxStems[static_cast<std::size_t>(block)]) + QString::number(index));
}

} // namespace rigsheet
