/*
 * Checks the login file from both ends: settings created, written and read back through
 * LoginSettings, and the same kind of file made by the password tool run as a separate process.
 * Each test has a folder of its own from the fixture, so a file spoiled in one is not met by the
 * next. Many start from quickLogin, a complete login whose hash cost is m=8,t=1,p=1. Later tests
 * turn to where the file belongs, who may change it and its folder, and which hash costs are
 * computed at all.
 */
#include "FailingWrites.h"
#include "TestLogin.h"
#include "TestPrinters.h"
#include "WindowsReason.h"

#include "common/core/AppError.h"
#include "core/LoginFileTrust.h"
#include "core/LoginLocation.h"
#include "core/LoginSettings.h"
#include "core/PasswordHashCost.h"
#include "PlatformSkips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#ifndef Q_OS_WIN
#include <grp.h>
#endif

using namespace rigsheet;
using rigsheet::test::quickLogin;

namespace {

SecretBytes secret(const char *text)
{
    // The literal is copied into a local array, so whatever take() does to the bytes it is given
    // cannot reach the literal. The copy ends at the first NUL.
    QByteArray bytes(text);
    return SecretBytes::take(bytes);
}

// GoogleTest makes a new fixture object for each test, so each gets an empty folder, and
// QTemporaryDir removes it with its files when the object goes.
class RigsheetLoginSettings : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works with paths in a
    // folder that was never made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Builds the name only; the file need not exist. The default is the same as that of write(),
    // so write(bytes) followed by read(path()) means one file.
    QString path(const char *name = "login.ini") const { return dir.filePath(name); }

    // Replaces the file whole. The QFile closes on return, so the bytes are out of its buffer
    // before the caller reads the file or starts the tool. A failed open marks the test failed but
    // leaves only this helper.
    void write(const QByteArray &bytes, const char *name = "login.ini") const
    {
        QFile file(path(name));
        // Opened without QIODevice::Text, so the CR LF in the literals reaches the file unchanged
        // on Windows too.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Runs the tool with `input` on its standard input.
    int runTool(const QStringList &arguments, const QByteArray &input, QByteArray *errors = nullptr) const
    {
        QProcess tool;
        tool.start(QStringLiteral(RIGSHEET_PASSWD_TOOL), arguments);
        EXPECT_TRUE(tool.waitForStarted(5000));
        tool.write(input);
        // Ends the tool's input. Where the input is empty, this alone tells a waiting reader that
        // nothing will come; without it the tool could sit there until the wait of 30 seconds runs
        // out.
        tool.closeWriteChannel();
        EXPECT_TRUE(tool.waitForFinished(30000));
        if (errors)
            *errors = tool.readAllStandardError();
        // exitCode() means something only after a normal exit. A crash gives -1, which differs
        // from the 0, 1 and 2 the tests expect.
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }

    QTemporaryDir dir;
};

// The pair is compared as whole texts with regard to case.
TEST_F(RigsheetLoginSettings, OnlyTheExactPairIsAccepted)
{
    write(quickLogin);
    const std::optional<LoginSettings> settings = LoginSettings::read(path());
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->user(), "sites");

