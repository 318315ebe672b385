/*
 * The Win32 side of RegularFile: open checks what a path leads to and records handle, size and
 * position, and the small handle functions seek, read and close on that handle. The members are
 * set only once every refusal is past.
 */
#include "common/core/RegularFile.h"

#include <QDir>

#include <algorithm>

#include <windows.h>

namespace common {

FileStatus RegularFile::open(const QString &path)
{
    close();
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // A missing folder on the way counts as a missing file; other errors mean it is there but
        // out of reach.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileStatus::Missing
                                                                                : FileStatus::Unreadable;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileStatus::NotRegular;
    // Shared with writers and with renaming and deleting: the acquisition
    // program goes on appending to a recording while it is read, and may
    // rotate it. Reads stay within the size at opening all the same.
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return FileStatus::Unreadable;
    LARGE_INTEGER size{};
    // Asked of the open handle, since attributes alone do not tell a device or pipe from a disk
    // file.
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
        CloseHandle(handle);
        return FileStatus::NotRegular;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // Volume and file index identify the file whatever its name; failing to get them does not fail
    // the opening.
    if (GetFileInformationByHandle(handle, &info))
        m_identity = (quint64(info.nFileIndexHigh) << 32 | info.nFileIndexLow) ^ info.dwVolumeSerialNumber;
    m_handle = qintptr(handle);
    m_size = size.QuadPart;
    m_position = 0;
    return FileStatus::Ok;
}

bool RegularFile::seekHandle(qint64 offset)
{
    LARGE_INTEGER to{};
    to.QuadPart = offset;
    return SetFilePointerEx(HANDLE(m_handle), to, nullptr, FILE_BEGIN);
}

void RegularFile::closeHandle()
{
    CloseHandle(HANDLE(m_handle));
}

qint64 RegularFile::readHandle(char *data, qint64 bytes)
{
    DWORD got = 0;
    // ReadFile counts in 32 bits, so a request for 3 GiB yields at most 1 GiB per call.
    const DWORD chunk = static_cast<DWORD>(std::min<qint64>(bytes, 1 << 30));
    if (!ReadFile(HANDLE(m_handle), data, chunk, &got, nullptr))
        return -1;
    return got;
}

} // namespace common
