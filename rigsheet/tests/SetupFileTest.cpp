/*
 * Checks SetupFileLoader and SetupFileSaver on real files, down to the exact bytes. The fixture's
 * load() writes the given bytes to Key.ini and reads them into a record that is kept from one load
 * to the next, so a test sees both what a load sets and what it leaves alone. exampleRecord() and
 * exampleFile describe the same set-up in memory and on disk; many tests change one of them and
 * compare with the other. A save fails in two ways: a refusal is returned as text, while a bad
 * value or a failed write is thrown as an AppError. In both cases the tests expect the old file to
 * be intact.
 */
#include "core/SetupFileLoader.h"
#include "core/SetupFileSaver.h"
#include "FailingWrites.h"
#include "FifoWatchdog.h"
#include "TestFiles.h"
#include "TestPrinters.h"
#include "WindowsReason.h"

#include "common/core/AppError.h"
#include "PlatformSkips.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

using namespace rigsheet;

namespace {

using common::test::readBytes;
using common::test::writeBytes;

// The number in a name is its position in the list, so CFG4 as a result shows that position 4 was
// selected.
QStringList configurations(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("CFG%1").arg(i));
    return names;
}

class RigsheetSetupFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Port 2 is left out so that tests can store a port the list lacks.
        lists.comPorts = {"1", "3", "4"};
        // Twelve entries end at CFG11, the highest position an older identifier selects in these
        // tests.
        lists.configurations = configurations(12);
    }

    // Only builds the name; no file is created.
    QString path(const QString &name = QStringLiteral("Key.ini")) const { return dir.filePath(name); }

    // Loads `bytes` into `record` (written to a file first).
    SetupLoadResult load(const QByteArray &bytes)
    {
        // Replaces Key.ini on each call, while the record keeps its contents from earlier loads.
        writeBytes(path(), bytes);
        return SetupFileLoader::load(path(), record, lists);
    }

    // Gives the text of the AppError a save throws. A refusal that save() returns is dropped here,
    // so an empty result does not prove that a file was written.
    QString saveMessage(const SetupRecord &toSave)
    {
        try {
            SetupFileSaver::save(path(), toSave);
        } catch (const common::AppError &e) {
            return e.message();
        }
        return {};
    }

    QTemporaryDir dir;
    SetupLists lists;
    SetupRecord record;
};

// One instrument of type Model-05 on COM 3 with two channels, boards, oxygen
// monitor on COM 4, Modbus Vaporig with low level.
SetupRecord exampleRecord()
{
    SetupRecord r;
    r.setUse(UseFlag::Instrument1, true);
    r.setUse(UseFlag::ComputerBoards, true);
    r.setUse(UseFlag::OxygenMonitor, true);
    r.setUse(UseFlag::MBusVaporig, true);
    r.lowLevel = true;
    // The order is type, name, COM port, channels, time-out, configuration, DSR. All are texts,
    // the numbers too; the saver converts them.
    r.instruments[0] = {"Model-05", "Line A", "3", "2", "1", "CFG2", "Yes"};
    r.boardRows = {{"0", "QVO-RELAY24", "500", "24"}};
    // The count is kept apart from the rows and decides how many are saved, so a test that adds a
    // row must raise it as well.
    r.boardCount = 1;
    r.oxygenMonitorPort = "4";
    return r;
}

// Each use flag has its line, also when it is 0, but a section follows only for what is in use:
// Instrument2=0 has no [Instrument2]. The record's "Yes" becomes DSR=1. The order of sections and
// keys is part of the expectation, since files are compared byte for byte.
const QByteArray exampleFile = "[Use]\r\nInstrument1=1\r\nInstrument2=0\r\nComputerBoards=1\r\nModbus=0\r\n"
                               "OxygenMonitor=1\r\nOpc Client=0\r\nOPC Server=0\r\nMBusVaporig=1\r\n"
                               "MBusSwitchBox=0\r\nMBusConditioner=0\r\nMBusECooler=0\r\nMBusProbe=0\r\n"
                               "MBusDilutionGasMfc=0\r\nMBusDilutedSampleMFM=0\r\nMBusRotaryGasMeter=0\r\n"
                               "MBusVentCracker=0\r\nMBusHeaterPressureRegulator=0\r\nMBusLHA=0\r\n"
                               "[Instrument1]\r\nType=Model-05\r\nName=Line A\r\nComPort=3\r\nChannels=2\r\n"
                               "TimeOut=1\r\nConfiguration=CFG2\r\nDSR=1\r\n"
                               "[ComputerBoards]\r\nBoard#0=0,QVO-RELAY24,500,24\r\n"
                               "[OxygenMonitor]\r\nComPort=4\r\n"
                               "[Vaporig]\r\nLowLevel=1\r\n";