    // Each refused row changes one half of the right pair. "site" and "246810" would pass a
    // comparison by prefix, "sites " and "246810q " one that trims blanks.
    const std::tuple<const char *, const char *, bool> cases[] = {
        {"sites", "246810q", true},  {"Sites", "246810q", false}, {"SITES", "246810q", false},
        {"sites ", "246810q", false}, {"site", "246810q", false},  {"sites", "246810Q", false},
        {"sites", "246810", false},  {"sites", "246810q ", false}, {"sites", "", false},
        {"", "246810q", false},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide those after it.
    for (const auto &[user, password, accepted] : cases)
        EXPECT_EQ(settings->accepts(user, secret(password)), accepted) << user << " / " << password;
}

TEST_F(RigsheetLoginSettings, NoSettingsWithoutAReadableCompleteFile)
{
    SKIP_ON_WINDOWS("a FIFO as the login file: no FIFOs on Windows");
    EXPECT_FALSE(LoginSettings::read(path("missing.ini")).has_value());

    // A folder exists under the name, so finding something there is not enough to give settings.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    EXPECT_FALSE(LoginSettings::read(path("folder.ini")).has_value());

    // A FIFO is refused without waiting for a writer.
    ASSERT_EQ(mkfifo(path("fifo.ini").toLocal8Bit().constData(), 0600), 0);
    // Opening a FIFO to read normally blocks until a writer opens it. None ever does here, so a
    // plain open would hang the test rather than fail it.
    EXPECT_FALSE(LoginSettings::read(path("fifo.ini")).has_value());

    // Settings need both entries. The hash with x and y is no real one, but read() does not judge
    // the hash, as the next test shows, so the second file fails for want of a user.
    write("[Login]\r\nUser=sites\r\n", "nohash.ini");
    EXPECT_FALSE(LoginSettings::read(path("nohash.ini")).has_value());
    write("[Login]\r\nPasswordHash=$argon2id$v=19$m=8,t=1,p=1$x$y\r\n", "nouser.ini");
    EXPECT_FALSE(LoginSettings::read(path("nouser.ini")).has_value());
    // Both entries are present but under another section, so they must not be found by key alone.
    write("[Other]\r\nUser=sites\r\nPasswordHash=x\r\n", "section.ini");
    EXPECT_FALSE(LoginSettings::read(path("section.ini")).has_value());
    // 70 * 1024 adds 71680 semicolons behind a login that is accepted elsewhere, so only the added
    // bytes can be the cause of the refusal.
    write(quickLogin + QByteArray(70 * 1024, ';'), "large.ini");
    EXPECT_FALSE(LoginSettings::read(path("large.ini")).has_value());
}

// The password itself stands where the hash belongs. read() still gives settings, but accepts()
// must refuse even the identical text, which a plain comparison of the two would let through.
TEST_F(RigsheetLoginSettings, HashThatIsNoHashAcceptsNothing)
{
    write("[Login]\r\nUser=sites\r\nPasswordHash=246810q\r\n");
    const std::optional<LoginSettings> settings = LoginSettings::read(path());
    ASSERT_TRUE(settings.has_value());
    EXPECT_FALSE(settings->accepts("sites", secret("246810q")));
}

TEST_F(RigsheetLoginSettings, CreatedSettingsHoldASaltedArgon2idHashOnly)
{
    // Interactive is the cheaper of the two costs named in the cost table further down,
    // m=65536,t=2 against m=262144,t=3, which keeps the tests that really hash short.
    const LoginSettings first = LoginSettings::create("sites", secret("246810q"), LoginSettings::Cost::Interactive);
    first.write(path());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_FALSE(stored.contains("246810q"));
    // Fixes the layout: section first, user before hash, CR LF at the line ends. Only the start
    // can be compared, as the salt makes the rest differ from run to run.
    EXPECT_TRUE(stored.startsWith("[Login]\r\nUser=sites\r\nPasswordHash=$argon2id$")) << stored.toStdString();

    // Checked on settings read from the file, not on `first`, so the hash has to survive both the
    // writing and the reading.
    const std::optional<LoginSettings> readBack = LoginSettings::read(path());
    ASSERT_TRUE(readBack.has_value());
    EXPECT_TRUE(readBack->accepts("sites", secret("246810q")));

    // A fresh salt each time: the same password never gives the same hash.
    const LoginSettings second = LoginSettings::create("sites", secret("246810q"), LoginSettings::Cost::Interactive);
    EXPECT_NE(first.passwordHash(), second.passwordHash());
}

TEST_F(RigsheetLoginSettings, UserNamesThatWouldNotReadBackAreRefused)
{
    // An empty name, blanks at either end, control characters inside and quotes round the whole.
    // With "si\ntes", for example, the User line would end after "si" and "tes" would become a
    // line of its own.
    for (const char *user : {"", " sites", "sites ", "si\ttes", "si\ntes", "\"sites\"", "'sites'"}) {
        EXPECT_THROW(LoginSettings::create(user, secret("246810q"), LoginSettings::Cost::Interactive),
                     common::AppError)
            << user;
    }
}

TEST_F(RigsheetLoginSettings, AFailedWriteLeavesTheOldFileWhole)
{
    write(quickLogin);
    const LoginSettings settings = *LoginSettings::read(path());
    try {
        // None of the parent folders exists, and write() is expected to report that rather than
        // make them.
        settings.write(dir.filePath("no/such/folder/login.ini"));
        FAIL() << "no error";
    } catch (const common::AppError &e) {
#ifdef Q_OS_WIN
        const QString reason = common::test::windowsReason(ERROR_PATH_NOT_FOUND);
#else
        const QString reason = QStringLiteral("No such file or directory");
#endif
        // toNativeSeparators() changes the path on Windows only, where the message shows
        // backslashes.
        EXPECT_EQ(e.message(), "Unable to write to " + QDir::toNativeSeparators(dir.filePath("no/such/folder/login.ini")) +
                                   ": " + reason);
    }
    // Writing over a folder fails too, and leaves the folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.ini"));
    EXPECT_THROW(settings.write(path("taken.ini")), common::AppError);
    EXPECT_TRUE(QFileInfo(path("taken.ini")).isDir());
}

TEST_F(RigsheetLoginSettings, AWriteThatFailsSaysWhyAndKeepsTheOldLogin)
{
    // The helper supplies the folder and the reason expected, so the body need not know how writes
    // are made to fail. It returns false where that cannot be arranged, and the test is then
    // skipped instead of passing unproved.
    const bool ran = common::test::inRunsWithFailingWrites([](common::test::FailingFolder &folder) {
        const QString login = folder.filePath("login.ini");
        {
            // The inner block closes the file before the limit is set. Otherwise bytes of the old
            // login still in the buffer could be the ones that fail.
            QFile file(login);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(quickLogin);
        }
        // Made for another user, so that the old and the new login cannot be mistaken for each
        // other in the check at the end.
        const LoginSettings settings = LoginSettings::create("other", secret("135790x"), LoginSettings::Cost::Interactive);
        // The lines [Login] and User=other with their CR LF take 9 + 12 = 21 bytes, so the new
        // login passes a limit of 20 bytes before its hash even begins.
        folder.failWritesBeyond(20);
        try {
            settings.write(login);
            // ADD_FAILURE() does not return as FAIL() would, so the old content below is checked
            // in this case too.
            ADD_FAILURE() << "written";
        } catch (const common::AppError &e) {
            EXPECT_EQ(e.message(), "Unable to write to " + login + ": " + folder.reason());
        }
        QFile file(login);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), quickLogin);
    });
    if (!ran)
        GTEST_SKIP() << "writes cannot be made to fail here";
}

