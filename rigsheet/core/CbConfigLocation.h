#pragma once

#include <QString>

namespace rigsheet {

// Where the board configuration file cb.cfg lies: on the file system that
// holds the program, under its root, as "cb/cb.cfg" or else "mcc/cb.cfg".
class CbConfigLocation
{
public:
    // The root of the file system holding `path`: its mount point on Linux,
    // the drive (or network share) on Windows. "/" when it cannot be told.
    static QString fileSystemRoot(const QString &path);

    // The drive part of a Windows path with a slash after it: "C:/" for
    // "C:\x\y.exe", "//server/share/" for "\\server\share\y.exe"; the
    // empty text for a path without a drive or share.
    static QString driveRoot(const QString &path);

    // root/cb/cb.cfg when a file is there, else root/mcc/cb.cfg when a file is
    // there, else the empty text. Only looks: nothing is opened, so a FIFO
    // found here is refused later by the reader, not waited on. A folder of
    // that name is no file. An empty root finds nothing.
    static QString find(const QString &root);
};

} // namespace rigsheet
