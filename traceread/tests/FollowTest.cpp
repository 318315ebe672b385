#include "ui/RawDataChart.h"
#include "ui/RawDataFollower.h"

#include "core/RecReader.h"

#include "common/RecordingMessageSink.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

RawSeries freshLoad(const QString &path)
{
    LoadBuffer buffer(1);
    readRecFile(path, buffer);
    return buffer.take();
}

void writeFile(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    ASSERT_TRUE(file.open(mode));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray lineOf(int i)
{
    return QByteArray::number(45000.5 + i / 86400.0, 'f', 8) + '\t' + QByteArray::number(i % 97 * 0.25) + "\r\n";
}

class FollowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        chart.resize(800, 500);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        path = folder.filePath("growing.rec");
        first = folder.filePath("earlier.rec");
        writeFile(first, lineOf(-2) + lineOf(-1));
        follower.setFolder(folder.path());
    }

    // The series as it stands equals a fresh load of both files.
    void expectSeriesIsAFreshLoad()
    {
        RawSeries expected = freshLoad(first);
        const RawSeries last = freshLoad(path);
        expected.times.insert(expected.times.end(), last.times.begin(), last.times.end());
        expected.signalValues.insert(expected.signalValues.end(), last.signalValues.begin(), last.signalValues.end());
        EXPECT_EQ(chart.series().times, expected.times);
        EXPECT_EQ(chart.series().signalValues, expected.signalValues);
    }

    common::RecordingMessageSink messages;
    QTemporaryDir folder;
    QString path;
    QString first;
    RawDataChart chart;
    QStringList status;
    RawDataFollower follower{chart, [this](const QString &text) { status << text; }};
};

TEST_F(FollowTest, AWriterProcessAppendingInPiecesEndsAsAFreshLoad)
{
    QByteArray text;
    qsizetype tenLines = 0;
    for (int i = 0; i < 300; ++i) {
        text += lineOf(i);
        if (i == 9)
            tenLines = text.size();
    }
    writeFile(path, text.left(tenLines));
    follower.setLoadedFiles({first, path});
    follower.setOn(true);
    EXPECT_EQ(chart.pointCount(), 12);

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
        const QString pieceFile = folder.filePath(QStringLiteral("piece%1").arg(piece++, 4, 10, QLatin1Char('0')));
        writeFile(pieceFile, text.mid(at, length));
        arguments << pieceFile;
        at += length;
    }
    ASSERT_TRUE(splitCrLf);
    QProcess writer;
    writer.start(QStringLiteral("sh"), arguments);
    ASSERT_TRUE(writer.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return writer.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(writer.exitCode(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.pointCount() == 302; }, 5000));
    expectSeriesIsAFreshLoad();
}

TEST_F(FollowTest, RightEdgeTracksTheDataOnlyWhenItShowedTheNewestPoint)
{
    QByteArray text;
    for (int i = 0; i < 100; ++i)
        text += lineOf(i);
    writeFile(path, text);
    follower.setLoadedFiles({path});
    follower.setOn(true);
    chart.setZoomAnimation(false);

    const double newest = chart.series().times.back();
    const double second = 1 / 86400.0;
    // Showing the last 50 seconds: after 20 more lines the view shows the last 50 again.
    chart.model().setZoomedRanges({{{0, 30}, {newest - 50 * second, newest}, {0, 30}, {newest - 50 * second, newest}}});
    chart.redraw();
    QByteArray more;
    for (int i = 100; i < 120; ++i)
        more += lineOf(i);
    writeFile(path, more, QIODevice::Append);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.pointCount() == 120; }, 5000));
    EXPECT_NEAR(chart.bottomMaximum(), chart.series().times.back(), 1e-9);
    EXPECT_NEAR(chart.bottomMaximum() - chart.bottomMinimum(), 50 * second, 1e-9);
    EXPECT_NEAR(chart.bottomMaximum(), newest + 20 * second, 1e-7);   // 20 lines of one second

    // Scrolled back: the view stays where the operator put it.
    chart.model().setZoomedRanges({{{0, 30}, {45000.5, 45000.5 + 30 * second}, {0, 30}, {45000.5, 45000.5 + 30 * second}}});
    chart.redraw();
    more.clear();
    for (int i = 120; i < 130; ++i)
        more += lineOf(i);
    writeFile(path, more, QIODevice::Append);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.pointCount() == 130; }, 5000));
    EXPECT_DOUBLE_EQ(chart.bottomMinimum(), 45000.5);
    EXPECT_DOUBLE_EQ(chart.bottomMaximum(), 45000.5 + 30 * second);

    // Automatic: the axis takes in the new points.
    chart.undoCommand();
    writeFile(path, lineOf(130), QIODevice::Append);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.pointCount() == 131; }, 5000));
    EXPECT_EQ(chart.bottomMaximum(), chart.series().times.back());
}

TEST_F(FollowTest, ATruncatedOrReplacedFileIsLoadedAgain)
{
    writeFile(path, lineOf(0) + lineOf(1) + lineOf(2));
    follower.setLoadedFiles({first, path});
    follower.setOn(true);
    EXPECT_EQ(chart.pointCount(), 5);

    writeFile(path, lineOf(7));   // truncated and written anew
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.pointCount() == 3; }, 5000));
    expectSeriesIsAFreshLoad();
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last(), QStringLiteral("Loaded again after a change: ") + path);

    // Another file renamed onto the name.
    const QString other = folder.filePath("other.tmp");
    writeFile(other, lineOf(20) + lineOf(21) + lineOf(22) + lineOf(23));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart.pointCount() == 6; }, 5000));
    expectSeriesIsAFreshLoad();

    // Held while another command reads the series: nothing changes until let go.
    follower.hold(true);
    writeFile(path, lineOf(24), QIODevice::Append);
    QTest::qWait(200);
    EXPECT_EQ(chart.pointCount(), 6);
    follower.hold(false);
    EXPECT_EQ(chart.pointCount(), 7);

    // Turned off, nothing more is read.
    follower.setOn(false);
    writeFile(path, lineOf(25), QIODevice::Append);
    QTest::qWait(200);
    EXPECT_EQ(chart.pointCount(), 7);
}

} // namespace
