/*
 * Turns arguments into absolute file paths, or into an error without files at the first unknown
 * option.
 */
#include "core/ViewerCommandLine.h"

#include <QDir>

ViewerCommandLine ViewerCommandLine::parse(const QStringList &arguments, const QString &currentFolder)
{
    ViewerCommandLine line;
    const QDir folder(currentFolder);
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        // Only the first one is dropped: a second "--" is taken as a file name.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument.startsWith(QLatin1Char('-'))) {
            // Names gathered before the option go too: "a.rec -x" gives the error alone.
            line.files.clear();
            line.error = QStringLiteral("unknown option '%1'").arg(argument);
            return line;
        } else if (!argument.isEmpty()) {
            // Not cleaned: "a/link/.." is left for the system to resolve.
            line.files.append(QDir::fromNativeSeparators(folder.absoluteFilePath(argument)));
        }
    }
    return line;
}
