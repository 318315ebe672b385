#pragma once

#include "common/core/WholeFileWriter.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace common {

// The platform's part of WholeFileWriter: a new file beside the target that
// takes the target's place once it is complete. Each platform's folder holds
// the one implementation its build compiles.
class ReplacementFile
{
public:
    // Creates the new file for `target`; nullptr, with the system's reason in
    // `reason`, when the target cannot be replaced or the folder cannot take it.
    static std::unique_ptr<ReplacementFile> create(const QString &target, const FileAccess &access, QString &reason);

    // Removes the new file unless it has taken the target's place.
    virtual ~ReplacementFile() = default;

    // Writes all of the bytes; false with the reason.
    virtual bool write(const char *data, qint64 size, QString &reason) = 0;
    // Syncs and closes the new file and renames it over the target; false
    // with the reason, the new file removed and the target as it was.
    virtual bool replaceTarget(QString &reason) = 0;
};

} // namespace common
