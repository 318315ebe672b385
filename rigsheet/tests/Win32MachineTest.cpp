// The editor's Windows pieces against a real Windows API: COM ports, the
// registry's PCI devices, the drive that holds the program and who may change
// the login file. Under Wine the
// test run maps COM ports to pseudo-terminals and writes boards into the
// machine's registry, and says which through the environment.

#include "core/BoardSources.h"
#include "core/CbConfigLocation.h"
#include "core/ComPortProbe.h"
#include "core/LoginFileTrust.h"
#include "core/NuDaqBoardScan.h"
#include "windows/RegistryPciWalker.h"
#include "windows/Win32SerialPortOpener.h"
#include "TestPrinters.h"

#include "common/core/AppError.h"
#include "PlatformSkips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>

using namespace rigsheet;

namespace {

// "3,5" gives 3 and 5. An unset variable gives an empty list, which the callers take as a reason
// to skip, and a part that is no number gives 0.
QList<int> portsFromEnvironment(const char *name)
{
    QList<int> ports;
    for (const QString &number : qEnvironmentVariable(name).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ports << number.toInt();
    return ports;
}

class RigsheetWin32Ports : public ::testing::Test
{
protected:
    // A skip here keeps the test body from running, so the tests may call present.first() without
    // checking for an empty list.
    void SetUp() override
    {
        present = portsFromEnvironment("RIGSHEET_TEST_COM_PORTS");
        if (present.isEmpty())
            GTEST_SKIP() << "no COM ports mapped for the test (RIGSHEET_TEST_COM_PORTS)";
    }
    Win32SerialPortOpener opener;
    QList<int> present;
};

// The probe's result is compared as a whole list, so the variable must name every port the probe
// finds, in the order the probe gives them.
TEST_F(RigsheetWin32Ports, MappedPortsArePresentOthersAbsent)
{
    for (int port : present)
        EXPECT_EQ(opener.tryOpen(QStringLiteral("COM%1").arg(port)), SerialOpenOutcome::Opened) << "COM" << port;
    // COM255 serves as the absent port, so the test run must not map it.
    EXPECT_EQ(opener.tryOpen(QStringLiteral("COM255")), SerialOpenOutcome::NoDevice);
    EXPECT_EQ(ComPortProbe(opener, ComPortDevices::windows()).presentPorts(), present);
}

TEST_F(RigsheetWin32Ports, PortHeldByAnotherProgramIsStillPresent)
{
    SKIP_UNDER_WINE("Wine lets a second program open a COM port another one holds (no exclusive open of a "
                    "pseudo-terminal), where Windows refuses it");
    const QString port = QStringLiteral("COM%1").arg(present.first());
    QProcess holder;
    holder.start(QStringLiteral(RIGSHEET_PORT_HOLDER), {port});
    ASSERT_TRUE(holder.waitForStarted(10000));
    // The holder prints its line only after its own open succeeded. Waiting for the line, not just
    // for the process to start, keeps the next open from coming before the port is held.
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.readAllStandardError().toStdString();
    ASSERT_EQ(holder.readLine().trimmed(), "held");

    // The holder opens the port with share mode 0, so a second open is refused for as long as it
    // runs. The probe has to count that refusal as a port that exists.
    EXPECT_EQ(opener.tryOpen(port), SerialOpenOutcome::AccessDenied);
    EXPECT_TRUE(ComPortProbe(opener, ComPortDevices::windows()).isPresent(present.first()));

    // End of input ends the holder's read loop, after which it closes the port and exits. The wait
    // must come before the last open, which would otherwise race with that close.
    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(opener.tryOpen(port), SerialOpenOutcome::Opened);
}

// A key of the test's own below HKEY_CURRENT_USER, laid out as the machine's
// PCI key, removed again at the end.
class TestPciKey
{
public:
    // The random part of the name keeps test keys apart, both within one run and between runs at
    // the same time.
    TestPciKey()
        : m_path(QStringLiteral("Software\\RigsheetTest-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)))
    {
    }
    // Deletes the key with all its subkeys, also when a failed assertion leaves the test early.
    ~TestPciKey() { ::RegDeleteTreeW(HKEY_CURRENT_USER, m_path.toStdWString().c_str()); }

    const QString &path() const { return m_path; }

    // The instance key kind\instance (and its Control subkey when running).
    void addInstance(const QString &kind, const QString &instance, bool running)
    {
        // Creating the instance key also creates the missing keys above it, so the test's root and
        // the kind need no call of their own.
        const QString key = instanceKey(kind, instance);
        create(key);
        // A Control subkey below the instance is what marks a device as running in these tests.
        if (running)
            create(key + QStringLiteral("\\Control"));
    }
    void setString(const QString &kind, const QString &instance, const QString &name, const QString &text)
    {
        // The registry takes the size in bytes with the closing null: "NUDAQ" is (5 + 1) * 2 = 12
        // bytes. The local string keeps the buffer alive during the call.
        const std::wstring value = text.toStdWString();
        set(kind, instance, name, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
            DWORD((value.size() + 1) * sizeof(wchar_t)));
    }
    // Writes a REG_DWORD where the walker expects text, which lets a test provoke the data type
    // error.
    void setNumber(const QString &kind, const QString &instance, const QString &name, DWORD number)
    {
        set(kind, instance, name, REG_DWORD, reinterpret_cast<const BYTE *>(&number), sizeof number);
    }

private:
    QString instanceKey(const QString &kind, const QString &instance) const
    {
        return m_path + QLatin1Char('\\') + kind + QLatin1Char('\\') + instance;
    }
    static void create(const QString &key)
    {
        HKEY handle = nullptr;
        // A failed assertion in this helper returns from the helper only; the test is marked as
        // failed but goes on.
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, key.toStdWString().c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                    &handle, nullptr),
                  ERROR_SUCCESS);
        ::RegCloseKey(handle);
    }
    // Opens the instance key without creating it, so addInstance must have run for the same kind
    // and instance.
    void set(const QString &kind, const QString &instance, const QString &name, DWORD type, const BYTE *data,
             DWORD size)
    {
        HKEY handle = nullptr;
        ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, instanceKey(kind, instance).toStdWString().c_str(), 0,
                                  KEY_WRITE, &handle),
                  ERROR_SUCCESS);
        ::RegSetValueExW(handle, name.toStdWString().c_str(), 0, type, data, size);
        ::RegCloseKey(handle);
    }

