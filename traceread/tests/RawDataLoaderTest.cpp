/*
 * Tests the way from .rec files to one series of points: a load takes a list of paths, tells an
 * observer about each step and joins the files' points in list order. The load tests write
 * recordings to a temporary folder, then compare the recorded observer events and the points, once
 * with reading ahead and once without. After them the file reader, the line feed count and the
 * LoadBuffer are tested on their own, and last the demo recordings. An observer may start another
 * load from inside processEvents(), so the order of its calls is part of what is tested.
 */
#include "core/DateTimeAxisLabels.h"
#include "core/LoadBuffer.h"
#include "core/RawDataLoader.h"
#include "core/RecReadBuffer.h"
#include "core/RecReader.h"

#include "common/core/RegularFile.h"
#include "PlatformSkips.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Status = RecReadResult::Status;

// Writes the different calls of a load into one list, so that a test can compare their order
// across all kinds. The list holds file names without folders, as the temporary path differs from
// run to run.
class RecordingObserver : public LoadObserver
{
public:
    void processEvents() override
    {
        // Recorded before the callback runs, so events.size() inside the callback counts this call
        // too: 3 means the second processing of events for the first file.
        events << QStringLiteral("events");
        if (onProcessEvents)
            onProcessEvents();
    }
    // QDir treats the path as text here and dirName() gives its last part, so a file's path yields
    // the file's name whether or not the file exists.
    void fileStarted(const QString &path) override { events << QStringLiteral("start ") + QDir(path).dirName(); }
    void fileFailed(const QString &path) override { events << QStringLiteral("failed ") + QDir(path).dirName(); }
    void progressChanged(int percent) override { events << QStringLiteral("progress %1").arg(percent); }

    QStringList events;
    // Lets a test act in the middle of a load; left empty, it is skipped.
    std::function<void()> onProcessEvents;
};

// Gives each test a temporary folder of its own, which is removed with the fixture.
class RecFolder : public ::testing::Test
{
protected:
    QString writeFile(const QString &name, const std::string &content)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function with a
        // return value cannot do.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Opened without the Text flag, so the bytes, CRLF included, are written as given.
        file.write(content.data(), static_cast<qint64>(content.size()));
        // The file is flushed and closed as it goes out of scope here, before the caller uses the
        // path.
        return path;
    }
    // Only builds the path. Tests also use it for the links, folders and the FIFO they make
    // themselves.
    QString missingFile(const QString &name) const { return m_folder.filePath(name); }
    QString folderPath() const { return m_folder.path(); }

    // count lines "day<TAB>signal", the day rising by a quarter from firstDay.
    static std::string lines(int count, double firstDay, double signal = 1.0)
    {
        // lines(3, 46000) gives the days 46000, 46000.25 and 46000.5 with the signals 1, 2 and 3.
        // Quarters and whole numbers are exact in a double, so tests can compare the points read
        // for equality.
        std::string text;
        char line[64];
        for (int i = 0; i < count; ++i) {
            std::snprintf(line, sizeof line, "%.6f\t%.3f\r\n", firstDay + i * 0.25, signal + i);
            text += line;
        }
        return text;
    }

private:
    QTemporaryDir m_folder;
};

