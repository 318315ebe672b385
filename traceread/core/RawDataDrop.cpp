/*
 * Checks dropped URLs in order, collecting cleaned local paths until the first unsuitable item,
 * which empties the list and sets the refusal instead.
 */
#include "core/RawDataDrop.h"

#include "common/core/FileNameBytes.h"

#include <QDir>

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
        // A local file's URL is absolute; its name's bytes are kept as they are.
        const QString path = QDir::cleanPath(common::fileNameFromUrl(url));
        // Without a slash, lastIndexOf() gives -1 and the whole path is the name.
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        // The folder test is needed because a folder's name may end in .rec as well.
        if (path.isEmpty() || common::isFolder(path) || !name.endsWith(QLatin1String(".rec"), Qt::CaseInsensitive)) {
            drop.paths.clear();
            const QString shown = path.isEmpty() ? url.toDisplayString() : common::shownFileName(name);
            // The root folder has nothing after its last slash, so an empty name falls back to the
            // path.
            drop.refusal = refusalFor(shown.isEmpty() ? path : shown);
            return drop;
        }
        drop.paths << path;
    }
    return drop;
}
