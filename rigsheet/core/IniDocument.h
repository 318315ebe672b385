#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <optional>

namespace rigsheet {

// An INI file held as bytes, read and written with the Windows private-profile
// rules that files written on Windows rely on:
// - lines end in CR, LF or CRLF; blanks and tabs around each line are ignored;
// - "[name]" opens a section (name up to the first "]" or the line's end,
//   trimmed); lines above the first section are never read;
// - ";" starts a comment line ("#" does not); there are no trailing comments;
// - an entry splits at the first "="; key and value are trimmed, a value wholly
//   enclosed in a pair of '"' or '\'' quotes loses them, values are cut at
//   2047 characters;
// - names compare without regard to case; of two sections with one name only
//   the first is searched, of two keys in a section the first wins.
// Names and values stay bytes, so 8-bit text comes back exactly as it was read.
class IniDocument
{
public:
    static constexpr int maxValueLength = 2047;

    // Never fails: lines that are neither sections nor entries are skipped.
    // A UTF-8 byte-order mark at the very start is skipped.
    static IniDocument parse(const QByteArray &bytes);

    // Every section header in file order, duplicates included.
    QList<QByteArray> sectionNames() const;
    bool hasSection(const QByteArray &section) const;
    // Keys of the first section of that name in file order, each once.
    QList<QByteArray> keys(const QByteArray &section) const;

    std::optional<QByteArray> value(const QByteArray &section, const QByteArray &key) const;
    QByteArray readString(const QByteArray &section, const QByteArray &key,
                          const QByteArray &defaultValue = {}) const;
    // See parseProfileInteger(); a missing key gives the default.
    int readInteger(const QByteArray &section, const QByteArray &key, int defaultValue) const;
    // Any non-zero whole number is true.
    bool readBool(const QByteArray &section, const QByteArray &key, bool defaultValue) const;

    // Replaces the value of an existing key; a new key goes to the end of its
    // section, a new section to the end of the document. CR and LF in a value
    // become blanks so that a value can never open a line of its own.
    void setValue(const QByteArray &section, const QByteArray &key, const QByteArray &value);
    void setInteger(const QByteArray &section, const QByteArray &key, int value);
    void setBool(const QByteArray &section, const QByteArray &key, bool value);

    // "[section]" and "key=value" lines, each ended by CR LF.
    QByteArray toBytes() const;

private:
    struct Entry
    {
        QByteArray key;
        QByteArray value;
    };
    struct Section
    {
        QByteArray name;
        QList<Entry> entries;
        // Folded key -> its first entry.
        QHash<QByteArray, qsizetype> firstEntry;
    };

    const Section *findSection(const QByteArray &name) const;
    Section *findSection(const QByteArray &name);
    Section &appendSection(const QByteArray &name);
    static void appendEntry(Section &section, Entry entry);

    QList<Section> m_sections;
    // Folded section name -> its first section.
    QHash<QByteArray, qsizetype> m_firstSection;
};

// Whole-number reading of the profile rules: a text beginning with "0x" or
// "0X" and longer than two characters is hexadecimal (up to 32 bits, wrapping
// into the signed range); any other text is a decimal integer with an optional
// sign within the signed 32-bit range. Anything else gives nullopt.
std::optional<int> parseProfileInteger(const QByteArray &text);

} // namespace rigsheet
