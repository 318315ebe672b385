#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The real viewer, started twice as two processes. On Linux the runtime
// folder points at a temporary folder so that a viewer the user runs is never
// met; Windows has no such setting: there the lock is the user's own, in
// %LOCALAPPDATA%.
class SingleInstanceProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
#ifdef Q_OS_WIN
        // A lock left by an earlier run would look like a viewer already listening.
        QFile::remove(lockPath());
#endif
    }

    QString runtimeFolder() const
    {
#ifdef Q_OS_WIN
        return QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
#else
        return runtime.path();
#endif
    }
    QString lockPath() const { return runtimeFolder() + QStringLiteral("/TracereadMutex.lock"); }

    void TearDown() override
    {
        for (auto &process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QProcess &start()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(TRACEREAD_EXECUTABLE), QStringList());
        EXPECT_TRUE(process->waitForStarted(5000));
        processes.push_back(std::move(process));
        return *processes.back();
    }

    // The running instance is ready once its socket is there (on Windows, where
    // the socket is a named pipe and no file, once its lock is there).
    bool waitUntilListening(QProcess &process)
    {
#ifdef Q_OS_WIN
        const QString socket = lockPath();
#else
        const QString socket = runtime.filePath(QStringLiteral("TracereadMutex.socket"));
#endif
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            if (QFileInfo(socket).exists() && process.state() == QProcess::Running) {
#ifdef Q_OS_WIN
                QTest::qWait(500);   // the lock is taken just before the pipe listens
#endif
                return true;
            }
            QTest::qWait(20);
        }
        return false;
    }

    // A later start: ends by itself, quickly, with 0 and shows nothing.
    void expectLaterStartEndsAtOnce()
    {
        QElapsedTimer timer;
        timer.start();
        QProcess &later = start();
        ASSERT_TRUE(later.waitForFinished(5000));
        EXPECT_LT(timer.elapsed(), 3000);
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 0);
        EXPECT_TRUE(later.readAllStandardOutput().isEmpty());
    }

    QTemporaryDir runtime;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(SingleInstanceProcess, SecondStartEndsWithZeroWhileTheFirstKeepsRunning)
{
    QProcess &first = start();
    ASSERT_TRUE(waitUntilListening(first));
    QTest::qWait(100);
    QByteArray firstLog = first.readAllStandardError();
    ASSERT_FALSE(firstLog.contains("raise()"));

    expectLaterStartEndsAtOnce();
    expectLaterStartEndsAtOnce();

    // The offscreen platform notes each raise request on stderr: the first
    // instance was asked to come to the front, and keeps running.
    QElapsedTimer timer;
    timer.start();
    while (!firstLog.contains("raise()") && timer.elapsed() < 5000) {
        first.waitForReadyRead(100);
        firstLog += first.readAllStandardError();
    }
    EXPECT_TRUE(firstLog.contains("raise()"));
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SingleInstanceProcess, AStartAfterACrashTakesOver)
{
    QProcess &crashed = start();
    ASSERT_TRUE(waitUntilListening(crashed));
    crashed.kill();   // SIGKILL: lock file and socket stay behind
    ASSERT_TRUE(crashed.waitForFinished(5000));
    ASSERT_TRUE(QFileInfo::exists(lockPath()));

    QProcess &next = start();
    // Taking over rewrites the lock with the new process's id; a slow start
    // (a loaded machine, a sanitizer build) may take a while to get there.
    const auto lockOwner = [this] {
        QFile lock(lockPath());
        return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return lockOwner() == next.processId(); }, 10000));
    ASSERT_EQ(next.state(), QProcess::Running);

    // It is now the running instance: a further start defers to it.
    expectLaterStartEndsAtOnce();
    EXPECT_EQ(next.state(), QProcess::Running);
}

} // namespace
