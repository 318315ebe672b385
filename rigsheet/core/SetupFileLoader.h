#pragma once

#include "core/SetupLists.h"
#include "core/SetupRecord.h"
#include "core/TextEncoding.h"

#include <QString>

#include <array>

namespace rigsheet {

class IniDocument;

// What a Load read: the window runs the page steps (picture, channel limit) for
// the instrument pages that were read.
struct SetupLoadResult
{
    bool fileFound = false;
    // The encoding the file came in, for saving it back the same way.
    TextEncoding encoding = TextEncoding::Windows1252;
    std::array<bool, 2> instrumentRead{};
    bool boardsRead = false;
    bool oxygenMonitorRead = false;
};

// Reads the instrument set-up file into a set-up record. Only what is read is
// overwritten: a page, the board rows or the oxygen monitor port whose use flag
// is false in the file keep what the record held, and so do board rows the
// file does not fill.
class SetupFileLoader
{
public:
    static inline const QString missingFileMessage = QStringLiteral("The Key file does not exists");

    // The default set-up file: Key.ini in the current working directory.
    static QString defaultPath();

    // No file at `path` (or a folder there): fileFound false, record unchanged.
    // Throws common::AppError("Unable to read <path>") for a file that exists
    // but cannot be read (no access, a FIFO or device, too large), the record
    // unchanged. Reading never blocks.
    static SetupLoadResult load(const QString &path, SetupRecord &record, const SetupLists &lists);

    // The reading steps on a parsed file; fileFound is set true and the
    // encoding is the document's.
    static SetupLoadResult read(const IniDocument &document, SetupRecord &record, const SetupLists &lists);
};

} // namespace rigsheet
