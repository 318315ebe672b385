/*
 * Pins down how INI bytes are parsed, looked up, edited and written back. The reading tests hand
 * literal bytes to IniDocument::parse and query the result by section and key, or by section and
 * line index. The writing tests change a document through its setters, then compare toBytes() or
 * parse those bytes again. Throughout, names match without regard to case and a lookup stops at
 * the first section of a name, so most inputs repeat a name in another case.
 */
#include "core/IniDocument.h"
#include "core/Windows1252.h"
#include "TestPrinters.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using rigsheet::IniDocument;
using rigsheet::parseProfileInteger;

namespace {

// One lookup in one small file. The file is raw bytes in whatever encoding the row is about, while
// section, key and expected are UTF-8; nullopt means that no entry is found.
struct LookupCase
{
    const char *what;
    QByteArray file;
    QByteArray section;
    QByteArray key;
    std::optional<QByteArray> expected;
};

TEST(RigsheetIniDocument, ReadsAsWindowsWould)
{
    // UTF-16 rows give an explicit length because their NUL bytes would otherwise end the literal
    // early: 2 bytes of mark plus 7 units of 2 bytes make 16. The last unit, 41 01 in
    // little-endian order, is U+0141, or C5 81 in UTF-8. Some literals are split before a d, which
    // the hex escape in front would otherwise take as another digit.
    const LookupCase cases[] = {
        LookupCase{"CRLF line ends", "[S]\r\nk=v\r\n", "S", "k", "v"},
        LookupCase{"CR line ends", "[S]\rk=v\rx=y", "S", "x", "y"},
        LookupCase{"LF line ends, no final break", "[S]\nk=v", "S", "k", "v"},
        LookupCase{"blanks and tabs around line, key and value", " \t[ S ] \r\n\t k \t=  v w \t\r\n", "S", "k",
                   "v w"},
        LookupCase{"text after ] ignored", "[S] trailing\r\nk=v\r\n", "S", "k", "v"},
        LookupCase{"section without ]", "[S\r\nk=v\r\n", "S", "k", "v"},
        LookupCase{"section names ignore case", "[use]\r\nk=v\r\n", "USE", "k", "v"},
        LookupCase{"key names ignore case", "[S]\r\nInstrument1=1\r\n", "S", "INSTRUMENT1", "1"},
        LookupCase{"lines above the first section are never read", "k=v\r\n[S]\r\n", "", "k", std::nullopt},
        LookupCase{"semicolon comment", "[S]\r\n ;k=v\r\n", "S", ";k", std::nullopt},
        LookupCase{"hash is no comment", "[S]\r\n#k=v\r\n", "S", "#k", "v"},
        LookupCase{"no comment after a value", "[S]\r\nk=v ; note\r\n", "S", "k", "v ; note"},
        LookupCase{"split at the first =", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
        LookupCase{"double quotes removed", "[S]\r\nk= \" v \" \r\n", "S", "k", " v "},
        LookupCase{"single quotes removed", "[S]\r\nk='v'\r\n", "S", "k", "v"},
        LookupCase{"unmatched quotes kept", "[S]\r\nk=\"v'\r\n", "S", "k", "\"v'"},
        LookupCase{"lone quote kept", "[S]\r\nk=\"\r\n", "S", "k", "\""},
        LookupCase{"only one pair removed", "[S]\r\nk=\"\"v\"\"\r\n", "S", "k", "\"v\""},
        LookupCase{"empty value", "[S]\r\nk=\r\n", "S", "k", ""},
        LookupCase{"line without = is no entry", "[S]\r\nk\r\n", "S", "k", std::nullopt},
        LookupCase{"first key wins", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
        LookupCase{"only the first section of a name is searched", "[S]\r\na=1\r\n[s]\r\nb=2\r\n", "S", "b",
                   std::nullopt},
        LookupCase{"missing section", "[S]\r\nk=v\r\n", "T", "k", std::nullopt},
        LookupCase{"byte-order mark does not hide the first section", "\xEF\xBB\xBF[Use]\r\nk=v\r\n", "Use", "k",
                   "v"},
        // Expected texts are UTF-8 from here on.
        LookupCase{"8-bit text is Windows-1252", "[S]\r\nk=Lin\xE9 \x80\x93\r\n", "S", "k",
                   "Lin\xC3\xA9 \xE2\x82\xAC\xE2\x80\x9C"},
        LookupCase{"8-bit names too", "[Ofen \xE9]\r\nk=v\r\n", "Ofen \xC3\xA9", "K", "v"},
        LookupCase{"UTF-8 after its mark", "\xEF\xBB\xBF[S]\r\nk=\xC5\x81\xC3\xB3" "d\xC5\xBA\r\n", "S", "k",
                   "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
        LookupCase{"UTF-16 LE after its mark", QByteArray("\xFF\xFE[\0S\0]\0\n\0k\0=\0\x41\x01", 16), "S", "k",
                   "\xC5\x81"},
        LookupCase{"UTF-16 BE after its mark", QByteArray("\xFE\xFF\0[\0S\0]\0\n\0k\0=\x01\x41", 16), "S", "k",
                   "\xC5\x81"},
        LookupCase{"UTF-16 without its mark is 8-bit text", QByteArray("[\0S\0]\0\n\0k\0=\0v\0", 14), "S", "k",
                   std::nullopt},
    };
    for (const LookupCase &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> found = IniDocument::parse(c.file).value(c.section, c.key);
        // Presence is compared first and ends the test on a mismatch, so expected can be
        // dereferenced below whenever a value was found.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(found->toUtf8().toStdString(), c.expected->toStdString());
        }
    }
}

// PrivateProfile ends the name at the first ] or, lacking one, at the line end, and ignores what
// follows. Bracketed wants the trimmed line to end in ] and takes everything between the outer
// brackets. Hence "[A]]" is A under the first rule and A] under the second, and "[A] note" is a
// header only under the first.
TEST(RigsheetIniDocument, TwoRulesForSectionHeaders)
{
    const struct
    {
        const char *line;
        std::optional<QString> privateProfile;
        std::optional<QString> bracketed;
    } cases[] = {
        {"[A]", "A", "A"},
        {" [ A b ] ", "A b", "A b"},
        {"[A] note", "A", std::nullopt},
        {"[A", "A", std::nullopt},
        {"[A]]", "A", "A]"},
        {"[]", "", ""},
        {"[", "", std::nullopt},
        {"x[A]", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const QByteArray file = QByteArray("[first]\r\n") + c.line + "\r\n";
        for (const auto headers : {IniDocument::Headers::PrivateProfile, IniDocument::Headers::Bracketed}) {
            const std::optional<QString> &expected =
                headers == IniDocument::Headers::PrivateProfile ? c.privateProfile : c.bracketed;
            const IniDocument document = IniDocument::parse(file, headers);
            ASSERT_EQ(document.sectionCount(), expected ? 2 : 1);
            if (expected)
                EXPECT_EQ(document.sectionName(1), *expected);
            else
                EXPECT_EQ(document.lineText(0, 0), QString::fromLatin1(c.line).trimmed());
        }
    }
}

TEST(RigsheetIniDocument, LinesOfASectionAsTheViewerShowsThem)
{
    // The viewer's lines lose the blanks around the line and around =, but keep quotes and inner
    // blanks. Of the five lines below [S], the blank one and the comment are not counted, which
    // leaves three.
    const IniDocument document =
        IniDocument::parse("top=1\r\n[S]\r\n  k  =  \"v\"  \r\n\r\n ; note\r\nfree  text \r\n=x\r\n[s]\r\n",
                           IniDocument::Headers::Bracketed);
    ASSERT_EQ(document.lineCount(0), 3);
    EXPECT_EQ(document.lineText(0, 0), "k=\"v\"");
    EXPECT_EQ(document.lineText(0, 1), "free  text");
    EXPECT_EQ(document.lineText(0, 2), "=x");
    EXPECT_EQ(document.lineCount(1), 0);
    // Section 1 is [s], a repeat of [S] in another case, so its name leads back to index 0.
    EXPECT_EQ(document.firstSectionNamed(1), 0);
    EXPECT_EQ(document.firstSectionNamed(0), 0);
}

TEST(RigsheetIniDocument, WritesBackInTheEncodingItWasReadIn)
{
    const QString text = QString::fromUtf8("[S]\r\nk=\u0141\u00f3d\u017a \u20ac\r\n");
    // The encoder writes no byte-order mark by default, so each mark is put in front by hand. The
    // last file has no mark and is read as Windows-1252; it includes 81, 8D, 8F, 90 and 9D, which
    // that code page leaves unassigned, and they must still come back as the same bytes.
    const QByteArray files[] = {
        QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE).encode(text),
        QByteArray("\xFE\xFF") + QStringEncoder(QStringConverter::Utf16BE).encode(text),
        QByteArray("\xEF\xBB\xBF") + text.toUtf8(),
        QByteArray("[S]\r\nk=\xA3\x80\x81\x8D\x8F\x90\x9D\xFF\r\n"),
    };
    for (const QByteArray &file : files) {
        SCOPED_TRACE(file.toHex().toStdString());
        EXPECT_EQ(IniDocument::parse(file).toBytes().toHex().toStdString(), file.toHex().toStdString());
    }

    // Files of our own are UTF-8 without a mark.
    const IniDocument own = IniDocument::parse(text.toUtf8(), IniDocument::Headers::PrivateProfile,
                                               rigsheet::TextEncoding::Utf8);
    EXPECT_EQ(own.value("S", "k"), QString::fromUtf8("\u0141\u00f3d\u017a \u20ac"));
    EXPECT_EQ(own.toBytes(), text.toUtf8());
}

TEST(RigsheetIniDocument, ZeroWidthNoBreakSpaceInsideUnicodeTextIsACharacter)
{
    // U+FEFF after the byte-order mark, at the start of a key.
    const IniDocument document = IniDocument::parse("\xEF\xBB\xBF[S]\r\n\xEF\xBB\xBFk=v\r\n");
    // Only the first mark is stripped, so the key is two characters long and a lookup of plain k
    // must miss.
    const QString key = QChar(0xFEFF) + QStringLiteral("k");
    EXPECT_EQ(document.keys("S"), QStringList{key});
    EXPECT_EQ(document.value("S", key), QStringLiteral("v"));
    EXPECT_FALSE(document.value("S", "k").has_value());
}

TEST(RigsheetIniDocument, ValuesAreCutAt2047Characters)
{
    // The result for n tells three outcomes apart: 0 comes from the 2047 zeros that remain, 7
    // would mean no cut, and the default -1 would mean the cut text was refused.
    const IniDocument ascii =
        IniDocument::parse("[S]\r\nk=\"" + QByteArray(3000, 'x') + "\"\r\nn=" + QByteArray(2047, '0') + "7\r\n");
    EXPECT_EQ(ascii.value("S", "k")->size(), 2047);
    // A number is read from the cut text as well: the 7 is never seen.
    EXPECT_EQ(ascii.readInteger("S", "n", -1), 0);
    QByteArray euros;
    for (int i = 0; i < 3000; ++i)
        euros += "\xE2\x82\xAC";
    // The limit counts characters, not bytes: 2047 euro signs are 6141 bytes of UTF-8.
    const IniDocument unicode = IniDocument::parse("\xEF\xBB\xBF[S]\r\nk=" + euros + "\r\n");
    EXPECT_EQ(unicode.value("S", "k"), QString(2047, QChar(0x20AC)));
}

TEST(RigsheetIniDocument, SectionNamesKeepEveryHeaderInFileOrder)
{
    const IniDocument document = IniDocument::parse("x=1\r\n[B]\r\n[a]\r\n[ b ]\r\n[]\r\n");
    EXPECT_EQ(document.sectionNames(), (QStringList{"B", "a", "b", ""}));
    EXPECT_EQ(document.firstSectionNamed(2), 0);
}

TEST(RigsheetIniDocument, KeysListTheFirstSectionOnceEach)
{
    // B repeats b, "free" has no =, ;c is a comment and z stands in the second [S], so two keys
    // remain, in file order and in their first spelling.
    const IniDocument document =
        IniDocument::parse("[S]\r\nb=1\r\na=2\r\nfree\r\nB=3\r\n;c=4\r\n[S]\r\nz=1\r\n");
    EXPECT_EQ(document.keys("s"), (QStringList{"b", "a"}));
    EXPECT_EQ(document.keyCount("s"), 2);
    EXPECT_TRUE(document.keys("none").isEmpty());
    EXPECT_EQ(document.keyCount("none"), 0);
}

struct IntegerCase
{
    QByteArray text;
    std::optional<int> expected;
};

TEST(RigsheetIniDocument, IntegerReading)
{
    // Decimal text must fit a signed int, so 2147483648 is refused, while hex may fill all 32 bits
    // and wraps: 0xFFFFFFFF is -1. 0x100000000 needs a 33rd bit and fails. One stray character
    // refuses the whole text instead of ending the number there.
    const IntegerCase cases[] = {
        {"0", 0},           {"42", 42},         {"-1", -1},         {"+7", 7},
        {"0x1", 1},         {"0X1f", 31},       {"0xFFFFFFFF", -1}, {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},           {"2147483648", std::nullopt},
        {"0x", std::nullopt}, {"0x1g", std::nullopt}, {"0x100000000", std::nullopt},
        {"yes", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {"1 2", std::nullopt},
        {"12a", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const IntegerCase &c : cases)
        EXPECT_EQ(parseProfileInteger(c.text), c.expected) << c.text.toStdString();
}

TEST(RigsheetIniDocument, BooleansAreAnyNonZeroNumberElseTheDefault)
{
    const IniDocument document =
        IniDocument::parse("[S]\r\ntwo=2\r\nminus=-1\r\nhex=0x1\r\nzero=0\r\nword=yes\r\nblank= 1 \r\n");
    EXPECT_TRUE(document.readBool("S", "two", false));
    EXPECT_TRUE(document.readBool("S", "minus", false));
    EXPECT_TRUE(document.readBool("S", "hex", false));
    EXPECT_TRUE(document.readBool("S", "blank", false));
    // Each default is the opposite of the expected result where the number must decide; "yes" is
    // not a number, so it follows the default both ways.
    EXPECT_FALSE(document.readBool("S", "zero", true));
    EXPECT_FALSE(document.readBool("S", "word", false));
    EXPECT_TRUE(document.readBool("S", "word", true));
    EXPECT_TRUE(document.readBool("S", "missing", true));
}

TEST(RigsheetIniDocument, WritesKeyValueLinesWithCrLf)
{
    IniDocument document;
    document.setBool("Use", "Instrument1", true);
    document.setInteger("Instrument1", "ComPort", -3);
    document.setValue("use", "Opc Client", "0");
    // Replaces the value set first but keeps the line's position and the key's original spelling,
    // just as "use" above added to [Use] instead of opening a second section.
    document.setValue("Use", "INSTRUMENT1", "0");
    EXPECT_EQ(document.toBytes().toStdString(),
              "[Use]\r\nInstrument1=0\r\nOpc Client=0\r\n[Instrument1]\r\nComPort=-3\r\n");
}

TEST(RigsheetIniDocument, ValueWithLineBreaksCannotOpenALine)
{
    IniDocument document;
    // Each CR and LF becomes one blank, so CR LF leaves two. Written as they are, they would start
    // a [Use] section with an entry of its own on the next read.
    document.setValue("S", "Name", "A\r\n[Use]\nInstrument2=1");
    const IniDocument reread = IniDocument::parse(document.toBytes());
    EXPECT_EQ(reread.sectionNames(), QStringList{"S"});
    EXPECT_EQ(reread.value("S", "Name")->toStdString(), "A  [Use] Instrument2=1");
}

TEST(RigsheetIniDocument, NewKeysGoToTheEndOfTheirSectionAndAreFoundThere)
{
    IniDocument document = IniDocument::parse("[A]\r\nz=1\r\n[B]\r\nb=2\r\n[a]\r\nx=3\r\n");
    // Goes to the first [A], behind z, and not to the later [a], where a lookup would not find it.
    // Inserting there moves the lines that follow, so the lookups below cover old keys as well as
    // new ones.
    document.setValue("a", "y", "4");
    document.setValue("B", "a", "5");
    document.setValue("C", "c", "6");
    document.setValue("A", "Z", "7");
    EXPECT_EQ(document.toBytes().toStdString(),
              "[A]\r\nz=7\r\ny=4\r\n[B]\r\nb=2\r\na=5\r\n[a]\r\nx=3\r\n[C]\r\nc=6\r\n");
    const struct
    {
        const char *section;
        const char *key;
        const char *value;
    } lookups[] = {{"A", "y", "4"}, {"b", "A", "5"}, {"B", "b", "2"}, {"c", "C", "6"}, {"A", "z", "7"}};
    for (const auto &lookup : lookups)
        EXPECT_EQ(document.value(lookup.section, lookup.key), QString(lookup.value))
            << lookup.section << " " << lookup.key;
    EXPECT_FALSE(document.value("a", "x").has_value()) << "only the first section of a name is searched";
}

TEST(RigsheetIniDocument, EveryWindows1252CharacterRoundTrips)
{
    QByteArray all;
    // Starts after the space, since blanks at the ends of a value are trimmed on reading. The text
    // begins with ! and ends with 0xFF, so the quotes inside it are no enclosing pair.
    for (int c = 0x21; c < 0x100; ++c)
        all += char(c);
    const QString text = rigsheet::Windows1252::decode(all);
    EXPECT_EQ(rigsheet::Windows1252::firstUnencodable(text), -1);
    IniDocument document;
    document.setValue(QString::fromUtf8("\u00c4\u00e9k"), "k", text);
    // The raw bytes appear unchanged because a new document is written as Windows-1252.
    EXPECT_TRUE(document.toBytes().contains("\r\nk=" + all + "\r\n"));
    EXPECT_EQ(IniDocument::parse(document.toBytes()).value(QString::fromUtf8("\u00c4\u00e9K"), "K"), text);
}

} // namespace
