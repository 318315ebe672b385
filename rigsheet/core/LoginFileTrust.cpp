/*
 * Words the refusal of a login file, with the path shown in the platform's own separators.
 */
#include "core/LoginFileTrust.h"

#include <QDir>

namespace rigsheet {

QString LoginFileTrust::untrusted(const QString &path, const char *why)
{
    return QStringLiteral("The login file %1 is not trusted, as %2; the editor opens in restricted mode")
        .arg(QDir::toNativeSeparators(path), QLatin1String(why));
}

} // namespace rigsheet
