#pragma once

#ifdef _WIN32
#include <QString>

#include <iterator>

#include <windows.h>

namespace common::test {

// What Windows says for an error code (Wine has texts of its own), without
// the closing full stop, as the operator reads it after a file's name.
inline QString windowsReason(DWORD error)
{
    wchar_t text[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        text, DWORD(std::size(text)), nullptr);
    QString reason = QString::fromWCharArray(text, int(length)).trimmed();
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

} // namespace common::test
#endif
