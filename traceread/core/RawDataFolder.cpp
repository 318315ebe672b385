#include "core/RawDataFolder.h"

#include "common/core/FileNameBytes.h"

#ifdef Q_OS_WIN
#include <QDir>

#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

template <typename Char>
bool endsWithRec(const Char *name, std::size_t length)
{
    if (length < 4)
        return false;
    const Char *suffix = name + length - 4;
    return suffix[0] == '.' && (suffix[1] | 0x20) == 'r' && (suffix[2] | 0x20) == 'e' && (suffix[3] | 0x20) == 'c';
}

// A folder read only in part gives no files: those not read would seem gone.
RawDataFolderContents finished(RawDataFolderContents contents, bool complete)
{
    if (!complete)
        contents.files.clear();
    contents.status = complete ? RawDataFolderContents::Status::Read : RawDataFolderContents::Status::Unreadable;
    return contents;
}

} // namespace

#ifdef Q_OS_WIN

namespace {

// 100-nanosecond ticks from 1 January 1601 to 1 January 1970.
constexpr qint64 kUnixEpochTicks = 116444736000000000;

QDateTime utcOf(const FILETIME &time)
{
    const qint64 ticks = qint64(quint64(time.dwHighDateTime) << 32 | time.dwLowDateTime);
    if (ticks == 0)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch((ticks - kUnixEpochTicks) / 10000, Qt::UTC);
}

} // namespace

// One search gives each name with its attributes and last-write time.
RawDataFolderContents readRawDataFolder(const QString &folder, const QSet<QString> &known)
{
    RawDataFolderContents contents;
    const std::wstring pattern = QDir::toNativeSeparators(folder + QStringLiteral("/*")).toStdWString();
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder without a match has none to give: there, but empty.
        if (error == ERROR_FILE_NOT_FOUND)
            return finished(std::move(contents), true);
        contents.status = error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY
                              ? RawDataFolderContents::Status::Missing
                              : RawDataFolderContents::Status::Unreadable;
        return contents;
    }
    do {
        const std::size_t length = wcslen(found.cFileName);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !endsWithRec(found.cFileName, length))
            continue;
        RawDataFileInfo file{QString::fromWCharArray(found.cFileName, qsizetype(length)), QDateTime()};
        if (!known.contains(file.name))
            file.lastWrite = utcOf(found.ftLastWriteTime);
        contents.files.push_back(std::move(file));
    } while (FindNextFileW(search, &found));
    const DWORD error = GetLastError();
    FindClose(search);
    return finished(std::move(contents), error == ERROR_NO_MORE_FILES);
}

#else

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
            struct stat info {};
            if (::fstatat(dirFd, name, &info, 0) == 0) {   // follows links, as the load does
                if (S_ISDIR(info.st_mode))
                    continue;
                file.lastWrite = QDateTime::fromMSecsSinceEpoch(
                    qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000, Qt::UTC);
            } else if (errno == ENOENT && ::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                continue;   // gone since the folder was read
            }
        }
        contents.files.push_back(std::move(file));
    }
    const int error = errno;
    ::closedir(dir);
    return finished(std::move(contents), error == 0);
}

#endif
