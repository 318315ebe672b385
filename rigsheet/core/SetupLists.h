#pragma once

#include <QStringList>

namespace rigsheet {

// The lists that set-up file values are looked up in. The window fills the COM
// port list from the ports it finds and the configuration list from swb.ini.
struct SetupLists
{
    QStringList types = defaultInstrumentTypes();
    QStringList comPorts;
    QStringList configurations;
    QStringList dsr = defaultDsrChoices();

    // "Model-01" .. "Model-14", in the order of the type drop-down lists.
    static QStringList defaultInstrumentTypes();
    // "Yes", "No".
    static QStringList defaultDsrChoices();
    // The entry equal to `text` without regard to case, or the empty text for
    // none (also for an empty `text`).
    static QString lookUp(const QStringList &list, const QString &text);
    // A COM port a file holds: the list's entry for it, or the text as the
    // file holds it when the list lacks it, since this PC may simply not
    // have that port (the file made on another PC, an adapter unplugged).
    // An empty text stays empty.
    static QString storedPort(const QStringList &ports, const QString &stored);
};

} // namespace rigsheet
