#include "common/core/RegularFile.h"

#include "common/core/FileNameBytes.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#ifdef Q_OS_WIN
#include <QDir>

#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace common {

RegularFile::~RegularFile() { close(); }

RegularFile::RegularFile(RegularFile &&other) noexcept { *this = std::move(other); }

RegularFile &RegularFile::operator=(RegularFile &&other) noexcept
{
    if (this != &other) {
        close();
        m_size = std::exchange(other.m_size, 0);
        m_position = std::exchange(other.m_position, 0);
        m_identity = std::exchange(other.m_identity, 0);
#ifdef Q_OS_WIN
        m_handle = std::exchange(other.m_handle, nullptr);
#else
        m_fd = std::exchange(other.m_fd, -1);
#endif
    }
    return *this;
}

qint64 RegularFile::readAll(char *data)
{
    qint64 total = 0;
    for (;;) {
        const qint64 got = read(data + total, m_size - m_position);
        if (got < 0)
            return -1;
        if (got == 0)
            return total;
        total += got;
    }
}

#ifdef Q_OS_WIN

FileStatus RegularFile::open(const QString &path)
{
    close();
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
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
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
        CloseHandle(handle);
        return FileStatus::NotRegular;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(handle, &info))
        m_identity = (quint64(info.nFileIndexHigh) << 32 | info.nFileIndexLow) ^ info.dwVolumeSerialNumber;
    m_handle = handle;
    m_size = size.QuadPart;
    m_position = 0;
    return FileStatus::Ok;
}

bool RegularFile::seek(qint64 offset)
{
    LARGE_INTEGER to{};
    to.QuadPart = offset;
    if (!m_handle || offset < 0 || offset > m_size || !SetFilePointerEx(m_handle, to, nullptr, FILE_BEGIN))
        return false;
    m_position = offset;
    return true;
}

bool RegularFile::isOpen() const { return m_handle != nullptr; }

void RegularFile::close()
{
    if (m_handle)
        CloseHandle(m_handle);
    m_handle = nullptr;
    m_size = m_position = 0;
    m_identity = 0;
}

qint64 RegularFile::read(char *data, qint64 maxBytes)
{
    if (!m_handle)
        return -1;
    const qint64 wanted = std::min(maxBytes, m_size - m_position);
    if (wanted <= 0)
        return 0;
    DWORD got = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<qint64>(wanted, 1 << 30));
    if (!ReadFile(m_handle, data, chunk, &got, nullptr))
        return -1;
    m_position += got;
    return got;
}

#else

namespace {

FileStatus statusOfErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileStatus::Missing;
    default:
        return FileStatus::Unreadable;
    }
}

} // namespace

FileStatus RegularFile::open(const QString &path)
{
    close();
    const QByteArray name = fileNameBytes(path);
    if (name.isEmpty())
        return FileStatus::Missing;
    // Look before opening: opening a device can have effects of its own.
    struct stat before {};
    if (::stat(name.constData(), &before) != 0)
        return statusOfErrno(errno);
    if (!S_ISREG(before.st_mode))
        return FileStatus::NotRegular;
    // Non-blocking, so that a FIFO swapped in after the look cannot hang open().
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return statusOfErrno(errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return FileStatus::NotRegular;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_size = opened.st_size;
    m_position = 0;
    m_identity = quint64(opened.st_ino) * 31 + quint64(opened.st_dev);
    return FileStatus::Ok;
}

bool RegularFile::seek(qint64 offset)
{
    if (m_fd < 0 || offset < 0 || offset > m_size || ::lseek(m_fd, offset, SEEK_SET) != offset)
        return false;
    m_position = offset;
    return true;
}

bool RegularFile::isOpen() const { return m_fd >= 0; }

void RegularFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = m_position = 0;
    m_identity = 0;
}

qint64 RegularFile::read(char *data, qint64 maxBytes)
{
    if (m_fd < 0)
        return -1;
    const qint64 wanted = std::min(maxBytes, m_size - m_position);
    if (wanted <= 0)
        return 0;
    // Large reads in pieces the kernel takes in one call.
    const auto chunk = static_cast<std::size_t>(std::min<qint64>(wanted, qint64(1) << 30));
    ssize_t got = -1;
    do {
        got = ::read(m_fd, data, chunk);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return -1;
    m_position += got;
    return got;
}

#endif

FileContents readRegularFile(const QString &path, qint64 maxBytes)
{
    FileContents contents;
    RegularFile file;
    contents.status = file.open(path);
    if (contents.status != FileStatus::Ok)
        return contents;
    if (file.size() > maxBytes || file.size() > std::numeric_limits<qsizetype>::max()) {
        contents.status = FileStatus::TooLarge;
        return contents;
    }
    try {
        QByteArray bytes(static_cast<qsizetype>(file.size()), Qt::Uninitialized);
        const qint64 got = file.readAll(bytes.data());
        if (got < 0) {
            contents.status = FileStatus::Unreadable;
            return contents;
        }
        bytes.truncate(static_cast<qsizetype>(got));
        contents.bytes = std::move(bytes);
    } catch (const std::bad_alloc &) {
        contents.status = FileStatus::TooLarge;
    }
    return contents;
}

} // namespace common
