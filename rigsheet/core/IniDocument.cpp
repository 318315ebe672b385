#include "core/IniDocument.h"

#include <QtGlobal>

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

// Names compare without regard to the case of ASCII letters.
QByteArray folded(const QByteArray &name)
{
    QByteArray result = name;
    for (char &c : result) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return result;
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
            current = &document.appendSection(trimBlanks(line.mid(1, close - 1)));
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!current || equals < 0)
            continue;
        Entry entry{trimBlanks(line.left(equals)), unquoted(trimBlanks(line.mid(equals + 1)))};
        entry.value.truncate(maxValueLength);
        appendEntry(*current, std::move(entry));
    }
    return document;
}

const IniDocument::Section *IniDocument::findSection(const QByteArray &name) const
{
    const auto found = m_firstSection.constFind(folded(name));
    return found == m_firstSection.cend() ? nullptr : &m_sections.at(found.value());
}

IniDocument::Section *IniDocument::findSection(const QByteArray &name)
{
    const auto found = m_firstSection.constFind(folded(name));
    return found == m_firstSection.cend() ? nullptr : &m_sections[found.value()];
}

IniDocument::Section &IniDocument::appendSection(const QByteArray &name)
{
    const QByteArray key = folded(name);
    if (!m_firstSection.contains(key))
        m_firstSection.insert(key, m_sections.size());
    m_sections.append(Section{name, {}, {}});
    return m_sections.back();
}

void IniDocument::appendEntry(Section &section, Entry entry)
{
    const QByteArray key = folded(entry.key);
    if (!section.firstEntry.contains(key))
        section.firstEntry.insert(key, section.entries.size());
    section.entries.append(std::move(entry));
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
    for (qsizetype i = 0; i < found->entries.size(); ++i) {
        const QByteArray &key = found->entries.at(i).key;
        if (found->firstEntry.value(folded(key)) == i)
            result.append(key);
    }
    return result;
}

std::optional<QByteArray> IniDocument::value(const QByteArray &section, const QByteArray &key) const
{
    const Section *found = findSection(section);
    if (!found)
        return std::nullopt;
    const auto entry = found->firstEntry.constFind(folded(key));
    if (entry == found->firstEntry.cend())
        return std::nullopt;
    return found->entries.at(entry.value()).value;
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
    if (!target)
        target = &appendSection(section);
    const auto entry = target->firstEntry.constFind(folded(key));
    if (entry != target->firstEntry.cend())
        target->entries[entry.value()].value = oneLine;
    else
        appendEntry(*target, Entry{key, oneLine});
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
