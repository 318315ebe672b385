/*
 * Reads the switch-box definitions into an IniDocument and answers questions about them from it.
 * read() fetches the bytes and passes them to fromBytes(), which does the parsing; the other
 * methods look things up in that document and change nothing.
 */
#include "core/SwitchBoxDefinitions.h"

#include "core/IniFile.h"

#include <QCoreApplication>
#include <QDir>

#include <utility>

namespace rigsheet {

QString SwitchBoxDefinitions::defaultPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("swb.ini"));
}

SwitchBoxDefinitions SwitchBoxDefinitions::read(const QString &path, QString *error)
{
    IniFile file = IniFile::read(path);
    // `error` is written in this case alone, so a caller that tests it should pass in an empty
    // text.
    if (file.status == IniFile::Status::Unreadable && error)
        *error = IniFile::unreadableMessage(path);
    return fromBytes(std::exchange(file.bytes, {}));
}

SwitchBoxDefinitions SwitchBoxDefinitions::fromBytes(const QByteArray &bytes)
{
    SwitchBoxDefinitions definitions;
    definitions.m_document = IniDocument::parse(bytes, IniDocument::Headers::Bracketed);
    return definitions;
}

QStringList SwitchBoxDefinitions::configurationNames() const
{
    return m_document.sectionNames();
}

int SwitchBoxDefinitions::size(const QString &configuration) const
{
    // An empty name is answered here and is not looked up in the document.
    if (configuration.isEmpty())
        return 1;
    return m_document.readInteger(configuration, QLatin1String("size"), 1);
}

qsizetype SwitchBoxDefinitions::lineCount(qsizetype heading) const
{
    // The index is first mapped to the earliest section of the same name. line() does the same, so
    // count and lines belong to one section.
    return m_document.lineCount(m_document.firstSectionNamed(heading));
}

QString SwitchBoxDefinitions::line(qsizetype heading, qsizetype index, qsizetype maxLength) const
{
    return m_document.lineText(m_document.firstSectionNamed(heading), index, maxLength);
}

QList<SwitchBoxSection> SwitchBoxDefinitions::viewerSections() const
{
    QList<SwitchBoxSection> sections;
    for (qsizetype index = 0; index < headingCount(); ++index) {
        // The name is the heading's own, even where the lines come from an earlier section.
        SwitchBoxSection section{heading(index), {}};
        for (qsizetype i = 0; i < lineCount(index); ++i)
            section.lines.append(line(index, i));
        sections.append(section);
    }
    return sections;
}

} // namespace rigsheet
