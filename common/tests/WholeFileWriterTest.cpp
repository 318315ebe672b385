/*
 * Tests that a file is replaced whole or left as it was, through writeWholeFile and through
 * WholeFileWriter's open, write and commit. Most compare three things after a write: the returned
 * reason, the target's bytes and the folder's listing, which would betray a leftover temporary
 * file. The POSIX part adds modes, groups, links and owners. The test with two operators starts
 * this same program again as another user, and environment variables tell that run to do just the
 * one write.
 */
#include "common/core/WholeFileWriter.h"

#include "FailingWrites.h"
#include "OrdinaryUser.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "WindowsReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#endif

using common::FileAccess;
using common::WholeFileWriter;
using common::writeWholeFile;

namespace {

using common::test::readBytes;
using common::test::writeBytes;

// Hidden and system entries are listed too, so that a temporary file with a leading dot cannot go
// unseen. Sorting by name lets the result be compared with a fixed list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Some bytes of every value, so that a cut or shifted copy cannot pass.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Multiplying by 7, an odd number, passes through all 256 values, and i / 251 shifts each
    // later stretch. Index 0 gives 0, while index 256 gives 1792 + 1, which is 1 after the mask,
    // so the pattern does not simply repeat every 256 bytes.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

#ifndef _WIN32
// Uses lstat, so a link is judged itself and not by its target. The mask keeps results at 07777 or
// below, so the 0xFFFF of a failure cannot equal a real mode.
unsigned modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0xFFFFu;
}

// Follows links, unlike modeOf. A failure gives gid_t(-1).
gid_t groupOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_gid : gid_t(-1);
}
#endif

class WholeFileWriterTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // Made anew for each test and removed with its contents afterwards, so a listing shows only
    // what that test made.
    QTemporaryDir dir;
};

// The sizes around Qt's buffer of 16 KiB, under which QSaveFile once took a
// failed write for success and left an empty file.
const qsizetype kSizeClasses[] = {1, 4096, 16384, 16385, 1 << 20};

TEST_F(WholeFileWriterTest, WritesOfEverySizeReplaceTheFileWhole)
{
    for (const qsizetype size : kSizeClasses) {
        const QString target = path("data.bin");
        writeBytes(target, "old");
        EXPECT_EQ(writeWholeFile(target, pattern(size)), QString()) << size;
        EXPECT_EQ(readBytes(target), pattern(size)) << size;

        // The same bytes streamed in pieces that do not divide them.
        WholeFileWriter writer(target);
        ASSERT_TRUE(writer.open());
        // With size 4096 this is 4099 bytes: four pieces of 1000 and a last one of 99. With size 1
        // it is a single piece of 4.
        const QByteArray bytes = pattern(size + 3);
        for (qsizetype at = 0; at < bytes.size(); at += 1000)
            ASSERT_TRUE(writer.write(bytes.mid(at, 1000)));
        ASSERT_TRUE(writer.commit()) << writer.errorString().toStdString();
        EXPECT_EQ(readBytes(target), bytes) << size;
        // The target alone remains after two replacements, so no temporary file was left beside
        // it.
        EXPECT_EQ(entries(dir.path()), QStringList{"data.bin"});
    }
}

TEST_F(WholeFileWriterTest, AFailedWriteOfAnySizeLeavesTheOldFileAndSaysWhy)
{
    const bool ran = common::test::inRunsWithFailingWrites([](common::test::FailingFolder &folder) {
        for (const qsizetype size : kSizeClasses) {
            const QString name = QStringLiteral("old-%1.ini").arg(size);
            writeBytes(folder.filePath(name), "old contents of " + name.toLatin1() + "\r\n");
        }
        const QStringList before = entries(folder.path());   // before the disk is filled
        for (const qsizetype size : kSizeClasses) {
            const QString name = QStringLiteral("old-%1.ini").arg(size);
            const QString target = folder.filePath(name);
            // One byte less than the new contents need, so that even the smallest shortfall must
            // be noticed: 16385 bytes meet a limit of 16384.
            folder.failWritesBeyond(size - 1);
            // Whole, and streamed in 4 KiB pieces as an export writes.
            EXPECT_EQ(writeWholeFile(target, pattern(size)), folder.reason()) << size;
            WholeFileWriter writer(target);
            // Cleared by the first failing step, which also ends the loop, so the reason checked
            // below is that of the first failure.
            bool written = writer.open();
            for (qsizetype at = 0; written && at < size; at += 4096)
                written = writer.write(pattern(size).mid(at, 4096));
            // Buffered bytes may reach the disk only at commit, so the failure may show in a write
            // or in the commit; either will do, as long as the whole does not succeed.
            EXPECT_FALSE(written && writer.commit()) << size;
            EXPECT_EQ(writer.errorString(), folder.reason()) << size;
            EXPECT_EQ(readBytes(target), "old contents of " + name.toLatin1() + "\r\n") << size;
        }
        QStringList after = entries(folder.path());
        // An entry named filler is not counted as something the writer left behind.
        after.removeAll(QStringLiteral("filler"));
        EXPECT_EQ(after, before);
    });
    if (!ran)
        GTEST_SKIP() << "writes cannot be made to fail here";
}

