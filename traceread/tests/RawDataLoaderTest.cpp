#include "core/LoadBuffer.h"
#include "core/RawDataLoader.h"
#include "core/RecReader.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class RecordingObserver : public LoadObserver
{
public:
    void processEvents() override
    {
        events << QStringLiteral("events");
        if (onProcessEvents)
            onProcessEvents();
    }
    void fileStarted(const QString &path) override { events << QStringLiteral("start ") + QDir(path).dirName(); }
    void fileFailed(const QString &path) override { events << QStringLiteral("failed ") + QDir(path).dirName(); }
    void progressChanged(int percent) override { events << QStringLiteral("progress %1").arg(percent); }

    QStringList events;
    std::function<void()> onProcessEvents;
};

class RawDataLoading : public ::testing::Test
{
protected:
    QString writeFile(const QString &name, const std::string &content)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content.data(), static_cast<qint64>(content.size()));
        return path;
    }
    QString missingFile(const QString &name) const { return m_folder.filePath(name); }

    // count lines "day<TAB>signal", the day rising by a quarter from firstDay.
    static std::string lines(int count, double firstDay, double signal = 1.0)
    {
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

TEST_F(RawDataLoading, ThreeFilesReportEachStepAndProgress33_66_100)
{
    const QStringList paths = {writeFile("a.rec", lines(3, 46000)), writeFile("b.rec", lines(2, 46001)),
                               writeFile("c.rec", lines(4, 46002))};
    RecordingObserver observer;
    const RawSeries series = loadRawDataFiles(paths, observer);

    EXPECT_EQ(observer.events, QStringList({"events", "start a.rec", "events", "progress 33",
                                            "events", "start b.rec", "events", "progress 66",
                                            "events", "start c.rec", "events", "progress 100"}));
    ASSERT_EQ(series.size(), 9u);
    EXPECT_EQ(series.times.front(), 46000.0);
    EXPECT_EQ(series.times[3], 46001.0);
    EXPECT_EQ(series.times[5], 46002.0);
    EXPECT_EQ(series.signalValues.back(), 4.0);
}

TEST_F(RawDataLoading, MissingMiddleFileIsReportedAndSkipped)
{
    const QStringList paths = {writeFile("a.rec", lines(3, 46000)), missingFile("gone.rec"),
                               writeFile("c.rec", lines(2, 46002))};
    RecordingObserver observer;
    const RawSeries series = loadRawDataFiles(paths, observer);

    // No processing of events after a failed file; the progress still advances.
    EXPECT_EQ(observer.events, QStringList({"events", "start a.rec", "events", "progress 33",
                                            "events", "start gone.rec", "failed gone.rec", "progress 66",
                                            "events", "start c.rec", "events", "progress 100"}));
    EXPECT_EQ(series.times, std::vector<double>({46000.0, 46000.25, 46000.5, 46002.0,
                                                 46002.25}));
}

TEST_F(RawDataLoading, MalformedNumberKeepsTheFilesEarlierPointsAndGoesOn)
{
    const QStringList paths = {writeFile("a.rec", lines(6, 46000) + "46000,5\t7\r\n" + lines(3, 46000.5)),
                               writeFile("b.rec", lines(2, 46001))};
    RecordingObserver observer;
    const RawSeries series = loadRawDataFiles(paths, observer);

    EXPECT_TRUE(observer.events.contains("failed a.rec"));
    EXPECT_FALSE(observer.events.contains("failed b.rec"));
    EXPECT_EQ(observer.events.back(), "progress 100");
    ASSERT_EQ(series.size(), 8u);
    EXPECT_EQ(series.times[6], 46001.0);
}

TEST_F(RawDataLoading, EmptyFileAddsNoPointsAndTheProgressAdvances)
{
    const QStringList paths = {writeFile("empty.rec", ""), writeFile("b.rec", lines(2, 46001))};
    RecordingObserver observer;
    const RawSeries series = loadRawDataFiles(paths, observer);

    EXPECT_EQ(observer.events, QStringList({"events", "start empty.rec", "events", "progress 50",
                                            "events", "start b.rec", "events", "progress 100"}));
    EXPECT_EQ(series.size(), 2u);
}

TEST_F(RawDataLoading, PointsKeepFileOrderEvenWhenTimesRunBackwards)
{
    // Newest first, as the file list sorts them: the line jumps back in time.
    const QStringList paths = {writeFile("new.rec", lines(2, 46100)), writeFile("old.rec", lines(2, 46000))};
    RecordingObserver observer;
    const RawSeries series = loadRawDataFiles(paths, observer);

    EXPECT_EQ(series.times, std::vector<double>({46100.0, 46100.25, 46000.0, 46000.25}));
}

TEST_F(RawDataLoading, LoadBeyond20000PointsPerFileDropsNothing)
{
    // 2 files: a capacity of 40000 points, with 45000 + 1 points to hold.
    const QStringList paths = {writeFile("big.rec", lines(45000, 46000)), writeFile("one.rec", lines(1, 47000, -5))};
    RecordingObserver observer;
    const RawSeries series = loadRawDataFiles(paths, observer);

    ASSERT_EQ(series.size(), 45001u);
    ASSERT_EQ(series.signalValues.size(), 45001u);
    for (std::size_t i = 0; i < 45000; ++i)
        ASSERT_EQ(series.signalValues[i], 1.0 + static_cast<double>(i)) << "point " << i;
    EXPECT_EQ(series.times.back(), 47000.0);
    EXPECT_EQ(series.signalValues.back(), -5.0);
}

TEST_F(RawDataLoading, LoadStartedWhileEventsAreProcessedRunsToItsEndFirst)
{
    const QStringList outer = {writeFile("a.rec", lines(3, 46000)), writeFile("b.rec", lines(2, 46001))};
    const QStringList inner = {writeFile("c.rec", lines(5, 46002))};
    RecordingObserver observer;
    RawSeries nested;
    observer.onProcessEvents = [&] {
        if (observer.events.size() == 3) {   // after a.rec has been read
            RecordingObserver nestedObserver;
            nested = loadRawDataFiles(inner, nestedObserver);
        }
    };
    const RawSeries series = loadRawDataFiles(outer, observer);

    EXPECT_EQ(nested.size(), 5u);
    ASSERT_EQ(series.size(), 5u);
    EXPECT_EQ(series.times.front(), 46000.0);
    EXPECT_EQ(series.times[3], 46001.0);
}

TEST_F(RawDataLoading, ReadRecFileTellsOpenFailuresFromReadErrors)
{
    LoadBuffer buffer(1);
    EXPECT_EQ(readRecFile(missingFile("none.rec"), buffer).status, RecReadResult::Status::OpenFailed);
    const QString folder = missingFile("folder.rec");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_NE(readRecFile(folder, buffer).status, RecReadResult::Status::Ok);
    EXPECT_EQ(buffer.size(), 0u);

    const RecReadResult good = readRecFile(writeFile("ok.rec", lines(7, 46000)), buffer);
    EXPECT_EQ(good.status, RecReadResult::Status::Ok);
    EXPECT_EQ(good.points, 7u);
}

TEST(LoadBuffer, HoldsTwentyThousandPointsPerFileAndGrowsBeyond)
{
    LoadBuffer buffer(3);
    EXPECT_GE(buffer.capacity(), 60000u);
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
    const std::size_t capacity = buffer.capacity();
    const RawSeries series = buffer.take();

    // A copy would be sized to the points; the hand-over keeps the load's arrays.
    EXPECT_EQ(series.times.capacity(), capacity);
    EXPECT_EQ(series.size(), 10u);
    EXPECT_EQ(series.signalValues[9], 18.0);
    EXPECT_EQ(buffer.size(), 0u);
}

} // namespace

namespace {

TEST(DemoRawData, EveryShippedFileReadsWholeAndOneHolds200000Points)
{
    const QDir folder(QStringLiteral(TRACEREAD_DEMO_RAWDATA));
    const QStringList names = folder.entryList({QStringLiteral("*.rec")}, QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 4);
    bool bigOne = false;
    for (const QString &name : names) {
        LoadBuffer buffer(1);
        const RecReadResult result = readRecFile(folder.filePath(name), buffer);
        EXPECT_EQ(result.status, RecReadResult::Status::Ok) << name.toStdString();
        const RawSeries series = buffer.take();
        ASSERT_FALSE(series.empty()) << name.toStdString();
        bigOne = bigOne || series.size() == 200000;
        // A few minutes to a day, around December 2026 in day numbers.
        const double span = series.times.back() - series.times.front();
        EXPECT_GT(span, 2.0 / 1440) << name.toStdString();
        EXPECT_LE(span, 1.0) << name.toStdString();
        EXPECT_GT(series.times.front(), 46300.0) << name.toStdString();
        EXPECT_LT(series.times.front(), 46400.0) << name.toStdString();
    }
    EXPECT_TRUE(bigOne);
}

} // namespace
