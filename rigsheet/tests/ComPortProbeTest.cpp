#include "EditorTestSupport.h"
#include "OrdinaryUser.h"

#include "core/ComPortProbe.h"

#include <QHash>

#ifndef Q_OS_WIN
#include "linux/QtSerialPortOpener.h"

#include <QProcess>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace rigsheet;
using namespace rigsheet::test;

namespace {

TEST(RigsheetComPortDevices, PortNumbersMapToDevices)
{
    const ComPortDevices onLinux = ComPortDevices::linuxDevices("/dev");
    const std::pair<int, const char *> linuxCases[] = {
        {1, "/dev/ttyS0"},    {32, "/dev/ttyS31"},  {33, "/dev/ttyUSB0"}, {64, "/dev/ttyUSB31"},
        {65, "/dev/ttyACM0"}, {96, "/dev/ttyACM31"}, {97, ""},            {256, ""},
        {0, ""},              {257, ""},             {-1, ""},
    };
    for (const auto &[port, device] : linuxCases)
        EXPECT_EQ(onLinux.deviceFor(port), device) << "port " << port;

    EXPECT_EQ(ComPortDevices::linuxDevices("/tmp/x").deviceFor(34), "/tmp/x/ttyUSB1");

    const ComPortDevices windows = ComPortDevices::windows();
    EXPECT_EQ(windows.deviceFor(1), "COM1");
    EXPECT_EQ(windows.deviceFor(256), "COM256");
    EXPECT_EQ(windows.deviceFor(257), "");
}

// Answers from a table; records what was asked.
class TableOpener final : public SerialPortOpener
{
public:
    SerialOpenOutcome tryOpen(const QString &device) const override
    {
        asked.append(device);
        return outcomes.value(device, SerialOpenOutcome::NoDevice);
    }
    QHash<QString, SerialOpenOutcome> outcomes;
    mutable QStringList asked;
};

TEST(RigsheetComPortProbe, OpenedOrRefusedPortsArePresentOthersAbsent)
{
    TableOpener opener;
    opener.outcomes = {{"COM2", SerialOpenOutcome::Opened},
                       {"COM3", SerialOpenOutcome::AccessDenied},
                       {"COM4", SerialOpenOutcome::Failed},
                       {"COM5", SerialOpenOutcome::NoDevice},
                       {"COM200", SerialOpenOutcome::Opened},
                       {"COM256", SerialOpenOutcome::AccessDenied}};
    const ComPortProbe probe(opener, ComPortDevices::windows());
    EXPECT_EQ(probe.presentPorts(), QList<int>({2, 3, 200, 256}));
    EXPECT_EQ(opener.asked.size(), 256);
}

TEST(RigsheetComPortProbe, NumbersWithoutADeviceAreNeverOpened)
{
    TableOpener opener;
    const ComPortProbe probe(opener, ComPortDevices::linuxDevices("/nowhere"));
    EXPECT_TRUE(probe.presentPorts().isEmpty());
    EXPECT_EQ(opener.asked.size(), 96);
    EXPECT_EQ(opener.asked.last(), "/nowhere/ttyACM31");
}

#ifndef Q_OS_WIN
// Linux device nodes and the kernel's tty class; Windows has its own in Win32MachineTest.

// The kernel's tty class in a temporary folder: ttyS0 has a UART (type 4),
// ttyS1 is a placeholder (type 0), ttyS2 has no class entry at all.
class FakeTtyClass
{
public:
    FakeTtyClass()
    {
        for (const auto &[name, type] : {std::pair{"ttyS0", "4\n"}, std::pair{"ttyS1", "0\n"}}) {
            EXPECT_TRUE(QDir(m_dir.path()).mkpath(name));
            QFile file(m_dir.filePath(QString::fromLatin1(name) + "/type"));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(type);
        }
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

TEST(RigsheetComPortProbe, PlaceholderWithoutAUartIsNeverOpened)
{
    const FakeTtyClass ttyClass;
    const ComPortDevices devices = ComPortDevices::linuxDevices("/dev", ttyClass.path());
    EXPECT_FALSE(devices.isPlaceholder(1));
    EXPECT_TRUE(devices.isPlaceholder(2));
    EXPECT_FALSE(devices.isPlaceholder(3));    // no class entry: the open decides
    EXPECT_FALSE(devices.isPlaceholder(34));   // USB nodes exist only with hardware
    EXPECT_FALSE(ComPortDevices::windows().isPlaceholder(2));

    TableOpener opener;
    opener.outcomes = {{"/dev/ttyS0", SerialOpenOutcome::Opened},
                       {"/dev/ttyS1", SerialOpenOutcome::AccessDenied},
                       {"/dev/ttyS2", SerialOpenOutcome::AccessDenied}};
    EXPECT_EQ(ComPortProbe(opener, devices).presentPorts(), QList<int>({1, 3}));
    EXPECT_FALSE(opener.asked.contains("/dev/ttyS1"));
}

class RigsheetSerialPorts : public ::testing::Test
{
protected:

    QtSerialPortOpener opener;
    DeviceFolder folder;
};

TEST_F(RigsheetSerialPorts, PseudoTerminalsArePresentMissingDevicesAbsent)
{
    folder.addPort(1);
    folder.addPort(66);
    // A link to nothing, a plain file and a folder stand where ports could be.
    ASSERT_TRUE(QFile::link(folder.path() + "/nothing", folder.devices().deviceFor(2)));
    QFile plain(folder.devices().deviceFor(3));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir("ttyS3"));

    EXPECT_EQ(opener.tryOpen(folder.devices().deviceFor(1)), SerialOpenOutcome::Opened);
    EXPECT_EQ(opener.tryOpen(folder.devices().deviceFor(2)), SerialOpenOutcome::NoDevice);
    const ComPortProbe probe(opener, folder.devices());
    EXPECT_EQ(probe.presentPorts(), QList<int>({1, 66}));
}

TEST_F(RigsheetSerialPorts, PortHeldByAnotherProgramIsStillPresent)
{
    folder.addPort(1);
    const QString device = folder.devices().deviceFor(1);
    QProcess holder;
    holder.start(QStringLiteral(RIGSHEET_PORT_HOLDER), {device});
    ASSERT_TRUE(holder.waitForStarted(5000));
    ASSERT_TRUE(holder.waitForReadyRead(5000)) << holder.readAllStandardError().toStdString();
    ASSERT_EQ(holder.readLine().trimmed(), "held");

    EXPECT_EQ(opener.tryOpen(device), SerialOpenOutcome::AccessDenied);
    EXPECT_TRUE(ComPortProbe(opener, folder.devices()).isPresent(1));

    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(5000));
    EXPECT_EQ(opener.tryOpen(device), SerialOpenOutcome::Opened);

