/*
 * Reads a file's size, write time and identity through one handle, so all three describe the same
 * file even if its name is replaced meanwhile. A failure gives the default stamp.
 */
#include "core/FileStamp.h"

#include <QDir>

#include <windows.h>

FileStamp fileStampOf(const QString &path)
{
    FileStamp stamp;
    // Opened for no access at all, shared with everybody: a writer notices nothing.
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    HANDLE handle = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return stamp;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(handle, &info)) {
        stamp.exists = true;
        stamp.size = qint64(quint64(info.nFileSizeHigh) << 32 | info.nFileSizeLow);
        stamp.modified = qint64(quint64(info.ftLastWriteTime.dwHighDateTime) << 32 | info.ftLastWriteTime.dwLowDateTime);
        // A file index is unique only within its volume, so the volume's serial number is mixed
        // in.
        stamp.identity = (quint64(info.nFileIndexHigh) << 32 | info.nFileIndexLow) ^ info.dwVolumeSerialNumber;
    }
    CloseHandle(handle);
    return stamp;
}
