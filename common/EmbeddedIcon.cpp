/*
 * Builds a QIcon from one SVG or, under WITHOUT_QT_SVG, from several PNGs.
 */
#include "common/EmbeddedIcon.h"

#include <QDir>
#include <QFileInfo>

namespace common {

QIcon embeddedIcon(const QString &stem)
{
#ifdef WITHOUT_QT_SVG
    const QFileInfo base(stem);
    const QDir folder = base.dir();
    QIcon icon;
    // For stem ":/app/icons/open" the pattern is "open-*.png", so "opened-16.png" stays out.
    for (const QString &name : folder.entryList({base.fileName() + QStringLiteral("-*.png")}, QDir::Files))
        icon.addFile(folder.filePath(name));
    return icon;
#else
    return QIcon(stem + QStringLiteral(".svg"));
#endif
}

} // namespace common
