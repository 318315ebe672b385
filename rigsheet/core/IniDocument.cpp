/*
 * Indexes INI text held in one UTF-8 buffer and answers look-ups through two hash tables. parse()
 * decodes the bytes, scans the lines twice to fill the section and line records, then builds the
 * tables. A query goes from section name to section position to line position, and only then cuts
 * the value out of the buffer. Records hold offsets, not pointers, so setValue() can append new
 * text to the buffer without disturbing older records; a new key shifts line positions, so the
 * tables are then rebuilt.
 */
#include "core/IniDocument.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace rigsheet {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Only blanks and tabs count: other control characters are part of the text.
QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Takes off one pair of equal quotes and leaves the inside untouched, blanks included. The size
// test is for a lone quote, which is its own front and back and would give a negative length.
QByteArrayView unquoted(QByteArrayView value)
{
    if (value.size() >= 2) {
        const char first = value.front();
        if ((first == '"' || first == '\'') && value.back() == first)
            return value.sliced(1, value.size() - 2);
    }
    return value;
}

// Returns unsigned bytes, so the order compareFolded gives does not depend on whether char is
// signed. compareFolded and foldedHash must share this folding: names that compare equal have to
// start probing at the same slot.
uchar folded(char c)
{
    return c >= 'A' && c <= 'Z' ? uchar(c - 'A' + 'a') : uchar(c);
}

