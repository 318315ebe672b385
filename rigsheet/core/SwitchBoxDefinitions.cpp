#include "core/SwitchBoxDefinitions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace rigsheet {

namespace {

const QByteArray keySize = QByteArrayLiteral("size");

QString trimmedLine(const QString &line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(line.at(begin)))
        ++begin;
    while (end > begin && blank(line.at(end - 1)))
        --end;
    return line.mid(begin, end - begin);
}

} // namespace

QString SwitchBoxDefinitions::defaultPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("swb.ini"));
}

SwitchBoxDefinitions SwitchBoxDefinitions::read(const QString &path, QString *error)
{
    if (!QFileInfo::exists(path))
        return {};
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Unable to read %1").arg(QDir::toNativeSeparators(path));
        return {};
    }
    return fromBytes(bytes);
}

SwitchBoxDefinitions SwitchBoxDefinitions::fromBytes(const QByteArray &bytes)
{
    SwitchBoxDefinitions definitions;
    definitions.m_bytes = bytes;
    definitions.m_document = IniDocument::parse(bytes);
    return definitions;
}

QStringList SwitchBoxDefinitions::configurationNames() const
{
    QStringList names;
    for (const QByteArray &name : m_document.sectionNames())
        names.append(QString::fromLatin1(name));
    return names;
}

int SwitchBoxDefinitions::size(const QString &configuration) const
{
    if (configuration.isEmpty())
        return 1;
    return m_document.readInteger(configuration.toLatin1(), keySize, 1);
}

QList<SwitchBoxSection> SwitchBoxDefinitions::viewerSections() const
{
    QString text = QString::fromLatin1(m_bytes);
    if (text.startsWith(QLatin1String("\xEF\xBB\xBF")))
        text.remove(0, 3);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QList<SwitchBoxSection> sections;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = trimmedLine(rawLine);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
            sections.append({trimmedLine(line.mid(1, line.size() - 2)), {}});
            continue;
        }
        if (sections.isEmpty())
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        sections.back().lines.append(equals < 0 ? line
                                                : trimmedLine(line.left(equals)) + QLatin1Char('=')
                                                      + trimmedLine(line.mid(equals + 1)));
    }

    // A repeated name shows the lines of its first section.
    QHash<QString, qsizetype> firstByName;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const QString key = sections.at(i).name.toCaseFolded();
        const auto first = firstByName.constFind(key);
        if (first == firstByName.cend())
            firstByName.insert(key, i);
        else
            sections[i].lines = sections.at(first.value()).lines;
    }
    return sections;
}

} // namespace rigsheet
