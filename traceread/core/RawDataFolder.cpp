/*
 * Lists the .rec files of a folder with their last-write times, looks up a single such file, and
 * takes a stamp of the folder itself, once with the Windows API and once with POSIX calls. Both
 * listings skip folders they recognise, leave the time out for names in known, and end in
 * finished(), which passes the files on only if the reading reached its end. Throughout, a folder
 * that is not there is kept apart from one that could not be read, and the system's error code
 * decides which it is.
 */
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

// Char is wchar_t for Windows names and char for POSIX bytes. The length is checked first, as the
// suffix pointer would otherwise lie before the name.
template <typename Char>
bool endsWithRec(const Char *name, std::size_t length)
{
    if (length < 4)
        return false;
    const Char *suffix = name + length - 4;
    // Setting bit 0x20 turns an ASCII capital into its small letter, 'R' (0x52) into 'r' (0x72),
    // so .REC and .Rec match without any locale.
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

std::wstring nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

qint64 ticksOf(const FILETIME &time)
{
    return qint64(quint64(time.dwHighDateTime) << 32 | time.dwLowDateTime);
}

QDateTime utcOf(const FILETIME &time)
{
    const qint64 ticks = ticksOf(time);
    // Zero ticks mean no time was given; converting them would show a date in 1601.
    if (ticks == 0)
        return QDateTime();
    // 10000 ticks make a millisecond: 10000000 ticks past the epoch give 1000 ms.
    return QDateTime::fromMSecsSinceEpoch((ticks - kUnixEpochTicks) / 10000, Qt::UTC);
}

} // namespace

// One search gives each name with its attributes and last-write time.
RawDataFolderContents readRawDataFolder(const QString &folder, const QSet<QString> &known)
{
    RawDataFolderContents contents;
    // The pattern matches every entry; endsWithRec() does the choosing, as it does in
    // readRawDataFile(), so both agree on what counts.
    const std::wstring pattern = nativePath(folder + QStringLiteral("/*"));
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        // A folder without a match has none to give: there, but empty.
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return finished(std::move(contents), true);
        // The search's own errors differ from system to system: the folder itself tells.
        const DWORD attributes = GetFileAttributesW(nativePath(folder).c_str());
        const DWORD error = GetLastError();
        // A path that exists but is no folder counts as missing too. If the folder is there, the
        // failed search makes it unreadable.
        const bool missing = attributes == INVALID_FILE_ATTRIBUTES
                                 ? error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                                 : !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        contents.status = missing ? RawDataFolderContents::Status::Missing : RawDataFolderContents::Status::Unreadable;
        return contents;
    }
    // The opening call has already filled found with the first entry, so the body runs before
    // FindNextFileW().
    do {
        const std::size_t length = wcslen(found.cFileName);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !endsWithRec(found.cFileName, length))
            continue;
        RawDataFileInfo file{QString::fromWCharArray(found.cFileName, qsizetype(length)), QDateTime()};
        // A known name is still listed, only with an invalid time.
        if (!known.contains(file.name))
            file.lastWrite = utcOf(found.ftLastWriteTime);
        contents.files.push_back(std::move(file));
    } while (FindNextFileW(search, &found));
    // Read before FindClose(), which may overwrite it. Any code but ERROR_NO_MORE_FILES means the
    // listing broke off early.
    const DWORD error = GetLastError();
    FindClose(search);
    return finished(std::move(contents), error == ERROR_NO_MORE_FILES);
}

std::optional<RawDataFileInfo> readRawDataFile(const QString &folder, const QString &name)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const std::wstring text = name.toStdWString();
    // The order matters: the suffix test spares the system call for other names, and data holds
    // attributes only once the call has succeeded.
    if (!endsWithRec(text.c_str(), text.size())
        || !GetFileAttributesExW(nativePath(folder + QLatin1Char('/') + name).c_str(), GetFileExInfoStandard, &data)
        || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return RawDataFileInfo{name, utcOf(data.ftLastWriteTime)};
}

