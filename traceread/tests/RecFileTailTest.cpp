/*
 * Grows a recording on disk in pieces and checks that following it yields the same points as one
 * load of the finished file. Recording writes the bytes. A RecFileTail, either started on a buffer
 * or built from the mark of an earlier load, is stepped after a write and adds new points to a
 * LoadBuffer. The tests also pin down what a step reports: points added, points withdrawn, nothing
 * new, or a file that must be loaded again or cannot be read.
 */
#include "core/RecFileTail.h"
#include "core/RecReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

// Opens and closes the file for each write, so the bytes have left QFile's buffer before the next
// step reads. A failed ASSERT leaves only the helper, not the test that called it.
class Recording
{
public:
    // Empties a file already standing at the path, so build the Recording before writing anything
    // there.
    explicit Recording(const QString &path) : m_path(path) { overwrite({}); }
    void append(const QByteArray &bytes)
    {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void overwrite(const QByteArray &bytes)
    {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

private:
    QString m_path;
};

RawSeries freshLoad(const QString &path)
{
    LoadBuffer buffer(1);
    // The result is not looked at: for a malformed text, the points before the error are what gets
    // compared.
    readRecFile(path, buffer);
    return buffer.take();
}

// Writes the pieces one by one, a step after each; returns the points of all steps.
RawSeries followPieces(const QString &path, const QList<QByteArray> &pieces, RecFileTail &tail)
{
    Recording file(path);
    LoadBuffer buffer(1);
    tail.start(buffer);
    for (const QByteArray &piece : pieces) {
        file.append(piece);
        tail.step(buffer);
    }
    return buffer.take();
}

TEST(RecFileTail, PiecesReadAsAFreshLoadReadsTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("growing.rec");
    struct Case { const char *what; QList<QByteArray> pieces; std::size_t points; };
    // The counts keep two equally wrong readings from passing. In the second case "1." and "5"
    // must join to the signal 1.5. The Ctrl-Z literal is split because its hex escape would
    // otherwise swallow the digits that follow.
    const Case cases[] = {
        {"whole lines", {"45000.1 1.5\r\n", "45000.2 2.5\r\n"}, 2},
        {"a line split across two writes", {"45000.1 1.", "5\r\n45000.2 2.5\r\n"}, 2},
        {"a number split across two writes", {"45000.1 1.5\r\n4500", "0.2 22.5\r\n"}, 2},
        {"CR LF split across two writes", {"45000.1 1.5\r", "\n45000.2 2.5\r", "\n"}, 2},
        {"a time whose signal comes on the next line", {"45000.1\r\n", "1.5 7\r\n45000.2 2.5\r\n"}, 2},
        {"blank lines and trailing blanks", {"\r\n45000.1 1.5   \r\n\r\n", "\t45000.2\t2.5\r\n\r\n"}, 2},
        {"a line holding three numbers", {"45000.1 1.5 9\r\n", "45000.2 2.5\r\n"}, 2},
        {"nothing after a Ctrl-Z", {"45000.1 1.5\r\n45000.2 2.5", "\x1a" "45000.3 3.5\r\n", "45000.4 4.5\r\n"}, 2},
        {"a malformed number ends the data", {"45000.1 1.5\r\n45000,2 2.5\r\n", "45000.3 3.5\r\n"}, 1},
    };
    for (const Case &c : cases) {
        RecFileTail tail(path);
        // followPieces empties the file left by the case before, so the cases can share one path.
        const RawSeries followed = followPieces(path, c.pieces, tail);
        const RawSeries loaded = freshLoad(path);
        EXPECT_EQ(followed.size(), c.points) << c.what;
        EXPECT_EQ(followed.times, loaded.times) << c.what;
        EXPECT_EQ(followed.signalValues, loaded.signalValues) << c.what;
    }
}

TEST(RecFileTail, ALineWaitsForItsLineFeed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("growing.rec");
    Recording file(path);
    RecFileTail tail(path);
    LoadBuffer buffer(1);
    tail.start(buffer);
    file.append("45000.1 1.5\r\n45000.2 2");
    EXPECT_EQ(tail.step(buffer).points, 1u);
    EXPECT_EQ(tail.step(buffer).change, RecFileTail::Change::None);
    file.append("5\r");
    // A CR alone does not end the line: 45000.2 25 waits for its LF.
    EXPECT_EQ(tail.step(buffer).points, 0u);
    file.append("\n");
    const RecFileTail::Step step = tail.step(buffer);
    EXPECT_EQ(step.change, RecFileTail::Change::Appended);
    EXPECT_EQ(step.points, 1u);
    EXPECT_EQ(buffer.signalValues()[1], 25.0);
}

// Follow takes over where the load stopped: the load's point from a line
// without its line feed gives way to the line as it ends, and between steps
// only that unfinished line is kept.
TEST(RecFileTail, GoesOnFromWhereTheLoadStopped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("growing.rec");
    Recording file(path);
    file.append("45000.1 1.5\r\n45000.2 2.5\r\n45000.3 3");
    LoadBuffer loaded(1);
    RecFileMark mark;
    ASSERT_EQ(readRecFile(path, loaded, &mark).points, 3u);
    EXPECT_EQ(loaded.signalValues()[2], 3.0);
    EXPECT_EQ(mark.pending, QByteArray("45000.3 3"));
    EXPECT_EQ(mark.provisionalPoints, 1u);
    // Two lines of 13 bytes and 9 bytes of the third make 35. The unfinished line counts as read,
    // so the tail needs pending to complete it.
    EXPECT_EQ(mark.bytesRead, 35);

    RecFileTail tail(path, mark);
    LoadBuffer buffer(1);
    EXPECT_EQ(tail.step(buffer).change, RecFileTail::Change::None) << "nothing new: the load's point stays";
    file.append(".5\r\n45000.4 4.5\r\n45000.5");
    // The 24 new bytes finish the pending line as 3.5 and add 4.5. The outdated 3.0 sits in the
    // other buffer, so dropped tells the caller how many points to take off there.
    const RecFileTail::Step step = tail.step(buffer);
    EXPECT_EQ(step.change, RecFileTail::Change::Appended);
    EXPECT_EQ(step.dropped, 1u);
    ASSERT_EQ(step.points, 2u);
    EXPECT_EQ(buffer.signalValues()[0], 3.5);
    EXPECT_EQ(buffer.signalValues()[1], 4.5);
    EXPECT_EQ(tail.mark().pending, QByteArray("45000.5"));
    EXPECT_EQ(tail.mark().provisionalPoints, 0u);
    EXPECT_EQ(tail.mark().bytesRead, 59);
}

TEST(RecFileTail, RandomPiecesOfALargeRecording)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("growing.rec");
    std::mt19937 random(11);
    QByteArray text;
    for (int i = 0; i < 20000; ++i) {
        // One line per second, in days. The last line, i = 19999, also ends in a line feed, so no
        // point is left waiting.
        text += QByteArray::number(45000 + i / 86400.0, 'f', 8) + (i % 7 ? "\t" : "  ") +
                QByteArray::number(std::sin(i * 0.01) * 1000, 'g', 9) + (i % 5 ? "\r\n" : "\n");
    }
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = std::uniform_int_distribution<qsizetype>(1, 3000)(random);
        pieces << text.mid(at, length);
        at += length;
    }
    RecFileTail tail(path);
    const RawSeries followed = followPieces(path, pieces, tail);
    const RawSeries loaded = freshLoad(path);
    ASSERT_EQ(followed.size(), 20000u);
    EXPECT_EQ(followed.times, loaded.times);
    EXPECT_EQ(followed.signalValues, loaded.signalValues);
}

