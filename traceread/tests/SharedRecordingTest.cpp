#include "WindowTestSupport.h"

#include "core/RecReader.h"

#include "common/core/RegularFile.h"

#include <QProcess>

namespace {

// A recording written by an acquisition program of its own, a process
// (RecordingWriter.cpp) that holds the file open to append while the viewer
// reads it: on Windows each side must share the file with the other.
class SharedRecordingTest : public WindowTest
{
protected:
    void startWriter(QProcess &writer, const QStringList &arguments)
    {
        writer.start(QStringLiteral(TRACEREAD_RECORDING_WRITER), arguments);
        ASSERT_TRUE(writer.waitForStarted(10000));
    }

    // The writer's next line of output.
    static QByteArray lineFrom(QProcess &writer)
    {
        while (!writer.canReadLine()) {
            if (!writer.waitForReadyRead(20000))
                return writer.readAllStandardError();
        }
        return writer.readLine().trimmed();
    }

    static RawSeries freshLoad(const QString &path)
    {
        LoadBuffer buffer(1);
        readRecFile(path, buffer);
        return buffer.take();
    }

    // What the writer writes for lines first to first + count - 1.
    static QByteArray linesOf(int first, int count)
    {
        QByteArray text;
        for (int i = first; i < first + count; ++i) {
            text += QByteArray::number(46371.5 + i / 86400.0, 'f', 8) + '\t' +
                    QByteArray::number(i % 97 * 0.25, 'f', 2) + "\r\n";
        }
        return text;
    }
};

TEST_F(SharedRecordingTest, TheWriterKeepsAppendingWhileTheViewerLoadsAndFollows)
{
    const QString path = writeFile(QStringLiteral("growing.rec"), linesOf(0, 10));

    // Held open with write access while the viewer loads it and follows it.
    QProcess holder;
    startWriter(holder, {QStringLiteral("hold"), path, QStringLiteral("10"), QStringLiteral("200"), QStringLiteral("5")});
    ASSERT_EQ(lineFrom(holder), "held");
    window->LoadRawDataFiles({path});
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.messages().value(0).text.toStdString();
    EXPECT_EQ(chart()->pointCount(), 10);
    action("Follow1")->setChecked(true);
    holder.write("go\n");
    ASSERT_EQ(lineFrom(holder), "written");
    EXPECT_TRUE(QTest::qWaitFor([this] { return chart()->pointCount() == 210; }, 10000)) << chart()->pointCount();
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(holder.exitCode(), 0);

    // Opened to append while the viewer reads the file.
    {
        common::RegularFile reading;
        ASSERT_EQ(reading.open(path), common::FileStatus::Ok);
        QProcess appender;
        startWriter(appender, {QStringLiteral("append"), path, QStringLiteral("210"), QStringLiteral("3")});
        ASSERT_TRUE(appender.waitForFinished(10000));
        EXPECT_EQ(appender.exitCode(), 0) << appender.readAllStandardOutput().toStdString();
    }
    EXPECT_TRUE(QTest::qWaitFor([this] { return chart()->pointCount() == 213; }, 10000)) << chart()->pointCount();

    const RawSeries expected = freshLoad(path);
    ASSERT_EQ(expected.size(), 213u);
    EXPECT_EQ(chart()->series().times, expected.times);
    EXPECT_EQ(chart()->series().signalValues, expected.signalValues);
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.messages().value(0).text.toStdString();
    action("Follow1")->setChecked(false);
}

} // namespace
