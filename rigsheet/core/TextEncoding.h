#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace rigsheet {

// How the text of one of the editor's INI files is stored. Windows reads a
// file that begins with a UTF-16 byte-order mark as Unicode and any other as
// the 8-bit code page; a UTF-8 mark is honoured too, since no 8-bit text
// begins with it on purpose.
enum class TextEncoding {
    Windows1252,
    Utf8,         // without a byte-order mark: only files of our own
    Utf8WithMark,
    Utf16LE,      // with its byte-order mark
    Utf16BE,      // with its byte-order mark
};

// The encoding the file's first bytes announce; `withoutMark` (Windows-1252
// or UTF-8) for a file without a byte-order mark.
TextEncoding detectEncoding(QByteArrayView bytes, TextEncoding withoutMark = TextEncoding::Windows1252);

// The file's text as UTF-8, without the byte-order mark. Bytes that are no
// valid UTF-8 or UTF-16 become replacement characters; Windows-1252 decodes
// every byte.
QByteArray decodeToUtf8(const QByteArray &bytes, TextEncoding encoding);

// The file's bytes, Unicode ones with their byte-order mark. Characters
// Windows-1252 cannot hold are written as "?": check with firstUnencodable().
QByteArray encodeFromUtf8(QByteArrayView utf8, TextEncoding encoding);

// UTF-8 to text as it stands: a U+FEFF at the start is a character, not a
// byte-order mark to drop (QString::fromUtf8 drops it).
QString fromUtf8Exactly(QByteArrayView utf8);

// Position of the first character the encoding cannot hold, or -1.
qsizetype firstUnencodable(QStringView text, TextEncoding encoding);

} // namespace rigsheet
