/*
 * Maps the outcome of the shared file reader to three states, so that callers can tell an absent
 * file from an unreadable one. Bytes are passed on only with Read.
 */
#include "core/IniFile.h"

#include "common/core/RegularFile.h"

#include <QDir>
#include <QFileInfo>

namespace rigsheet {

IniFile IniFile::read(const QString &path)
{
    common::FileContents contents = common::readRegularFile(path);
    switch (contents.status) {
    case common::FileStatus::Ok:
        return {Status::Read, std::move(contents.bytes)};
    case common::FileStatus::Missing:
        return {Status::Missing, {}};
    case common::FileStatus::NotRegular:
        // NotRegular does not say what stands at the path, so a second look separates folders from
        // the rest.
        return {QFileInfo(path).isDir() ? Status::Missing : Status::Unreadable, {}};
    case common::FileStatus::Unreadable:
    case common::FileStatus::TooLarge:
        break;
    }
    return {Status::Unreadable, {}};
}

QString IniFile::unreadableMessage(const QString &path)
{
    return QStringLiteral("Unable to read %1").arg(QDir::toNativeSeparators(path));
}

} // namespace rigsheet