TEST_F(RigsheetLoginSettings, InstalledProgramsKeepTheLoginInTheLayoutsPlaceOthersBesideThem)
{
    const QString installed = dir.filePath("usr/lib/rigsheet");
    const QString copy = dir.filePath("portable");
    for (const QString &folder : {installed, copy})
        ASSERT_TRUE(QDir().mkpath(folder));
    // Folder of the programs, login file and group, in that order. The file in /etc is compared as
    // text only; the test writes nothing there.
    const LoginLocation::InstalledLayout layout{installed, "/etc/lab/login.ini", "operators"};
    // One folder in several spellings: plain, with a slash at the end and, below, through a link.
    // Comparing the paths as texts would miss the last two.
    QStringList sameFolder{installed, installed + "/"};
#ifndef Q_OS_WIN
    // Not on Windows, where QFile::link() makes a shortcut file, which is no path to the folder.
    ASSERT_TRUE(QFile::link(installed, dir.filePath("linked")));
    sameFolder << dir.filePath("linked");
#endif

    for (const QString &folder : sameFolder) {
        const LoginLocation location = LoginLocation::of(folder, layout);
        EXPECT_EQ(location.path, "/etc/lab/login.ini") << folder.toStdString();
        EXPECT_EQ(location.mode, 0640);
        EXPECT_EQ(location.group, "operators");
    }
    // `copy` is not the layout's folder, and the empty layout names no folder at all. Both fall
    // back to login.ini beside the program, mode 0644 and no group.
    for (const LoginLocation::InstalledLayout &other : {layout, LoginLocation::InstalledLayout{}}) {
        const LoginLocation location = LoginLocation::of(copy, other);
        EXPECT_EQ(location.path, copy + "/login.ini");
        EXPECT_EQ(location.mode, 0644);
        EXPECT_EQ(location.group, "");
    }
}

