/*
 * Picks the login file's path, mode and group by comparing the folder the program runs from with
 * the one fixed at build time. A match gives the installed place, anything else the file beside
 * the program. Without the compile definition the layout is empty and current() takes the portable
 * place.
 */
#include "core/LoginLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace rigsheet {

namespace {

const QString kLoginFileName = QStringLiteral("login.ini");

QString canonicalFolder(const QString &folder)
{
    // canonicalFilePath() is empty for a folder that does not exist; the cleaned absolute path
    // stands in, so two different missing folders do not compare equal.
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : resolved;
}

} // namespace

LoginLocation::InstalledLayout LoginLocation::installedLayout()
{
#ifdef RIGSHEET_INSTALLED_PROGRAM_FOLDER
    return {QStringLiteral(RIGSHEET_INSTALLED_PROGRAM_FOLDER), QStringLiteral(RIGSHEET_INSTALLED_LOGIN_FILE),
            QStringLiteral(RIGSHEET_OPERATORS_GROUP)};
#else
    return {};
#endif
}

LoginLocation LoginLocation::of(const QString &programFolder, const InstalledLayout &layout)
{
    // Without the emptiness test, an empty layout folder would resolve to the working directory
    // and could match by accident.
    if (!layout.programFolder.isEmpty() && canonicalFolder(programFolder) == canonicalFolder(layout.programFolder))
        return {layout.loginFile, 0640, layout.group};
    return {QDir(programFolder).filePath(kLoginFileName), 0644, QString()};
}

LoginLocation LoginLocation::current()
{
    return of(QCoreApplication::applicationDirPath(), installedLayout());
}

QString LoginLocation::description()
{
    const InstalledLayout layout = installedLayout();
    if (layout.programFolder.isEmpty())
        return kLoginFileName + QStringLiteral(" beside this program");
    return QStringLiteral("%1 when installed, otherwise %2 beside this program").arg(layout.loginFile, kLoginFileName);
}

} // namespace rigsheet