RawDataFolderStamp rawDataFolderStamp(const QString &folder)
{
    RawDataFolderStamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(nativePath(folder).c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        // These two codes are a definite answer, so the stamp is known without exists being set;
        // after any other error nothing can be said about the folder.
        stamp.known = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return stamp;
    }
    stamp.known = true;
    stamp.exists = true;
    stamp.modified = ticksOf(data.ftLastWriteTime);
    // Here changed is the creation time and identity the attributes, while the POSIX branch uses
    // the status change time and the inode; the time units differ as well. Stamps can only be
    // compared with others from the same platform.
    stamp.changed = ticksOf(data.ftCreationTime);
    stamp.identity = data.dwFileAttributes;
    return stamp;
}

#else

namespace {

qint64 nanosecondsOf(const timespec &time)
{
    // The seconds are widened before multiplying, so a 32-bit time_t cannot overflow.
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
    // ENOENT arises both when the name is gone and when a link's target is missing. The second
    // call does not follow links, so its success means the link itself is there and the file is
    // listed without a time. Other errors, such as a denied access, are treated alike.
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
        // An empty path never reaches opendir(), so it is tested before errno, which would then
        // hold an unrelated value.
        contents.status = path.isEmpty() || errno == ENOENT || errno == ENOTDIR
                              ? RawDataFolderContents::Status::Missing
                              : RawDataFolderContents::Status::Unreadable;
        return contents;
    }
    // The descriptor belongs to dir and is closed with it. Looking names up relative to it keeps
    // to the opened folder even if its path is renamed meanwhile.
    const int dirFd = ::dirfd(dir);
    for (;;) {
        // readdir() returns null both at the end and on failure, and only errno tells them apart.
        // It is cleared in each round because lastWriteOf() may have set it in the one before.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        const char *name = entry->d_name;
        const std::size_t length = std::strlen(name);
        // d_type spares a stat for plain folders. A link to a folder, or an entry of unknown type,
        // passes here and is sorted out by lastWriteOf() unless its name is known.
        if (entry->d_type == DT_DIR || !endsWithRec(name, length))
            continue;
        RawDataFileInfo file{common::fileNameFromBytes(QByteArray::fromRawData(name, qsizetype(length))), QDateTime()};
        if (!known.contains(file.name)) {
            const std::optional<QDateTime> lastWrite = lastWriteOf(dirFd, name);
            // Gone since it was listed, or a folder after all: skipped without making the listing
            // incomplete.
            if (!lastWrite)
                continue;
            file.lastWrite = *lastWrite;
        }
        contents.files.push_back(std::move(file));
    }
    // Saved before closedir(), which may change errno.
    const int error = errno;
    ::closedir(dir);
    return finished(std::move(contents), error == 0);
}

std::optional<RawDataFileInfo> readRawDataFile(const QString &folder, const QString &name)
{
    const QByteArray bytes = common::fileNameBytes(name);
    if (!endsWithRec(bytes.constData(), std::size_t(bytes.size())))
        return std::nullopt;
    // With AT_FDCWD a relative folder is taken from the current directory. The joined path is a
    // temporary that lives until the call returns.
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
        // As in the listing, an empty path is settled before errno is looked at.
        stamp.known = path.isEmpty() || errno == ENOENT || errno == ENOTDIR;
        return stamp;
    }
    stamp.known = true;
    stamp.exists = true;
    stamp.modified = nanosecondsOf(info.st_mtim);
    stamp.changed = nanosecondsOf(info.st_ctim);
    // Inode and device are mixed into one number, so a folder replaced under the same name
    // normally shows a new identity. Inode 10 on device 2 gives 312; different pairs can still
    // coincide, and unsigned overflow merely wraps.
    stamp.identity = quint64(info.st_ino) * 31 + quint64(info.st_dev);
    return stamp;
}

#endif
