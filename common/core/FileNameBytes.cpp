/*
 * Makes a displayable copy of a name; the result no longer names the file.
 */
#include "common/core/FileNameBytes.h"

#include "common/core/HeldFileNameByte.h"

namespace common {

QString shownFileName(const QString &name)
{
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // After a high surrogate the unit is half of a valid character, such as U+1F480.
        const bool afterHigh = i > 0 && shown.at(i - 1).isHighSurrogate();
        if (isHeldByte(shown.at(i).unicode()) && !afterHigh)
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

} // namespace common
