#pragma once

#include "QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#ifndef _WIN32
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace common::test {

// How the writes of a child run fail.
enum class FailingWrites {
    FileTooLarge,     // a file size limit (RLIMIT_FSIZE): "File too large"
    DiskFull,         // a file system with no room left: "No space left on device"
    ReadOnlyMount,    // a file system mounted read-only: "Read-only file system"
};

// A folder of a child run (below) whose writes fail once failWritesBeyond()
// has been called. FileTooLarge: a folder of the temporary folder, and a
// limit on the size of every file written from then on. DiskFull: a tmpfs of
// 1 MiB of its own, in the child's private mount namespace, then filled to
// its last page, so that every write that needs room fails. ReadOnlyMount:
// such a tmpfs, then mounted again read-only.
class FailingFolder
{
public:
    explicit FailingFolder(FailingWrites how) : m_how(how)
    {
#ifndef _WIN32
        // A write past the limit then fails instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        if (how != FailingWrites::FileTooLarge)
            m_mounted = ::mount("failing", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                                "size=1m,mode=0777") == 0;
#endif
    }

    ~FailingFolder()
    {
#ifndef _WIN32
        struct rlimit limit {};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0) {
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
#endif
    }

    FailingFolder(const FailingFolder &) = delete;
    FailingFolder &operator=(const FailingFolder &) = delete;

    bool isValid() const { return m_dir.isValid() && (m_how == FailingWrites::FileTooLarge || m_mounted); }
    FailingWrites how() const { return m_how; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // The reason the system gives for the failing writes.
    QString reason() const
    {
        switch (m_how) {
        case FailingWrites::FileTooLarge: return QStringLiteral("File too large");
        case FailingWrites::DiskFull: return QStringLiteral("No space left on device");
        case FailingWrites::ReadOnlyMount: break;
        }
        return QStringLiteral("Read-only file system");
    }

    // From now on a file's writes beyond `bytes` fail (on the full disk
    // every write that needs room, on the read-only mount every write,
    // whatever `bytes`).
    void failWritesBeyond(qint64 bytes)
    {
#ifndef _WIN32
        if (m_how == FailingWrites::FileTooLarge) {
            struct rlimit limit {};
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
            limit.rlim_cur = rlim_t(bytes);
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        } else if (m_how == FailingWrites::ReadOnlyMount) {
            ASSERT_EQ(::mount(nullptr, QFile::encodeName(path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                              nullptr),
                      0);
        } else if (!m_filled) {
            QFile filler(filePath(QStringLiteral("filler")));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size()) {
            }
            m_filled = true;
        }
#else
        (void)bytes;
#endif
    }

private:
    FailingWrites m_how;
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_filled = false;
};

inline const char *const kFailingWritesVariable = "MERCURY_TEST_FAILING_WRITES";

// Runs `body` in child runs of the current test, one for each way this
// machine can make writes fail (a file size limit always; a full disk and a
// read-only mount only as root, where `unshare -m` gives the child a mount
// namespace of its own), and expects each run to pass. In such a child run,
// runs `body` itself. False when no child could be run here: the test then
// skips.
inline bool inRunsWithFailingWrites(const std::function<void(FailingFolder &)> &body)
{
#ifdef _WIN32
    (void)body;
    return false;
#else
    const QByteArray inChild = qgetenv(kFailingWritesVariable);
    if (!inChild.isEmpty()) {
        FailingFolder folder(inChild == "disk-full"   ? FailingWrites::DiskFull
                             : inChild == "read-only" ? FailingWrites::ReadOnlyMount
                                                      : FailingWrites::FileTooLarge);
        EXPECT_TRUE(folder.isValid()) << "no failing folder could be made";
        if (folder.isValid())
            body(folder);
        return true;
    }

    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name());
    const QString program = QCoreApplication::applicationFilePath();
    int runs = 0;
    for (const char *how : {"too-large", "disk-full", "read-only"}) {
        const bool ownMounts = qstrcmp(how, "too-large") != 0;
        if (ownMounts && ::geteuid() != 0)
            continue;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kFailingWritesVariable), QString::fromLatin1(how));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        if (ownMounts)
            child.start(QStringLiteral("unshare"), {"-m", "--propagation", "private", program, filter});
        else
            child.start(program, {filter});
        if (!child.waitForStarted(5000))
            continue;
        EXPECT_TRUE(child.waitForFinished(120000)) << how;
        const QByteArray output = child.readAll();
        // No mount namespace here (a container without the right to make one).
        if (ownMounts && output.contains("unshare failed"))
            continue;
        ++runs;
        EXPECT_EQ(child.exitCode(), 0) << how << "\n" << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << how << "\n" << output.toStdString();
    }
    return runs > 0;
#endif
}

} // namespace common::test