TEST_F(RigsheetSetupFile, SavesExactlyTheDocumentedLayout)
{
    // An empty text from save() means that nothing was refused.
    EXPECT_EQ(SetupFileSaver::save(path(), exampleRecord()), QString());
    EXPECT_EQ(readBytes(path()).toStdString(), exampleFile.toStdString());
}

TEST_F(RigsheetSetupFile, SavedFileReadsBackAsTheSameRecord)
{
    SetupRecord saved = exampleRecord();
    saved.setUse(UseFlag::Instrument2, true);
    saved.setUse(UseFlag::OpcClient, true);
    saved.setUse(UseFlag::MBusLHA, true);
    // Differs from the first instrument in each field, so that settings swapped between the two
    // would show. "No" covers the other DSR value.
    saved.instruments[1] = {"Model-14", QString::fromLatin1("Stack \xE9 2"), "1", "0", "30", "CFG11", "No"};
    saved.boardRows.append({"1", "PCI-7230", "0", "16"});
    saved.boardCount = 2;

    ASSERT_EQ(SetupFileSaver::save(path(), saved), QString());
    const SetupLoadResult result = SetupFileLoader::load(path(), record, lists);
    EXPECT_TRUE(result.fileFound);
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // template brackets.
    EXPECT_EQ(result.instrumentRead, (std::array<bool, 2>{true, true}));
    EXPECT_TRUE(result.boardsRead);
    EXPECT_TRUE(result.oxygenMonitorRead);
    EXPECT_EQ(record, saved);
}

TEST_F(RigsheetSetupFile, HandEditedWindowsFileReadsAsWindowsWould)
{
    // Section and key names match in any case, blanks around keys and values go, and one pair of
    // single or double quotes is removed. Flags are read as numbers: 2, 0x1 and -1 are not zero
    // and count as on, while "yes" is no number and counts as off. The line starting with # does
    // not set the configuration, so cfg7 is used and takes the list's spelling, CFG7.
    load("; written by hand\r\n[USE]\r\n instrument1 = 2 \r\nOPC client=0x1\r\nmbusLHA = yes\r\n"
         "[instrument1]\r\ntype = \"model-05\"\r\n NAME= 'Line B' \r\ncomport=\t4\r\nChannels = 3\r\n"
         "TIMEOUT=10\r\n#Configuration=CFG0\r\nconfiguration = cfg7\r\ndsr = -1\r\n");
    EXPECT_TRUE(record.uses(UseFlag::Instrument1));
    EXPECT_TRUE(record.uses(UseFlag::OpcClient));
    EXPECT_FALSE(record.uses(UseFlag::MBusLHA));
    EXPECT_EQ(record.instruments[0], (InstrumentSettings{"Model-05", "Line B", "4", "3", "10", "CFG7", "Yes"}));
}

TEST_F(RigsheetSetupFile, MissingFileChangesNothing)
{
    // Filled beforehand, because a load that cleared an empty record would go unnoticed.
    record = exampleRecord();
    const SetupLoadResult result = SetupFileLoader::load(path("none.ini"), record, lists);
    EXPECT_FALSE(result.fileFound);
    EXPECT_EQ(record, exampleRecord());

    // A folder of that name counts as a missing file and is not an error.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    EXPECT_FALSE(SetupFileLoader::load(path("folder.ini"), record, lists).fileFound);
    EXPECT_EQ(record, exampleRecord());
    EXPECT_EQ(SetupFileLoader::missingFileMessage, QStringLiteral("The Key file does not exists"));
}

