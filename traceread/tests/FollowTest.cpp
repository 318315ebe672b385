#include "WindowTestSupport.h"

#include "core/RecReader.h"
#include "ui/RawDataFollower.h"

#include "common/core/FileNameBytes.h"
#include "PlatformSkips.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string_view>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

RawSeries freshLoad(const QStringList &paths)
{
    LoadBuffer buffer(1);
    for (const QString &path : paths)
        readRecFile(path, buffer);
    return buffer.take();
}

// Appends through the bytes of the name, so that any name will do.
void append(const QString &path, const QByteArray &bytes)
{
#ifdef Q_OS_LINUX
    const int fd = ::open(common::fileNameBytes(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
    ::close(fd);
#else
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_EQ(file.write(bytes), bytes.size());
#endif
}

QByteArray lineOf(int i)
{
    return QByteArray::number(45000.5 + i / 86400.0, 'f', 8) + '\t' + QByteArray::number(i % 97 * 0.25) + "\r\n";
}

QByteArray linesOf(int from, int to)
{
    QByteArray text;
    for (int i = from; i < to; ++i)
        text += lineOf(i);
    return text;
}

// The window on a folder of two recordings, earlier.rec and growing.rec.
class FollowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        path = folder.filePath("growing.rec");
        first = writeFile("earlier.rec", lineOf(-2) + lineOf(-1));
    }

    void openOn(const QString &rawData)
    {
        window = std::make_unique<TfrmRawTracereader>(rawData);
        window->resize(900, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void follow(bool on = true)
    {
        QAction *command = action("Follow1");
        if (command->isChecked() != on)
            command->trigger();
    }

    RawDataFollower *follower() const { return window->follower(); }
    QString message() const { return statusBar()->message(); }

    // The series shows the files as a fresh load reads them now.
    bool showsAFreshLoadOf(const QStringList &paths) const
    {
        const RawSeries expected = freshLoad(paths);
        return chart()->series().times == expected.times && chart()->series().signalValues == expected.signalValues;
    }

    void waitForAFreshLoadOf(const QStringList &paths, int milliseconds = 5000)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return showsAFreshLoadOf(paths); }, milliseconds))
            << chart()->pointCount() << " points";
    }

    QString path;
    QString first;
};

TEST_F(FollowTest, AWriterProcessAppendingInPiecesEndsAsAFreshLoad)
{
    SKIP_ON_WINDOWS("the writer that appends to the followed recording in pieces is a POSIX shell, which Windows "
                    "lacks");
    const QByteArray text = linesOf(0, 300);
    const qsizetype tenLines = linesOf(0, 10).size();
    writeFile("growing.rec", text.left(tenLines));
    openOn(folder.path());
    window->LoadRawDataFiles({first, path});
    follow();
    EXPECT_EQ(chart()->pointCount(), 12);

    // The rest in pieces of 1 to 90 bytes, so that lines, numbers and CR LF
    // pairs are split across writes, one piece every 5 ms.
    QStringList arguments{QStringLiteral("-c"),
                          QStringLiteral("for f in \"$@\"; do cat \"$f\" >> \"$0\"; sleep 0.005; done"), path};
    qsizetype at = tenLines;
    int piece = 0;
    bool splitCrLf = false;
    while (at < text.size()) {
        qsizetype length = 1 + (piece * 37) % 90;
        // Now and then a piece that ends between CR and LF.
        const qsizetype cr = text.indexOf('\r', at);
        if (piece % 5 == 0 && cr > at && cr + 1 < text.size()) {
            length = cr + 1 - at;
            splitCrLf = true;
        }
        arguments << writeFile(QStringLiteral("piece%1").arg(piece++, 4, 10, QLatin1Char('0')), text.mid(at, length));
        at += length;
    }
    ASSERT_TRUE(splitCrLf);
    QProcess writer;
    writer.start(QStringLiteral("sh"), arguments);
    ASSERT_TRUE(writer.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return writer.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(writer.exitCode(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart()->pointCount() == 302; }, 5000));
    EXPECT_TRUE(showsAFreshLoadOf({first, path}));
}

