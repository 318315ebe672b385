#pragma once

#include <QByteArray>
#include <QString>

namespace rigsheet {

// One of the editor's INI files read whole, through the one opener of regular
// files. A folder in the file's place counts as no file (on Windows a folder
// is never a file); a FIFO, device or socket is a file that cannot be read,
// and so is one too large to hold.
struct IniFile
{
    enum class Status { Read, Missing, Unreadable };

    static IniFile read(const QString &path);
    // The operator message for a file that is there but cannot be read.
    static QString unreadableMessage(const QString &path);

    Status status = Status::Missing;
    QByteArray bytes; // the whole file when Read
};

} // namespace rigsheet
