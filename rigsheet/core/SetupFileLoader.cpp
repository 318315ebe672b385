#include "core/SetupFileLoader.h"

#include "core/IniDocument.h"
#include "common/core/AppError.h"
#include "core/IniFile.h"
#include "core/SetupFileKeys.h"

#include <QDir>

#include <optional>
#include <utility>

namespace rigsheet {

namespace {

using namespace setupkeys;

// Type names of older files and the type list position each stands for.
const std::pair<const char *, int> olderTypeNames[] = {
    {"Classic-05", 4}, {"Classic-01", 0}, {"Classic-02", 1}, {"Classic-03", 2}, {"Classic-04", 3},
};

// Configuration identifiers of older files and the configuration list
// position each stands for (position 10 is used by none).
const std::pair<const char *, int> olderConfigurationIds[] = {
    {"OLDCFG-A", 0},    {"OLDCFG-B", 1},    {"OLDCFG-C", 2},    {"OLDCFG-D", 3},
    {"OLDCFG-E", 4},    {"OLDCFG-A_v2", 5}, {"OLDCFG-B_v2", 6}, {"OLDCFG-C_v2", 7},
    {"OLDCFG-D_v2", 8}, {"OLDCFG-E_v2", 9}, {"OLDCFG-F", 11},
};

// Older names are compared with regard to case; anything else by list lookup.
QString selectWithOlderNames(const QStringList &list, const QString &value,
                             const std::pair<const char *, int> *begin,
                             const std::pair<const char *, int> *end)
{
    for (auto it = begin; it != end; ++it) {
        if (value == QLatin1String(it->first))
            return it->second < list.size() ? list.at(it->second) : QString();
    }
    return SetupLists::lookUp(list, value);
}

InstrumentSettings readInstrument(const IniDocument &document, const QByteArray &section,
                                  const SetupLists &lists)
{
    InstrumentSettings instrument;
    instrument.type = selectWithOlderNames(lists.types, document.readString(section, keyType),
                                           std::begin(olderTypeNames), std::end(olderTypeNames));
    instrument.name = document.readString(section, keyName);
    // A port the file names stays even where this PC lacks it; without the
    // key the default port is only taken when this PC has it.
    const std::optional<QString> port = document.value(section, keyComPort);
    instrument.comPort = port ? SetupLists::storedPort(lists.comPorts, *port)
                              : SetupLists::lookUp(lists.comPorts, QStringLiteral("1"));
    instrument.channels = document.readString(section, keyChannels, QStringLiteral("0"));
    instrument.timeOut = document.readString(section, keyTimeOut, QStringLiteral("1"));
    instrument.configuration =
        selectWithOlderNames(lists.configurations, document.readString(section, keyConfiguration),
                             std::begin(olderConfigurationIds), std::end(olderConfigurationIds));
    const bool dsr = document.readBool(section, keyDsr, false);
    instrument.dsr = SetupLists::lookUp(lists.dsr, dsr ? QStringLiteral("Yes") : QStringLiteral("No"));
    return instrument;
}

// Takes the text before the first comma and removes it with the comma; with
// no comma left the field is empty.
QString takeField(QStringView &rest)
{
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {};
    const QString field = rest.first(comma).toString();
    rest = rest.sliced(comma + 1);
    return field;
}

void readBoards(const IniDocument &document, SetupRecord &record)
{
    const qsizetype keyCount = document.keyCount(sectionComputerBoards);
    int counted = 0;
    for (qsizetype i = 0; i < keyCount; ++i) {
        const QString value =
            document.readString(sectionComputerBoards, keyBoardPrefix + QByteArray::number(i)) + QLatin1Char(',');
        if (value == QLatin1String(","))
            continue;
        QStringView rest = value;
        BoardRow row;
        row.boardNumber = takeField(rest);
        row.boardType = takeField(rest);
        row.baseAddress = takeField(rest);
        row.channelCount = takeField(rest);
        // Rows are compacted: a skipped key leaves no gap, so rows 1 to the
        // count are exactly the boards read and a Save writes every one back.
        ++counted;
        record.setBoardRow(counted, row);
    }
    record.boardCount = counted;
}

} // namespace

QString SetupFileLoader::defaultPath()
{
    return QDir::current().filePath(QStringLiteral("Key.ini"));
}

SetupLoadResult SetupFileLoader::load(const QString &path, SetupRecord &record, const SetupLists &lists)
{
    IniFile file = IniFile::read(path);
    switch (file.status) {
    case IniFile::Status::Missing:
        return {};
    case IniFile::Status::Unreadable:
        throw common::AppError(IniFile::unreadableMessage(path));
    case IniFile::Status::Read:
        break;
    }
    const IniDocument document = IniDocument::parse(std::exchange(file.bytes, {}));
    return read(document, record, lists);
}

SetupLoadResult SetupFileLoader::read(const IniDocument &document, SetupRecord &record, const SetupLists &lists)
{
    SetupLoadResult result;
    result.fileFound = true;
    result.encoding = document.encoding();

    for (const UseFlagInfo &info : useFlagTable())
        record.setUse(info.flag, document.readBool(sectionUse, info.key, false));
    if (!record.uses(UseFlag::MBusConditioner))
        record.setUse(UseFlag::MBusConditioner, document.readBool(sectionUse, keyOlderConditioner, false));
    record.lowLevel = document.readBool(sectionVaporig, keyLowLevel, false);

    for (std::size_t page = 0; page < 2; ++page) {
        const UseFlag flag = page == 0 ? UseFlag::Instrument1 : UseFlag::Instrument2;
        if (!record.uses(flag))
            continue;
        record.instruments[page] = readInstrument(document, sectionInstrument[page], lists);
        result.instrumentRead[page] = true;
        result.asRead[page] = {document.readString(sectionInstrument[page], keyType),
                               document.readString(sectionInstrument[page], keyConfiguration)};
    }
    if (record.uses(UseFlag::ComputerBoards)) {
        readBoards(document, record);
        result.boardsRead = true;
    }
    if (record.uses(UseFlag::OxygenMonitor)) {
        record.oxygenMonitorPort =
            SetupLists::storedPort(lists.comPorts, document.readString(sectionOxygenMonitor, keyComPort));
        result.oxygenMonitorRead = true;
    }
    return result;
}

} // namespace rigsheet
