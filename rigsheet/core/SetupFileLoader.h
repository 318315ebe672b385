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
    // Type and configuration of each instrument read, as the file holds them:
    // a text that none of the lists holds is kept for a restricted Save, which
    // must write back what the operator could neither see in a list nor change.
    struct FileTexts
    {
        QString type;
        QString configuration;
    };
    std::array<FileTexts, 2> asRead;
    bool boardsRead = false;
    bool oxygenMonitorRead = false;
};

// Reads the instrument set-up file into a set-up record. A COM port the file
// names is kept as it stands where the COM port list lacks it (see
// SetupLists::storedPort), so that the page stays complete and Save writes
// the port back. Only what is read is
// overwritten: a page, the board rows or the oxygen monitor port whose use flag
// is false in the file keep what the record held, and so do board rows the
// file does not fill. The boards read fill rows 1 to the count in key order,
// with no gap where a key is empty.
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