    QString m_path;
};

TEST(RigsheetRegistryWalker, ListsInstancesAndReadsOnlyTheBoardsServices)
{
    // Five instances, of which three must be found. The spellings NUDAQ, nudaq and NuDaq all have
    // to count as the same class.
    TestPciKey pci;
    pci.addInstance("VEN_144A&DEV_7256", "4&1", true);
    pci.setString("VEN_144A&DEV_7256", "4&1", "Class", "NUDAQ");
    pci.setString("VEN_144A&DEV_7256", "4&1", "Service", "PCI7256");
    pci.addInstance("VEN_144A&DEV_7256", "4&2", true);
    pci.setString("VEN_144A&DEV_7256", "4&2", "Class", "nudaq");
    pci.setString("VEN_144A&DEV_7256", "4&2", "Service", "PCI7256");
    // Class and service are right here, so only the absent Control subkey can keep this board out
    // of the result.
    pci.addInstance("VEN_144A&DEV_9111", "4&3", false);   // not running
    pci.setString("VEN_144A&DEV_9111", "4&3", "Class", "NUDAQ");
    pci.setString("VEN_144A&DEV_9111", "4&3", "Service", "PCI9111");
    pci.addInstance("VEN_8086&DEV_100E", "3&1", true);    // another device: its odd service is never read
    pci.setString("VEN_8086&DEV_100E", "3&1", "Class", "Net");
    // A number as the service would raise the data type error if it were read, so a scan that ends
    // normally shows that the class is tested first.
    pci.setNumber("VEN_8086&DEV_100E", "3&1", "Service", 7);
    pci.addInstance("VEN_144A&DEV_9113", "4&4", true);    // no service value
    pci.setString("VEN_144A&DEV_9113", "4&4", "Class", "NuDaq");

    BoardCandidates candidates;
    ScanNuDaqBoards(RegistryPciWalker(HKEY_CURRENT_USER, pci.path()), candidates);
    // Key names come in the registry's (alphabetical) order.
    EXPECT_EQ(candidates.types, (QStringList{"PCI7256", "PCI7256", ""}));
    // Boards are numbered per type: the two PCI7256 get 0 and 1, and the board without a service
    // starts again at 0.
    EXPECT_EQ(candidates.boardNumbers, (QStringList{"0", "1", "0"}));
    EXPECT_EQ(candidates.baseAddresses, (QStringList{"400", "400", "400"}));
    // The board with an empty type is still listed, with 8 channels.
    EXPECT_EQ(candidates.channelCounts, (QStringList{"16", "16", "8"}));
}

