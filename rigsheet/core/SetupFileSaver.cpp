#include "core/SetupFileSaver.h"

#include "core/IniDocument.h"
#include "common/core/AppError.h"
#include "common/core/WholeFileWriter.h"
#include "core/SetupFileKeys.h"

#include <algorithm>

namespace rigsheet {

namespace {

using namespace setupkeys;

int wholeNumber(const QString &text)
{
    // Anything but ASCII digits and signs fails to convert, "?" included.
    const std::optional<int> value = parseProfileInteger(text.toLatin1());
    if (!value)
        throw common::AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return *value;
}

// The text, once it is known that the document's encoding holds it.
const QString &storable(const IniDocument &document, const QString &text)
{
    // Depends on the document's encoding being set already. The Unicode encodings give -1 here, so
    // just Windows-1252 can refuse a text.
    const qsizetype refused = firstUnencodable(text, document.encoding());
    if (refused >= 0) {
        // A character outside the 16-bit range takes two units, and `refused` points at the first.
        // Taking both puts the whole character into the message instead of half of it.
        const qsizetype length = text.at(refused).isHighSurrogate() && refused + 1 < text.size() ? 2 : 1;
        throw common::AppError(QStringLiteral("The character '%1' of '%2' cannot be stored in the set-up file")
                                   .arg(text.mid(refused, length), text));
    }
    // Hands back the caller's own text by reference, so the result must not outlive the argument.
    return text;
}

void writeInstrument(IniDocument &document, const QByteArray &section, const InstrumentSettings &instrument)
{
    document.setValue(section, keyType, storable(document, instrument.type));
    document.setValue(section, keyName, storable(document, instrument.name));
    document.setInteger(section, keyComPort, wholeNumber(instrument.comPort));
    document.setInteger(section, keyChannels, wholeNumber(instrument.channels));
    document.setInteger(section, keyTimeOut, wholeNumber(instrument.timeOut));
    document.setValue(section, keyConfiguration, storable(document, instrument.configuration));
    // The comparison is exact: "yes" or an empty text counts as false.
    document.setBool(section, keyDsr, instrument.dsr == QLatin1String("Yes"));
}

} // namespace

QString SetupFileSaver::refusal(const SetupRecord &record)
{
    if (std::none_of(record.use.cbegin(), record.use.cend(), [](bool on) { return on; }))
        return noOptionMessage;
    if (!record.uses(UseFlag::Instrument1) && !record.uses(UseFlag::Instrument2))
        return noInstrumentMessage;
    return {};
}

IniDocument SetupFileSaver::toDocument(const SetupRecord &record, TextEncoding encoding)
{
    IniDocument document;
    // Must come before the first storable() call, which checks texts against this encoding.
    document.setEncoding(encoding);
    // Flags that are off are written as well, in table order.
    for (const UseFlagInfo &info : useFlagTable())
        document.setBool(sectionUse, info.key, record.uses(info.flag));

    if (record.uses(UseFlag::Instrument1))
        writeInstrument(document, sectionInstrument[0], record.instruments[0]);
    if (record.uses(UseFlag::Instrument2))
        writeInstrument(document, sectionInstrument[1], record.instruments[1]);

    // boardCount decides how many rows are written, not the length of boardRows. A row counted but
    // not stored reads as empty and gives ",,,".
    if (record.uses(UseFlag::ComputerBoards) && record.boardCount > 0) {
        for (int row = 1; row <= record.boardCount; ++row) {
            const BoardRow board = record.boardRow(row);
            const QStringList fields = {storable(document, board.boardNumber), storable(document, board.boardType),
                                        storable(document, board.baseAddress),
                                        storable(document, board.channelCount)};
            // Rows count from 1 but keys from 0: row 1 gets the prefix followed by 0.
            document.setValue(sectionComputerBoards, keyBoardPrefix + QByteArray::number(row - 1),
                              fields.join(QLatin1Char(',')));
        }
    }
    // The port is converted just when its flag is on, so a leftover text that is no number cannot
    // block a save that does not use it.
    if (record.uses(UseFlag::OxygenMonitor))
        document.setInteger(sectionOxygenMonitor, keyComPort, wholeNumber(record.oxygenMonitorPort));
    // The key is written for true alone; otherwise the document gets no entry for it.
    if (record.lowLevel)
        document.setBool(sectionVaporig, keyLowLevel, true);
    return document;
}

QString SetupFileSaver::save(const QString &path, const SetupRecord &record, TextEncoding encoding)
{
    const QString refused = refusal(record);
    if (!refused.isEmpty())
        return refused;

    const QByteArray contents = toDocument(record, encoding).toBytes();
    if (const QString reason = common::writeWholeFile(path, contents); !reason.isEmpty())
        throw common::AppError(common::unableToWriteMessage(path, reason));
    return {};
}

} // namespace rigsheet