TEST_F(RigsheetSetupFile, FifoOrDeviceIsAFileThatCannotBeReadAndNeverBlocks)
{
    SKIP_ON_WINDOWS("no FIFOs or device nodes on Windows");
    ASSERT_TRUE(makeFifo(path("fifo.ini")));
    // The link leads to something that exists but is no regular file, so the loader must tell it
    // apart from a missing file.
    ASSERT_TRUE(QFile::link("/dev/null", path("device.ini")));
    for (const QString &name : {QStringLiteral("fifo.ini"), QStringLiteral("device.ini")}) {
        SCOPED_TRACE(name.toStdString());
        // Set anew in each turn, so that a change made by the first name cannot hide behind the
        // second.
        record = exampleRecord();
        FifoWatchdog watchdog(path("fifo.ini"));
        try {
            SetupFileLoader::load(path(name), record, lists);
            // Reached only when load() returns. The failure is not fatal, so the watchdog is still
            // finished below.
            ADD_FAILURE() << "read as a set-up file";
        } catch (const common::AppError &e) {
            EXPECT_EQ(e.message(), "Unable to read " + QDir::toNativeSeparators(path(name)));
        }
        EXPECT_FALSE(watchdog.finish()) << "blocked on the FIFO";
        EXPECT_EQ(record, exampleRecord());
    }
}

TEST_F(RigsheetSetupFile, InstrumentFlagWithoutSectionGivesDefaults)
{
    load("[Use]\r\nInstrument1=1\r\n");
    // The defaults are port 1, no channels, a time-out of 1 and DSR off.
    EXPECT_EQ(record.instruments[0], (InstrumentSettings{"", "", "1", "0", "1", "", "No"}));

    // The default port is port 1 looked up in the list, not the list's first entry. With only port
    // 3 there, nothing is selected.
    lists.comPorts = {"3"};
    load("[Use]\r\nInstrument1=1\r\n");
    EXPECT_EQ(record.instruments[0].comPort, QString());
}

// A port this PC lacks (another PC, an adapter unplugged) stays as the file
// holds it, so that neither the details check nor Save loses the instrument.
TEST_F(RigsheetSetupFile, StoredPortsThisPcLacksAreKeptAsRead)
{
    const QByteArray file = "[Use]\r\nInstrument1=1\r\nInstrument2=1\r\nOxygenMonitor=1\r\n"
                            "[Instrument1]\r\nComPort=2\r\n[Instrument2]\r\nComPort=3\r\n"
                            "[OxygenMonitor]\r\nComPort=7\r\n";
    // The first list has port 3 but neither 2 nor 7; the second is empty. The stored ports must
    // come out the same with both.
    for (const QStringList &ports : {QStringList{"1", "3", "4"}, QStringList()}) {
        lists.comPorts = ports;
        load(file);
        EXPECT_EQ(record.instruments[0].comPort, "2");
        EXPECT_EQ(record.instruments[1].comPort, "3");
        EXPECT_EQ(record.oxygenMonitorPort, "7");
    }
}

TEST_F(RigsheetSetupFile, OlderTypeNamesMatchWithCaseListLookupWithout)
{
    // The Classic names are matched with their exact case, so "classic-05" selects nothing, while
    // "MODEL-14" still finds Model-14. Whole names are compared: "Model-1" and "Model-05x" are not
    // taken for a near match.
    const std::pair<const char *, const char *> cases[] = {
        {"Classic-05", "Model-05"}, {"Classic-01", "Model-01"}, {"Classic-04", "Model-04"},
        {"model-05", "Model-05"},   {"MODEL-14", "Model-14"},   {"classic-05", ""},
        {"Model-1", ""},            {"Model-05x", ""},          {"", ""},
    };
    for (const auto &[inFile, selected] : cases) {
        load(QByteArray("[Use]\r\nInstrument2=1\r\n[Instrument2]\r\nType=") + inFile + "\r\n");
        // The record still holds the type from the turn before, so an empty result also shows that
        // an unknown name clears the old one.
        EXPECT_EQ(record.instruments[1].type, QString(selected)) << inFile;
    }
}

