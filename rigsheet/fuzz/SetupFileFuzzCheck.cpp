/*
 * Takes arbitrary bytes and returns the first rule they break, or the empty text. The bytes are
 * parsed once as an INI document, which is checked by itself and then loaded, saved and loaded
 * again as a set-up record. The switch-box reader gets the raw bytes instead of that document.
 * Nothing is kept between calls.
 */
#include "SetupFileFuzzCheck.h"

#include "common/core/AppError.h"
#include "core/IniDocument.h"
#include "core/SetupFileLoader.h"
#include "core/SetupFileSaver.h"
#include "core/SwitchBoxDefinitions.h"

namespace rigsheet {

namespace {

// Both readings of a round trip get these same lists, so a difference between the two records
// cannot come from them. The configurations run from CFG0 to CFG11.
SetupLists fuzzLists()
{
    SetupLists lists;
    lists.comPorts = {"1", "2", "3", "4", "10"};
    for (int i = 0; i < 12; ++i)
        lists.configurations.append(QStringLiteral("CFG%1").arg(i));
    return lists;
}

QString checkIniDocument(const IniDocument &document)
{
    for (const QString &section : document.sectionNames()) {
        for (const QString &key : document.keys(section)) {
            const std::optional<QString> value = document.value(section, key);
            if (!value)
                return QStringLiteral("a listed key has no value");
            if (value->size() > IniDocument::maxValueLength)
                return QStringLiteral("a value is longer than the limit");
            // The result is dropped; the call makes the number reading run on whatever text the
            // value holds.
            document.readInteger(section, key, 1);
        }
    }
    // Writing never changes which sections there are.
    if (IniDocument::parse(document.toBytes()).sectionNames() != document.sectionNames())
        return QStringLiteral("written sections differ");
    return {};
}

// Only a record that could be written has to read back the same; one the saver refuses breaks no
// rule.
QString checkSetupRoundTrip(const IniDocument &document)
{
    const SetupLists lists = fuzzLists();
    SetupRecord record;
    SetupFileLoader::read(document, record, lists);
    if (!SetupFileSaver::refusal(record).isEmpty())
        return {};
    IniDocument saved;
    try {
        saved = SetupFileSaver::toDocument(record, document.encoding());
    } catch (const common::AppError &) {
        // A record that passed refusal() may still fail here, which counts as a refusal too.
        return {};
    }
    SetupRecord reread;
    // Goes through the bytes rather than `saved` itself, so that the writer and the parser are
    // both part of the comparison.
    SetupFileLoader::read(IniDocument::parse(saved.toBytes()), reread, lists);
    if (reread.use != record.use || reread.lowLevel != record.lowLevel)
        return QStringLiteral("use flags differ after a save");
    if (record.uses(UseFlag::ComputerBoards) && reread.boardCount != record.boardCount)
        return QStringLiteral("board count differs after a save");
    for (std::size_t page = 0; page < 2; ++page) {
        const InstrumentSettings &before = record.instruments[page];
        const InstrumentSettings &after = reread.instruments[page];
        // As with the board count, the settings of a page that is not in use may differ after a
        // save.
        if (record.use[page] && (after.type != before.type || after.comPort != before.comPort
                                 || after.configuration != before.configuration || after.dsr != before.dsr))
            return QStringLiteral("instrument lists differ after a save");
    }
    return {};
}

QString checkSwitchBox(const QByteArray &bytes)
{
    const SwitchBoxDefinitions definitions = SwitchBoxDefinitions::fromBytes(bytes);
    // Called for each name just to run the lookup; there is no rule for the size.
    for (const QString &name : definitions.configurationNames())
        definitions.size(name);
    for (const SwitchBoxSection &section : definitions.viewerSections()) {
        for (const QString &line : section.lines) {
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                return QStringLiteral("the viewer shows a blank or comment line");
        }
    }
    return {};
}

} // namespace

// A later check runs only while the earlier ones found nothing.
QString checkSetupFileInput(const QByteArray &bytes)
{
    const IniDocument document = IniDocument::parse(bytes);
    QString broken = checkIniDocument(document);
    if (broken.isEmpty())
        broken = checkSetupRoundTrip(document);
    if (broken.isEmpty())
        broken = checkSwitchBox(bytes);
    return broken;
}

} // namespace rigsheet