TEST_F(WholeFileWriterTest, WhatCannotBeReplacedIsRefusedWithTheReason)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("folder/inner"));
    writeBytes(path("folder/inner/keep.txt"), "keep");
    // The folder is not empty, so the check after this one also shows that its contents were left
    // alone.
    EXPECT_EQ(writeWholeFile(path("folder"), "x"), "Is a directory");
    EXPECT_EQ(readBytes(path("folder/inner/keep.txt")), "keep");
#ifndef _WIN32
    EXPECT_EQ(writeWholeFile(path("missing/file.csv"), "x"), "No such file or directory");
    // Putting a new file in place by renaming would work on a pipe's name and destroy the pipe, so
    // the writer has to look at the kind of file first. The listing below shows the pipe still
    // there.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    EXPECT_EQ(writeWholeFile(path("fifo"), "x"), "Not a regular file");
    EXPECT_EQ(writeWholeFile(QStringLiteral("/dev/null"), "x"), "Not a regular file");
    EXPECT_EQ(entries(dir.path()), QStringList({"fifo", "folder"}));
#else
    EXPECT_EQ(writeWholeFile(path("missing/file.csv"), "x"), common::test::windowsReason(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(entries(dir.path()), QStringList({"folder"}));
#endif

    // A writer that is never committed leaves nothing behind.
    {
        // Goes out of scope while open and half written; its destructor has to clean up.
        WholeFileWriter writer(path("never.csv"));
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.write("half"));
    }
    WholeFileWriter dropped(path("dropped.csv"));
    ASSERT_TRUE(dropped.open());
    dropped.discard();
    // After discard the writer takes nothing more: write and commit both return false rather than
    // starting a new file.
    EXPECT_FALSE(dropped.write("late"));
    EXPECT_FALSE(dropped.commit());
    EXPECT_FALSE(QFileInfo::exists(path("never.csv")));
    EXPECT_FALSE(QFileInfo::exists(path("dropped.csv")));
}