// Every load test runs with and without reading ahead: the two must not differ.
class RawDataLoading : public RecFolder, public ::testing::WithParamInterface<ReadAhead>
{
protected:
    // The test's parameter decides about reading ahead, so a test body is written once and holds
    // for both.
    RawSeries load(const QStringList &paths, LoadObserver &observer)
    {
        return loadRawDataFiles(paths, observer, GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(, RawDataLoading, ::testing::Values(ReadAhead::On, ReadAhead::Off),
                         [](const ::testing::TestParamInfo<ReadAhead> &info) {
                             // Becomes the end of the test's name, which has to be made of
                             // letters, digits and underscores.
                             return std::string(info.param == ReadAhead::On ? "ReadingAhead" : "Alone");
                         });

TEST_P(RawDataLoading, ThreeFilesReportEachStepAndProgress33_66_100)
{
    const QStringList paths = {writeFile("a.rec", lines(3, 46000)), writeFile("b.rec", lines(2, 46001)),
                               writeFile("c.rec", lines(4, 46002))};
    RecordingObserver observer;
    const RawSeries series = load(paths, observer);

    // Four events for each file. The percentage is cut, not rounded: two of three files is 66.
    EXPECT_EQ(observer.events, QStringList({"events", "start a.rec", "events", "progress 33",
                                            "events", "start b.rec", "events", "progress 66",
                                            "events", "start c.rec", "events", "progress 100"}));
    ASSERT_EQ(series.size(), 9u);
    EXPECT_EQ(series.times.front(), 46000.0);
    // a.rec has three points and b.rec two, so b starts at index 3 and c at index 5. The last of
    // c's four signals is 4.
    EXPECT_EQ(series.times[3], 46001.0);
    EXPECT_EQ(series.times[5], 46002.0);
    EXPECT_EQ(series.signalValues.back(), 4.0);
}

TEST_P(RawDataLoading, MissingMiddleFileIsReportedAndSkipped)
{
    const QStringList paths = {writeFile("a.rec", lines(3, 46000)), missingFile("gone.rec"),
                               writeFile("c.rec", lines(2, 46002))};
    RecordingObserver observer;
    const RawSeries series = load(paths, observer);

    // No processing of events after a failed file; the progress still advances.
    EXPECT_EQ(observer.events, QStringList({"events", "start a.rec", "events", "progress 33",
                                            "events", "start gone.rec", "failed gone.rec", "progress 66",
                                            "events", "start c.rec", "events", "progress 100"}));
    EXPECT_EQ(series.times, std::vector<double>({46000.0, 46000.25, 46000.5, 46002.0,
                                                 46002.25}));
}

TEST_P(RawDataLoading, MalformedNumberKeepsTheFilesEarlierPointsAndGoesOn)
{
    // The comma makes the seventh line malformed: the six points before it stay, the three lines
    // after it add nothing, and b.rec adds two, which makes 8.
    const QStringList paths = {writeFile("a.rec", lines(6, 46000) + "46000,5\t7\r\n" + lines(3, 46000.5)),
                               writeFile("b.rec", lines(2, 46001))};
    RecordingObserver observer;
    const RawSeries series = load(paths, observer);

    EXPECT_TRUE(observer.events.contains("failed a.rec"));
    EXPECT_FALSE(observer.events.contains("failed b.rec"));
    EXPECT_EQ(observer.events.back(), "progress 100");
    ASSERT_EQ(series.size(), 8u);
    EXPECT_EQ(series.times[6], 46001.0);
}

TEST_P(RawDataLoading, EmptyFileAddsNoPointsAndTheProgressAdvances)
{
    const QStringList paths = {writeFile("empty.rec", ""), writeFile("b.rec", lines(2, 46001))};
    RecordingObserver observer;
    const RawSeries series = load(paths, observer);

    // An empty file counts as read, so events are processed after it, unlike after a file that
    // fails.
    EXPECT_EQ(observer.events, QStringList({"events", "start empty.rec", "events", "progress 50",
                                            "events", "start b.rec", "events", "progress 100"}));
    EXPECT_EQ(series.size(), 2u);
}

TEST_P(RawDataLoading, PointsKeepFileOrderEvenWhenTimesRunBackwards)
{
    // Newest first, as the file list sorts them: the line jumps back in time.
    const QStringList paths = {writeFile("new.rec", lines(2, 46100)), writeFile("old.rec", lines(2, 46000))};
    RecordingObserver observer;
    const RawSeries series = load(paths, observer);

    EXPECT_EQ(series.times, std::vector<double>({46100.0, 46100.25, 46000.0, 46000.25}));
}

TEST_P(RawDataLoading, LoadBeyond20000PointsPerFileDropsNothing)
{
    // 2 files: a capacity of 40000 points, with 45000 + 1 points to hold.
    const QStringList paths = {writeFile("big.rec", lines(45000, 46000)), writeFile("one.rec", lines(1, 47000, -5))};
    RecordingObserver observer;
    const RawSeries series = load(paths, observer);

    ASSERT_EQ(series.size(), 45001u);
    ASSERT_EQ(series.signalValues.size(), 45001u);
    // The signals rise by one from 1, so a dropped, doubled or misplaced point shows at its index.
    for (std::size_t i = 0; i < 45000; ++i)
        ASSERT_EQ(series.signalValues[i], 1.0 + static_cast<double>(i)) << "point " << i;
    EXPECT_EQ(series.times.back(), 47000.0);
    EXPECT_EQ(series.signalValues.back(), -5.0);
}

// Files that fill the load capacity to the point are taken in the room made
// at the start: the arrays never move to a larger block.
TEST_P(RawDataLoading, FilesOfTwentyThousandLinesFitTheCapacityOfTheLoad)
{
    // The last file ends without a line feed: 19999 full lines and one open line make its 20000
    // points, so a count of line feeds alone comes out one short.
    const QStringList paths = {writeFile("a.rec", lines(20000, 46000)), writeFile("b.rec", lines(20000, 47000)),
                               writeFile("c.rec", lines(19999, 48000) + "48100.5\t1")};
    RecordingObserver observer;
    const RawSeries series = load(paths, observer);
    ASSERT_EQ(series.size(), 60000u);
    // Equality is what matters: growing on the way would leave a capacity above 60000.
    EXPECT_EQ(series.times.capacity(), 60000u);
}

TEST_P(RawDataLoading, LoadStartedWhileEventsAreProcessedRunsToItsEndFirst)
{
    // Enough outer files that some are being read ahead when the nested load starts.
    QStringList outer;
    // File f holds 2 + f points from day 46000 + f, so the files differ in length and in days, and
    // points in the wrong order show.
    std::vector<double> outerTimes;
    for (int f = 0; f < 8; ++f) {
        outer << writeFile(QStringLiteral("outer%1.rec").arg(f), lines(2 + f, 46000 + f));
        for (int i = 0; i < 2 + f; ++i)
            outerTimes.push_back(46000 + f + i * 0.25);
    }
    const QStringList inner = {writeFile("c.rec", lines(5, 47000)), writeFile("d.rec", lines(1, 48000))};
    RecordingObserver observer;
    RecordingObserver nestedObserver;
    RawSeries nested;
    // Each outer file adds four events, so the size is 3 at a single call and the nested load
    // starts once. It reports to an observer of its own; on this one it would upset the count.
    observer.onProcessEvents = [&] {
        if (observer.events.size() == 3)   // after outer0.rec has been read
            nested = load(inner, nestedObserver);
    };
    const RawSeries series = load(outer, observer);

    EXPECT_EQ(nestedObserver.events, QStringList({"events", "start c.rec", "events", "progress 50",
                                                  "events", "start d.rec", "events", "progress 100"}));
    EXPECT_EQ(nested.times, std::vector<double>({47000.0, 47000.25, 47000.5, 47000.75, 47001.0, 48000.0}));
    // The nested points must not turn up in the outer series, and no outer point may be lost while
    // that load waits.
    EXPECT_EQ(series.times, outerTimes);
    EXPECT_EQ(observer.events.size(), 8 * 4);
    EXPECT_EQ(observer.events.back(), "progress 100");
}

// Whatever the file is (a FIFO would block an ordinary open for ever, a link
// to /dev/zero never ends), it is refused at once and the load goes on.
TEST_P(RawDataLoading, WhatIsNoRegularFileIsReportedAndTheLoadGoesOn)
{
    SKIP_ON_WINDOWS("FIFOs and /dev links as recordings: none on Windows");
    const QString fifo = missingFile("pipe.rec");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = missingFile("zero.rec");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    // /dev/null ends at once, like an empty file, yet it has to be reported as failed because it
    // is no regular file.
    const QString null = missingFile("null.rec");
    ASSERT_TRUE(QFile::link("/dev/null", null));
    const QString folder = missingFile("folder.rec");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Here the link exists but its target does not.
    const QString dangling = missingFile("dangling.rec");
    ASSERT_TRUE(QFile::link(missingFile("nothing"), dangling));

    // Should the FIFO ever be opened for reading, a writer coming and going
    // ends the wait, so that the test fails instead of hanging.
    std::atomic<bool> done = false;
    // No ASSERT may return from the test between here and join(): destroying a thread that is
    // still joinable ends the program.
    std::thread unblocker([&] {
        // Waits at most 200 times 50 ms, ten seconds, and looks at done in between, so that a load
        // which returns early is not held up.
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!done) {
            // With no reader on the FIFO, O_NONBLOCK makes this open fail at once instead of
            // waiting. With one it succeeds, and closing it gives the reader an end of file.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });

    const QStringList paths = {writeFile("a.rec", lines(2, 46000)), fifo, zero, null, folder, dangling,
                               writeFile("b.rec", lines(1, 46001))};
    RecordingObserver observer;
    const RawSeries series = load(paths, observer);
    // Set before join(), which would otherwise wait out the ten seconds.
    done = true;
    unblocker.join();

    for (const char *name : {"pipe.rec", "zero.rec", "null.rec", "folder.rec", "dangling.rec"})
        EXPECT_TRUE(observer.events.contains(QStringLiteral("failed ") + name)) << name;
    // Exactly these five: neither of the two ordinary files may be reported.
    EXPECT_EQ(observer.events.filter("failed").size(), 5);
    EXPECT_EQ(series.times, std::vector<double>({46000.0, 46000.25, 46001.0}));
    EXPECT_EQ(observer.events.back(), "progress 100");
}

// A file replaced while the load runs is read whole, either as it was when
// read ahead or as it is on its turn, never part of each.
TEST_P(RawDataLoading, FileReplacedDuringTheLoadIsReadAsOneVersion)
{
    SKIP_ON_WINDOWS("replaces a file that is open for reading, which Windows refuses");
    // The two versions differ in length, 300 against 7, and in signals, which rise from 1 and from
    // -1, so a mix of both can be told from either.
    const std::string before = lines(300, 46010);
    const std::string after = lines(7, 47010, -1);
    QStringList paths;
    for (int f = 0; f < 6; ++f)
        paths << writeFile(QStringLiteral("f%1.rec").arg(f), f == 3 ? before : lines(100, 46000 + f));
    RecordingObserver observer;
    observer.onProcessEvents = [&] {
        if (observer.events.size() == 3) {   // after f0.rec: replace f3.rec as an editor saves it
            // The new file is complete under another name before rename() puts it in place in one
            // step; a reader that has the old file open goes on reading the old bytes. A failing
            // ASSERT below leaves this lambda alone, and the load goes on.
            const QString fresh = writeFile("fresh.rec", after);
            ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(paths[3]).constData()), 0);
        }
    };
    const RawSeries series = load(paths, observer);

    // Five files of 100 points each, and f3.rec with 300 or 7.
    ASSERT_TRUE(series.size() == 500 + 300 || series.size() == 500 + 7) << series.size();
    const bool old = series.size() == 800;
    // f0 to f2 fill the indexes 0 to 299, so the points of f3.rec start at 300.
    const std::vector<double> third(series.signalValues.begin() + 300, series.signalValues.begin() + (old ? 600 : 307));
    std::vector<double> expected;
    for (int i = 0; i < (old ? 300 : 7); ++i)
        expected.push_back((old ? 1.0 : -1.0) + i);
    EXPECT_EQ(third, expected);
    // With reading ahead either version is right, depending on whether f3.rec was read before it
    // was replaced.
    if (GetParam() == ReadAhead::Off) {
        EXPECT_FALSE(old) << "read on its turn, after the change";
    }
}

TEST_F(RecFolder, ReadRecFileTellsOpenFailuresFromReadErrors)
{
    LoadBuffer buffer(1);
    EXPECT_EQ(readRecFile(missingFile("none.rec"), buffer).status, RecReadResult::Status::OpenFailed);
    const QString folder = missingFile("folder.rec");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Whether a folder fails at opening or at reading is left open; in both cases no point may be
    // added.
    EXPECT_NE(readRecFile(folder, buffer).status, RecReadResult::Status::Ok);
    EXPECT_EQ(buffer.size(), 0u);

    // The buffer is the one the two failures were given, so it must still be usable after them.
    const RecReadResult good = readRecFile(writeFile("ok.rec", lines(7, 46000)), buffer);
    EXPECT_EQ(good.status, RecReadResult::Status::Ok);
    EXPECT_EQ(good.points, 7u);
}

// The line count sizes the room made for a small file's points in one step.
TEST(RecReadBuffer, CountsEveryLineFeed)
{
    // Line feeds count, not lines: in the last case 300 bare line feeds and the one in the CRLF
    // make 301, while the open "3" adds none.
    const struct {
        const char *name;
        std::string text;
        std::size_t lineFeeds;
    } cases[] = {
        {"empty", "", 0},
        {"one line without a line feed", "1 2", 0},
        {"line feeds only, more than a counter per byte holds", std::string(70001, '\n'), 70001},
        {"CRLF lines around a short tail", std::string(300, '\n') + "1 2\r\n3", 301},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecReadBuffer::countLineFeeds(c.text.data(), c.text.size()), c.lineFeeds) << c.name;
}

// A file is read in pieces of a megabyte: lines, numbers and a Ctrl-Z that
// fall on a piece's end, and a line longer than a piece, are read as one
// parse of the whole text reads them.
TEST_F(RecFolder, AFileReadInPiecesGivesThePointsOfOneParse)
{
    // Lines of 20 to 24 bytes, enough of them to pass the end of the first piece.
    const std::string many = lines(60000, 46000);   // about 1.4 MB
    const struct {
        const char *name;
        std::string text;
        std::size_t points;
        Status status;
        // Counted from 1; 0 when no line is malformed.
        qint64 errorLine;
    } cases[] = {
        {"lines across piece ends", many, 60000, Status::Ok, 0},
        {"a line longer than two pieces", lines(10, 46000) + "46100.5" + std::string(3 << 20, ' ') + "7\r\n" +
                                              lines(10, 46200), 21, Status::Ok, 0},
        {"a Ctrl-Z in the second piece", many + "\x1a" + lines(5, 46200), 60000, Status::Ok, 0},
        {"a malformed number in the second piece", many + "46100,5\t1\r\n" + lines(5, 46200), 60000,
         Status::ReadError, 60001},
        {"a last line without its line feed", many + "46100.5\t3", 60001, Status::Ok, 0},
    };
    for (const auto &c : cases) {
        LoadBuffer inPieces(1);
        const RecReadResult read = readRecFile(writeFile("pieces.rec", c.text), inPieces);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.errorLine, c.errorLine) << c.name;
        EXPECT_EQ(read.points, c.points) << c.name;
        LoadBuffer whole(1);
        // The reference is the same text parsed in one go. In the malformed case it too must stop
        // at the bad line and keep the points before it, or the arrays would differ.
        parseRecText(c.text, whole);
        const RawSeries expected = whole.take();
        const RawSeries series = inPieces.take();
        EXPECT_EQ(series.times, expected.times) << c.name;
        EXPECT_EQ(series.signalValues, expected.signalValues) << c.name;
    }
}

TEST(LoadBuffer, HoldsTwentyThousandPointsPerFileAndGrowsBeyond)
{
    LoadBuffer buffer(3);
    EXPECT_GE(buffer.capacity(), 60000u);
    // Goes one point past 3 * 20000, so the buffer has to take more than its size for three files
    // promises.
    for (int i = 0; i < 60001; ++i)
        buffer.append(i, -i);
    EXPECT_EQ(buffer.size(), 60001u);
    EXPECT_GT(buffer.capacity(), 60000u);

    LoadBuffer none(0);   // a load of no files still takes points safely
    none.append(1, 2);
    EXPECT_EQ(none.take().size(), 1u);
}

TEST(LoadBuffer, TakeHandsTheArraysOverWithoutCopying)
{
    LoadBuffer buffer(1);
    for (int i = 0; i < 10; ++i)
        buffer.append(i, 2 * i);
    // Read before take(), which gives the arrays away and leaves the buffer empty.
    const std::size_t capacity = buffer.capacity();
    const RawSeries series = buffer.take();

    // A copy would be sized to the points; the hand-over keeps the load's arrays.
    EXPECT_EQ(series.times.capacity(), capacity);
    EXPECT_EQ(series.size(), 10u);
    EXPECT_EQ(series.signalValues[9], 18.0);
    EXPECT_EQ(buffer.size(), 0u);
}

TEST(LoadBuffer, RoomForAFilesPointsIsMadeInOneStepAndBlocksAppendInOrder)
{
    LoadBuffer buffer(1);
    buffer.append(-1, -2);
    // The room comes on top of what the buffer holds: one point is in already, so 50001 must fit.
    buffer.reserveFor(50000);
    ASSERT_GE(buffer.capacity(), 50001u);
    // Taken after the room is made, since making it may itself move the arrays. From here on they
    // must stay where they are.
    const double *const arrays = buffer.times();
    std::vector<double> times(50000);
    std::vector<double> signalValues(50000);
    for (std::size_t i = 0; i < times.size(); ++i) {
        times[i] = static_cast<double>(i);
        signalValues[i] = -static_cast<double>(i);
    }
    // 166 blocks of 300 points and a last one of 200; min() keeps that last block inside the
    // vectors.
    for (std::size_t i = 0; i < times.size(); i += 300) {
        const std::size_t count = std::min<std::size_t>(300, times.size() - i);
        buffer.append(times.data() + i, signalValues.data() + i, count);
    }
    EXPECT_EQ(buffer.times(), arrays) << "the arrays moved while the file's points were appended";

    const RawSeries series = buffer.take();
    ASSERT_EQ(series.size(), 50001u);
    // The point appended before the room was made has to survive any move and stay first.
    EXPECT_EQ(series.times[0], -1.0);
    EXPECT_EQ(std::vector<double>(series.times.begin() + 1, series.times.end()), times);
    EXPECT_EQ(std::vector<double>(series.signalValues.begin() + 1, series.signalValues.end()), signalValues);
}

} // namespace

namespace {

TEST(DemoRawData, EveryMadeFileReadsWholeIsDatedByItsLastPointAndOneHolds200000Points)
{
    // The macro has to expand to a string literal, because QStringLiteral puts a prefix directly
    // in front of it.
    const QDir folder(QStringLiteral(TRACEREAD_DEMO_RAWDATA));
    const QStringList names = folder.entryList({QStringLiteral("*.rec")}, QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 4);
    bool bigOne = false;
    // Start values far outside the day numbers in use, so that the first file replaces both.
    double earliest = 1e9;
    double latest = -1e9;
    for (const QString &name : names) {
        // A new buffer for each file, so that the series holds this file's points alone.
        LoadBuffer buffer(1);
        const RecReadResult result = readRecFile(folder.filePath(name), buffer);
        EXPECT_EQ(result.status, RecReadResult::Status::Ok) << name.toStdString();
        const RawSeries series = buffer.take();
        ASSERT_FALSE(series.empty()) << name.toStdString();
        bigOne = bigOne || series.size() == 200000;
        // A few minutes to a day each.
        const double span = series.times.back() - series.times.front();
        // The unit is the day, so 2.0 / 1440 is two minutes.
        EXPECT_GT(span, 2.0 / 1440) << name.toStdString();
        EXPECT_LE(span, 1.0) << name.toStdString();
        earliest = std::min(earliest, series.times.front());
        latest = std::max(latest, series.times.back());
        // The file's time is its last point, to the second.
        const QDateTime written = QFileInfo(folder.filePath(name)).lastModified();
        const double writtenDay = DateTimeAxisLabels::dayNumberOf(written.date(), written.time());
        // 1.0 / 86400 is one second as a part of a day.
        EXPECT_NEAR(writtenDay, series.times.back(), 1.0 / 86400) << name.toStdString();
    }
    EXPECT_TRUE(bigOne);
    // Measured over all files together, from the earliest first point to the latest last point.
    EXPECT_LT(latest - earliest, 4.0);   // the last few days of work
}

} // namespace
