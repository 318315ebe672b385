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
    // The Linux mapping in `deviceFolder`, with the kernel's tty class in
    // `ttyClassFolder` (tests use temporary folders for both).
    static ComPortDevices linuxDevices(const QString &deviceFolder = QStringLiteral("/dev"),
                                       const QString &ttyClassFolder = QStringLiteral("/sys/class/tty"));

    // The device name of port `port`, or the empty text when no device can
    // stand behind that number (also outside 1..256).
    QString deviceFor(int port) const;

    // True when the system says no port stands behind the number although a
    // device node does: a ttySn whose tty class gives the UART type 0. Such
    // placeholders exist for every ttySn the kernel reserves; USB and ACM
    // nodes exist only with their hardware. False when the class cannot be
    // read, and always on Windows.
    bool isPlaceholder(int port) const;

private:
    enum class Scheme { Windows, Linux };
    ComPortDevices(Scheme scheme, QString folder, QString ttyClassFolder = {});

    Scheme m_scheme;
    QString m_folder;
    QString m_ttyClassFolder;
};

} // namespace rigsheet