#ifndef Q_OS_WIN
// An installation may keep the login readable by the operators' group only.
TEST_F(RigsheetLoginSettings, WrittenWithTheModeAndGroupAsked)
{
    // A file's owner may always give it to the process's own effective group, so this needs no
    // root. The entry found may be overwritten by a later group lookup; its name is copied into a
    // QString before write() starts.
    const group *own = ::getgrgid(::getegid());
    ASSERT_NE(own, nullptr);
    write("old");
    // The old file is open to everyone, so the 0640 found afterwards must come from the mode asked
    // for and not from the file replaced.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0666), 0);
    LoginSettings::create("sites", secret("246810q"), LoginSettings::Cost::Interactive)
        .write(path(), 0640, QString::fromLocal8Bit(own->gr_name));
    struct stat written {};
    ASSERT_EQ(::lstat(QFile::encodeName(path()).constData(), &written), 0);
    // The mask 07777 drops the file type and keeps the setuid, setgid and sticky bits, so equality
    // with 0640 also means that none of those is set.
    EXPECT_EQ(written.st_mode & 07777, 0640u);
    EXPECT_EQ(written.st_gid, ::getegid());
    EXPECT_EQ(written.st_uid, ::geteuid());
    EXPECT_TRUE(LoginSettings::read(path())->accepts("sites", secret("246810q")));
}

TEST_F(RigsheetLoginSettings, AGroupThatDoesNotExistKeepsTheOldLogin)
{
    // No complete login, which does not matter here: the bytes are only compared afterwards.
    write("[Login]\r\nUser=kept\r\n");
    try {
        LoginSettings::create("sites", secret("246810q"), LoginSettings::Cost::Interactive)
            .write(path(), 0640, "no-such-group-here");
        FAIL() << "no error";
    } catch (const common::AppError &e) {
        EXPECT_EQ(e.message(), "Unable to write to " + path() + ": No group named no-such-group-here");
    }
    QFile kept(path());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "[Login]\r\nUser=kept\r\n");
    // QDir::Hidden is there so that a temporary file with a leading dot, left by the write that
    // broke off, would be listed too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"login.ini"});
}
#endif

TEST_F(RigsheetLoginSettings, ToolWritesALoginThatTheCheckAccepts)
{
    const QStringList arguments = {"--cost", "interactive", "--file", path(), "sites"};
    QByteArray errors;
    ASSERT_EQ(runTool(arguments, "246810q\n", &errors), 0) << errors.toStdString();
    // The tool reports on its error stream even when it succeeds, and the password must not be
    // repeated there.
    EXPECT_FALSE(errors.contains("246810q"));
    const std::optional<LoginSettings> settings = LoginSettings::read(path());
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(settings->accepts("sites", secret("246810q")));

    // Run again, it replaces the login; a line end of CR LF is not part of the password.
    ASSERT_EQ(runTool({"--cost", "interactive", "--file", path(), "other"}, "135790z\r\n"), 0);
    const std::optional<LoginSettings> replaced = LoginSettings::read(path());
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->user(), "other");
    // Were the CR kept, the hash would be that of eight characters and the seven of "135790z"
    // would be refused.
    EXPECT_TRUE(replaced->accepts("other", secret("135790z")));
}