    // Root got past the exclusive open and met the holder's lock file; an
    // ordinary user is turned away at the device itself.
    if (geteuid() == 0 && !common::test::runTestAgainAsOrdinaryUser())
        GTEST_SKIP() << "no ordinary user to try the exclusive open with";
}

TEST_F(RigsheetSerialPorts, PortWithoutAccessRightsIsPresent)
{
    if (geteuid() == 0) {
        if (!common::test::runTestAgainAsOrdinaryUser())
            GTEST_SKIP() << "root opens a device whatever its mode";
        return;
    }
    folder.addPort(1);
    const QString device = folder.devices().deviceFor(1);
    ASSERT_EQ(chmod(QFile::symLinkTarget(device).toLocal8Bit().constData(), 0), 0);
    EXPECT_EQ(opener.tryOpen(device), SerialOpenOutcome::AccessDenied);
    EXPECT_TRUE(ComPortProbe(opener, folder.devices()).isPresent(1));

    // A plain file refused for its mode is no port held by anyone.
    const QString plain = folder.devices().deviceFor(2);
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_EQ(chmod(plain.toLocal8Bit().constData(), 0), 0);
    EXPECT_FALSE(ComPortProbe(opener, folder.devices()).isPresent(2));
}

// Real pseudo-terminals behind a fake tty class: a node the class marks as
// a placeholder is absent even though it opens.
TEST_F(RigsheetSerialPorts, PlaceholderNodesAreAbsentRealOnesPresent)
{
    const FakeTtyClass ttyClass;
    folder.addPort(1);
    folder.addPort(2);
    folder.addPort(3);
    const ComPortDevices devices = ComPortDevices::linuxDevices(folder.path(), ttyClass.path());
    EXPECT_EQ(ComPortProbe(opener, devices).presentPorts(), QList<int>({1, 3}));
}

// Each open of a real port pulses its DTR line: the probe opens a free port once.
TEST_F(RigsheetSerialPorts, FreePortIsOpenedOnce)
{
    folder.addPort(1);
    const QString device = folder.devices().deviceFor(1);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Closes are watched too, as equal events in a row would be merged into one.
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(QFile::symLinkTarget(device)).constData(),
                                IN_OPEN | IN_CLOSE),
              0);

    EXPECT_EQ(opener.tryOpen(device), SerialOpenOutcome::Opened);
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char *at = buffer; at < buffer + n; at += sizeof(inotify_event) + reinterpret_cast<inotify_event *>(at)->len)
            opens += (reinterpret_cast<inotify_event *>(at)->mask & IN_OPEN) ? 1 : 0;
    }
    ::close(watch);
    EXPECT_EQ(opens, 1);
}

#endif

} // namespace
