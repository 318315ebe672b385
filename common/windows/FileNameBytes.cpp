/*
 * Turns file names into bytes and back as UTF-8, and answers the related questions about URLs,
 * arguments and paths through Qt.
 */
#include "common/core/FileNameBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace common {

QString fileNameFromBytes(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

QByteArray fileNameBytes(const QString &name)
{
    return name.toUtf8();
}

QString fileNameFromUrl(const QUrl &url)
{
    // An empty name stands for a URL that is no local file.
    if (!url.isLocalFile())
        return QString();
    return url.toLocalFile();
}

QStringList fileNameArguments(int argc, char **argv)
{
    // The command line's text; argv holds it in the ANSI code page.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    // Needs the application object to exist; mid(1) drops the program's own name.
    return QCoreApplication::arguments().mid(1);
}

QString currentFolderName()
{
    return QDir::currentPath();
}

bool isRegularFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

} // namespace common