TEST_F(RigsheetLoginSettings, ToolRefusesWhatWouldGiveNoUsableLogin)
{
    // One name serves all six runs, since none of them may leave a file behind.
    const QString file = path("refused.ini");
    // Status 1 stands for a password or user name that is refused, status 2 for a command line
    // that is wrong in itself.
    EXPECT_EQ(runTool({"--file", file, "sites"}, "\n"), 1);     // empty password
    EXPECT_EQ(runTool({"--file", file, "sites"}, ""), 1);       // no input at all
    EXPECT_EQ(runTool({"--file", file, " sites"}, "x\n"), 1);   // name that would not read back
    EXPECT_EQ(runTool({"--file", file}, "x\n"), 2);             // no user name
    EXPECT_EQ(runTool({"--file", file, "--cost", "cheap", "sites"}, "x\n"), 2);
    EXPECT_EQ(runTool({"--file", file, "--colour", "sites"}, "x\n"), 2);  // no such option
    EXPECT_FALSE(QFile::exists(file));
}

// Who may change the login file decides who may open the full editor.
TEST_F(RigsheetLoginSettings, OnlyAFileNobodyElseCanChangeIsTrusted)
{
    SKIP_ON_WINDOWS("the login file's Linux trust rule (modes, owners, links); its Windows form (owner and access "
                    "list) is tested in rigsheet_windows_tests");
    const QString folder = dir.filePath("install");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Set outright, as mkpath() leaves the mode to the umask. With a umask of 002 the folder would
    // get 0775, which the loop over folder modes below expects to be refused.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const QString file = folder + "/login.ini";
    const QString program = folder + "/rigsheet";
    // The program is an empty file that is never run; it is there because its owner counts in the
    // ownership checks at the end.
    for (const QString &name : {file, program}) {
        QFile created(name);
        ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    }
    auto setMode = [](const QString &name, mode_t mode) {
        ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), mode), 0);
    };
    // Asks anew at each call, so it judges the files as the last setMode() or setOwner() left
    // them. An empty text means no objection.
    auto refusal = [&] { return LoginFileTrust::refusal(file, program).toStdString(); };
    const std::string prefix = "The login file " + file.toStdString() + " is not trusted, as ";
    const std::string restricted = "; the editor opens in restricted mode";

    for (const mode_t mode : {0644, 0640, 0600}) {   // 0640: readable by the operators' group
        setMode(file, mode);
        EXPECT_EQ(refusal(), "") << std::oct << mode;
    }
    // Write access for the group or for others is enough by itself: 0664 & 022 is 020, 0646 & 022
    // is 002. The modes of the loop before give 0.
    for (const mode_t mode : {0664, 0646, 0666}) {
        setMode(file, mode);
        EXPECT_EQ(refusal(), prefix + "other users can change it" + restricted) << std::oct << mode;
    }
    // Back to an accepted mode, so that only the folder can be the ground for the refusals that
    // follow.
    setMode(file, 0644);
    // Whoever can write to a folder can put another file under the same name, whatever the file's
    // own mode, so the folder is held to the same rule.
    for (const mode_t mode : {0775, 0757, 01777}) {   // a sticky folder such as /tmp too
        setMode(folder, mode);
        EXPECT_EQ(refusal(), prefix + "other users can change its folder" + restricted) << std::oct << mode;
    }
    setMode(folder, 0755);

    // A link is never followed, whatever it points to.
    const QString link = folder + "/linked.ini";
    // The target has mode 0644 and passes by its own name, so being a link is the only ground
    // left.
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_EQ(LoginFileTrust::refusal(link, program).toStdString(),
              "The login file " + link.toStdString() + " is not trusted, as it is a symbolic link" + restricted);
    // Nothing there: no login, and nothing to report.
    EXPECT_EQ(LoginFileTrust::refusal(folder + "/missing.ini", program), "");

    if (geteuid() != 0)
        GTEST_SKIP() << "giving files to other users needs root";
    const uid_t other = 65534;   // nobody
    auto setOwner = [](const QString &name, uid_t owner) {
        // gid_t(-1) tells chown() to leave the group as it is.
        ASSERT_EQ(::chown(QFile::encodeName(name).constData(), owner, gid_t(-1)), 0);
    };
    // The test runs as root from here on, so file, program and folder all start with owner 0. Each
    // step changes one owner and asks again.
    setOwner(file, other);
    EXPECT_EQ(refusal(), prefix + "it belongs to another user" + restricted);
    setOwner(program, other);   // the program's owner may own it
    EXPECT_EQ(refusal(), "");
    setOwner(folder, other);
    EXPECT_EQ(refusal(), "");
    // File and folder now both belong to 65534 and the program to root. The message names the
    // file, so the file's owner is judged before the folder's.
    setOwner(program, 0);
    EXPECT_EQ(refusal(), prefix + "it belongs to another user" + restricted);
    // With the file back at root, the folder is the only one left with another owner.
    setOwner(file, 0);
    EXPECT_EQ(refusal(), prefix + "its folder belongs to another user" + restricted);
}