TEST(RigsheetRegistryWalker, AValueThatIsNoStringStopsTheWalk)
{
    // One round for each value the walker reads, with a new key each time so that the rounds do
    // not affect each other.
    for (const char *name : {"Class", "Service"}) {
        TestPciKey pci;
        pci.addInstance("VEN_144A&DEV_7256", "4&1", true);
        pci.setString("VEN_144A&DEV_7256", "4&1", "Class", "NUDAQ");
        // In the Class round this replaces the text written just before. In the Service round the
        // class stays valid, so the walk gets as far as reading the service.
        pci.setNumber("VEN_144A&DEV_7256", "4&1", name, 1);
        BoardCandidates candidates;
        try {
            ScanNuDaqBoards(RegistryPciWalker(HKEY_CURRENT_USER, pci.path()), candidates);
            // Reached only when the scan raised nothing; without this line a missing error would
            // pass unnoticed.
            ADD_FAILURE() << "no error for " << name;
        } catch (const common::AppError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid data type for '%1'").arg(name));
        }
    }
}

TEST(RigsheetRegistryWalker, AMissingKeyFindsNothing)
{
    BoardCandidates candidates;
    // A key that does not exist must give an empty result and no error, as on a machine without
    // such boards.
    ScanNuDaqBoards(RegistryPciWalker(HKEY_CURRENT_USER, QStringLiteral("Software\\NoSuchKey\\PCI")), candidates);
    EXPECT_TRUE(candidates.types.isEmpty());
}

// The boards the test run wrote into HKEY_LOCAL_MACHINE with "reg add": two
// running PCI7256, a PCI9111 that is not running.
TEST(RigsheetRegistryWalker, TheMachineScanFindsTheBoardsOfTheRegistry)
{
    if (qEnvironmentVariableIsEmpty("RIGSHEET_TEST_REGISTRY_BOARDS"))
        GTEST_SKIP() << "no boards written into the machine's registry (RIGSHEET_TEST_REGISTRY_BOARDS)";
    // The callback fails the test if the collector reports trouble with cb.cfg.
    const BoardCandidates candidates = BoardSources::machine().collect([] { FAIL() << "cb.cfg failed"; });
    // The two running PCI7256 come first and the stopped PCI9111 is absent. The other three
    // entries are not among the boards the test run wrote, so a change to what the collector adds
    // changes this list too.
    EXPECT_EQ(candidates.types, (QStringList{"PCI7256", "PCI7256", "QVO-RELAY24", "ACRO917MB", "ACRO917MB"}));
    EXPECT_EQ(candidates.boardNumbers, (QStringList{"0", "1", "0", "0", "1"}));
    // Both PCI7256 share address 400, while the ACRO917MB addresses rise with the board number:
    // 100 for board 0, 101 for board 1.
    EXPECT_EQ(candidates.baseAddresses, (QStringList{"400", "400", "500", "100", "101"}));
    EXPECT_EQ(candidates.channelCounts, (QStringList{"16", "16", "24", "4", "4"}));
}

