#pragma once

#include <QString>

namespace rigsheet {

// Which serial device stands behind COM port number n (1 to 256).
//
// Windows: "COMn". Linux has no COM numbers, so a fixed mapping in a device
// folder (normally /dev) stands in for them:
//   1 - 32   ttyS0   - ttyS31    (on-board and PCI serial ports)
//   33 - 64  ttyUSB0 - ttyUSB31  (USB serial adapters)
//   65 - 96  ttyACM0 - ttyACM31  (USB modem-class devices)
//   97 - 256 no device
class ComPortDevices
{
public:
    static constexpr int firstPort = 1;
    static constexpr int lastPort = 256;

    // The mapping of the platform the program runs on.
    static ComPortDevices forThisPlatform();
    static ComPortDevices windows();
    // The Linux mapping in `deviceFolder` (tests use a temporary folder).
    static ComPortDevices linuxDevices(const QString &deviceFolder = QStringLiteral("/dev"));

    // The device name of port `port`, or the empty text when no device can
    // stand behind that number (also outside 1..256).
    QString deviceFor(int port) const;

private:
    enum class Scheme { Windows, Linux };
    ComPortDevices(Scheme scheme, QString folder);

    Scheme m_scheme;
    QString m_folder;
};

} // namespace rigsheet