// Only the costs the tool writes (with a small margin) are ever computed.
TEST_F(RigsheetLoginSettings, HashCostIsReadBeforeTheHashIsComputed)
{
    // The same ending for each row, so only the cost text in front of it decides.
    const QByteArray tail = "$tlC1wEL5mR0XpniJmBeAGQ$qOAMP6872tRpzfOksQAni0EZrB2lj+W4F0nXp9k1pT0";
    // The highest costs taken are m=327680, a quarter above the moderate 262144, and t=4, one
    // above its 3; 327681 and 5 fall just outside. The twenty nines exceed 64 bits and must not
    // wrap round to a small number. t=02 is refused for its spelling, though t=2 is usable.
    const std::pair<const char *, bool> cases[] = {
        {"$argon2id$v=19$m=8,t=1,p=1", true},
        {"$argon2id$v=19$m=65536,t=2,p=1", true},     // interactive
        {"$argon2id$v=19$m=262144,t=3,p=1", true},    // moderate
        {"$argon2id$v=19$m=327680,t=4,p=1", true},    // the margin
        {"$argon2id$v=19$m=327681,t=3,p=1", false},
        {"$argon2id$v=19$m=262144,t=5,p=1", false},
        {"$argon2id$v=19$m=65536,t=4294967295,p=1", false},
        {"$argon2id$v=19$m=4294967295,t=2,p=1", false},
        {"$argon2id$v=19$m=65536,t=99999999999999999999,p=1", false},
        {"$argon2id$v=19$m=65536,t=2,p=4", false},
        {"$argon2id$v=19$m=65536,t=0,p=1", false},
        {"$argon2id$v=19$m=65536,t=02,p=1", false},
        {"$argon2id$v=19$m=65536,t=-2,p=1", false},
        {"$argon2id$v=19$t=2,m=65536,p=1", false},
        {"$argon2i$v=19$m=65536,t=2,p=1", false},
        {"$argon2id$v=16$m=65536,t=2,p=1", false},
    };
    for (const auto &[costs, usable] : cases) {
        const QByteArray hash = QByteArray(costs) + tail;
        const std::optional<PasswordHashCost> cost = PasswordHashCost::of(hash);
        // A text that of() cannot read and a cost that isUsable() turns down both count as
        // refused, so the table need not say which of the two applies.
        EXPECT_EQ(cost && cost->isUsable(), usable) << costs;
    }
    // The cost is that of the first, usable row, but only one part follows it where salt and hash
    // are both needed.
    EXPECT_FALSE(PasswordHashCost::of("$argon2id$v=19$m=8,t=1,p=1$salt").has_value());
    EXPECT_FALSE(PasswordHashCost::of("246810q").has_value());
}

