#include "windows/Win32SerialPortOpener.h"

#include <windows.h>

namespace rigsheet {

SerialOpenOutcome Win32SerialPortOpener::tryOpen(const QString &deviceName) const
{
    // The device namespace reaches COM10 and above, which the plain name does not.
    const std::wstring path = (QStringLiteral("\\\\.\\") + deviceName).toStdWString();
    const HANDLE port = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (port != INVALID_HANDLE_VALUE) {
        ::CloseHandle(port);
        return SerialOpenOutcome::Opened;
    }
    switch (::GetLastError()) {
    case ERROR_ACCESS_DENIED:
    // Wine reports a port another program holds as a sharing violation.
    case ERROR_SHARING_VIOLATION:
        return SerialOpenOutcome::AccessDenied;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return SerialOpenOutcome::NoDevice;
    default:
        return SerialOpenOutcome::Failed;
    }
}

std::shared_ptr<const SerialPortOpener> systemSerialPortOpener()
{
    return std::make_shared<Win32SerialPortOpener>();
}

} // namespace rigsheet
