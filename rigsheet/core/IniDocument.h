#pragma once

#include "core/TextEncoding.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace rigsheet {

// An INI file read and written with the Windows private-profile rules that
// files written on Windows rely on:
// - the text is decoded as its byte-order mark says (TextEncoding), and
//   toBytes() writes it back in the same encoding;
// - lines end in CR, LF or CRLF; blanks and tabs around each line are ignored;
// - a section header (see Headers) opens a section; lines above the first
//   section are never read;
// - ";" starts a comment line ("#" does not); there are no trailing comments;
// - an entry splits at the first "="; key and value are trimmed, a value wholly
//   enclosed in a pair of '"' or '\'' quotes loses them, values are cut at
//   2047 characters;
// - names compare without regard to the case of ASCII letters; of two sections
//   with one name only the first is searched, of two keys in a section the
//   first wins.
//
// The text is held once, as UTF-8, beside a small record per section and per
// line and one look-up table for the whole document: memory stays within a
// few times the file's size, whatever the file's shape. Writing is meant for
// the small files Save builds: each new key rebuilds the look-up table.
class IniDocument
{
public:
    static constexpr int maxValueLength = 2047;

    // What opens a section.
    enum class Headers {
        // A line beginning with "[": the name runs to the first "]" or to the
        // line's end, trimmed. The private-profile reader's rule.
        PrivateProfile,
        // Only a line beginning with "[" and ending with "]": the name is the
        // text between, trimmed. Other lines beginning with "[" are lines of
        // their section.
        Bracketed,
    };

    // Never fails: lines that are neither sections nor entries are never
    // looked up. A text beyond 4 GiB is cut there. `withoutMark` is what a
    // file without a byte-order mark holds: Windows-1252 for the files Windows
    // writes, UTF-8 for files of our own.
    static IniDocument parse(const QByteArray &bytes, Headers headers = Headers::PrivateProfile,
                             TextEncoding withoutMark = TextEncoding::Windows1252);

    // The encoding the file came in; toBytes() writes this one. A new
    // document has Windows-1252.
    TextEncoding encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding) { m_encoding = encoding; }

    // Sections by position in file order, duplicates included. Texts by
    // position can be asked for with a maximum length: only that much of the
    // text is decoded, so a line of megabytes costs little to show.
    qsizetype sectionCount() const { return qsizetype(m_sections.size()); }
    QString sectionName(qsizetype section, qsizetype maxLength = -1) const;
    QStringList sectionNames() const;
    // Position of the first section with the name of `section`, compared
    // without regard to case: `section` itself unless an earlier one has it.
    qsizetype firstSectionNamed(qsizetype section) const;
    // The lines of a section in file order: blank and comment lines left out,
    // each trimmed, an entry written as key "=" value without blanks around
    // the "=" (the value neither unquoted nor cut).
    qsizetype lineCount(qsizetype section) const;
    QString lineText(qsizetype section, qsizetype line, qsizetype maxLength = -1) const;

    bool hasSection(QAnyStringView section) const;
    // Keys of the first section of that name in file order, each once.
    QStringList keys(QAnyStringView section) const;
    // keys().size() without building the list.
    qsizetype keyCount(QAnyStringView section) const;

    std::optional<QString> value(QAnyStringView section, QAnyStringView key) const;
    QString readString(QAnyStringView section, QAnyStringView key, const QString &defaultValue = {}) const;
    // See parseProfileInteger(); a missing key gives the default.
    int readInteger(QAnyStringView section, QAnyStringView key, int defaultValue) const;
    // Any non-zero whole number is true.
    bool readBool(QAnyStringView section, QAnyStringView key, bool defaultValue) const;

    // Replaces the value of an existing key (its name keeps its spelling); a
    // new key goes to the end of its section, a new section to the end of the
    // document. CR and LF in a value become blanks so that a value can never
    // open a line of its own.
    void setValue(QAnyStringView section, QAnyStringView key, const QString &value);
    void setInteger(QAnyStringView section, QAnyStringView key, int value);
    void setBool(QAnyStringView section, QAnyStringView key, bool value);

    // "[section]" lines and the lines of each section, each ended by CR LF, in
    // encoding(). Characters the encoding cannot hold are written as "?":
    // check texts with firstUnencodable() before they are set.
    QByteArray toBytes() const;

private:
    static constexpr quint32 noEquals = 0xFFFFFFFF;

    struct Section
    {
        quint32 nameBegin;
        quint32 nameSize;
        quint32 firstLine;
        quint32 lineCount;
    };
    // A trimmed line of text; `equals` is the position of its first "="
    // counted from `begin`, or noEquals when it is no entry.
    struct Line
    {
        quint32 begin;
        quint32 size;
        quint32 equals;
    };

    QByteArrayView span(quint32 begin, quint32 size) const;
    QByteArrayView nameOf(const Section &section) const;
    QByteArrayView keyOf(const Line &line) const;
    // Trimmed, unquoted, not yet cut.
    QByteArrayView rawValueOf(const Line &line) const;

    void parseText(Headers headers);
    void buildLookUp();
    // Position in m_sections of the first section named so, or -1.
    qsizetype findSection(QByteArrayView name) const;
    // Position in m_lines of the first entry with that key in `section`, or -1.
    qsizetype findEntry(qsizetype section, QByteArrayView key) const;
    std::optional<QByteArrayView> rawValue(QAnyStringView section, QAnyStringView key) const;
    // Calls visit(line) for the first entry of each key of `section`, in
    // file order; for a section of -1 never.
    template <typename Visit>
    void forEachFirstEntry(qsizetype section, Visit &&visit) const;
    quint32 appendText(QByteArrayView text);

    TextEncoding m_encoding = TextEncoding::Windows1252;
    QByteArray m_text;
    std::vector<Section> m_sections;
    std::vector<Line> m_lines;
    // Open-addressing tables, at most half full, of position + 1 (0 for an
    // empty slot): the first section of each name, the first entry of each
    // key within its section.
    std::vector<quint32> m_sectionTable;
    std::vector<quint32> m_entryTable;
};

// Whole-number reading of the profile rules: a text beginning with "0x" or
// "0X" and longer than two characters is hexadecimal (up to 32 bits, wrapping
// into the signed range); any other text is a decimal integer with an optional
// sign within the signed 32-bit range. Anything else gives nullopt.
std::optional<int> parseProfileInteger(QByteArrayView text);

} // namespace rigsheet