TEST_F(RigsheetLoginSettings, UntrustedOrUnusableFileIsRefusedWithItsReason)
{
    SKIP_ON_WINDOWS("the login file's Linux trust rule (modes, owners, links); its Windows form (owner and access "
                    "list) is tested in rigsheet_windows_tests");
    const QString program = path("rigsheet");
    write("", "rigsheet");
    write(quickLogin);
    ASSERT_TRUE(LoginSettings::readTrusted(path(), program).has_value());
    // A file that is not there gives no value, while one that is refused throws, so a caller can
    // tell the two apart.
    EXPECT_FALSE(LoginSettings::readTrusted(path("missing.ini"), program).has_value());

    QByteArray frozen = quickLogin;
    // Only the number of passes changes, to over four billion. If the hash were computed, the test
    // would not end in any reasonable time.
    frozen.replace("m=8,t=1,p=1", "m=8,t=4294967295,p=1");
    write(frozen);
    try {
        LoginSettings::readTrusted(path(), program);
        FAIL() << "no error";
    } catch (const common::AppError &e) {
        EXPECT_EQ(e.message(), "The login file " + path() + " is unusable: its password hash is not one that "
                                                            "rigsheet-passwd writes; the editor opens in restricted mode");
    }
    // read() gives the settings, but they accept nothing and never run the hash.
    EXPECT_FALSE(LoginSettings::read(path())->accepts("sites", secret("246810q")));

    // The good content is back, so mode 0666 is the only ground left for the error.
    write(quickLogin);
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0666), 0);
    EXPECT_THROW(LoginSettings::readTrusted(path(), program), common::AppError);
}

// The tool writes mode 0644 whatever the umask, replaces a link instead of
// writing through it, and says where it wrote.
TEST_F(RigsheetLoginSettings, ToolWritesAFileOnlyItsOwnerCanChangeNeverThroughALink)
{
    SKIP_ON_WINDOWS("the login file's Linux trust rule (modes, owners, links); its Windows form (owner and access "
                    "list) is tested in rigsheet_windows_tests");
    // The target has content of its own, so a write that went through the link would show there.
    write("kept", "target.ini");
    ASSERT_TRUE(QFile::link(path("target.ini"), path()));
    // The tool inherits this umask. With 0 nothing is masked out of the mode it asks for, so the
    // 0644 found below must be its own choice.
    const mode_t previous = ::umask(0);
    QByteArray errors;
    // The status is kept and checked only after the umask is restored: a failing ASSERT leaves the
    // test at once, and later tests in this process would then run with umask 0.
    const int status = runTool({"--cost", "interactive", "--file", path(), "sites"}, "246810q\n", &errors);
    ::umask(previous);
    ASSERT_EQ(status, 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains(("Login for sites written to " + path() + "\n").toUtf8())) << errors.toStdString();

    struct stat written {};
    // lstat() describes the entry itself. stat() would follow a link left in place and report its
    // target as a regular file.
    ASSERT_EQ(::lstat(QFile::encodeName(path()).constData(), &written), 0);
    EXPECT_TRUE(S_ISREG(written.st_mode));
    EXPECT_EQ(written.st_mode & 07777, 0644u);
    QFile target(path("target.ini"));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "kept");
    // login.ini and target.ini, with hidden files counted as well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "a temporary file was left";
    ASSERT_TRUE(LoginSettings::read(path()).has_value());
    EXPECT_TRUE(LoginSettings::read(path())->accepts("sites", secret("246810q")));
}

} // namespace
