#include "core/CbConfigLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace rigsheet {

QString CbConfigLocation::fileSystemRoot(const QString &path)
{
    const QStorageInfo storage(path);
    if (!storage.isValid() || storage.rootPath().isEmpty())
        return QDir::rootPath();
    return storage.rootPath();
}

QString CbConfigLocation::find(const QString &root)
{
    if (root.isEmpty())
        return {};
    const QDir dir(root);
    for (const char *place : {"cb/cb.cfg", "mcc/cb.cfg"}) {
        const QFileInfo candidate(dir.filePath(QLatin1String(place)));
        if (candidate.exists() && !candidate.isDir())
            return candidate.filePath();
    }
    return {};
}

} // namespace rigsheet
