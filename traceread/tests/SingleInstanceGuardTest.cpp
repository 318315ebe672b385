#include "ui/SingleInstanceGuard.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SingleInstanceGuardTest : public ::testing::Test
{
protected:
    // Each test has its own folder and name, so no test meets a running viewer.
    QTemporaryDir folder;
    const QString name = QStringLiteral("TracereadMutex-test-%1").arg(QCoreApplication::applicationPid());
};

TEST_F(SingleInstanceGuardTest, LaterGuardFindsTheFirstWhichIsAskedToComeBack)
{
    SingleInstanceGuard first(name, folder.path());
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(first.isListening());
    QSignalSpy comeBack(&first, &SingleInstanceGuard::comeBackRequested);

    SingleInstanceGuard later(name, folder.path());
    EXPECT_FALSE(later.acquire());
    EXPECT_FALSE(later.isListening());
    EXPECT_TRUE(later.requestComeBack());

    EXPECT_TRUE(comeBack.wait(2000));
    EXPECT_EQ(comeBack.count(), 1);
}

TEST_F(SingleInstanceGuardTest, NothingButTheComeBackRequestPasses)
{
    SingleInstanceGuard first(name, folder.path());
    ASSERT_TRUE(first.acquire());
    QSignalSpy comeBack(&first, &SingleInstanceGuard::comeBackRequested);

    for (const QByteArray &message : {QByteArray("x"), QByteArray("hello"), QByteArray("\0", 1)}) {
        QLocalSocket socket;
        socket.connectToServer(first.serverName());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(message);
        socket.waitForBytesWritten(1000);
        QTest::qWait(50);
        socket.disconnectFromServer();
    }
    QTest::qWait(100);
    EXPECT_EQ(comeBack.count(), 0);
}

TEST_F(SingleInstanceGuardTest, AnotherNameIsAnotherInstance)
{
    SingleInstanceGuard first(name, folder.path());
    ASSERT_TRUE(first.acquire());
    SingleInstanceGuard other(name + QStringLiteral("-other"), folder.path());
    EXPECT_TRUE(other.acquire());
}

TEST_F(SingleInstanceGuardTest, LaterStartGivesUpWhenNoInstanceListens)
{
    // The lock is held but nobody listens (still starting, or frozen before listening).
    SingleInstanceGuard first(name, folder.path());
    ASSERT_TRUE(first.acquire());
    QFile::remove(first.serverName());

    SingleInstanceGuard later(name, folder.path());
    EXPECT_FALSE(later.acquire());
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(later.requestComeBack(300));
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST_F(SingleInstanceGuardTest, LockAndSocketLeftByACrashAreTakenOver)
{
    // A process that has ended left its lock file and its socket file behind.
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForFinished(5000));
    const qint64 deadPid = ended.processId() > 0 ? ended.processId() : 999999;

    SingleInstanceGuard probe(name, folder.path());
    {
        QFile lock(probe.lockFilePath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(deadPid) + "\ntraceread\n\n");
        QFile socket(probe.serverName());
        ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    }

    SingleInstanceGuard restarted(name, folder.path());
    ASSERT_TRUE(restarted.acquire());
    EXPECT_TRUE(restarted.isListening());

    QSignalSpy comeBack(&restarted, &SingleInstanceGuard::comeBackRequested);
    SingleInstanceGuard later(name, folder.path());
    EXPECT_FALSE(later.acquire());
    EXPECT_TRUE(later.requestComeBack());
    EXPECT_TRUE(comeBack.wait(2000));
}

TEST_F(SingleInstanceGuardTest, UnusableFolderLetsTheStartRunNormally)
{
    SingleInstanceGuard guard(name, folder.filePath(QStringLiteral("missing/deeper")));
    EXPECT_TRUE(guard.acquire());
    EXPECT_FALSE(guard.isListening());
}

} // namespace
