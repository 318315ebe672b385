#pragma once

#include <QString>
#include <QtGlobal>

// What the system tells of a file or folder without opening it: enough to
// see that it changed (grew, was written, or another one took its name)
// without reading it. Cheap enough to take once a second on a shared folder.
struct FileStamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 modified = 0;    // last write, in the system's finest unit
    quint64 identity = 0;   // as common::RegularFile::identity(): which file stands under the name

    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

// The stamp of what the path names now, after following links (a held name
// of common::fileNameFromBytes() included); exists is false when it cannot be
// looked at.
FileStamp fileStampOf(const QString &path);
