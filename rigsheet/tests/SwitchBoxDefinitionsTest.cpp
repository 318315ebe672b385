/*
 * Checks how the bytes of a switch box file become named sections, sizes and viewer lines. Most
 * tests parse literal bytes with fromBytes() and put their questions to the resulting object.
 * Names, sizes and viewer rows must agree on what opens a section, so one input is often queried
 * in all three ways. The test of read() uses real paths instead, where an error string separates
 * an unreadable file from a missing one, although both give an empty result.
 */
#include "core/SwitchBoxDefinitions.h"
#include "FifoWatchdog.h"
#include "TestPrinters.h"
#include "PlatformSkips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using rigsheet::SwitchBoxDefinitions;
using rigsheet::SwitchBoxSection;

namespace {

// Gathers the edge cases: a line above the first header, padded names, keys and values, an
// indented comment, and sizes that are hexadecimal, absent or not a number. The last header
// repeats the first in another case.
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
    // Lookup ignores case and stops at the first match, so "stack a" gives 9 and not the 3 under
    // its own header. 0x0D is read as 13, and its key "SIZE" matches in capitals. No size, a size
    // that is no number, an unknown name and an empty name all give 1.
    const std::pair<const char *, int> cases[] = {
        {"Stack A", 9}, {"STACK A", 9}, {"stack a", 9},  // the first of two sections wins
        {"hex", 13},    {"NoSize", 1},  {"Bad", 1},      {"Missing", 1}, {"", 1},
    };
    for (const auto &[name, size] : cases)
        EXPECT_EQ(definitions.size(name), size) << name;
}

TEST(RigsheetSwitchBox, ViewerShowsTrimmedLinesOfEachSection)
{
    // Blank lines, comments and the line above the first header are dropped. Spaces around "=" and
    // at the ends go, those inside "free text line" stay.
    const QList<SwitchBoxSection> expected = {
        {"Stack A", {"size=9", "valves=V1,V2", "free text line"}},
        {"Hex", {"SIZE=0x0D"}},
        {"NoSize", {"purge=30"}},
        {"Bad", {"size=nine"}},
        {"stack a", {"size=9", "valves=V1,V2", "free text line"}},  // shows the first section's lines
    };
    EXPECT_EQ(SwitchBoxDefinitions::fromBytes(sample).viewerSections(), expected);
}

TEST(RigsheetSwitchBox, OneHeaderRuleForTheListTheSizeAndTheViewer)
{
    // Only a whole line in brackets opens a section, for every reader of the
    // file: "[B] note" and "[C" are lines of section A.
    const SwitchBoxDefinitions definitions = SwitchBoxDefinitions::fromBytes(
        "[A]\ra = 1\r[B] note\rsize=5\n[C\nsize=7\n\xEF\xBB\xBF[D]\n[ E ]\nsize=4\n");
    // D is not a name because its line starts with the bytes EF BB BF and not with a bracket. In
    // mid-file these are ordinary text, shown as three characters.
    EXPECT_EQ(definitions.configurationNames(), (QStringList{"A", "E"}));
    // Section A holds both size=5 and size=7, since the lines between them open no section, and
    // the first one counts.
    EXPECT_EQ(definitions.size("A"), 5);
    EXPECT_EQ(definitions.size("B"), 1);
    EXPECT_EQ(definitions.size("C"), 1);
    EXPECT_EQ(definitions.size("E"), 4);
    // A byte-order mark is skipped only at the very start of the file.
    EXPECT_EQ(definitions.viewerSections(),
              (QList<SwitchBoxSection>{
                  {"A", {"a=1", "[B] note", "size=5", "[C", "size=7", QString::fromUtf8("\u00ef\u00bb\u00bf[D]")}},
                  {"E", {"size=4"}}}));
}

// The literal is split after \xFC because a hex escape takes in every hex digit that follows, and
// "d" is one.
TEST(RigsheetSwitchBox, WindowsAnsiNamesAreFoundAgain)
{
    // 0x80 is the euro sign and 0x96 the en dash in the Windows-1252 code page.
    const SwitchBoxDefinitions definitions =
        SwitchBoxDefinitions::fromBytes("[Ofen \x80\x96 S\xFC" "d]\r\nsize=6\r\nnote=\x93hot\x94\r\n");
    const QString name = QString::fromUtf8("Ofen \u20ac\u2013 S\u00fcd");
    EXPECT_EQ(definitions.configurationNames(), QStringList{name});
    // The decoded name has to lead back to the section, or a name picked from the list would give
    // the default of 1.
    EXPECT_EQ(definitions.size(name), 6);
    EXPECT_EQ(definitions.viewerSections(),
              (QList<SwitchBoxSection>{{name, {"size=6", QString::fromUtf8("note=\u201chot\u201d")}}}));
}

TEST(RigsheetSwitchBox, FolderCountsAsMissingFifoOrDeviceAsUnreadable)
{
    SKIP_ON_WINDOWS("no FIFOs or device nodes on Windows");
    QTemporaryDir dir;
    const auto read = [&](const QString &name, QString *error) {
        return SwitchBoxDefinitions::read(dir.filePath(name), error);
    };
    QString error;
    const SwitchBoxDefinitions missing = read("swb.ini", &error);
    EXPECT_TRUE(missing.configurationNames().isEmpty());
    EXPECT_EQ(missing.size("x"), 1);
    EXPECT_TRUE(error.isEmpty());

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    EXPECT_TRUE(read("folder.ini", &error).configurationNames().isEmpty());
    // The error was not cleared after the missing file, so it must have stayed empty through both
    // reads.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    ASSERT_TRUE(makeFifo(dir.filePath("fifo.ini")));
    // Reading /dev/null ends at once with no bytes, just like an empty file, so only the error
    // text tells them apart.
    ASSERT_TRUE(QFile::link("/dev/null", dir.filePath("device.ini")));
    for (const QString &name : {QStringLiteral("fifo.ini"), QStringLiteral("device.ini")}) {
        // Without this the FIFO's message could hide a missing one for the device.
        error.clear();
        FifoWatchdog watchdog(dir.filePath("fifo.ini"));
        EXPECT_TRUE(read(name, &error).viewerSections().isEmpty());
        EXPECT_FALSE(watchdog.finish()) << "blocked on the FIFO";
        EXPECT_EQ(error, "Unable to read " + QDir::toNativeSeparators(dir.filePath(name)));
    }
}

// The folder macro is joined to "/swb.ini" by the preprocessor, so the build has to define it as a
// quoted string.
TEST(RigsheetSwitchBox, DefaultPathIsBesideTheExecutable)
{
    // Absolute as the program sees it: under Wine the build's folder lies on a drive.
    EXPECT_EQ(SwitchBoxDefinitions::defaultPath(),
              QFileInfo(QStringLiteral(RIGSHEET_TEST_PROGRAM_DIR "/swb.ini")).absoluteFilePath());
}

} // namespace