TEST_F(FollowTest, RightEdgeTracksTheDataOnlyWhenItShowedTheNewestPoint)
{
    writeFile("growing.rec", linesOf(0, 100));
    openOn(folder.path());
    window->LoadRawDataFiles({path});
    follow();
    RawDataChart &chart = *this->chart();
    chart.setZoomAnimation(false);

    const double newest = chart.series().times.back();
    const double second = 1 / 86400.0;
    // Showing the last 50 seconds: after 20 more lines the view shows the last 50 again.
    chart.model().setZoomedRanges({{{0, 30}, {newest - 50 * second, newest}, {0, 30}, {newest - 50 * second, newest}}});
    chart.redraw();
    append(path, linesOf(100, 120));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.pointCount() == 120; }, 5000));
    EXPECT_NEAR(chart.bottomMaximum(), chart.series().times.back(), 1e-9);
    EXPECT_NEAR(chart.bottomMaximum() - chart.bottomMinimum(), 50 * second, 1e-9);
    EXPECT_NEAR(chart.bottomMaximum(), newest + 20 * second, 1e-7);   // 20 lines of one second

    // Scrolled back: the view stays where the operator put it.
    chart.model().setZoomedRanges({{{0, 30}, {45000.5, 45000.5 + 30 * second}, {0, 30}, {45000.5, 45000.5 + 30 * second}}});
    chart.redraw();
    append(path, linesOf(120, 130));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.pointCount() == 130; }, 5000));
    EXPECT_DOUBLE_EQ(chart.bottomMinimum(), 45000.5);
    EXPECT_DOUBLE_EQ(chart.bottomMaximum(), 45000.5 + 30 * second);

    // Automatic: the axis takes in the new points.
    chart.undoCommand();
    append(path, lineOf(130));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.pointCount() == 131; }, 5000));
    EXPECT_EQ(chart.bottomMaximum(), chart.series().times.back());
}

TEST_F(FollowTest, ATruncatedOrReplacedFileIsLoadedAgain)
{
    writeFile("growing.rec", linesOf(0, 3));
    openOn(folder.path());
    window->LoadRawDataFiles({first, path});
    follow();
    EXPECT_EQ(chart()->pointCount(), 5);

    writeFile("growing.rec", lineOf(7));   // truncated and written anew
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart()->pointCount() == 3; }, 5000));
    EXPECT_TRUE(showsAFreshLoadOf({first, path}));
    EXPECT_EQ(message(), QStringLiteral("Loaded again after a change: ") + path);

    // Another file renamed onto the name.
    const QString other = writeFile("other.tmp", linesOf(20, 24));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart()->pointCount() == 6; }, 5000));
    EXPECT_TRUE(showsAFreshLoadOf({first, path}));

    // Turned off, nothing more is read.
    follow(false);
    append(path, lineOf(25));
    QTest::qWait(300);
    EXPECT_EQ(chart()->pointCount(), 6);
}

// The load took a point from a line the instrument had not finished; Follow
// shows the line as it is once its line feed came.
TEST_F(FollowTest, APointTheLoadTookFromAnUnfinishedLineGivesWayToTheLine)
{
    writeFile("growing.rec", linesOf(0, 3) + "45000.6\t1");
    openOn(folder.path());
    window->LoadRawDataFiles({first, path});
    ASSERT_EQ(chart()->pointCount(), 6);
    EXPECT_EQ(chart()->series().signalValues.back(), 1.0);
    follow();
    append(path, "2.5\r\n" + lineOf(3));
    waitForAFreshLoadOf({first, path});
    ASSERT_EQ(chart()->pointCount(), 7);
    EXPECT_EQ(chart()->series().signalValues[5], 12.5);
}

// An export holds Follow while it reads the series; what changed meanwhile,
// in any file of the load, shows when it lets go.
TEST_F(FollowTest, WhatChangedWhileHeldInAnyFileShowsWhenLetGo)
{
    writeFile("growing.rec", linesOf(0, 3));
    openOn(folder.path());
    window->LoadRawDataFiles({first, path});
    follow();
    follower()->hold(true);
    append(path, lineOf(3));
    QTest::qWait(300);
    EXPECT_EQ(chart()->pointCount(), 5);
    follower()->hold(false);
    waitForAFreshLoadOf({first, path});

    follower()->hold(true);
    append(first, lineOf(-1));
    append(path, lineOf(4));
    QTest::qWait(300);
    EXPECT_EQ(chart()->pointCount(), 6);
    follower()->hold(false);
    waitForAFreshLoadOf({first, path});
    EXPECT_EQ(chart()->pointCount(), 8);
    EXPECT_EQ(message(), QStringLiteral("Loaded again after a change: ") + first);
}

