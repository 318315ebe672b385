/*
 * Lets several guards share one name and folder, as separate starts of the viewer would, and
 * checks which one gets the lock and what reaches its holder. The usual path is acquire() on a
 * first guard, a failing acquire() on a later one, then requestComeBack() on the later one, which
 * the first reports through comeBackRequested with a list of files. Other tests send raw bytes,
 * remove the socket file, plant leftovers of a crash or name a folder that does not exist. Waiting
 * on the spy runs the event loop, which lets the first guard serve its socket.
 */
#include "ui/SingleInstanceGuard.h"
#include "PlatformSkips.h"

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

namespace {

class SingleInstanceGuardTest : public ::testing::Test
{
protected:
    // Each test has its own folder and name, so no test meets a running viewer.
    QTemporaryDir folder;
    // The process id sets parallel runs of the test program apart. Tests within one run share this
    // name and differ in their folder.
    const QString name = QStringLiteral("TracereadMutex-test-%1").arg(QCoreApplication::applicationPid());
};

TEST_F(SingleInstanceGuardTest, LaterGuardFindsTheFirstWhichIsAskedToComeBack)
{
    SKIP_UNDER_WINE("the come-back request over the named pipe does not arrive under Wine (the second start still "
                    "ends at once and the first keeps running: SingleInstanceProcess.AStartAfterACrashTakesOver)");
    SingleInstanceGuard first(name, folder.path());
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(first.isListening());
    QSignalSpy comeBack(&first, &SingleInstanceGuard::comeBackRequested);

    SingleInstanceGuard later(name, folder.path());
    EXPECT_FALSE(later.acquire());
    EXPECT_FALSE(later.isListening());
    EXPECT_TRUE(later.requestComeBack());

    EXPECT_TRUE(comeBack.wait(2000));
    ASSERT_EQ(comeBack.count(), 1);
    // A start without files still emits the signal, with an empty list as its argument.
    EXPECT_EQ(comeBack.takeFirst().at(0).toStringList(), QStringList());
}

TEST_F(SingleInstanceGuardTest, ALaterStartsFilesReachTheFirstWhole)
{
    SingleInstanceGuard first(name, folder.path());
    ASSERT_TRUE(first.acquire());
    QSignalSpy comeBack(&first, &SingleInstanceGuard::comeBackRequested);

    // A name that is no UTF-8 ("caf\xe9" held as a lone surrogate), one
    // beyond the BMP, and a list far larger than one write of the socket.
    QStringList files{QStringLiteral("/data/caf") + QChar(0xDCE9) + QStringLiteral(".rec"),
                      QStringLiteral("/data/\U0001F600 run.rec")};
    // Each name has more than 200 characters, so the list passes 600,000 characters, or 1.2 MB as
    // UTF-16.
    for (int i = 0; i < 3000; ++i)
        files << QStringLiteral("/a/long/folder/of/recordings/%1/").arg(i) + QString(200, QLatin1Char('x'));
    // The later start is another process; here another thread, so that the
    // first reads while the later one writes.
    std::future<bool> sent = std::async(std::launch::async, [this, &files] {
        // Built inside the thread that uses it, because a QObject belongs to the thread that
        // creates it.
        SingleInstanceGuard later(name, folder.path());
        return !later.acquire() && later.requestComeBack(5000, files);
    });

    EXPECT_TRUE(comeBack.wait(5000));
    // get() blocks this thread and its event loop, so it must follow the wait in which the first
    // guard reads. The other way round, the writer could wait for a reader that gets no turn.
    EXPECT_TRUE(sent.get());
    ASSERT_EQ(comeBack.count(), 1);
    EXPECT_EQ(comeBack.takeFirst().at(0).toStringList(), files);
}

TEST_F(SingleInstanceGuardTest, NothingButTheTwoRequestsPasses)
{
    SingleInstanceGuard first(name, folder.path());
    ASSERT_TRUE(first.acquire());
    QSignalSpy comeBack(&first, &SingleInstanceGuard::comeBackRequested);

    // Explicit lengths keep the zero bytes, which a plain C string would cut off. The longer
    // messages are F, a four-byte length with the high byte first, then text: the last one
    // announces 16 bytes and sends 4.
    const QByteArray messages[] = {
        QByteArray("x"),
        QByteArray("hello"),
        QByteArray("\0", 1),
        QByteArray("F\0\0\0\3abc", 8),                  // odd length: no UTF-16
        QByteArray("F\x7f\0\0\0", 5),                   // 2 GiB announced
        QByteArray("F\0\0\0\x10" "a\0b\0", 9),          // ends before its length
    };
    for (const QByteArray &message : messages) {
        QLocalSocket socket;
        socket.connectToServer(first.serverName());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(message);
        socket.waitForBytesWritten(1000);
        // Runs the event loop while the connection is still open, so that the guard can read this
        // message before the next one comes.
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
    // The bound is far above the 300 ms asked for, so a loaded machine passes while a call that
    // ignores its time limit does not.
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST_F(SingleInstanceGuardTest, LockAndSocketLeftByACrashAreTakenOver)
{
    SKIP_ON_WINDOWS("the crash test starts the Unix program \"true\"");
    // A process that has ended left its lock file and its socket file behind.
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForFinished(5000));
    const qint64 deadPid = ended.processId() > 0 ? ended.processId() : 999999;

    // Never acquires anything; it just tells the paths at which the leftovers must lie.
    SingleInstanceGuard probe(name, folder.path());
    {
        QFile lock(probe.lockFilePath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(deadPid) + "\ntraceread\n\n");
        QFile socket(probe.serverName());
        // An empty plain file is enough, since any file at this path makes binding a Unix socket
        // fail until it is removed.
        ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    }

    SingleInstanceGuard restarted(name, folder.path());
    ASSERT_TRUE(restarted.acquire());
    EXPECT_TRUE(restarted.isListening());

    // Holding the lock is not the whole takeover: a later guard must also reach the new holder
    // through the replaced socket.
    QSignalSpy comeBack(&restarted, &SingleInstanceGuard::comeBackRequested);
    SingleInstanceGuard later(name, folder.path());
    EXPECT_FALSE(later.acquire());
    EXPECT_TRUE(later.requestComeBack());
    EXPECT_TRUE(comeBack.wait(2000));
}

TEST_F(SingleInstanceGuardTest, UnusableFolderLetsTheStartRunNormally)
{
    // The folder "missing" is never created, so there is no place for a lock. acquire() still
    // answers true so that the caller goes on, but no later start can reach this guard.
    SingleInstanceGuard guard(name, folder.filePath(QStringLiteral("missing/deeper")));
    EXPECT_TRUE(guard.acquire());
    EXPECT_FALSE(guard.isListening());
}

} // namespace
