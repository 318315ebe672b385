/*
 * Supplies the built-in choices and matches texts from a file against a list, so that the record
 * holds the list's own spelling.
 */
#include "core/SetupLists.h"

namespace rigsheet {

QStringList SetupLists::defaultInstrumentTypes()
{
    QStringList types;
    // Pads to two digits: 1 gives "Model-01", 14 gives "Model-14".
    for (int i = 1; i <= 14; ++i)
        types.append(QStringLiteral("Model-%1").arg(i, 2, 10, QLatin1Char('0')));
    return types;
}

QStringList SetupLists::defaultDsrChoices()
{
    return {QStringLiteral("Yes"), QStringLiteral("No")};
}

QString SetupLists::lookUp(const QStringList &list, const QString &text)
{
    if (text.isEmpty())
        return {};
    for (const QString &entry : list) {
        // The first match wins: "com3" finds "COM3" and returns "COM3".
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

QString SetupLists::storedPort(const QStringList &ports, const QString &stored)
{
    const QString listed = lookUp(ports, stored);
    return listed.isEmpty() ? stored : listed;
}

} // namespace rigsheet
