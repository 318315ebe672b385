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
// configuration. The program only ever reads it. One syntax serves the
// configuration list, the sizes and the viewer: only a whole line in brackets
// is a section header (IniDocument::Headers::Bracketed); values and names
// follow the private-profile rules.
class SwitchBoxDefinitions
{
public:
    // swb.ini in the folder of the program's executable.
    static QString defaultPath();

    // A missing file, or a folder in its place, gives empty definitions and
    // no error. A file that cannot be read (no access, a FIFO or device, too
    // large) gives empty definitions and `error` set to the operator message
    // "Unable to read <path>". Reading never blocks.
    static SwitchBoxDefinitions read(const QString &path, QString *error = nullptr);
    static SwitchBoxDefinitions fromBytes(const QByteArray &bytes);

    // Section names in file order, duplicates kept: the configuration list.
    QStringList configurationNames() const;
    // Key "size" of the first section of that name (without regard to case)
    // as a whole number (hexadecimal after "0x"); 1 for an empty name, a
    // missing section, key or file, or a text that is not a whole number.
    int size(const QString &configuration) const;

    // The viewer: one heading per section in file order, each with its lines
    // trimmed and entries as "key=value" without blanks around "=". A heading
    // whose name repeats an earlier one (without regard to case) shows the
    // earlier section's lines. Texts can be asked for with a maximum length
    // (see IniDocument::sectionName()).
    qsizetype headingCount() const { return m_document.sectionCount(); }
    QString heading(qsizetype index, qsizetype maxLength = -1) const
    {
        return m_document.sectionName(index, maxLength);
    }
    qsizetype lineCount(qsizetype heading) const;
    QString line(qsizetype heading, qsizetype index, qsizetype maxLength = -1) const;
    // All headings with their lines at once; meant for small files.
    QList<SwitchBoxSection> viewerSections() const;

private:
    IniDocument m_document;
};

} // namespace rigsheet
