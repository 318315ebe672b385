/*
 * Converts between the stored bytes of a file and UTF-8, the form in which text is handed on.
 * detectEncoding() picks the encoding from the first bytes, decodeToUtf8() removes the mark and
 * decodes, and encodeFromUtf8() puts the mark back. Decoding relies on the encoding having been
 * detected from the same bytes, since it cuts off the mark without looking at it.
 */
#include "core/TextEncoding.h"

#include "core/Windows1252.h"

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace rigsheet {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kUtf16LEMark[] = "\xFF\xFE";
constexpr char kUtf16BEMark[] = "\xFE\xFF";

// Stateless, and a U+FEFF at the start stays: the mark itself is cut off
// before decoding.
constexpr auto kExactly = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

QString decodeUtf16(QByteArrayView bytes, TextEncoding encoding)
{
    // Anything other than Utf16LE is taken as big-endian, so callers pass just the two UTF-16
    // values.
    const auto utf16 = encoding == TextEncoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
    return QStringDecoder(utf16, kExactly).decode(bytes);
}

} // namespace

TextEncoding detectEncoding(QByteArrayView bytes, TextEncoding withoutMark)
{
    // No mark is the beginning of another, so the order of these three tests does not affect the
    // result.
    if (bytes.startsWith(kUtf16LEMark))
        return TextEncoding::Utf16LE;
    if (bytes.startsWith(kUtf16BEMark))
        return TextEncoding::Utf16BE;
    if (bytes.startsWith(kUtf8Mark))
        return TextEncoding::Utf8WithMark;
    return withoutMark;
}

QByteArray decodeToUtf8(const QByteArray &bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Windows1252: {
        // Pure ASCII is UTF-8 already: share the bytes instead of copying them.
        const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
        return ascii ? bytes : Windows1252::toUtf8(bytes);
    }
    case TextEncoding::Utf8:
        // What is kept is always valid UTF-8.
        return bytes.isValidUtf8() ? bytes : fromUtf8Exactly(bytes).toUtf8();
    case TextEncoding::Utf8WithMark: {
        // Needs at least the three bytes of the mark; a shorter array breaks the precondition of
        // sliced(). The UTF-16 case needs two in the same way.
        const QByteArrayView text = QByteArrayView(bytes).sliced(3);
        return text.isValidUtf8() ? text.toByteArray() : fromUtf8Exactly(text).toUtf8();
    }
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return decodeUtf16(QByteArrayView(bytes).sliced(2), encoding).toUtf8();
    }
    return {};
}

QByteArray encodeFromUtf8(QByteArrayView utf8, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Windows1252:
        return Windows1252::encode(fromUtf8Exactly(utf8));
    case TextEncoding::Utf8:
        return utf8.toByteArray();
    case TextEncoding::Utf8WithMark:
        return kUtf8Mark + utf8.toByteArray();
    case TextEncoding::Utf16LE:
        // QStringEncoder writes no byte-order mark unless told to, so the mark is put in front by
        // hand, here and for big-endian.
        return kUtf16LEMark + QByteArray(QStringEncoder(QStringConverter::Utf16LE).encode(fromUtf8Exactly(utf8)));
    case TextEncoding::Utf16BE:
        return kUtf16BEMark + QByteArray(QStringEncoder(QStringConverter::Utf16BE).encode(fromUtf8Exactly(utf8)));
    }
    return {};
}

QString fromUtf8Exactly(QByteArrayView utf8)
{
    return QStringDecoder(QStringConverter::Utf8, kExactly).decode(utf8);
}

qsizetype firstUnencodable(QStringView text, TextEncoding encoding)
{
    // For the Unicode encodings the text is not examined.
    return encoding == TextEncoding::Windows1252 ? Windows1252::firstUnencodable(text) : -1;
}

} // namespace rigsheet
