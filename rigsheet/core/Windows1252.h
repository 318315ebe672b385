#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace rigsheet {

// Windows-1252, the 8-bit code page in which the editor's files have always
// been written on Windows: Latin-1 except for 0x80-0x9F, where it has the euro
// sign, curly quotes, dashes and a few letters.
class Windows1252
{
public:
    // Every byte decodes. The five bytes the code page leaves unassigned
    // (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
    // number, as Windows decodes them, so any file reads and writes back byte
    // for byte.
    static QString decode(QByteArrayView bytes);
    // Straight to UTF-8; the same characters as decode().
    static QByteArray toUtf8(QByteArrayView bytes);

    // Position of the first character the code page cannot hold (a surrogate
    // pair counts as one character, at its first half), or -1.
    static qsizetype firstUnencodable(QStringView text);
    // Characters the code page cannot hold become "?".
    static QByteArray encode(QStringView text);
};

} // namespace rigsheet
