#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// A raw data file found in a folder.
struct RawDataFileInfo
{
    QString name;           // without folder; bytes that are no UTF-8 held (common/core/FileNameBytes.h)
    QDateTime lastWrite;    // in UTC; invalid when the file system gives none
};

// What one look at a folder found.
struct RawDataFolderContents
{
    enum class Status {
        Read,         // files holds every raw data file of the folder
        Missing,      // no folder at the path
        Unreadable,   // there, but it could not be read to its end (no access, a share that stopped answering)
    };
    Status status = Status::Missing;
    std::vector<RawDataFileInfo> files;   // empty unless Read
};

// The names matching "*.rec" (in any letter case) in the folder, in the order
// the file system returns them. Folders are left out, whatever their name;
// hidden files and other kinds of file are listed (the load tells the operator
// if one cannot be read). A folder read only in part counts as Unreadable and
// gives no files, so that no file seems to have gone.
//
// The names in known are listed without their last-write time (invalid), as
// the caller has it already: on Linux that saves a call to the system per file.
RawDataFolderContents readRawDataFolder(const QString &folder, const QSet<QString> &known = {});

// One name of the folder looked at alone: the file, with its last-write time,
// when a raw data file of that name is there now (by the rules above);
// nothing when there is none (gone, a folder, no "*.rec" name).
std::optional<RawDataFileInfo> readRawDataFile(const QString &folder, const QString &name);

// What tells that a folder's entries may have changed without reading them:
// its own times and identity. Unknown when it could not be looked at for
// another reason than being missing.
struct RawDataFolderStamp
{
    bool known = false;
    bool exists = false;
    qint64 modified = 0;
    qint64 changed = 0;
    quint64 identity = 0;
    bool operator==(const RawDataFolderStamp &) const = default;
};
RawDataFolderStamp rawDataFolderStamp(const QString &folder);
