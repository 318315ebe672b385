/*
 * Converts between Windows-1252 bytes and Unicode, with one small table for the range where the
 * code page departs from Latin-1. toUnicode() and fromUnicode() handle a single character and are
 * each other's inverse for all 256 bytes; the public methods run them over whole texts.
 */
#include "core/Windows1252.h"

#include <algorithm>
#include <array>
#include <optional>

namespace rigsheet {

namespace {

// Characters of the bytes 0x80-0x9F.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

char16_t toUnicode(uchar byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t(byte);
}

std::optional<char> fromUnicode(char16_t c)
{
    // These characters have the same number in both. U+0080 to U+009F go through the table
    // instead, where just the five unassigned ones are found.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    const auto found = std::find(kHighControls.begin(), kHighControls.end(), c);
    if (found == kHighControls.end())
        return std::nullopt;
    // The place in the table gives the byte: U+2019 is entry 18, so it becomes 0x92.
    return char(0x80 + (found - kHighControls.begin()));
}

} // namespace

QString Windows1252::decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char byte : bytes)
        *out++ = toUnicode(uchar(byte));
    return text;
}

QByteArray Windows1252::toUtf8(QByteArrayView bytes)
{
    qsizetype size = bytes.size();
    for (const char byte : bytes) {
        const char16_t c = toUnicode(uchar(byte));
        // Counts the bytes needed beyond the first: 0xE9 takes two in all, 0x80 (U+20AC) takes
        // three.
        size += c >= 0x800 ? 2 : c >= 0x80 ? 1 : 0;
    }
    QByteArray utf8(size, Qt::Uninitialized);
    char *out = utf8.data();
    for (const char byte : bytes) {
        const char16_t c = toUnicode(uchar(byte));
        // These limits must match those used for the size above, because the buffer is written
        // without a bounds check. Three bytes suffice, as no byte decodes to a surrogate.
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

qsizetype Windows1252::firstUnencodable(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Neither half of a surrogate pair is in the table, so a pair is already reported at its
        // first half.
        if (!fromUnicode(text.at(i).unicode()))
            return i;
    }
    return -1;
}

QByteArray Windows1252::encode(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        bytes += fromUnicode(c.unicode()).value_or('?');
        // One "?" for a whole surrogate pair.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return bytes;
}

} // namespace rigsheet
