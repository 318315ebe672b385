/*
 * Follows cb.cfg from finding it to the finished candidate list. CbConfigLocation works out the
 * root and looks for the file below it, CbConfigReader turns its lines into entries, and
 * BoardSources::collect joins both and adds the fixed boards. Each line appends to one of four
 * separate lists, and a candidate is whatever stands at the same index in all four, so a line left
 * out of the file shifts later entries. The file tests work in a temporary folder that serves as
 * the root.
 */
#include "core/BoardSources.h"
#include "core/CbConfigLocation.h"
#include "core/CbConfigReader.h"
#include "TestPrinters.h"
#include "PlatformSkips.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace rigsheet;

namespace {

// The reader appends to the candidates it is given, so each call starts with empty lists and a
// fresh board count.
BoardCandidates read(const QStringList &lines)
{
    BoardCandidates candidates;
    CbConfigReader(candidates).ReadCbConfig(lines);
    return candidates;
}

// Each line on its own, as a table: what it appends to which list.
TEST(RigsheetCbConfig, EachRuleTakesItsTextFromItsColumn)
{
    struct Case
    {
        const char *line;
        BoardCandidates expected;
    };
    // The expected lists are in the order types, board numbers, base addresses, channel counts.
    // Keywords are matched with regard to case, and the value is cut at a fixed column wherever
    // the keyword stands: "  Board Type = 1602" has 15 characters before 1602. A line too short to
    // reach that column still appends an empty text, which keeps the lists in step.
    const Case cases[] = {
        {"Board #3", {{}, {"0"}, {}, {}}},
        {"Board #0 Not Installed", {}},
        {"Board # End of list", {}},
        {"board #0", {}},
        // Type from the 16th character, untrimmed.
        {"Board Type     PCI-DIO24", {{"PCI-DIO24"}, {}, {}, {}}},
        {"Board Type      PCI-DIO24  ", {{" PCI-DIO24  "}, {}, {}, {}}},
        {"Board Type", {{""}, {}, {}, {}}},
        {"Board Type   ", {{""}, {}, {}, {}}},
        {"  Board Type = 1602", {{"1602"}, {}, {}, {}}},
        {"Current Board Type   X", {}},
        {"board type     PCI-DIO24", {}},
        // Base address from the 24th character; six blanks or more before it: ignored.
        {"  Base Address         300", {{}, {}, {"300"}, {}}},
        {"     Base Address      0x300 ", {{}, {}, {"0x300 "}, {}}},
        {"      Base Address     300", {}},
        {"        Base Address   300", {}},
        {"Base Address", {{}, {}, {""}, {}}},
        // Channel count from the 28th character.
        {"Number Of D/A Channels:    8", {{}, {}, {}, {"8"}}},
        {"Number Of D/A", {{}, {}, {}, {""}}},
        {"Number of D/A Channels:    8", {}},
        // The first rule that matches wins.
        {"Board # Board Type  X", {{}, {"0"}, {}, {}}},
        {"Board Type Base Address  X", {{" Address  X"}, {}, {}, {}}},
        {"Base Address Number Of D/A 12345", {{}, {}, {"D/A 12345"}, {}}},
        {"", {}},
        {"Something else", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read({QString::fromLatin1(c.line)}), c.expected) << c.line;
}

TEST(RigsheetCbConfig, InstalledBoardsAreNumberedInFileOrder)
{
    const BoardCandidates candidates = read({
        "Board #0 Not Installed",
        "Board #1",
        "Board Type     PCI-DAS08",
        "Board #5",
        "Board #2 Not Installed",
        "Board #7",
    });
    // The number after # is not used. Boards are counted from 0 and those not installed are passed
    // over, so #1, #5 and #7 become 0, 1 and 2.
    EXPECT_EQ(candidates.boardNumbers, (QStringList{"0", "1", "2"}));
}

// A board without a channel count line: from it on, each candidate shows the
// channel count of the next one and the last shows none.
TEST(RigsheetCbConfig, AMissingLineShiftsThePairing)
{
    BoardCandidates candidates = read({
        "Board #0",
        "Board Type     BOARD-A",
        "  Base Address         300",
        "Board #1",
        "Board Type     BOARD-B",
        "  Base Address         310",
        "Number Of D/A Channels:    2",
    });
    // The only channel count, 2, came from BOARD-B but stands first, so BOARD-A gets it. The fixed
    // entries then add 24, 4 and 4, making four counts for five types; at(4) finds none and gives
    // an empty text.
    candidates.appendFixedEntries();
    ASSERT_EQ(candidates.types.size(), 5);
    EXPECT_EQ(candidates.at(0), (BoardRow{"0", "BOARD-A", "300", "2"}));
    EXPECT_EQ(candidates.at(1), (BoardRow{"1", "BOARD-B", "310", "24"}));
    EXPECT_EQ(candidates.at(2), (BoardRow{"0", "QVO-RELAY24", "500", "4"}));
    EXPECT_EQ(candidates.at(3), (BoardRow{"0", "ACRO917MB", "100", "4"}));
    EXPECT_EQ(candidates.at(4), (BoardRow{"1", "ACRO917MB", "101", ""}));
}

class RigsheetCbConfigFile : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Creates the folders above the file as needed and returns the full path. The file is opened
    // without text mode, so line ends reach the disk exactly as given. EXPECT is used for the open
    // because ASSERT needs a function that returns void.
    QString write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

// Lines end in CR LF, LF or CR; 8-bit bytes are Windows-1252 text.
TEST_F(RigsheetCbConfigFile, ReadsLineByLine)
{
    // The byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it
    // tells the two apart. The data also holds an empty line, which adds nothing, and a last line
    // without an end, which still counts.
    const QString path = write("cb.cfg", "Board #0\r\nBoard Type     PCI-\xC9X\x80\r\n"
                                         "  Base Address         300\rNumber Of D/A Channels:    4\n"
                                         "Board #1\r\n\r\nBoard Type     LAST");
    BoardCandidates candidates;
    EXPECT_TRUE(CbConfigReader(candidates).readFile(path));
    EXPECT_EQ(candidates.boardNumbers, (QStringList{"0", "1"}));
    EXPECT_EQ(candidates.types, (QStringList{QString::fromUtf8("PCI-\u00C9X\u20AC"), "LAST"}));
    EXPECT_EQ(candidates.baseAddresses, (QStringList{"300"}));
    EXPECT_EQ(candidates.channelCounts, (QStringList{"4"}));
}

// What cannot be read fails at once: no wait on a FIFO, nothing read from a
// file beyond the size limit.
TEST_F(RigsheetCbConfigFile, RefusesWhatIsNoReadableFile)
{
    SKIP_ON_WINDOWS("a FIFO as cb.cfg: no FIFOs on Windows");
    const QString fifo = dir.filePath("fifo.cfg");
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // plain open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = write("huge.cfg", "Board #0\r\n");
    // Growing the file keeps its valid first line; a reader that stopped at the limit instead of
    // refusing would leave a board number behind and fail the check for empty candidates.
    ASSERT_TRUE(QFile::resize(huge, CbConfigReader::maxFileBytes + 1));

    for (const QString &path : {fifo, huge, dir.filePath("missing.cfg"), dir.path()}) {
        BoardCandidates candidates;
        EXPECT_FALSE(CbConfigReader(candidates).readFile(path)) << path.toStdString();
        EXPECT_EQ(candidates, BoardCandidates{}) << path.toStdString();
    }
}

TEST_F(RigsheetCbConfigFile, LooksInCbBeforeMcc)
{
    const QString root = dir.path();
    EXPECT_EQ(CbConfigLocation::find(root), QString());
    const QString mcc = write("mcc/cb.cfg", "");
    EXPECT_EQ(CbConfigLocation::find(root), mcc);
    // A folder of that name is no file.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("cb/cb.cfg")));
    EXPECT_EQ(CbConfigLocation::find(root), mcc);
    // The folder has to go before a file of the same name can be written; cb itself stays.
    ASSERT_TRUE(QDir().rmdir(dir.filePath("cb/cb.cfg")));
    const QString cb = write("cb/cb.cfg", "");
    EXPECT_EQ(CbConfigLocation::find(root), cb);
    EXPECT_EQ(CbConfigLocation::find(QString()), QString());
}

// Windows looks for cb.cfg on the drive or network share of the program.
TEST(RigsheetCbConfig, DriveRootOfAWindowsPath)
{
    // The result uses forward slashes and ends in one, and the drive letter keeps its case. A
    // network path needs both server and share, so a server alone gives an empty root, as do paths
    // without a drive.
    const std::pair<const char *, const char *> cases[] = {
        {"C:\\Program Files\\Rigsheet\\rigsheet.exe", "C:/"},
        {"d:/rigsheet.exe", "d:/"},
        {"E:", "E:/"},
        {"\\\\server\\share\\tools\\rigsheet.exe", "//server/share/"},
        {"//server/share", "//server/share/"},
        {"\\\\server", ""},
        {"/usr/bin/rigsheet", ""},
        {"rigsheet.exe", ""},
        {"", ""},
    };
    for (const auto &[path, root] : cases)
        EXPECT_EQ(CbConfigLocation::driveRoot(QString::fromLatin1(path)), QString::fromLatin1(root)) << path;
}

// The mount point: the last folder upwards that lies on the same device.
TEST_F(RigsheetCbConfigFile, RootIsTheMountPointOfThePath)
{
    SKIP_ON_WINDOWS("the Linux mount point rule; Windows takes the drive (rigsheet_windows_tests and "
                    "RigsheetCbConfig.DriveRootOfAWindowsPath)");
    // Paths on one mounted file system share a device number, so a change between a folder and its
    // parent marks the mount point.
    auto device = [](const QString &path) {
        struct stat info{};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return info.st_dev;
    };
    // Both sides are made canonical, since the temporary folder may be reached through symbolic
    // links and the texts would then differ for the same place.
    QString expected = QDir(dir.path()).canonicalPath();
    while (expected != "/" && device(QFileInfo(expected).path()) == device(expected))
        expected = QFileInfo(expected).path();

    const QString file = write("program", "");
    EXPECT_EQ(QDir(CbConfigLocation::fileSystemRoot(file)).canonicalPath(), expected);
}

TEST_F(RigsheetCbConfigFile, CollectsCbConfigThenTheFixedEntries)
{
    write("cb/cb.cfg", "Board #0\r\nBoard Type     BOARD-CB\r\n  Base Address         300\r\n"
                       "Number Of D/A Channels:    2\r\n");
    write("mcc/cb.cfg", "Board #0\r\nBoard Type     BOARD-MCC\r\n");
    BoardSources sources;
    sources.cbConfigRoot = dir.path();
    int failures = 0;
    const BoardCandidates candidates = sources.collect([&failures] { ++failures; });
    EXPECT_EQ(failures, 0);
    // BOARD-MCC does not appear: once cb/cb.cfg is found, the file in mcc is not read. The fixed
    // entries follow without regard to the file's boards, so number 0 occurs more than once.
    EXPECT_EQ(candidates.types, (QStringList{"BOARD-CB", "QVO-RELAY24", "ACRO917MB", "ACRO917MB"}));
    EXPECT_EQ(candidates.boardNumbers, (QStringList{"0", "0", "0", "1"}));
    EXPECT_EQ(candidates.baseAddresses, (QStringList{"300", "500", "100", "101"}));
    EXPECT_EQ(candidates.channelCounts, (QStringList{"2", "24", "4", "4"}));
}

TEST_F(RigsheetCbConfigFile, AFailedReadIsReportedAndTheRestFollows)
{
    SKIP_ON_WINDOWS("a FIFO as cb.cfg: no FIFOs on Windows");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("cb")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("cb/cb.cfg")).constData(), 0600), 0);
    write("mcc/cb.cfg", "Board #0\r\nBoard Type     BOARD-MCC\r\n");
    BoardSources sources;
    sources.cbConfigRoot = dir.path();
    int failures = 0;
    const BoardCandidates candidates = sources.collect([&failures] { ++failures; });
    // The failure callback runs once and collect goes on to the fixed entries. It does not fall
    // back to the readable file in mcc, so BOARD-MCC is not offered.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(candidates.types, (QStringList{"QVO-RELAY24", "ACRO917MB", "ACRO917MB"}));
}

} // namespace
