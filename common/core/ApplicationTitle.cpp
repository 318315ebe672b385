/*
 * Gives the title set by the program, or else one worked out from the executable's path on each
 * call.
 */
#include "common/core/ApplicationTitle.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace common {

namespace {
QString &explicitTitle()
{
    static QString title;
    return title;
}
} // namespace

void setApplicationTitle(const QString &title)
{
    explicitTitle() = title;
}

QString applicationTitle()
{
    // Setting an empty title therefore brings the derived one back.
    if (!explicitTitle().isEmpty())
        return explicitTitle();
    return titleFromExecutablePath(QCoreApplication::applicationFilePath());
}

QString titleFromExecutablePath(const QString &path)
{
    // Only the last suffix goes: "my.tool.exe" gives "My.tool".
    const QString base = QFileInfo(path).completeBaseName();
    if (base.isEmpty())
        return base;
    return base.left(1).toUpper() + base.mid(1).toLower();
}

} // namespace common
