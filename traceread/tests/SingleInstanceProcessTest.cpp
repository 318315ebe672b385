#include "PlatformSkips.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace {

// Tells when a file has been opened and read to the end by anyone: here only
// the viewer reads it, so that is the viewer loading it.
class ReadWatch
{
public:
    explicit ReadWatch(const QString &path)
    {
#ifdef Q_OS_LINUX
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_CLOSE_NOWRITE);
#else
        Q_UNUSED(path);
#endif
    }
    ~ReadWatch()
    {
#ifdef Q_OS_LINUX
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }
    ReadWatch(const ReadWatch &) = delete;
    ReadWatch &operator=(const ReadWatch &) = delete;

    static bool available()
    {
#ifdef Q_OS_LINUX
        return true;
#else
        return false;
#endif
    }

    bool waitForRead(int timeoutMs)
    {
#ifdef Q_OS_LINUX
        return QTest::qWaitFor(
            [this] {
                alignas(inotify_event) char buffer[4096];
                return m_fd >= 0 && ::read(m_fd, buffer, sizeof buffer) > 0;
            },
            timeoutMs);
#else
        Q_UNUSED(timeoutMs);
        return false;
#endif
    }

private:
    int m_fd = -1;
};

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

    QProcess &start(const QStringList &arguments = {}, const QString &folder = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(environment);
        if (!folder.isEmpty())
            process->setWorkingDirectory(folder);
        process->start(QStringLiteral(TRACEREAD_EXECUTABLE), arguments);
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
    void expectLaterStartEndsAtOnce(const QStringList &arguments = {}, const QString &folder = {})
    {
        QElapsedTimer timer;
        timer.start();
        QProcess &later = start(arguments, folder);
        ASSERT_TRUE(later.waitForFinished(5000));
        EXPECT_LT(timer.elapsed(), 3000);
        EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.exitCode(), 0);
        EXPECT_TRUE(later.readAllStandardOutput().isEmpty());
    }

    // Waits until the running viewer's standard error says it was raised.
    static bool waitForRaise(QProcess &process, QByteArray &log)
    {
        QElapsedTimer timer;
        timer.start();
        while (!log.contains("raise()") && timer.elapsed() < 5000) {
            process.waitForReadyRead(100);
            log += process.readAllStandardError();
        }
        return log.contains("raise()");
    }

    // A small recording in a folder of its own.
    QString writeRecording(const QString &name)
    {
        const QString path = recordings.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("46371.5\t1.5\r\n46371.6\t2.5\r\n");
        return path;
    }

    QTemporaryDir runtime;
    QTemporaryDir recordings;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(SingleInstanceProcess, SecondStartEndsWithZeroWhileTheFirstKeepsRunning)
{
    SKIP_UNDER_WINE("the come-back request over the named pipe does not arrive under Wine (the second start still "
                    "ends at once and the first keeps running: SingleInstanceProcess.AStartAfterACrashTakesOver)");
    QProcess &first = start();
    ASSERT_TRUE(waitUntilListening(first));
    QTest::qWait(100);
    QByteArray firstLog = first.readAllStandardError();
    ASSERT_FALSE(firstLog.contains("raise()"));

    expectLaterStartEndsAtOnce();
    expectLaterStartEndsAtOnce();

    // The offscreen platform notes each raise request on stderr: the first
    // instance was asked to come to the front, and keeps running.
    EXPECT_TRUE(waitForRaise(first, firstLog));
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SingleInstanceProcess, FilesOnTheCommandLineLoadInTheViewerThatRuns)
{
    if (!ReadWatch::available())
        GTEST_SKIP() << "needs inotify to see the viewer read a file";
    const QString atStart = writeRecording(QStringLiteral("first.rec"));
    const QString later = writeRecording(QStringLiteral("later.rec"));

    // The first start loads its file, named relative to its folder.
    ReadWatch firstRead(atStart);
    QProcess &first = start({QStringLiteral("first.rec")}, recordings.path());
    ASSERT_TRUE(waitUntilListening(first));
    EXPECT_TRUE(firstRead.waitForRead(10000));
    QByteArray firstLog = first.readAllStandardError();
    ASSERT_FALSE(firstLog.contains("raise()"));

    // A later start in another folder hands its file over and ends; the
    // running viewer loads it and comes to the front.
    ReadWatch laterRead(later);
    expectLaterStartEndsAtOnce({QStringLiteral("../") + QFileInfo(recordings.path()).fileName()
                                + QStringLiteral("/later.rec")},
                               runtime.path());
    EXPECT_TRUE(laterRead.waitForRead(10000));
    EXPECT_TRUE(waitForRaise(first, firstLog));
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SingleInstanceProcess, AnUnknownOptionEndsTheStartWithItsName)
{
    QProcess &wrong = start({QStringLiteral("--no-such-option")});
    ASSERT_TRUE(wrong.waitForFinished(5000));
    EXPECT_EQ(wrong.exitCode(), 2);
    EXPECT_TRUE(wrong.readAllStandardError().contains("unknown option '--no-such-option'"));
    EXPECT_FALSE(QFileInfo::exists(lockPath()));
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