// Names compare without regard to the case of ASCII letters; the bytes of
// other letters (UTF-8) compare as they are.
int compareFolded(QByteArrayView a, QByteArrayView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const uchar x = folded(a[i]);
        const uchar y = folded(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// FNV-1a over the folded bytes, so that names equal without regard to case
// hash alike; the seed tells the sections apart for their keys.
quint32 foldedHash(QByteArrayView text, quint32 seed = 0)
{
    quint32 hash = 2166136261u ^ (seed * 0x9E3779B1u);
    for (const char c : text)
        hash = (hash ^ folded(c)) * 16777619u;
    return hash;
}

// Size of a table for `count` positions: a power of two, at most half full.
std::size_t tableSizeFor(std::size_t count)
{
    // Five positions need ten slots and so get 16; an empty document still gets 8. probe relies on
    // both properties: the power of two makes its mask work, and the free slots end its search.
    std::size_t size = 8;
    while (size < 2 * count)
        size *= 2;
    return size;
}

// Probes `table` from `hash` on: the first slot whose position (value - 1)
// matches, or the first empty slot (value 0).
template <typename Table, typename Matches>
auto &probe(Table &table, quint32 hash, Matches &&matches)
{
    // Needs a non-empty table with a free slot, since nothing else ends the loop for an absent
    // name. The slot comes back by reference, so buildLookUp can fill it while the find methods
    // just read it.
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        if (table[i] == 0 || matches(table[i] - 1))
            return table[i];
    }
}

QByteArray utf8(QAnyStringView text)
{
    return text.toString().toUtf8();
}

// The first maxLength characters of a UTF-8 text, all of it for a negative
// maxLength. A character takes at most four bytes, so a long text is cut
// before it is decoded.
QString decoded(QByteArrayView utf8, qsizetype maxLength = -1)
{
    if (maxLength < 0)
        return fromUtf8Exactly(utf8);
    // The one character of reserve absorbs a character split by the byte cut: for a limit of 2047,
    // up to 8192 bytes are decoded, and truncate then removes whatever lies past the limit.
    QString text = fromUtf8Exactly(utf8.first(std::min(utf8.size(), 4 * (maxLength + 1))));
    text.truncate(maxLength);
    return text;
}

std::optional<int> parseHex(QByteArrayView digits)
{
    // Eight digits fill 32 bits exactly, so the loop cannot overflow. Leading zeros count as
    // digits; FFFFFFFF comes out as -1.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    quint32 value = 0;
    for (const char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + quint32(digit);
    }
    return static_cast<int>(value);
}

std::optional<int> parseDecimal(QByteArrayView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Stops before a long run of digits could overflow 64 bits. The bound is one above the int
        // maximum so that 2147483648 survives until the sign is applied: -2147483648 is valid,
        // while +2147483648 fails the last range check.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// Goes through the lines of the text, each trimmed: header(begin, end) gets
// the trimmed name of each section header, line(begin, end) every other line
// that is neither blank nor a comment, in file order.
template <typename OnHeader, typename OnLine>
void scanLines(QByteArrayView text, IniDocument::Headers headers, OnHeader &&header, OnLine &&line)
{
    const qsizetype size = text.size();
    qsizetype next = 0;
    while (next < size) {
        qsizetype end = next;
        while (end < size && text[end] != '\r' && text[end] != '\n')
            ++end;
        qsizetype begin = next;
        next = end + 1;
        if (end < size && text[end] == '\r' && next < size && text[next] == '\n')
            ++next;

        while (begin < end && isBlank(text[begin]))
            ++begin;
        while (end > begin && isBlank(text[end - 1]))
            --end;
        if (begin == end || text[begin] == ';')
            continue;
        if (text[begin] == '[') {
            qsizetype close = -1;
            if (headers == IniDocument::Headers::PrivateProfile) {
                // Without a "]" the name runs to the end of the line: "[Main" opens Main, and
                // "[Main] x" opens it too, dropping the rest. Under Bracketed both are passed on
                // as ordinary lines.
                close = text.sliced(begin + 1, end - begin - 1).indexOf(']');
                close = close < 0 ? end : begin + 1 + close;
            } else if (end - begin >= 2 && text[end - 1] == ']') {
                close = end - 1;
            }
            if (close >= 0) {
                const QByteArrayView name = trimmed(text.sliced(begin + 1, close - begin - 1));
                const qsizetype nameBegin = name.data() - text.data();
                header(nameBegin, nameBegin + name.size());
                continue;
            }
        }
        line(begin, end);
    }
}

} // namespace

std::optional<int> parseProfileInteger(QByteArrayView text)
{
    // A bare "0x" goes to parseDecimal, which stops at the x; "-0x10" ends the same way, both
    // giving nullopt.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return parseHex(text.sliced(2));
    return parseDecimal(text);
}

IniDocument IniDocument::parse(const QByteArray &bytes, Headers headers, TextEncoding withoutMark)
{
    IniDocument document;
    document.m_encoding = detectEncoding(bytes, withoutMark);
    document.m_text = decodeToUtf8(bytes, document.m_encoding);
    // Keeps the parsed offsets and sizes within 32 bits and below noEquals, so no real position of
    // "=" can be taken for that mark.
    if (document.m_text.size() >= qsizetype(noEquals))
        document.m_text.truncate(noEquals - 1);
    document.parseText(headers);
    document.buildLookUp();
    return document;
}

void IniDocument::parseText(Headers headers)
{
    // Counted first, so that each array is allocated once at its final size.
    std::size_t sections = 0;
    std::size_t lines = 0;
    scanLines(m_text, headers, [&](qsizetype, qsizetype) { ++sections; },
              [&](qsizetype, qsizetype) { lines += sections > 0 ? 1 : 0; });
    m_sections.reserve(sections);
    m_lines.reserve(lines);

    scanLines(
        m_text, headers,
        [this](qsizetype begin, qsizetype end) {
            // A section starts where the lines collected so far end. Its own lines follow without
            // a gap, which firstLine plus lineCount depends on.
            m_sections.push_back({quint32(begin), quint32(end - begin), quint32(m_lines.size()), 0});
        },
        [this](qsizetype begin, qsizetype end) {
            if (m_sections.empty())
                return;
            const void *equals = std::memchr(m_text.constData() + begin, '=', std::size_t(end - begin));
            m_lines.push_back({quint32(begin), quint32(end - begin),
                               equals ? quint32(static_cast<const char *>(equals) - m_text.constData() - begin)
                                      : noEquals});
            ++m_sections.back().lineCount;
        });
}

// Clears the tables and enters sections and lines in file order. A later duplicate lands on the
// slot its predecessor filled and leaves it alone, which is how the first of equal names wins.
// Must run again whenever line positions shift or a section or key is added.
void IniDocument::buildLookUp()
{
    m_sectionTable.assign(tableSizeFor(m_sections.size()), 0);
    m_entryTable.assign(tableSizeFor(m_lines.size()), 0);
    for (quint32 section = 0; section < m_sections.size(); ++section) {
        const QByteArrayView name = nameOf(m_sections[section]);
        quint32 &slot = probe(m_sectionTable, foldedHash(name), [&](quint32 other) {
            return compareFolded(nameOf(m_sections[other]), name) == 0;
        });
        if (slot == 0)
            slot = section + 1;

        const Section &owner = m_sections[section];
        for (quint32 line = owner.firstLine; line < owner.firstLine + owner.lineCount; ++line) {
            if (m_lines[line].equals == noEquals)
                continue;
            const QByteArrayView key = keyOf(m_lines[line]);
            // A slot of an earlier section never matches.
            quint32 &entry = probe(m_entryTable, foldedHash(key, section), [&](quint32 other) {
                return other >= owner.firstLine && compareFolded(keyOf(m_lines[other]), key) == 0;
            });
            if (entry == 0)
                entry = line + 1;
        }
    }
}

QByteArrayView IniDocument::span(quint32 begin, quint32 size) const
{
    return QByteArrayView(m_text.constData() + begin, size);
}

QByteArrayView IniDocument::nameOf(const Section &section) const
{
    return span(section.nameBegin, section.nameSize);
}

// Only for lines with an "=": with noEquals as the size, the span would run far past the line.
QByteArrayView IniDocument::keyOf(const Line &line) const
{
    return trimmed(span(line.begin, line.equals));
}

// Trims before unquoting, so blanks outside the quotes go and those inside stay.
QByteArrayView IniDocument::rawValueOf(const Line &line) const
{
    return unquoted(trimmed(span(line.begin + line.equals + 1, line.size - line.equals - 1)));
}

qsizetype IniDocument::findSection(QByteArrayView name) const
{
    if (m_sectionTable.empty()) // a new document
        return -1;
    const quint32 found = probe(m_sectionTable, foldedHash(name), [&](quint32 section) {
        return compareFolded(nameOf(m_sections[section]), name) == 0;
    });
    return qsizetype(found) - 1;
}

qsizetype IniDocument::findEntry(qsizetype section, QByteArrayView key) const
{
    const Section &owner = m_sections[std::size_t(section)];
    // The section number in the hash spreads equal keys of different sections over the table, but
    // the range test is what keeps a key of another section from matching.
    const quint32 found = probe(m_entryTable, foldedHash(key, quint32(section)), [&](quint32 line) {
        return line >= owner.firstLine && line < owner.firstLine + owner.lineCount
            && compareFolded(keyOf(m_lines[line]), key) == 0;
    });
    return qsizetype(found) - 1;
}

QString IniDocument::sectionName(qsizetype section, qsizetype maxLength) const
{
    return decoded(nameOf(m_sections[std::size_t(section)]), maxLength);
}

QStringList IniDocument::sectionNames() const
{
    QStringList names;
    names.reserve(sectionCount());
    for (const Section &section : m_sections)
        names.append(fromUtf8Exactly(nameOf(section)));
    return names;
}

qsizetype IniDocument::firstSectionNamed(qsizetype section) const
{
    return findSection(nameOf(m_sections[std::size_t(section)]));
}

qsizetype IniDocument::lineCount(qsizetype section) const
{
    return m_sections[std::size_t(section)].lineCount;
}

QString IniDocument::lineText(qsizetype section, qsizetype line, qsizetype maxLength) const
{
    const Line &found = m_lines[m_sections[std::size_t(section)].firstLine + std::size_t(line)];
    if (found.equals == noEquals)
        return decoded(span(found.begin, found.size), maxLength);
    QString text = decoded(keyOf(found), maxLength);
    // Returning here keeps the remaining length below from dropping under 0, which decoded would
    // take as no limit. With a limit of 6, "Name = Value" first gives "Name=", then one more
    // character: "Name=V".
    if (maxLength >= 0 && text.size() >= maxLength)
        return text;
    text += QLatin1Char('=');
    const QByteArrayView value = trimmed(span(found.begin + found.equals + 1, found.size - found.equals - 1));
    return text + decoded(value, maxLength < 0 ? -1 : maxLength - text.size());
}

bool IniDocument::hasSection(QAnyStringView section) const
{
    return findSection(utf8(section)) >= 0;
}

template <typename Visit>
void IniDocument::forEachFirstEntry(qsizetype section, Visit &&visit) const
{
    if (section < 0)
        return;
    const Section &owner = m_sections[std::size_t(section)];
    for (quint32 line = owner.firstLine; line < owner.firstLine + owner.lineCount; ++line) {
        // The table leads to the first line of a key, so a repeated key finds a line other than
        // its own and is passed over.
        if (m_lines[line].equals != noEquals && findEntry(section, keyOf(m_lines[line])) == line)
            visit(m_lines[line]);
    }
}

QStringList IniDocument::keys(QAnyStringView section) const
{
    QStringList result;
    forEachFirstEntry(findSection(utf8(section)),
                      [&](const Line &line) { result.append(fromUtf8Exactly(keyOf(line))); });
    return result;
}

qsizetype IniDocument::keyCount(QAnyStringView section) const
{
    qsizetype count = 0;
    forEachFirstEntry(findSection(utf8(section)), [&](const Line &) { ++count; });
    return count;
}

std::optional<QByteArrayView> IniDocument::rawValue(QAnyStringView section, QAnyStringView key) const
{
    const qsizetype foundSection = findSection(utf8(section));
    if (foundSection < 0)
        return std::nullopt;
    const qsizetype line = findEntry(foundSection, utf8(key));
    if (line < 0)
        return std::nullopt;
    return rawValueOf(m_lines[std::size_t(line)]);
}

std::optional<QString> IniDocument::value(QAnyStringView section, QAnyStringView key) const
{
    const std::optional<QByteArrayView> raw = rawValue(section, key);
    if (!raw)
        return std::nullopt;
    return decoded(*raw, maxValueLength);
}

QString IniDocument::readString(QAnyStringView section, QAnyStringView key, const QString &defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

// Works on the unquoted bytes. Text that is no whole number gives the default as well: "12" in
// quotes reads as 12, but a blank inside the quotes makes the parse fail.
int IniDocument::readInteger(QAnyStringView section, QAnyStringView key, int defaultValue) const
{
    const std::optional<QByteArrayView> raw = rawValue(section, key);
    if (!raw)
        return defaultValue;
    // Digits are single bytes: cutting the bytes cuts the characters.
    return parseProfileInteger(raw->first(std::min(raw->size(), qsizetype(maxValueLength)))).value_or(defaultValue);
}

bool IniDocument::readBool(QAnyStringView section, QAnyStringView key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// Existing offsets stay valid, but the buffer may move, so a view taken before the call must not
// be read afterwards. Replaced text stays in the buffer, which therefore grows with each value
// set.
quint32 IniDocument::appendText(QByteArrayView text)
{
    const auto begin = quint32(m_text.size());
    m_text.append(text.data(), text.size());
    return begin;
}

void IniDocument::setValue(QAnyStringView section, QAnyStringView key, const QString &value)
{
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    const QByteArray sectionName = utf8(section);
    qsizetype target = findSection(sectionName);
    if (target < 0) {
        target = sectionCount();
        // Opens an empty section behind all existing lines; the code below then adds the key as it
        // would to any other section.
        m_sections.push_back({appendText(sectionName), quint32(sectionName.size()), quint32(m_lines.size()), 0});
    } else if (const qsizetype existing = findEntry(target, utf8(key)); existing >= 0) {
        // The line keeps its position and its key, so the look-up tables still hold and no rebuild
        // is needed.
        Line &line = m_lines[std::size_t(existing)];
        const QByteArray keyName = keyOf(line).toByteArray();
        const QByteArray text = keyName + '=' + oneLine.toUtf8();
        line = {appendText(text), quint32(text.size()), quint32(keyName.size())};
        return;
    }

    // A new last line of its section: the sections after it start one line later.
    const QByteArray keyName = utf8(key);
    const QByteArray text = keyName + '=' + oneLine.toUtf8();
    Section &owner = m_sections[std::size_t(target)];
    m_lines.insert(m_lines.begin() + owner.firstLine + owner.lineCount,
                   Line{appendText(text), quint32(text.size()), quint32(keyName.size())});
    ++owner.lineCount;
    for (std::size_t later = std::size_t(target) + 1; later < m_sections.size(); ++later)
        ++m_sections[later].firstLine;
    buildLookUp();
}

void IniDocument::setInteger(QAnyStringView section, QAnyStringView key, int value)
{
    setValue(section, key, QString::number(value));
}

void IniDocument::setBool(QAnyStringView section, QAnyStringView key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Written from the records, because m_text also holds replaced lines and has new text at its end
// whatever its section. Comments, blank lines and lines above the first section have no record and
// are left out.
QByteArray IniDocument::toBytes() const
{
    QByteArray text;
    for (const Section &section : m_sections) {
        text += '[';
        text += nameOf(section);
        text += "]\r\n";
        for (quint32 i = 0; i < section.lineCount; ++i) {
            const Line &line = m_lines[section.firstLine + i];
            text += span(line.begin, line.size);
            text += "\r\n";
        }
    }
    return encodeFromUtf8(text, m_encoding);
}

} // namespace rigsheet
