/*
 * Judges by owner and mode bits whether the login file can be believed, and returns the reason
 * against it or the empty text. The file is looked at first and then its folder, because whoever
 * can write to the folder can replace the file.
 */
#include "core/LoginFileTrust.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace rigsheet {

QString LoginFileTrust::refusal(const QString &path, const QString &programPath)
{
    const QByteArray file = QFile::encodeName(path);
    struct stat fileState {};
    // lstat describes a link itself; stat would follow it, and the link test below could never
    // match.
    if (::lstat(file.constData(), &fileState) != 0)
        return {};
    if (S_ISLNK(fileState.st_mode))
        return untrusted(path, "it is a symbolic link");

    struct stat programState {};
    const bool programKnown = ::stat(QFile::encodeName(programPath).constData(), &programState) == 0;
    // Root or the program's owner; when the program cannot be examined, root alone.
    auto ownerTrusted = [&](uid_t owner) { return owner == 0 || (programKnown && owner == programState.st_uid); };
    const mode_t writableByOthers = S_IWGRP | S_IWOTH;

    // Mode 0664 leaves 0020 here and is refused, 0644 leaves 0.
    if (fileState.st_mode & writableByOthers)
        return untrusted(path, "other users can change it");
    if (!ownerTrusted(fileState.st_uid))
        return untrusted(path, "it belongs to another user");

    struct stat folderState {};
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::stat(folder.constData(), &folderState) != 0)
        return untrusted(path, "its folder cannot be examined");
    // A sticky folder keeps others from replacing the file, but not from
    // putting one there before it exists.
    if (folderState.st_mode & writableByOthers)
        return untrusted(path, "other users can change its folder");
    if (!ownerTrusted(folderState.st_uid))
        return untrusted(path, "its folder belongs to another user");
    return {};
}

} // namespace rigsheet
