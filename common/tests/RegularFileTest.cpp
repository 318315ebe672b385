/*
 * Tests for RegularFile and readRegularFile against files made in a fresh temporary folder. They
 * check that contents come back byte for byte, that pipes, devices, folders and missing paths are
 * told apart by status, and that reading keeps to the size seen at opening when the file grows or
 * shrinks afterwards. Checks that rest on a file's mode mean nothing to root, so under root they
 * are handed to a run as an ordinary user.
 */
#include "OrdinaryUser.h"
#include "common/core/RegularFile.h"
#include "PlatformSkips.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using common::FileStatus;
using common::readRegularFile;
using common::RegularFile;

namespace {

// The QFile is closed as the function returns, so the bytes are on disk before the caller opens
// the path. A failed open is noted with EXPECT, because ASSERT cannot be used in a function that
// returns a value.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(RegularFile, ReadsARegularFileWhole)
{
    QTemporaryDir dir;
    // The explicit length carries the bytes past the inner NUL, where a plain C string would end.
    // 19 is the 18 characters written plus the literal's closing NUL.
    const QByteArray bytes("1 2\r\n\0\xff binary too", 19);
    const auto contents = readRegularFile(writeFile(dir, "a.rec", bytes));
    EXPECT_EQ(contents.status, FileStatus::Ok);
    EXPECT_EQ(contents.bytes, bytes);

    const auto empty = readRegularFile(writeFile(dir, "empty.ini", {}));
    EXPECT_EQ(empty.status, FileStatus::Ok);
    EXPECT_TRUE(empty.bytes.isEmpty());
}

// None of these may block or run without end; each is refused before it is read.
TEST(RegularFile, RefusesWhatIsNoRegularFileWithoutBlocking)
{
    SKIP_ON_WINDOWS("FIFOs and links to /dev/zero do not exist on Windows");
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.rec");
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeroLink = dir.filePath("zero.rec");
    ASSERT_TRUE(QFile::link("/dev/zero", zeroLink));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));

    struct Case
    {
        QString path;
        FileStatus expected;
    } cases[] = {
        {fifo, FileStatus::NotRegular},
        {zeroLink, FileStatus::NotRegular},
        {"/dev/null", FileStatus::NotRegular},
        {dir.filePath("folder.ini"), FileStatus::NotRegular},
        {dir.filePath("missing.ini"), FileStatus::Missing},
        {dir.filePath("missing/below.ini"), FileStatus::Missing},
        {QString(), FileStatus::Missing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        RegularFile file;
        EXPECT_EQ(file.open(c.path), c.expected);
        EXPECT_FALSE(file.isOpen());
        const auto contents = readRegularFile(c.path);
        EXPECT_EQ(contents.status, c.expected);
        EXPECT_TRUE(contents.bytes.isEmpty());
    }
}

TEST(RegularFile, FollowsALinkToARegularFile)
{
    SKIP_ON_WINDOWS("Unix symbolic links do not exist on Windows (QFile::link makes a .lnk shortcut)");
    QTemporaryDir dir;
    const QString target = writeFile(dir, "target.rec", "45000.5 1.25\n");
    ASSERT_TRUE(QFile::link(target, dir.filePath("link.rec")));
    EXPECT_EQ(readRegularFile(dir.filePath("link.rec")).bytes, "45000.5 1.25\n");
}

TEST(RegularFile, ReadsNoMoreThanTheSizeAtOpen)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "growing.rec", "0123456789");
    RegularFile file;
    ASSERT_EQ(file.open(path), FileStatus::Ok);
    EXPECT_EQ(file.size(), 10);
    {
        QFile writer(path);
        ASSERT_TRUE(writer.open(QIODevice::Append));
        writer.write(QByteArray(4096, 'x'));
    }
    // Room for more than the ten bytes, so a read of the appended x's would show. The size at
    // opening was 10: 4 bytes are read, then the remaining 6, then 0.
    QByteArray data(8192, '\0');
    EXPECT_EQ(file.read(data.data(), 4), 4);
    EXPECT_EQ(file.readAll(data.data() + 4), 6);
    EXPECT_EQ(data.left(10), "0123456789");
    EXPECT_EQ(file.read(data.data(), 100), 0);
    EXPECT_EQ(file.position(), 10);
}

TEST(RegularFile, AFileThatShrankEndsEarly)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "shrinking.rec", "0123456789");
    RegularFile file;
    ASSERT_EQ(file.open(path), FileStatus::Ok);
    // Cut after opening: the remembered size is still 10, yet readAll reports the 3 bytes it got.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 3), 0);
    QByteArray data(10, '\0');
    EXPECT_EQ(file.readAll(data.data()), 3);
}

TEST(RegularFile, LimitAndAccess)
{
    SKIP_ON_WINDOWS("a file cannot be made unreadable by its mode on Windows");
    QTemporaryDir dir;
    const QString path = writeFile(dir, "big.ini", QByteArray(1000, 'a'));
    // The limit is inclusive: 1000 bytes fail a limit of 999 and pass one of 1000.
    EXPECT_EQ(readRegularFile(path, 999).status, FileStatus::TooLarge);
    EXPECT_EQ(readRegularFile(path, 1000).bytes.size(), 1000);

    ASSERT_TRUE(QFile::setPermissions(path, {}));
    if (::geteuid() == 0) {
        if (!common::test::runTestAgainAsOrdinaryUser())
            GTEST_SKIP() << "root reads a file of mode 000";
        return;
    }
    EXPECT_EQ(readRegularFile(path).status, FileStatus::Unreadable);
}

TEST(RegularFile, MovedFromHoldsNothing)
{
    QTemporaryDir dir;
    RegularFile first;
    ASSERT_EQ(first.open(writeFile(dir, "a.ini", "abc")), FileStatus::Ok);
    RegularFile second = std::move(first);
    // The open file must have changed hands: the read through second works only if first gave it
    // up without closing it.
    EXPECT_FALSE(first.isOpen());
    ASSERT_TRUE(second.isOpen());
    char data[3];
    EXPECT_EQ(second.readAll(data), 3);
}
