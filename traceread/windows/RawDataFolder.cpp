/*
 * Lists the files of a folder whose names pass endsWithRec, looks up a single one, and takes a
 * stamp of the folder itself. All three work from directory entries and attributes, without
 * opening a data file. File infos carry write times converted to UTC, while the folder stamp keeps
 * raw ticks, which serve for comparing only.
 */
#include "core/RawDataFolder.h"

#include "core/RawDataFolderListing.h"

#include <QDir>

#include <windows.h>

using raw_data_folder::endsWithRec;
using raw_data_folder::finished;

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
    // Zero means that no time was recorded; it becomes an invalid QDateTime instead of a date in
    // 1601.
    if (ticks == 0)
        return QDateTime();
    // 10000 ticks make a millisecond: 116444736000010000 gives 1 ms after the epoch. Smaller
    // fractions are lost.
    return QDateTime::fromMSecsSinceEpoch((ticks - kUnixEpochTicks) / 10000, Qt::UTC);
}

} // namespace

// One search gives each name with its attributes and last-write time.
RawDataFolderContents readRawDataFolder(const QString &folder, const QSet<QString> &known)
{
    RawDataFolderContents contents;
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
        // Means something only when the attributes call failed, and is read before another call
        // can replace it.
        const DWORD error = GetLastError();
        // A path that exists but is no folder counts as missing too; a refusal such as access
        // denied counts as unreadable.
        const bool missing = attributes == INVALID_FILE_ATTRIBUTES
                                 ? error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                                 : !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        contents.status = missing ? RawDataFolderContents::Status::Missing : RawDataFolderContents::Status::Unreadable;
        return contents;
    }
    do {
        const std::size_t length = wcslen(found.cFileName);
        // In a do-while loop, continue goes on to the condition, so the search still advances past
        // a skipped entry.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !endsWithRec(found.cFileName, length))
            continue;
        RawDataFileInfo file{QString::fromWCharArray(found.cFileName, qsizetype(length)), QDateTime()};
        // A file whose name is in known comes back with a null time, which here means not read.
        if (!known.contains(file.name))
            file.lastWrite = utcOf(found.ftLastWriteTime);
        contents.files.push_back(std::move(file));
    } while (FindNextFileW(search, &found));
    // Read before FindClose, which may overwrite it. Only ERROR_NO_MORE_FILES marks a complete
    // listing; after another error the files found so far go to finished() with false.
    const DWORD error = GetLastError();
    FindClose(search);
    return finished(std::move(contents), error == ERROR_NO_MORE_FILES);
}

std::optional<RawDataFileInfo> readRawDataFile(const QString &folder, const QString &name)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const std::wstring text = name.toStdWString();
    // The name is tested first, so one that does not match costs no file system call.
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
        // An absent folder is a definite answer: known is true while exists keeps its default.
        // Other errors leave the state unknown.
        stamp.known = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return stamp;
    }
    stamp.known = true;
    stamp.exists = true;
    stamp.modified = ticksOf(data.ftLastWriteTime);
    // The creation time goes into changed and the attribute bits into identity, both from the same
    // query as the write time.
    stamp.changed = ticksOf(data.ftCreationTime);
    stamp.identity = data.dwFileAttributes;
    return stamp;
}