TEST(RecFileTail, AFileThatShrinksOrIsReplacedIsToBeLoadedAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("growing.rec");
    LoadBuffer buffer(1);
    {
        Recording file(path);
        file.append("45000.1 1.5\r\n45000.2 2.5\r\n");
        RecFileTail tail(path);
        EXPECT_EQ(tail.start(buffer).points, 2u);
        file.overwrite("45000.1 1.5\r\n");
        EXPECT_EQ(tail.step(buffer).change, RecFileTail::Change::Reload);
    }
    {
        Recording file(path);
        file.append("45000.1 1.5\r\n");
        RecFileTail tail(path);
        tail.start(buffer);
        // Another file renamed onto the name, longer than the first.
        const QString other = dir.filePath("other.rec");
        // 26 bytes replace 13, so by size alone this would look like growth.
        Recording(other).append("45001.1 1.5\r\n45001.2 2.5\r\n");
        // QFile::rename does not overwrite an existing file, so the name has to be freed first.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(other, path));
        EXPECT_EQ(tail.step(buffer).change, RecFileTail::Change::Reload);
    }
    {
        Recording file(path);
        file.append("45000.1 1.5\r\n");
        RecFileTail tail(path);
        tail.start(buffer);
        ASSERT_TRUE(QFile::remove(path));
        EXPECT_EQ(tail.step(buffer).change, RecFileTail::Change::Unreadable);
    }
}

} // namespace
