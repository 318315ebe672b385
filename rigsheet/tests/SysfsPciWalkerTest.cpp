/*
 * Builds a small imitation of the sysfs PCI folder and checks what the walker reports from it.
 * addDevice() lays out the tree, walk() collects the walker's callbacks, and services() turns them
 * into short strings that are compared in order. The last test hands the walker to
 * ScanNuDaqBoards() and checks the board rows that come out.
 */
#include "core/NuDaqBoardScan.h"
#include "linux/SysfsPciWalker.h"
#include "TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace rigsheet;

namespace {

// A fake /sys/bus/pci/devices: one folder per device address with a vendor
// file, and a driver link into a drivers folder for a bound device.
class RigsheetSysfsWalker : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString devices() const { return dir.filePath("devices"); }

    // Without a driver name no link is made, and the device is expected as stopped with an empty
    // service. Devices may share a driver, since mkpath() also succeeds on an existing folder.
    void addDevice(const QString &address, const QByteArray &vendor, const QString &driver = QString())
    {
        const QString folder = devices() + '/' + address;
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + "/vendor");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(vendor);
        if (!driver.isEmpty()) {
            const QString target = dir.filePath("drivers/" + driver);
            ASSERT_TRUE(QDir().mkpath(target));
            ASSERT_TRUE(QFile::link(target, folder + "/driver"));
        }
    }

    QList<DeviceInstance> walk() const
    {
        QList<DeviceInstance> seen;
        SysfsPciWalker(devices()).walk([&seen](const DeviceInstance &d) { seen.append(d); });
        return seen;
    }

    // An unbound device of vendor 0x144a gives "NUDAQ//stopped"; one of another vendor has an
    // empty class, as in "/snd_hda_intel/running".
    static QStringList services(const QList<DeviceInstance> &list)
    {
        QStringList names;
        for (const DeviceInstance &d : list)
            names.append(d.deviceClass + '/' + d.service + '/' + (d.running ? "running" : "stopped"));
        return names;
    }

    QTemporaryDir dir;
};

TEST_F(RigsheetSysfsWalker, MapsTheBoardMakersDevicesInAddressOrder)
{
    addDevice("0000:0a:00.0", "0x144A\n", "PCI9111");
    addDevice("0000:03:00.0", "0x144a\n", "pci7256");
    addDevice("0000:00:1f.3", "0x8086\n", "snd_hda_intel");
    addDevice("0000:02:00.0", "0x144a\n");
    // A domain wider than four digits sorts by number, not by text.
    addDevice("10000:00:00.0", "0x144a\n", "late");
    // As numbers ffff is 65535 and 10000 is 65536, so this device comes first, though as text "1"
    // sorts before "f".
    addDevice("ffff:00:00.0", "0x144a\n", "early");
    EXPECT_EQ(services(walk()), (QStringList{"/snd_hda_intel/running", "NUDAQ//stopped", "NUDAQ/pci7256/running",
                                             "NUDAQ/PCI9111/running", "NUDAQ/early/running", "NUDAQ/late/running"}));
}

// Devices whose vendor cannot be read are skipped, and nothing waits on a FIFO.
TEST_F(RigsheetSysfsWalker, SkipsWhatCannotBeRead)
{
    addDevice("0000:01:00.0", "0x144a\n", "good");
    ASSERT_TRUE(QDir().mkpath(devices() + "/0000:02:00.0/vendor"));   // a folder
    ASSERT_TRUE(QDir().mkpath(devices() + "/0000:03:00.0"));          // no vendor
    ASSERT_TRUE(QDir().mkpath(devices() + "/0000:04:00.0"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(devices() + "/0000:04:00.0/vendor").constData(), 0600), 0);
    // This vendor file can be read, but its content is no number, so the device is skipped despite
    // its driver.
    addDevice("0000:05:00.0", "garbage\n", "bad");
    EXPECT_EQ(services(walk()), (QStringList{"NUDAQ/good/running"}));

    QList<DeviceInstance> none;
    // A missing root folder produces no callback at all.
    SysfsPciWalker(dir.filePath("no-such-folder")).walk([&none](const DeviceInstance &d) { none.append(d); });
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(RigsheetSysfsWalker, ScanOfAFakeTreeGivesTheCandidates)
{
    addDevice("0000:02:00.0", "0x144a\n", "PCI7256");
    addDevice("0000:03:00.0", "0x144a\n", "PCI7256");
    addDevice("0000:04:00.0", "0x144a\n", "PCI7230");
    BoardCandidates candidates;
    ScanNuDaqBoards(SysfsPciWalker(devices()), candidates);
    // The first field counts boards of one type from 0: the two PCI7256 get 0 and 1, and PCI7230
    // starts at 0 again.
    EXPECT_EQ(candidates.at(0), (BoardRow{"0", "PCI7256", "400", "16"}));
    EXPECT_EQ(candidates.at(1), (BoardRow{"1", "PCI7256", "400", "16"}));
    EXPECT_EQ(candidates.at(2), (BoardRow{"0", "PCI7230", "400", "8"}));
    // There is one entry per board, not per distinct type, hence 3 and not 2.
    EXPECT_EQ(candidates.types.size(), 3);
}

} // namespace