TEST_F(WholeFileWriterTest, AFileTheUserMayNotWriteIsNotReplaced)
{
    writeBytes(path("locked.ini"), "locked");
#ifdef _WIN32
    ASSERT_TRUE(QFile::setPermissions(path("locked.ini"), QFile::ReadOwner));
    EXPECT_EQ(writeWholeFile(path("locked.ini"), "new"), common::test::windowsReason(ERROR_ACCESS_DENIED));
    // Made writable again because Windows refuses to delete a read-only file, which would keep the
    // temporary folder from being removed.
    QFile::setPermissions(path("locked.ini"), QFile::ReadOwner | QFile::WriteOwner);
#else
    // Replacing by rename asks only for write permission on the folder, which 0777 grants here to
    // everybody. The refusal must therefore come from the file's own mode, 0444.
    ASSERT_EQ(::chmod(QFile::encodeName(path("locked.ini")).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    // Permission bits do not hold root back, so the check is left to a run as an ordinary user,
    // and skipped where there can be none.
    if (::geteuid() == 0) {
        if (!common::test::runTestAgainAsOrdinaryUser())
            GTEST_SKIP() << "root may write any file";
        return;
    }
    EXPECT_EQ(writeWholeFile(path("locked.ini"), "new"), "Permission denied");
#endif
    EXPECT_EQ(readBytes(path("locked.ini")), "locked");
    EXPECT_EQ(entries(dir.path()), QStringList{"locked.ini"});
}

TEST_F(WholeFileWriterTest, ALinkIsFollowedOrReplacedAsAsked)
{
#ifdef _WIN32
    GTEST_SKIP() << "no symbolic links to tell apart on Windows";
#else
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    writeBytes(path("real/Key.ini"), "old");
    // The link's text is relative and is resolved from the folder the link lies in, not from the
    // current folder of the process.
    ASSERT_TRUE(QFile::link("real/Key.ini", path("Key.ini")));
    EXPECT_EQ(writeWholeFile(path("Key.ini"), "through the link"), QString());
    EXPECT_EQ(readBytes(path("real/Key.ini")), "through the link");
    EXPECT_TRUE(QFileInfo(path("Key.ini")).isSymLink());

    // A link to nothing leads to the file it names.
    ASSERT_TRUE(QFile::link("real/new.ini", path("new.ini")));
    EXPECT_EQ(writeWholeFile(path("new.ini"), "made"), QString());
    EXPECT_EQ(readBytes(path("real/new.ini")), "made");

    // With replaceLink set the link itself gives way to a regular file, and its former target
    // keeps what the earlier write put there.
    FileAccess never;
    never.replaceLink = true;
    EXPECT_EQ(writeWholeFile(path("Key.ini"), "in place of the link", never), QString());
    EXPECT_FALSE(QFileInfo(path("Key.ini")).isSymLink());
    EXPECT_EQ(readBytes(path("Key.ini")), "in place of the link");
    EXPECT_EQ(readBytes(path("real/Key.ini")), "through the link");
#endif
}

#ifndef _WIN32

TEST_F(WholeFileWriterTest, AReplacedFileKeepsItsModeANewOneGetsTheUmasks)
{
    const mode_t oldMask = ::umask(027);
    writeBytes(path("kept.ini"), "old");
    // A mode that umask 027 could not yield, since it takes all rights from others: finding 0604
    // afterwards proves it was carried over from the old file.
    ASSERT_EQ(::chmod(QFile::encodeName(path("kept.ini")).constData(), 0604), 0);
    EXPECT_EQ(writeWholeFile(path("kept.ini"), "new"), QString());
    EXPECT_EQ(modeOf(path("kept.ini")), 0604u);

    EXPECT_EQ(writeWholeFile(path("fresh.ini"), "new"), QString());
    // 0666 without the bits of 027 is 0640.
    EXPECT_EQ(modeOf(path("fresh.ini")), 0640u);

    // A folder a group shares: setgid and group-writable.
    ASSERT_TRUE(QDir(dir.path()).mkdir("site"));
    ASSERT_EQ(::chmod(QFile::encodeName(path("site")).constData(), 02770), 0);
    ::umask(022);
    EXPECT_EQ(writeWholeFile(path("site/Key.ini"), "shared"), QString());
    // Umask 022 alone would give 0644. The group's write bit is expected because the folder is
    // group-writable, and the group is the folder's because of its setgid bit.
    EXPECT_EQ(modeOf(path("site/Key.ini")), 0664u);
    EXPECT_EQ(groupOf(path("site/Key.ini")), groupOf(path("site")));
    ::umask(oldMask);
}

TEST_F(WholeFileWriterTest, AskedModeAndGroupAreGivenOrTheWriteFails)
{
    // The process's own group, because an ordinary user may give a file only to a group he belongs
    // to.
    const group *own = ::getgrgid(::getegid());
    ASSERT_NE(own, nullptr);
    FileAccess access;
    access.permissions = 0640;
    access.group = QString::fromLocal8Bit(own->gr_name);
    writeBytes(path("login.ini"), "old");
    // Differs from the 0640 asked for, so the result shows that an asked mode wins over the old
    // file's.
    ASSERT_EQ(::chmod(QFile::encodeName(path("login.ini")).constData(), 0666), 0);
    EXPECT_EQ(writeWholeFile(path("login.ini"), "new", access), QString());
    EXPECT_EQ(modeOf(path("login.ini")), 0640u);
    EXPECT_EQ(groupOf(path("login.ini")), ::getegid());

    access.group = QStringLiteral("no-such-group-here");
    // A group that cannot be given fails the whole write before the target is touched: it still
    // holds "new".
    EXPECT_EQ(writeWholeFile(path("login.ini"), "newer", access), "No group named no-such-group-here");
    EXPECT_EQ(readBytes(path("login.ini")), "new");
    EXPECT_EQ(entries(dir.path()), QStringList{"login.ini"});
}

// Two operators and the group they share, made for the test and removed after it.
class OperatorAccounts
{
public:
    OperatorAccounts()
    {
        // The process number keeps the names of test programs running side by side apart.
        const QString suffix = QString::number(::getpid());
        m_group = "mtestops" + suffix;
        m_users = {"mtestop1-" + suffix, "mtestop2-" + suffix};
        // The group comes first because useradd names it. After a failure no further command is
        // run, and isValid() reports it.
        m_valid = run("groupadd", {m_group});
        for (const QString &user : m_users)
            m_valid = m_valid && run("useradd", {"-M", "-N", "-G", m_group, "-s", "/usr/sbin/nologin", user});
    }
    ~OperatorAccounts()
    {
        // Users go before their group. Results are ignored, so this also clears up after a
        // constructor that got only part of the way.
        for (const QString &user : m_users)
            run("userdel", {user});
        run("groupdel", {m_group});
    }

    bool isValid() const { return m_valid; }
    const QString &group() const { return m_group; }
    const QString &user(int n) const { return m_users.at(n); }

private:
    static bool run(const char *program, const QStringList &arguments)
    {
        QProcess process;
        process.start(QString::fromLatin1(program), arguments);
        // Success means ended within 30 seconds, without a crash and with exit code 0.
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QString m_group;
    QStringList m_users;
    bool m_valid = false;
};

// In a run as one operator: writes the set-up file of the shared folder.
bool writeAsOperator(const QString &user, const QString &target, const QByteArray &bytes, QByteArray &output)
{
    // Names the running test, so that the new process can be limited to the same one.
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess run;
    // Error output is merged in, so that runuser's own complaint is in the text the caller
    // searches.
    run.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MERCURY_TEST_TARGET", target);
    environment.insert("MERCURY_TEST_BYTES", QString::fromLatin1(bytes));
    run.setProcessEnvironment(environment);
    run.start("runuser", {"-u", user, "--", QCoreApplication::applicationFilePath(),
                          QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    if (!run.waitForStarted(5000) || !run.waitForFinished(30000))
        return false;
    output = run.readAll();
    // The exit code is not enough: a run in which no test matched or the test was skipped also
    // ends with 0. The line counting one passed test shows that the write took place.
    return run.exitCode() == 0 && output.contains("[  PASSED  ] 1 test");
}

TEST_F(WholeFileWriterTest, OperatorsOfOneGroupReplaceEachOthersFile)
{
    // The branch taken in the run started by writeAsOperator. It has to come before the check for
    // root, because that run belongs to an operator and would otherwise skip itself.
    if (qEnvironmentVariableIsSet("MERCURY_TEST_TARGET")) {
        EXPECT_EQ(writeWholeFile(qEnvironmentVariable("MERCURY_TEST_TARGET"), qgetenv("MERCURY_TEST_BYTES")),
                  QString());
        return;
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "making operators and their group needs root";
    const OperatorAccounts accounts;
    ASSERT_TRUE(accounts.isValid());
    const group *shared = ::getgrnam(accounts.group().toLocal8Bit().constData());
    ASSERT_NE(shared, nullptr);
    const gid_t operators = shared->gr_gid;

    // The site folder as an installation makes it: root's, the group's, 2775.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString site = path("site");
    ASSERT_TRUE(QDir(dir.path()).mkdir("site"));
    // The setgid bit of 02775 passes the operators' group on to new files, and the group's write
    // bit lets either operator create and rename files here.
    ASSERT_EQ(::chown(QFile::encodeName(site).constData(), 0, operators), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(site).constData(), 02775), 0);
    const QString keyIni = site + "/Key.ini";

    QByteArray output;
    // Only a program that could not be started leads to a skip. Other failures fall through to the
    // next check, which prints the output.
    if (!writeAsOperator(accounts.user(0), keyIni, "first", output) && output.contains("failed to execute"))
        GTEST_SKIP() << "the operators may not run the test program from where it lies";
    ASSERT_EQ(readBytes(keyIni), "first") << output.toStdString();
    EXPECT_EQ(groupOf(keyIni), operators);
    // 0060 is reading and writing for the group; without both the second operator could not work
    // with the first one's file.
    EXPECT_EQ(modeOf(keyIni) & 0060u, 0060u) << std::oct << modeOf(keyIni);
    const unsigned firstMode = modeOf(keyIni);

    // The second operator replaces the first one's file; it stays the group's.
    EXPECT_TRUE(writeAsOperator(accounts.user(1), keyIni, "second", output)) << output.toStdString();
    EXPECT_EQ(readBytes(keyIni), "second");
    EXPECT_EQ(groupOf(keyIni), operators);
    EXPECT_EQ(modeOf(keyIni), firstMode);

    // Root saving it keeps the operator as its owner.
    struct stat before {};
    // Taken just before root's write. A file newly made by root would belong to user 0, so an
    // unchanged owner shows it was handed back.
    ASSERT_EQ(::stat(QFile::encodeName(keyIni).constData(), &before), 0);
    EXPECT_EQ(writeWholeFile(keyIni, "third"), QString());
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(keyIni).constData(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, operators);
    EXPECT_EQ(entries(site), QStringList{"Key.ini"});
}

#endif

} // namespace