TEST(RigsheetWin32Drive, CbConfigIsLookedForAtTheRootOfTheProgramsDrive)
{
    const QString program = QCoreApplication::applicationFilePath();
    // The next check takes the first three characters as the root, "C:/" for "C:/dir/test.exe",
    // which holds only for a path with a drive letter.
    ASSERT_EQ(program.at(1), QLatin1Char(':'));
    EXPECT_EQ(BoardSources::machine().cbConfigRoot, program.left(3));

    // The temporary folder lies on a drive of its own; its root holds cb\cb.cfg.
    const QString temp = QDir::tempPath();
    const QString root = temp.left(3);
    // The test creates neither x nor y.exe, so the root must come from the path without the
    // program file being there.
    EXPECT_EQ(CbConfigLocation::fileSystemRoot(temp + QStringLiteral("/x/y.exe")), root);
    const QString cbFolder = root + QStringLiteral("cb");
    // The test deletes this folder with all it holds further down, so one that was there before
    // must not be used.
    if (QFileInfo::exists(cbFolder))
        GTEST_SKIP() << cbFolder.toStdString() << " exists already";
    ASSERT_TRUE(QDir().mkpath(cbFolder));
    QFile cfg(cbFolder + QStringLiteral("/cb.cfg"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("Board #0\r\nBoard Type :   PCI-DAS08\r\n");
    // Closing writes out the buffered text before the collector reads the file.
    cfg.close();
    BoardSources sources;
    sources.cbConfigRoot = CbConfigLocation::fileSystemRoot(temp + QStringLiteral("/x/y.exe"));
    const BoardCandidates candidates = sources.collect([] {});
    // The folder goes before the results are checked, because first() on an empty list can end the
    // program and would leave cb in the root of the drive.
    QDir(cbFolder).removeRecursively();
    EXPECT_EQ(candidates.types.first(), "PCI-DAS08");
    EXPECT_EQ(candidates.boardNumbers.first(), "0");
}

// Gives every user (Everyone) the right to change the file or folder at `path`.
bool letEveryoneChange(const QString &path)
{
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // This pointer leads into the descriptor's memory, so the descriptor is freed only after the
    // new list has been built, and the old list is not freed by itself.
    PACL oldDacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &oldDacl,
                                nullptr, &descriptor)
        != ERROR_SUCCESS)
        return false;
    // An array and not a literal, since the trustee's name field takes a pointer to writable
    // characters.
    wchar_t everyone[] = L"EVERYONE";
    EXPLICIT_ACCESSW access{};
    access.grfAccessPermissions = GENERIC_WRITE | GENERIC_READ;
    // Granting merges the new rights with the entries already in the list, so the owner keeps
    // access and can still remove the file.
    access.grfAccessMode = GRANT_ACCESS;
    // Without inheritance the entry applies to the folder alone. The folder round therefore leaves
    // login.ini's own list as it was and tests the folder check by itself.
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = everyone;
    PACL newDacl = nullptr;
    // The list is set only if the merge succeeded. Both frees run either way, as LocalFree accepts
    // null.
    bool done = ::SetEntriesInAclW(1, &access, oldDacl, &newDacl) == ERROR_SUCCESS
                && ::SetNamedSecurityInfoW(const_cast<wchar_t *>(name.c_str()), SE_FILE_OBJECT,
                                           DACL_SECURITY_INFORMATION, nullptr, nullptr, newDacl, nullptr)
                       == ERROR_SUCCESS;
    ::LocalFree(newDacl);
    ::LocalFree(descriptor);
    return done;
}

// Who may change login.ini, in Windows terms: its access list and its
// folder's; the program's own owner and the administrators may own them.
TEST(RigsheetWin32LoginTrust, RefusedWhenEveryUserMayChangeTheFileOrItsFolder)
{
    const QString program = QCoreApplication::applicationFilePath();
    // The first round opens the file to everyone, the second only its folder. Each has a new
    // folder, so rights given in one round do not reach the next.
    for (const bool folderOpen : {false, true}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("login.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Login]\r\n");
        file.close();
        // The untouched file must pass first; otherwise the refusal below could have a cause other
        // than the changed access list.
        EXPECT_EQ(LoginFileTrust::refusal(path, program), QString());

        ASSERT_TRUE(letEveryoneChange(folderOpen ? dir.path() : path));
        const QString why = folderOpen ? QStringLiteral("other users can change its folder")
                                       : QStringLiteral("other users can change it");
        // The whole message is compared, with the path in backslashes, so a change to its wording
        // must be made here too.
        EXPECT_EQ(LoginFileTrust::refusal(path, program),
                  QStringLiteral("The login file %1 is not trusted, as %2; the editor opens in restricted mode")
                      .arg(QDir::toNativeSeparators(path), why));
    }
    // A file that does not exist gives no refusal.
    EXPECT_EQ(LoginFileTrust::refusal(QStringLiteral("C:/no/such/login.ini"), program), QString());
}

} // namespace