TEST_F(RigsheetSetupFile, OlderConfigurationIdentifiersSelectByPosition)
{
    // An older identifier stands for a position: A is 0, E is 4, A_v2 is 5, E_v2 is 9 and F is 11.
    // A list too short for the position selects nothing: with 11 entries the last position is 10,
    // so F gives an empty text. The older identifiers need their exact case; names from the list
    // do not, so "cfg3" finds CFG3.
    const struct
    {
        const char *inFile;
        int listSize;
        const char *selected;
    } cases[] = {
        {"OLDCFG-A", 12, "CFG0"},   {"OLDCFG-E", 12, "CFG4"},  {"OLDCFG-A_v2", 12, "CFG5"},
        {"OLDCFG-E_v2", 12, "CFG9"}, {"OLDCFG-F", 12, "CFG11"}, {"OLDCFG-F", 11, ""},
        {"OLDCFG-C", 2, ""},         {"oldcfg-a", 12, ""},      {"cfg3", 12, "CFG3"},
        {"CFG12", 12, ""},
    };
    for (const auto &c : cases) {
        lists.configurations = configurations(c.listSize);
        load(QByteArray("[Use]\r\nInstrument1=1\r\n[Instrument1]\r\nConfiguration=") + c.inFile + "\r\n");
        EXPECT_EQ(record.instruments[0].configuration, QString(c.selected)) << c.inFile << " " << c.listSize;
    }
}

TEST_F(RigsheetSetupFile, OlderConditionerKeyIsReadButNeverWritten)
{
    // The instrument is there for the save below, which is refused when an option is used without
    // one.
    load("[Use]\r\nInstrument1=1\r\nMBusConditionner=1\r\n[Instrument1]\r\nComPort=1\r\nChannels=1\r\n");
    EXPECT_TRUE(record.uses(UseFlag::MBusConditioner));

    ASSERT_EQ(SetupFileSaver::save(path(), record), QString());
    const QByteArray saved = readBytes(path());
    EXPECT_TRUE(saved.contains("\r\nMBusConditioner=1\r\n"));
    EXPECT_FALSE(saved.contains("MBusConditionner"));

    // Either key is enough: the older one switches the option on even when the current one says 0.
    load("[Use]\r\nMBusConditioner=0\r\nMBusConditionner=1\r\n");
    EXPECT_TRUE(record.uses(UseFlag::MBusConditioner));
}

TEST_F(RigsheetSetupFile, BoardReadingQuirks)
{
    // Five filled rows, more than the file can supply, so that the rows a load leaves alone can be
    // seen.
    record.boardRows = {{"a", "b", "c", "d"}, {"e", "f", "g", "h"}, {"i", "j", "k", "l"}, {"m", "n", "o", "p"},
                        {"q", "r", "s", "t"}};
    load("[Use]\r\nComputerBoards=1\r\n[ComputerBoards]\r\n"
         "Board#0=\r\n"              // skipped, and the rows close up behind it
         "Board#1=1,PCI-7230\r\n"    // missing trailing fields are empty
         "Board#2=2,X,300,8,extra\r\n"  // extra fields dropped
         "Board#9=9,late,0,1\r\n"    // number 9 is beyond the 4 keys: never read
         "board#3=,,,\r\n");
    // Keys 1, 2 and 3 land in the first three rows, because the empty key 0 takes up none. The
    // value ",,," is not empty, so it counts as a board whose four fields are empty.
    EXPECT_EQ(record.boardRows,
              (QList<BoardRow>{{"1", "PCI-7230", "", ""},
                               {"2", "X", "300", "8"},
                               {"", "", "", ""},
                               {"m", "n", "o", "p"},   // rows after the count keep their texts
                               {"q", "r", "s", "t"}}));
    EXPECT_EQ(record.boardCount, 3);
}

