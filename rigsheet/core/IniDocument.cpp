#include "core/IniDocument.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <utility>

namespace rigsheet {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Only blanks and tabs count: other control characters are part of the text.
QByteArray trimBlanks(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool sameName(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size() && qstrnicmp(a.constData(), a.size(), b.constData(), b.size()) == 0;
}

QByteArray unquoted(const QByteArray &value)
{
    if (value.size() >= 2) {
        const char first = value.front();
        if ((first == '"' || first == '\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < size && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(bytes.mid(start));
    return lines;
}

std::optional<int> parseHex(const QByteArray &digits)
{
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

std::optional<int> parseDecimal(const QByteArray &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == '-' || text.at(i) == '+')) {
        negative = text.at(i) == '-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

std::optional<int> parseProfileInteger(const QByteArray &text)
{
    if (text.size() > 2 && text.at(0) == '0' && (text.at(1) == 'x' || text.at(1) == 'X'))
        return parseHex(text.mid(2));
    return parseDecimal(text);
}

IniDocument IniDocument::parse(const QByteArray &bytes)
{
    IniDocument document;
    QByteArray text = bytes;
    // The platform's own reader loses the first section of a hand-edited file
    // saved with a byte-order mark; skip the mark instead.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);

    Section *current = nullptr;
    for (const QByteArray &rawLine : splitLines(text)) {
        const QByteArray line = trimBlanks(rawLine);
        if (line.isEmpty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            qsizetype close = line.indexOf(']', 1);
            if (close < 0)
                close = line.size();
            document.m_sections.append(Section{trimBlanks(line.mid(1, close - 1)), {}});
            current = &document.m_sections.back();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!current || equals < 0)
            continue;
        Entry entry{trimBlanks(line.left(equals)), unquoted(trimBlanks(line.mid(equals + 1)))};
        entry.value.truncate(maxValueLength);
        current->entries.append(std::move(entry));
    }
    return document;
}

const IniDocument::Section *IniDocument::findSection(const QByteArray &name) const
{
    for (const Section &section : m_sections) {
        if (sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

IniDocument::Section *IniDocument::findSection(const QByteArray &name)
{
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

QList<QByteArray> IniDocument::sectionNames() const
{
    QList<QByteArray> names;
    names.reserve(m_sections.size());
    for (const Section &section : m_sections)
        names.append(section.name);
    return names;
}

bool IniDocument::hasSection(const QByteArray &section) const
{
    return findSection(section) != nullptr;
}

QList<QByteArray> IniDocument::keys(const QByteArray &section) const
{
    QList<QByteArray> result;
    const Section *found = findSection(section);
    if (!found)
        return result;
    for (const Entry &entry : found->entries) {
        const bool seen = std::any_of(result.cbegin(), result.cend(),
                                      [&](const QByteArray &key) { return sameName(key, entry.key); });
        if (!seen)
            result.append(entry.key);
    }
    return result;
}

std::optional<QByteArray> IniDocument::value(const QByteArray &section, const QByteArray &key) const
{
    const Section *found = findSection(section);
    if (!found)
        return std::nullopt;
    for (const Entry &entry : found->entries) {
        if (sameName(entry.key, key))
            return entry.value;
    }
    return std::nullopt;
}

QByteArray IniDocument::readString(const QByteArray &section, const QByteArray &key,
                                   const QByteArray &defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

int IniDocument::readInteger(const QByteArray &section, const QByteArray &key, int defaultValue) const
{
    const std::optional<QByteArray> text = value(section, key);
    if (!text)
        return defaultValue;
    return parseProfileInteger(*text).value_or(defaultValue);
}

bool IniDocument::readBool(const QByteArray &section, const QByteArray &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniDocument::setValue(const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    QByteArray oneLine = value;
    oneLine.replace('\r', ' ').replace('\n', ' ');

    Section *target = findSection(section);
    if (!target) {
        m_sections.append(Section{section, {}});
        target = &m_sections.back();
    }
    for (Entry &entry : target->entries) {
        if (sameName(entry.key, key)) {
            entry.value = oneLine;
            return;
        }
    }
    target->entries.append(Entry{key, oneLine});
}

void IniDocument::setInteger(const QByteArray &section, const QByteArray &key, int value)
{
    setValue(section, key, QByteArray::number(value));
}

void IniDocument::setBool(const QByteArray &section, const QByteArray &key, bool value)
{
    setValue(section, key, value ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
}

QByteArray IniDocument::toBytes() const
{
    QByteArray bytes;
    for (const Section &section : m_sections) {
        bytes += '[' + section.name + "]\r\n";
        for (const Entry &entry : section.entries)
            bytes += entry.key + '=' + entry.value + "\r\n";
    }
    return bytes;
}

} // namespace rigsheet
