#include "core/RawDataDrop.h"

#include <QFileInfo>

namespace {

QString refusalFor(const QString &item)
{
    return QStringLiteral("Only raw data files (*.rec) can be dropped here; \"%1\" is not one.").arg(item);
}

} // namespace

RawDataDrop RawDataDrop::of(const QList<QUrl> &urls)
{
    RawDataDrop drop;
    if (urls.isEmpty()) {
        drop.refusal = QStringLiteral("Only raw data files (*.rec) can be dropped here.");
        return drop;
    }
    for (const QUrl &url : urls) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        const QFileInfo file(path);
        if (path.isEmpty() || file.isDir() || file.suffix().compare(QLatin1String("rec"), Qt::CaseInsensitive) != 0) {
            drop.paths.clear();
            const QString shown = path.isEmpty() ? url.toDisplayString() : file.fileName();
            drop.refusal = refusalFor(shown.isEmpty() ? path : shown);
            return drop;
        }
        drop.paths << file.absoluteFilePath();
    }
    return drop;
}
