#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

// A raw data file found in a folder.
struct RawDataFileInfo
{
    QString name;           // without folder; bytes that are no UTF-8 held (common/core/FileNameBytes.h)
    QDateTime lastWrite;    // local time; invalid when the file system gives none
};

// The names matching "*.rec" (in any letter case) in the folder, in the order
// the file system returns them. Folders are left out, whatever their name;
// hidden files and other kinds of file are listed (the load tells the operator
// if one cannot be read). A missing or unreadable folder gives no entries.
std::vector<RawDataFileInfo> findRawDataFiles(const QString &folder);