// A gap among the boards: every board read is a board saved.
TEST_F(RigsheetSetupFile, BoardAfterAnEmptyKeyIsSavedBack)
{
    // Key 0 is empty, so the only board comes from key 1 and must still end up as row 1 with a
    // count of 1.
    load("[Use]\r\nInstrument1=1\r\nComputerBoards=1\r\n[Instrument1]\r\nComPort=1\r\nChannels=1\r\n"
         "[ComputerBoards]\r\nBoard#0=\r\nBoard#1=0,QVO-RELAY24,500,24\r\n");
    EXPECT_EQ(record.boardCount, 1);
    // boardRow() counts from 1, unlike the keys in the file, which start at 0.
    EXPECT_EQ(record.boardRow(1), (BoardRow{"0", "QVO-RELAY24", "500", "24"}));
    ASSERT_EQ(SetupFileSaver::save(path(), record), QString());
    // The board moves from key 1 to key 0: keys are numbered anew by row on saving. Nothing
    // follows the section, as neither the oxygen monitor nor low level is on.
    EXPECT_TRUE(readBytes(path()).endsWith("[ComputerBoards]\r\nBoard#0=0,QVO-RELAY24,500,24\r\n"))
        << readBytes(path()).toStdString();
}

TEST_F(RigsheetSetupFile, LoadKeepsWhatItDoesNotRead)
{
    record = exampleRecord();
    record.setUse(UseFlag::Instrument2, true);
    record.instruments[1].name = "kept";
    // The sections hold values that differ from the record, but their flags are absent from [Use]
    // and so read as off. Only what belongs to a flag that is on may be taken over.
    load("[Use]\r\nInstrument1=1\r\n[Instrument2]\r\nName=other\r\n[ComputerBoards]\r\nBoard#0=9,9,9,9\r\n"
         "[OxygenMonitor]\r\nComPort=1\r\n");
    EXPECT_FALSE(record.uses(UseFlag::Instrument2));
    EXPECT_EQ(record.instruments[1].name, QString("kept"));
    EXPECT_EQ(record.boardRows, exampleRecord().boardRows);
    EXPECT_EQ(record.boardCount, 1);
    EXPECT_EQ(record.oxygenMonitorPort, QString("4"));
    // Low level hangs on no flag: it is read on each load, and without a [Vaporig] section it
    // becomes false.
    EXPECT_FALSE(record.lowLevel);
}

TEST_F(RigsheetSetupFile, LowLevelIsReadWhateverTheUseFlagsSay)
{
    load("[Use]\r\nMBusVaporig=0\r\n[Vaporig]\r\nLowLevel=0x1\r\n");
    EXPECT_TRUE(record.lowLevel);
}

TEST_F(RigsheetSetupFile, SaveWritesVaporigOnlyWithLowLevelAndDsrOnlyForExactYes)
{
    SetupRecord toSave = exampleRecord();
    // The MBusVaporig flag stays on, so the missing section can only be due to low level.
    toSave.lowLevel = false;
    toSave.instruments[0].dsr = "yes";
    ASSERT_EQ(SetupFileSaver::save(path(), toSave), QString());
    const QByteArray saved = readBytes(path());
    // The closing bracket keeps the search from hitting the key MBusVaporig=1, which is still
    // written.
    EXPECT_FALSE(saved.contains("Vaporig]"));
    EXPECT_FALSE(saved.contains("LowLevel"));
    EXPECT_TRUE(saved.contains("\r\nDSR=0\r\n"));
}

TEST_F(RigsheetSetupFile, SaveOmitsSectionsOfUnusedOptionsAndEmptyBoardTables)
{
    SetupRecord toSave = exampleRecord();
    toSave.setUse(UseFlag::OxygenMonitor, false);
    toSave.oxygenMonitorPort.clear();  // would not convert; never written
    // The ComputerBoards flag and the row itself remain; a count of 0 alone drops the section.
    toSave.boardCount = 0;
    ASSERT_EQ(SetupFileSaver::save(path(), toSave), QString());
    const QByteArray saved = readBytes(path());
    EXPECT_FALSE(saved.contains("[ComputerBoards]"));
    EXPECT_FALSE(saved.contains("[OxygenMonitor]"));
}