#ifdef Q_OS_LINUX

// A name from an old system that is no UTF-8 is watched by its bytes: its
// lines arrive through the notifications alone.
TEST_F(FollowTest, ANameThatIsNoUtf8IsFollowedThroughNotifications)
{
    const QString held = common::fileNameFromBytes(QFile::encodeName(folder.path()) + "/caf\xe9.rec");
    append(held, linesOf(0, 2));
    openOn(folder.path());
    follower()->setLookInterval(0);
    window->LoadRawDataFiles({held});
    ASSERT_EQ(chart()->pointCount(), 2);
    follow();
    append(held, linesOf(2, 5));
    waitForAFreshLoadOf({held});
    EXPECT_EQ(chart()->pointCount(), 5);
}

// The watches the process holds in the system, as /proc tells them.
int inotifyWatches()
{
    int watches = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const ssize_t length = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target - 1);
        if (length <= 0 || std::string_view(target, std::size_t(length)) != "anon_inode:inotify")
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : info.readAll().split('\n'))
            watches += line.startsWith("inotify wd:") ? 1 : 0;
    }
    return watches;
}

// Each load is watched instead of the one before, not beside it.
TEST_F(FollowTest, WatchesAreThoseOfTheLoadShownAlone)
{
    QStringList recordings;
    for (int i = 0; i < 50; ++i)
        recordings << writeFile(QStringLiteral("r%1.rec").arg(i), lineOf(i));
    ASSERT_TRUE(QDir(folder.path()).mkdir("elsewhere"));
    const QString elsewhere = writeFile("elsewhere/e.rec", lineOf(0));
    openOn(folder.path());
    const int before = inotifyWatches();
    follow();
    for (const QString &recording : recordings)
        window->LoadRawDataFiles({recording, first});
    QTest::qWait(50);
    EXPECT_EQ(inotifyWatches(), before + 1) << "the folder, which holds every file loaded";
    window->LoadRawDataFiles({elsewhere});
    EXPECT_EQ(inotifyWatches(), before + 2) << "the folder, and the loaded file's folder";
    window->LoadRawDataFiles({first});
    EXPECT_EQ(inotifyWatches(), before + 1);
    follow(false);
    EXPECT_EQ(inotifyWatches(), before);
}

// A folder mounted a second time through FUSE (bindfs): what a writer adds
// below the mount sends no notification above it, as a shared folder written
// by another machine sends none.
class SharedFolder
{
public:
    SharedFolder(const QString &source, const QString &mountPoint) : m_mountPoint(mountPoint)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("bindfs")).isEmpty() || !QFile::exists("/dev/fuse")) {
            m_why = "no bindfs or no FUSE here";
            return;
        }
        if (QProcess::execute(QStringLiteral("bindfs"), {source, mountPoint}) != 0) {
            m_why = "bindfs could not mount (FUSE unavailable to this user?)";
            return;
        }
        m_mounted = true;
    }
    ~SharedFolder()
    {
        if (m_mounted && QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), m_mountPoint}) != 0)
            QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-uz"), m_mountPoint});
    }
    bool mounted() const { return m_mounted; }
    const char *why() const { return m_why; }

private:
    QString m_mountPoint;
    bool m_mounted = false;
    const char *m_why = "";
};

TEST_F(FollowTest, ASharedFolderWrittenElsewhereIsFollowedByLookingEachSecond)
{
    writeFile("growing.rec", linesOf(0, 3));
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    SharedFolder share(folder.path(), mountPoint.path());
    if (!share.mounted())
        GTEST_SKIP() << share.why();
    const QString shared = QDir(mountPoint.path()).filePath("growing.rec");
    openOn(mountPoint.path());
    window->LoadRawDataFiles({shared});
    follow();
    append(path, linesOf(3, 6));   // below the mount
    waitForAFreshLoadOf({shared}, 10000);
    EXPECT_EQ(chart()->pointCount(), 6);
    // A new recording there reaches the list too.
    writeFile("new.rec", lineOf(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->rawDataList()->fileNames().contains("new.rec"); }, 10000));
    window.reset();
}

#endif

} // namespace
