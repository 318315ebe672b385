#include "core/RawDataFolder.h"

#include "common/core/FileNameBytes.h"

#ifdef Q_OS_WIN
#include <QDirIterator>
#include <QFileInfo>
#else
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

#ifdef Q_OS_WIN

std::vector<RawDataFileInfo> findRawDataFiles(const QString &folder)
{
    std::vector<RawDataFileInfo> files;
    // Without QDir::CaseSensitive the name filter ignores letter case.
    QDirIterator it(folder, {QStringLiteral("*.rec")},
                    QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir())
            continue;
        files.push_back({info.fileName(), info.lastModified().toLocalTime()});
    }
    return files;
}

#else

namespace {

bool endsWithRec(const char *name)
{
    const std::size_t length = std::strlen(name);
    if (length < 4)
        return false;
    const char *suffix = name + length - 4;
    return suffix[0] == '.' && (suffix[1] | 0x20) == 'r' && (suffix[2] | 0x20) == 'e' && (suffix[3] | 0x20) == 'c';
}

} // namespace

// Read with the system's own calls: Qt's listing leaves out names that are
// not valid UTF-8, and such a file is a recording like any other.
std::vector<RawDataFileInfo> findRawDataFiles(const QString &folder)
{
    std::vector<RawDataFileInfo> files;
    const QByteArray path = common::fileNameBytes(folder);
    DIR *dir = path.isEmpty() ? nullptr : ::opendir(path.constData());
    if (!dir)
        return files;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (!endsWithRec(name))
            continue;
        struct stat info {};
        const bool known = ::fstatat(dirFd, name, &info, 0) == 0;   // follows links, as the load does
        if (known && S_ISDIR(info.st_mode))
            continue;
        QDateTime lastWrite;
        if (known)
            lastWrite = QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000);
        files.push_back({common::fileNameFromBytes(QByteArray(name)), lastWrite.toLocalTime()});
    }
    ::closedir(dir);
    return files;
}

#endif