TEST_F(RigsheetSetupFile, SavingOverAFileRemovesHandAddedSectionsAndKeys)
{
    // The file is written whole from the record and not merged with what was there, so the extra
    // section and the extra keys vanish.
    writeBytes(path(), "[Extra]\r\nhand=1\r\n[Use]\r\nInstrument1=1\r\nMine=1\r\n[Instrument1]\r\nNote=x\r\n");
    ASSERT_EQ(SetupFileSaver::save(path(), exampleRecord()), QString());
    EXPECT_EQ(readBytes(path()).toStdString(), exampleFile.toStdString());
}

TEST_F(RigsheetSetupFile, RefusalsLeaveTheFileUntouched)
{
    const QByteArray old = "[Use]\r\nold=1\r\n";
    // Low level is not one of the options, so this record counts as using nothing.
    SetupRecord onlyLow;
    onlyLow.lowLevel = true;
    SetupRecord optionWithoutInstrument;
    optionWithoutInstrument.setUse(UseFlag::Modbus, true);
    // There are two checks: at least one option must be in use, and then one of them must be an
    // instrument. The trailing blank belongs to the first message.
    const std::pair<SetupRecord, QString> cases[] = {
        {onlyLow, "You are required to use one or more of the available options "},
        {optionWithoutInstrument, "Please Select an Instrument"},
    };
    for (const auto &[toSave, message] : cases) {
        writeBytes(path(), old);
        EXPECT_EQ(SetupFileSaver::save(path(), toSave), message);
        EXPECT_EQ(readBytes(path()), old);
    }
    // Either instrument satisfies the check, and an empty type, name or configuration is no ground
    // for refusal. refusal() gives the answer without writing a file.
    SetupRecord secondOnly;
    secondOnly.setUse(UseFlag::Instrument2, true);
    secondOnly.instruments[1] = {"", "", "1", "1", "1", "", ""};
    EXPECT_EQ(SetupFileSaver::refusal(secondOnly), QString());
}

TEST_F(RigsheetSetupFile, ValueThatIsNoWholeNumberStopsTheSaveWithTheOldFileIntact)
{
    const QByteArray old = "[Use]\r\nhand=1\r\n";
    // Lambdas without captures convert to the plain function pointer, so each case can carry its
    // own change to the example record.
    const struct
    {
        void (*spoil)(SetupRecord &);
        const char *message;
    } cases[] = {
        {[](SetupRecord &r) { r.instruments[0].comPort.clear(); }, "'' is not a valid integer value"},
        {[](SetupRecord &r) { r.instruments[0].channels = "two"; }, "'two' is not a valid integer value"},
        {[](SetupRecord &r) { r.instruments[0].timeOut = "2147483648"; },
         "'2147483648' is not a valid integer value"},
        {[](SetupRecord &r) { r.oxygenMonitorPort.clear(); }, "'' is not a valid integer value"},
        {[](SetupRecord &r) {
             r.setUse(UseFlag::Instrument2, true);
             // The trailing blank is enough to fail, although the loader strips such blanks. The
             // first instrument is valid here, so the old file survives only if all numbers are
             // converted before anything is written.
             r.instruments[1] = {"Model-01", "B", "1", "1", "1 ", "CFG0", "No"};
         },
         "'1 ' is not a valid integer value"},
    };
    for (const auto &c : cases) {
        writeBytes(path(), old);
        SetupRecord toSave = exampleRecord();
        c.spoil(toSave);
        EXPECT_EQ(saveMessage(toSave), QString(c.message));
        EXPECT_EQ(readBytes(path()), old);
    }
}

TEST_F(RigsheetSetupFile, WholeNumbersAreWrittenInPlainDecimal)
{
    SetupRecord toSave = exampleRecord();
    // A sign, the 0x prefix and leading zeros are all accepted, but the number is written and not
    // its text: "-05" gives -5, "0x10" gives 16 and "007" gives 7, as a leading zero does not mean
    // octal.
    toSave.instruments[0].comPort = "-05";
    toSave.instruments[0].channels = "0x10";
    toSave.instruments[0].timeOut = "007";
    ASSERT_EQ(SetupFileSaver::save(path(), toSave), QString());
    EXPECT_TRUE(readBytes(path()).contains("ComPort=-5\r\nChannels=16\r\nTimeOut=7\r\n"));
}

