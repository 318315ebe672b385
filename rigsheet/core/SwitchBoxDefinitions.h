#pragma once

#include "core/IniDocument.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace rigsheet {

// One heading of the switch-box viewer and the lines shown below it.
struct SwitchBoxSection
{
    QString name;
    QStringList lines;

    bool operator==(const SwitchBoxSection &) const = default;
};

// The switch-box definitions file swb.ini: one section per instrument
// configuration. The program only ever reads it.
class SwitchBoxDefinitions
{
public:
    // swb.ini in the folder of the program's executable.
    static QString defaultPath();

    // A missing file gives empty definitions and no error. A file that exists
    // but cannot be read gives empty definitions and `error` set to the
    // operator message.
    static SwitchBoxDefinitions read(const QString &path, QString *error = nullptr);
    static SwitchBoxDefinitions fromBytes(const QByteArray &bytes);

    // Section names in file order, duplicates kept: the configuration list.
    QStringList configurationNames() const;
    // Key "size" of the named section as a whole number (hexadecimal after
    // "0x"); 1 for an empty name, a missing section, key or file, or a text
    // that is not a whole number.
    int size(const QString &configuration) const;

    // The viewer's content: one entry per section header in file order; lines
    // trimmed, entries as "key=value" without blanks around "=". A second
    // section of a name (without regard to case) shows the first one's lines.
    QList<SwitchBoxSection> viewerSections() const;

private:
    QByteArray m_bytes;
    IniDocument m_document;
};

} // namespace rigsheet
