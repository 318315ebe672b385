#include "core/RawDataFolder.h"

#include <QDirIterator>
#include <QFileInfo>

std::vector<RawDataFileInfo> findRawDataFiles(const QString &folder)
{
    std::vector<RawDataFileInfo> files;
    // Without QDir::CaseSensitive the name filter ignores letter case.
    QDirIterator it(folder, {QStringLiteral("*.rec")},
                    QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir())
            continue;
        files.push_back({info.fileName(), info.lastModified().toLocalTime()});
    }
    return files;
}
