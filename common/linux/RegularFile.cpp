#include "common/core/RegularFile.h"

#include "common/core/FileNameBytes.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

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
    m_handle = fd;
    m_size = opened.st_size;
    m_position = 0;
    m_identity = quint64(opened.st_ino) * 31 + quint64(opened.st_dev);
    return FileStatus::Ok;
}

bool RegularFile::seekHandle(qint64 offset)
{
    return ::lseek(int(m_handle), offset, SEEK_SET) == offset;
}

void RegularFile::closeHandle()
{
    ::close(int(m_handle));
}

qint64 RegularFile::readHandle(char *data, qint64 bytes)
{
    // Large reads in pieces the kernel takes in one call.
    const auto chunk = static_cast<std::size_t>(std::min<qint64>(bytes, qint64(1) << 30));
    ssize_t got = -1;
    do {
        got = ::read(int(m_handle), data, chunk);
    } while (got < 0 && errno == EINTR);
    return got;
}

} // namespace common
