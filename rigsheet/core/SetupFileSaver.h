#pragma once

#include "core/SetupRecord.h"
#include "core/TextEncoding.h"

#include <QString>

namespace rigsheet {

class IniDocument;

// Writes a set-up record to the instrument set-up file. The saved file holds
// exactly the sections and keys that Save writes, in file order; whatever the
// old file held besides is gone.
class SetupFileSaver
{
public:
    static inline const QString noOptionMessage =
        QStringLiteral("You are required to use one or more of the available options ");
    static inline const QString noInstrumentMessage = QStringLiteral("Please Select an Instrument");

    // The operator message that refuses the save, or the empty text when the
    // record may be saved: no option used, or options without an instrument.
    static QString refusal(const SetupRecord &record);

    // The file as Save writes it, in `encoding`. Throws common::AppError for
    // the first value, in writing order, that cannot be written:
    // "'<text>' is not a valid integer value" for a port, channel count or
    // time-out that is not a whole number in the signed 32-bit range, and
    // "The character '<c>' of '<text>' cannot be stored in the set-up file"
    // for a text holding a character the encoding lacks (Windows-1252 holds
    // Latin-1, the euro sign, curly quotes, dashes and a few more).
    static IniDocument toDocument(const SetupRecord &record,
                                  TextEncoding encoding = TextEncoding::Windows1252);

    // Returns the refusal (nothing written) or the empty text once saved.
    // Every value is converted before the file is touched, and the new file
    // replaces the old one in one step (common::WholeFileWriter), so a save
    // that fails leaves the old file as it was; a replaced file keeps its
    // group and mode. Throws common::AppError for a value that cannot be
    // written (see toDocument) and "Unable to write to <path>: <the system's
    // reason>" for a failed write.
    static QString save(const QString &path, const SetupRecord &record,
                        TextEncoding encoding = TextEncoding::Windows1252);
};

} // namespace rigsheet
