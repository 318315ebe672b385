/*
 * Reads size, modification time in nanoseconds and an identity mixed from inode and device with
 * one stat, which follows links; if that fails, the stamp stays as default-constructed.
 */
#include "core/FileStamp.h"

#include "common/core/FileNameBytes.h"

#include <sys/stat.h>

FileStamp fileStampOf(const QString &path)
{
    FileStamp stamp;
    struct stat status {};
    const QByteArray name = common::fileNameBytes(path);
    if (name.isEmpty() || ::stat(name.constData(), &status) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = status.st_size;
    stamp.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.identity = quint64(status.st_ino) * 31 + quint64(status.st_dev);
    return stamp;
}
