#include "core/SwitchBoxDefinitions.h"
#include "TestPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using rigsheet::SwitchBoxDefinitions;
using rigsheet::SwitchBoxSection;

namespace {

const QByteArray sample = "; header comment\r\n"
                          "stray=1\r\n"
                          "[Stack A]\r\n"
                          "size=9\r\n"
                          "  valves  =  V1,V2  \r\n"
                          "\r\n"
                          "   ; indented comment\r\n"
                          "free text line  \r\n"
                          "[ Hex ]\r\n"
                          "SIZE=0x0D\r\n"
                          "[NoSize]\r\n"
                          "purge=30\r\n"
                          "[Bad]\r\n"
                          "size=nine\r\n"
                          "[stack a]\r\n"
                          "size=3\r\n"
                          "other=x\r\n";

TEST(RigsheetSwitchBox, ConfigurationNamesInFileOrderWithDuplicates)
{
    EXPECT_EQ(SwitchBoxDefinitions::fromBytes(sample).configurationNames(),
              (QStringList{"Stack A", "Hex", "NoSize", "Bad", "stack a"}));
}

TEST(RigsheetSwitchBox, SizeOfAConfiguration)
{
    const SwitchBoxDefinitions definitions = SwitchBoxDefinitions::fromBytes(sample);
    const std::pair<const char *, int> cases[] = {
        {"Stack A", 9}, {"STACK A", 9}, {"stack a", 9},  // the first of two sections wins
        {"hex", 13},    {"NoSize", 1},  {"Bad", 1},      {"Missing", 1}, {"", 1},
    };
    for (const auto &[name, size] : cases)
        EXPECT_EQ(definitions.size(name), size) << name;
}

TEST(RigsheetSwitchBox, ViewerShowsTrimmedLinesOfEachSection)
{
    const QList<SwitchBoxSection> expected = {
        {"Stack A", {"size=9", "valves=V1,V2", "free text line"}},
        {"Hex", {"SIZE=0x0D"}},
        {"NoSize", {"purge=30"}},
        {"Bad", {"size=nine"}},
        {"stack a", {"size=9", "valves=V1,V2", "free text line"}},  // shows the first section's lines
    };
    EXPECT_EQ(SwitchBoxDefinitions::fromBytes(sample).viewerSections(), expected);
}

TEST(RigsheetSwitchBox, ViewerHeadersMustCloseWithABracket)
{
    // "[x] note" is a plain line for the viewer, yet a section for the INI reader.
    const SwitchBoxDefinitions definitions =
        SwitchBoxDefinitions::fromBytes("[A]\ra = 1\r[B] note\rb=2\n\xEF\xBB\xBF[C]\n");
    EXPECT_EQ(definitions.viewerSections(),
              (QList<SwitchBoxSection>{
                  {"A", {"a=1", "[B] note", "b=2", QString::fromLatin1("\xEF\xBB\xBF[C]")}}}));
    // A byte-order mark is skipped only at the very start of the file.
    EXPECT_EQ(definitions.configurationNames(), (QStringList{"A", "B"}));
}

TEST(RigsheetSwitchBox, MissingAndUnreadableFilesGiveEmptyDefinitions)
{
    QTemporaryDir dir;
    QString error;
    const SwitchBoxDefinitions missing = SwitchBoxDefinitions::read(dir.filePath("swb.ini"), &error);
    EXPECT_TRUE(missing.configurationNames().isEmpty());
    EXPECT_EQ(missing.size("x"), 1);
    EXPECT_TRUE(error.isEmpty());

    ASSERT_TRUE(QDir(dir.path()).mkdir("swb.ini"));
    const SwitchBoxDefinitions unreadable = SwitchBoxDefinitions::read(dir.filePath("swb.ini"), &error);
    EXPECT_TRUE(unreadable.viewerSections().isEmpty());
    EXPECT_EQ(error, "Unable to read " + QDir::toNativeSeparators(dir.filePath("swb.ini")));
}

TEST(RigsheetSwitchBox, DefaultPathIsBesideTheExecutable)
{
    EXPECT_EQ(SwitchBoxDefinitions::defaultPath(), QCoreApplication::applicationDirPath() + "/swb.ini");
}

} // namespace
