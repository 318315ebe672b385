#include "core/RawDataFolder.h"

#include "core/RawDataFolderListing.h"

#include "common/core/FileNameBytes.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

using raw_data_folder::endsWithRec;
using raw_data_folder::finished;

namespace {

qint64 nanosecondsOf(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// The last-write time of a name of the folder (links followed, as the load
// does), as the folder lists it: nothing for a folder or a file gone
// meanwhile, no time for one that cannot be looked at (a link that leads
// nowhere).
std::optional<QDateTime> lastWriteOf(int dirFd, const char *name)
{
    struct stat info {};
    if (::fstatat(dirFd, name, &info, 0) == 0) {
        if (S_ISDIR(info.st_mode))
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(nanosecondsOf(info.st_mtim) / 1000000, Qt::UTC);
    }
    if (errno != ENOENT || ::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0)
        return QDateTime();
    return std::nullopt;
}

} // namespace

// Read with the system's own calls: Qt's listing leaves out names that are
// not valid UTF-8, and such a file is a recording like any other.
RawDataFolderContents readRawDataFolder(const QString &folder, const QSet<QString> &known)
{
    RawDataFolderContents contents;
    const QByteArray path = common::fileNameBytes(folder);
    DIR *dir = path.isEmpty() ? nullptr : ::opendir(path.constData());
    if (!dir) {
        contents.status = path.isEmpty() || errno == ENOENT || errno == ENOTDIR
                              ? RawDataFolderContents::Status::Missing
                              : RawDataFolderContents::Status::Unreadable;
        return contents;
    }
    const int dirFd = ::dirfd(dir);
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        const char *name = entry->d_name;
        const std::size_t length = std::strlen(name);
        if (entry->d_type == DT_DIR || !endsWithRec(name, length))
            continue;
        RawDataFileInfo file{common::fileNameFromBytes(QByteArray::fromRawData(name, qsizetype(length))), QDateTime()};
        if (!known.contains(file.name)) {
            const std::optional<QDateTime> lastWrite = lastWriteOf(dirFd, name);
            if (!lastWrite)
                continue;
            file.lastWrite = *lastWrite;
        }
        contents.files.push_back(std::move(file));
    }
    const int error = errno;
    ::closedir(dir);
    return finished(std::move(contents), error == 0);
}

std::optional<RawDataFileInfo> readRawDataFile(const QString &folder, const QString &name)
{
    const QByteArray bytes = common::fileNameBytes(name);
    if (!endsWithRec(bytes.constData(), std::size_t(bytes.size())))
        return std::nullopt;
    const std::optional<QDateTime> lastWrite =
        lastWriteOf(AT_FDCWD, QByteArray(common::fileNameBytes(folder) + '/' + bytes).constData());
    if (!lastWrite)
        return std::nullopt;
    return RawDataFileInfo{name, *lastWrite};
}

RawDataFolderStamp rawDataFolderStamp(const QString &folder)
{
    RawDataFolderStamp stamp;
    const QByteArray path = common::fileNameBytes(folder);
    struct stat info {};
    if (path.isEmpty() || ::stat(path.constData(), &info) != 0) {
        stamp.known = path.isEmpty() || errno == ENOENT || errno == ENOTDIR;
        return stamp;
    }
    stamp.known = true;
    stamp.exists = true;
    stamp.modified = nanosecondsOf(info.st_mtim);
    stamp.changed = nanosecondsOf(info.st_ctim);
    stamp.identity = quint64(info.st_ino) * 31 + quint64(info.st_dev);
    return stamp;
}
