/*
 * Replaces a file on Windows by writing a temporary one beside it and moving that over the target.
 * create refuses unsuitable targets and opens the temporary file, write fills it, and
 * replaceTarget flushes, closes and moves it. The target is untouched until that move, and an
 * object destroyed without a successful move deletes its temporary file.
 */
#include "common/core/ReplacementFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <utility>

#include <windows.h>

namespace common {

namespace {

// The system's text for an error code, without its closing full stop.
QString systemReason(DWORD error)
{
    wchar_t *text = nullptr;
    // With ALLOCATE_BUFFER the system stores a buffer of its own in text, hence the cast of the
    // pointer's address and the LocalFree below.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = length > 0 ? QString::fromWCharArray(text, int(length)).trimmed()
                                : QStringLiteral("Error %1").arg(error);
    if (text)
        LocalFree(text);
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

// The pointer is good only while the string lives unchanged.
const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

class Win32ReplacementFile final : public ReplacementFile
{
public:
    Win32ReplacementFile(QString target, QString temporary, HANDLE handle)
        : m_target(std::move(target)), m_temporary(std::move(temporary)), m_handle(handle)
    {
    }

    ~Win32ReplacementFile() override
    {
        // Closed before deleting: the handle was opened without sharing, so the file cannot be
        // deleted while it is open.
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
        if (!m_replaced)
            DeleteFileW(wide(m_temporary));
    }

    bool write(const char *data, qint64 size, QString &reason) override
    {
        constexpr qint64 kMostAtOnce = qint64(1) << 30;
        while (size > 0) {
            DWORD written = 0;
            // A write of 0 bytes counts as failure, or the loop would never end. It may leave no
            // error code, and is then reported as a full disk.
            if (!WriteFile(m_handle, data, DWORD(std::min(size, kMostAtOnce)), &written, nullptr) || written == 0) {
                const DWORD error = GetLastError();
                reason = systemReason(error != ERROR_SUCCESS ? error : ERROR_DISK_FULL);
                return false;
            }
            data += written;
            size -= written;
        }
        return true;
    }

    bool replaceTarget(QString &reason) override
    {
        // Taking the handle out of the member keeps the destructor from closing it a second time.
        const HANDLE handle = std::exchange(m_handle, INVALID_HANDLE_VALUE);
        DWORD error = FlushFileBuffers(handle) ? ERROR_SUCCESS : GetLastError();
        // The handle is closed even when flushing failed, but the earlier error is the one
        // reported.
        if (!CloseHandle(handle) && error == ERROR_SUCCESS)
            error = GetLastError();
        if (error == ERROR_SUCCESS
            && !MoveFileExW(wide(m_temporary), wide(m_target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            error = GetLastError();
        if (error != ERROR_SUCCESS) {
            reason = systemReason(error);
            return false;
        }
        // From here on the temporary name is gone, and the destructor must not delete by it.
        m_replaced = true;
        return true;
    }

private:
    QString m_target;
    QString m_temporary;
    HANDLE m_handle;
    bool m_replaced = false;
};

} // namespace

std::unique_ptr<ReplacementFile> ReplacementFile::create(const QString &targetName, const FileAccess &,
                                                         QString &reason)
{
    const QFileInfo info(targetName);
    const QString target = QDir::toNativeSeparators(info.absoluteFilePath());
    const DWORD attributes = GetFileAttributesW(wide(target));
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            reason = QStringLiteral("Is a directory");
            return nullptr;
        }
        // A read-only file is not replaced either.
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            reason = systemReason(ERROR_ACCESS_DENIED);
            return nullptr;
        }
    }

    // The same folder keeps the move within one volume. Cutting the name to 200 leaves room for
    // two dots and up to 13 base-36 digits, 215 in all, below the usual limit of 255.
    const QString stem = QDir::toNativeSeparators(info.absolutePath()) + QLatin1String("\\.")
                         + info.fileName().left(200) + QLatin1Char('.');
    QString temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 16 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = stem + QString::number(QRandomGenerator::system()->generate64(), 36);
        // CREATE_NEW fails if the name is taken, so no existing file is overwritten.
        handle = CreateFileW(wide(temporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        // Only a taken name is worth another try, up to 16 in all; success and other errors end
        // the loop.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    if (handle == INVALID_HANDLE_VALUE) {
        reason = systemReason(error);
        return nullptr;
    }
    return std::make_unique<Win32ReplacementFile>(target, temporary, handle);
}

} // namespace common
