#include "core/CbConfigLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace rigsheet {

QString CbConfigLocation::driveRoot(const QString &path)
{
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]:)(/|$)"));
    static const QRegularExpression share(QStringLiteral("^(//[^/]+/[^/]+)(/|$)"));
    // A Windows path on any platform: backslashes are separators.
    const QString plain = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QRegularExpression *form : {&drive, &share}) {
        const QRegularExpressionMatch match = form->match(plain);
        if (match.hasMatch())
            return match.captured(1) + QLatin1Char('/');
    }
    return {};
}

QString CbConfigLocation::fileSystemRoot(const QString &path)
{
#ifdef Q_OS_WIN
    // The drive of the path itself, as written: a folder mounted on a drive
    // still counts as that drive.
    if (const QString root = driveRoot(QFileInfo(path).absoluteFilePath()); !root.isEmpty())
        return root;
#endif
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
