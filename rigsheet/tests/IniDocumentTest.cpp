#include "core/IniDocument.h"
#include "TestPrinters.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using rigsheet::IniDocument;
using rigsheet::parseProfileInteger;

namespace {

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
        LookupCase{"8-bit bytes kept", "[S]\r\nk=Lin\xE9 \xC3\xA9\r\n", "S", "k", "Lin\xE9 \xC3\xA9"},
    };
    for (const LookupCase &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QByteArray> found = IniDocument::parse(c.file).value(c.section, c.key);
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(found->toStdString(), c.expected->toStdString());
        }
    }
}

TEST(RigsheetIniDocument, ValuesAreCutAt2047Characters)
{
    const QByteArray longValue(3000, 'x');
    const IniDocument document = IniDocument::parse("[S]\r\nk=\"" + longValue + "\"\r\n");
    EXPECT_EQ(document.value("S", "k")->size(), 2047);
}

TEST(RigsheetIniDocument, SectionNamesKeepEveryHeaderInFileOrder)
{
    const IniDocument document = IniDocument::parse("x=1\r\n[B]\r\n[a]\r\n[ b ]\r\n[]\r\n");
    EXPECT_EQ(document.sectionNames(), (QList<QByteArray>{"B", "a", "b", ""}));
}

TEST(RigsheetIniDocument, KeysListTheFirstSectionOnceEach)
{
    const IniDocument document = IniDocument::parse("[S]\r\nb=1\r\na=2\r\nB=3\r\n;c=4\r\n[S]\r\nz=1\r\n");
    EXPECT_EQ(document.keys("s"), (QList<QByteArray>{"b", "a"}));
    EXPECT_TRUE(document.keys("none").isEmpty());
}

struct IntegerCase
{
    QByteArray text;
    std::optional<int> expected;
};

TEST(RigsheetIniDocument, IntegerReading)
{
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
    document.setValue("Use", "INSTRUMENT1", "0");
    EXPECT_EQ(document.toBytes().toStdString(),
              "[Use]\r\nInstrument1=0\r\nOpc Client=0\r\n[Instrument1]\r\nComPort=-3\r\n");
}

TEST(RigsheetIniDocument, ValueWithLineBreaksCannotOpenALine)
{
    IniDocument document;
    document.setValue("S", "Name", "A\r\n[Use]\nInstrument2=1");
    const IniDocument reread = IniDocument::parse(document.toBytes());
    EXPECT_EQ(reread.sectionNames(), QList<QByteArray>{"S"});
    EXPECT_EQ(reread.value("S", "Name")->toStdString(), "A  [Use] Instrument2=1");
}

TEST(RigsheetIniDocument, EightBitBytesRoundTrip)
{
    QByteArray all;
    for (int c = 0x20; c < 0x100; ++c)
        all += char(c);
    all.replace('"', 'a').replace('\'', 'a');
    IniDocument document;
    document.setValue("S", "\xC4\xE9k", all.trimmed());
    const IniDocument reread = IniDocument::parse(document.toBytes());
    EXPECT_EQ(reread.value("S", "\xC4\xE9k").value_or("missing"), all.trimmed());
    EXPECT_EQ(reread.toBytes(), document.toBytes());
}

} // namespace
