#pragma once

#include "core/SetupRecord.h"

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

    // The file as Save writes it. Throws common::AppError("'<text>' is not a
    // valid integer value") for the first port, channel count or time-out, in
    // writing order, that is not a whole number in the signed 32-bit range.
    static IniDocument toDocument(const SetupRecord &record);

    // Returns the refusal (nothing written) or the empty text once saved.
    // Every value is converted before the file is touched, and the new file
    // replaces the old one in one step, so a save that fails leaves the old
    // file as it was. Throws common::AppError for a value that is not a whole
    // number and "Unable to write to <path>" for a failed write.
    static QString save(const QString &path, const SetupRecord &record);
};

} // namespace rigsheet