TEST_F(RigsheetSetupFile, FailedWriteIsReportedAndLeavesWhatStoodThere)
{
    // Both failures also happen when the tests run as root.
    const QString vanished = dir.filePath("gone/Key.ini");
    // Made and removed again, so the target's parent folder is certain to be absent.
    ASSERT_TRUE(QDir(dir.path()).mkpath("gone"));
    ASSERT_TRUE(QDir(dir.filePath("gone")).removeRecursively());

    const QString folderPath = dir.filePath("folder.ini");
    // The target is a folder with something in it, so it can neither be opened as a file nor be
    // replaced by one.
    ASSERT_TRUE(QDir(dir.path()).mkpath("folder.ini/inner"));
    writeBytes(folderPath + "/inner/keep.txt", "keep");

#ifdef Q_OS_WIN
    const QString noFolder = common::test::windowsReason(ERROR_PATH_NOT_FOUND);
#else
    const QString noFolder = QStringLiteral("No such file or directory");
#endif
    // Only the text for the missing folder depends on the platform; the one for a folder as target
    // is the same on each.
    for (const auto &[target, reason] : {std::pair{vanished, noFolder}, std::pair{folderPath, QString("Is a directory")}}) {
        try {
            SetupFileSaver::save(target, exampleRecord());
            ADD_FAILURE() << "saved to " << target.toStdString();
        } catch (const common::AppError &e) {
            EXPECT_EQ(e.message(), "Unable to write to " + QDir::toNativeSeparators(target) + ": " + reason);
        }
    }
    EXPECT_FALSE(QFile::exists(vanished));
    EXPECT_EQ(readBytes(folderPath + "/inner/keep.txt"), QByteArray("keep"));
    // Hidden entries are listed too, so a temporary file left behind would show, as would a "gone"
    // folder created by the save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"folder.ini"});
}

TEST_F(RigsheetSetupFile, SaveThatCannotBeWrittenKeepsTheOldFileAndSaysWhy)
{
    const bool ran = common::test::inRunsWithFailingWrites([](common::test::FailingFolder &folder) {
        const QString keyIni = folder.filePath("Key.ini");
        writeBytes(keyIni, exampleFile);
        SetupRecord changed = exampleRecord();
        changed.instruments[0].name = "Line B";
        // Set after the old file has been written in full, so that only the save runs into the
        // limit.
        folder.failWritesBeyond(100);
        try {
            SetupFileSaver::save(keyIni, changed);
            ADD_FAILURE() << "saved";
        } catch (const common::AppError &e) {
            EXPECT_EQ(e.message(), "Unable to write to " + keyIni + ": " + folder.reason());
        }
        EXPECT_EQ(readBytes(keyIni), exampleFile);
        // What remains must be Key.ini alone; a half-written temporary file would appear in this
        // list. "filler" is not the saver's file and is left out.
        QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        files.removeAll("filler");
        EXPECT_EQ(files, QStringList{"Key.ini"});
    });
    // Without a run nothing was checked, so the test is skipped and does not count as passed.
    if (!ran)
        GTEST_SKIP() << "writes cannot be made to fail here";
}

TEST_F(RigsheetSetupFile, EightBitNamesComeBackByteForByte)
{
    // The bytes C3 A9 would be one letter in UTF-8. Without a byte order mark they must be read as
    // two characters of the code page and come back as the same two bytes. The example is copied
    // first because replace() changes the array it is called on.
    const QByteArray handWritten = QByteArray(exampleFile).replace("Name=Line A", "Name=Lin\xE9 \xC3\xA9\x80\xFF");
    load(handWritten);
    ASSERT_EQ(SetupFileSaver::save(path("again.ini"), record), QString());
    EXPECT_EQ(readBytes(path("again.ini")), handWritten);
}

TEST_F(RigsheetSetupFile, WindowsAnsiCharactersRoundTrip)
{
    // En dash, right single quote and euro sign are 0x96, 0x92 and 0x80 in
    // the Windows-1252 code page; e acute is 0xE9 as in Latin-1.
    SetupRecord toSave = exampleRecord();
    toSave.instruments[0].name = QString::fromUtf8("Line \u2013 A\u2019s \u20ac \u00e9");
    // A board field as well, to show that the encoding holds beyond the instrument's name.
    toSave.boardRows[0].boardType = QString::fromUtf8("QVO\u2013RELAY24");
    ASSERT_EQ(SetupFileSaver::save(path(), toSave), QString());
    const QByteArray saved = readBytes(path());
    // In a literal, \x takes in all hex digits that follow it, so a letter from A to F directly
    // after such an escape would change the byte. The blank, the "s" and the "R" used here end it.
    EXPECT_TRUE(saved.contains("\r\nName=Line \x96 A\x92s \x80 \xE9\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\r\nBoard#0=0,QVO\x96RELAY24,500,24\r\n")) << saved.toStdString();

    SetupFileLoader::load(path(), record, lists);
    EXPECT_EQ(record, toSave);
}

TEST_F(RigsheetSetupFile, CharacterOutsideTheCodePageIsRefusedBeforeTheFileIsTouched)
{
    const QByteArray old = "[Use]\r\nhand=1\r\n";
    // The message names the first character that does not fit: in the first case the third and
    // later letters are not mentioned. The base address is checked as text and not as a number.
    // The last character takes two UTF-16 units but must be reported whole, not as half a pair.
    const struct
    {
        void (*spoil)(SetupRecord &);
        const char *message;
    } cases[] = {
        {[](SetupRecord &r) { r.instruments[0].name = QString::fromUtf8("\u0141\u00f3d\u017a line"); },
         "The character '\u0141' of '\u0141\u00f3d\u017a line' cannot be stored in the set-up file"},
        {[](SetupRecord &r) { r.boardRows[0].baseAddress = QString::fromUtf8("5\u20bf0"); },
         "The character '\u20bf' of '5\u20bf0' cannot be stored in the set-up file"},
        {[](SetupRecord &r) { r.instruments[0].name = QString::fromUtf8("Stack \U0001F525"); },
         "The character '\U0001F525' of 'Stack \U0001F525' cannot be stored in the set-up file"},
    };
    for (const auto &c : cases) {
        writeBytes(path(), old);
        SetupRecord toSave = exampleRecord();
        c.spoil(toSave);
        EXPECT_EQ(saveMessage(toSave), QString::fromUtf8(c.message));
        EXPECT_EQ(readBytes(path()), old);
    }
}

TEST_F(RigsheetSetupFile, UnicodeKeyFileReadsAsItsByteOrderMarkSays)
{
    // Text the Windows code page cannot hold, which a Unicode file can.
    const QString name = QString::fromUtf8("\u0141\u00f3d\u017a line \u2013 A\u2019s \u20ac");
    // The example is plain ASCII, so reading it as Latin-1 changes nothing before the name is put
    // in.
    QString text = QString::fromLatin1(exampleFile).replace("Name=Line A", "Name=" + name);
    SetupRecord expected = exampleRecord();
    expected.instruments[0].name = name;

    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-16 LE", QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE).encode(text)},
        {"UTF-16 BE", QByteArray("\xFE\xFF") + QStringEncoder(QStringConverter::Utf16BE).encode(text)},
        {"UTF-8", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each encoding; otherwise a load that did nothing would pass on the result of
        // the one before.
        record = SetupRecord{};
        load(c.bytes);
        EXPECT_EQ(record, expected);
    }
}

TEST(RigsheetSetupFilePath, DefaultIsKeyIniInTheWorkingDirectory)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString path = SetupFileLoader::defaultPath();
    // The working directory is shared by the whole process, so it is put back before the check and
    // other tests do not inherit it.
    QDir::setCurrent(previous);
    EXPECT_EQ(path, dir.path() + "/Key.ini");
}

} // namespace
