/*
 * Exports point series to CSV and REC files and checks the bytes, the values read back and what
 * stays on disk when an export is cancelled or fails. The CSV checks use a reader and a calendar
 * conversion written here, so that the exporter is not compared with itself, while REC files go
 * back through readRecFile(). Random series from fixed seeds give many values, and small hand-made
 * ones give the edge cases. The failure tests share one rule: an unfinished export leaves no file
 * of its own, and a file already at the path keeps its content.
 */
#include "core/DataExport.h"
#include "core/RecReader.h"

#include "FailingWrites.h"
#include "OrdinaryUser.h"
#include "WindowsReason.h"
#include "PlatformSkips.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <tuple>

#include <unistd.h>

namespace {

// A CSV reader of its own: lines at CR LF, fields at commas (nothing here is quoted).
QList<QByteArrayList> readCsv(const QString &path)
{
    // The checks in this function are of the non-fatal kind, since the fatal ones return without a
    // value and cannot be used in a function that returns rows.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArrayList> rows;
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.endsWith("\r\n"));
    // Dropping the final LF first keeps split() from adding an empty last row. "a,b" CR LF "c,d"
    // CR LF becomes two pieces, each still ending in CR, which is checked and then cut off.
    for (const QByteArray &line : text.chopped(1).split('\n')) {
        EXPECT_TRUE(line.endsWith('\r'));
        rows << line.chopped(1).split(',');
    }
    return rows;
}

// The wall-clock date-time of a day number through Qt's calendar, to the millisecond.
QString isoOf(double day)
{
    const double whole = std::trunc(day);
    // The fraction counts forward from midnight even for negative days: -1.25 is day -1 plus 0.25,
    // which is 29 December 1899 at 06:00. Rounding can give a full 86400000 ms, and addMSecs()
    // then carries into the next day. UTC keeps daylight saving out of the sum.
    const qint64 ms = std::llround(std::abs(day - whole) * 86400000.0);
    return QDateTime(QDate(1899, 12, 30).addDays(qint64(whole)), QTime(0, 0), Qt::UTC)
        .addMSecs(ms)
        .toString(Qt::ISODateWithMs);
}

// Makes a repeatable series in no order of time: the same seed gives the same points on every run
// of a build.
RawSeries randomSeries(std::size_t count, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> day(2.0, 2958465.0);   // 1 January 1900 to 31 December 9999
    std::uniform_int_distribution<int> exponent(-300, 248);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    RawSeries s;
    for (std::size_t i = 0; i < count; ++i) {
        // Every third time lies anywhere in the whole span. The others fall between about
        // 45000.0002 and 45295.9, where recordings of a single year would be.
        s.times.push_back(i % 3 ? 45000.0 + day(random) / 1e4 : day(random));
        // Three signals in four get an exponent from -19 to 19, as the remainder keeps its sign.
        // Every fourth uses the full span from -300 to 248, so both plain and exponent notation
        // come up.
        s.signalValues.push_back(i % 4 ? mantissa(random) * std::pow(10.0, exponent(random) % 20)
                                       : mantissa(random) * std::pow(10.0, exponent(random)));
    }
    return s;
}

TEST(DataExport, CsvOfKnownPoints)
{
    QTemporaryDir dir;
    RawSeries s;
    // Besides ordinary times these are the epoch itself, a day before it and a moment 8.64
    // microseconds before midnight, which rounds up to 00:00 on 6 March. They are not sorted, and
    // the rows must keep the order given.
    s.times = {45356 + (14 * 3600 + 7 * 60 + 9.25) / 86400.0, 45356.5, 0.0, -1.25, 45357.0 - 1e-10};
    s.signalValues = {0.1, -2.5, 1e-300, 123456789012345680.0, 0.0};
    const QString path = dir.filePath("known.csv");
    const ExportResult result = exportData(s, path, ExportFormat::Csv, std::nullopt);
    ASSERT_EQ(result.status, ExportResult::Status::Written) << result.error.toStdString();
    EXPECT_EQ(result.points, 5u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "Time,Signal\r\n"
                              "2024-03-05T14:07:09.250,0.1\r\n"
                              "2024-03-05T12:00:00.000,-2.5\r\n"
                              "1899-12-30T00:00:00.000,1e-300\r\n"
                              "1899-12-29T06:00:00.000,123456789012345680\r\n"
                              "2024-03-06T00:00:00.000,0\r\n");
}

TEST(DataExport, CsvReadBackGivesEveryValue)
{
    QTemporaryDir dir;
    const RawSeries s = randomSeries(20000, 5);
    const QString path = dir.filePath("random.csv");
    ASSERT_EQ(exportData(s, path, ExportFormat::Csv, std::nullopt).status, ExportResult::Status::Written);
    const QList<QByteArrayList> rows = readCsv(path);
    // One row more than there are points, for the header. The loop below indexes by this count, so
    // a mismatch has to end the test.
    ASSERT_EQ(rows.size(), qsizetype(s.size() + 1));
    EXPECT_EQ(rows[0], QByteArrayList({"Time", "Signal"}));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const QByteArrayList &row = rows[qsizetype(i + 1)];
        ASSERT_EQ(row.size(), 2);
        EXPECT_EQ(QString::fromLatin1(row[0]), isoOf(s.times[i]).chopped(1)) << i;   // without the "Z"
        // Compared for exact equality, not nearness: the text must carry enough digits to give
        // back the same double.
        EXPECT_EQ(std::strtod(row[1].constData(), nullptr), s.signalValues[i]) << row[1].constData();
        // No shorter text would do: one digit less reads back to another double.
        if (row[1].size() > 3 && !row[1].contains('e')) {
            // Text in exponent form is left out because its last character belongs to the
            // exponent, and very short text because little or nothing would remain after the cut.
            EXPECT_NE(std::strtod(row[1].chopped(1).constData(), nullptr), s.signalValues[i]) << row[1].constData();
        }
    }
}

TEST(DataExport, VisibleRangeOnly)
{
    QTemporaryDir dir;
    RawSeries s;
    s.times = {45000.2, 45000.0, 45000.5, 45000.1, 45000.9};   // two files, newest first
    s.signalValues = {1, 2, 3, 4, 5};
    const QString path = dir.filePath("range.csv");
    // Both ends of the range belong to it: 45000.1 and 45000.5 are kept along with 45000.2, while
    // 45000.0 and 45000.9 drop out. The rows stay in the order of the series, hence signals 1, 3,
    // 4 and not an order by time.
    const ExportResult result = exportData(s, path, ExportFormat::Csv, ExportTimeRange{45000.1, 45000.5});
    EXPECT_EQ(result.points, 3u);
    const QList<QByteArrayList> rows = readCsv(path);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1][1], "1");
    EXPECT_EQ(rows[2][1], "3");
    EXPECT_EQ(rows[3][1], "4");
}

TEST(DataExport, RecordingLoadsBackToTheSamePoints)
{
    QTemporaryDir dir;
    RawSeries s = randomSeries(50000, 9);
    // Values next to ones where two roundings part from one.
    for (double v : {0.1, 1.0 / 3.0, 45000.123456789, 9007199254740993.0, 5e-324, 2.2250738585072014e-308}) {
        // The neighbouring double is the hard case, as one digit too few would read back as v
        // itself. The step down from 5e-324 reaches zero, and the one from 2.2250738585072014e-308
        // reaches the largest subnormal number.
        s.times.push_back(std::nextafter(v, 0.0));
        s.signalValues.push_back(std::nextafter(v, 1e300));
    }
    const QString path = dir.filePath("copy.rec");
    ASSERT_EQ(exportData(s, path, ExportFormat::Rec, std::nullopt).status, ExportResult::Status::Written);
    LoadBuffer buffer(1);
    const RecReadResult read = readRecFile(path, buffer);
    EXPECT_EQ(read.status, RecReadResult::Status::Ok);
    const RawSeries back = buffer.take();
    // Whole vectors are compared with ==, so a single changed, lost or reordered point fails the
    // test.
    EXPECT_EQ(back.times, s.times);
    EXPECT_EQ(back.signalValues, s.signalValues);
}

TEST(DataExport, CancelledLeavesNoFileAndKeepsAnEarlierOne)
{
    QTemporaryDir dir;
    // Large enough that progress is reported at least three times, which the callback below relies
    // on to cancel.
    const RawSeries s = randomSeries(300000, 1);
    const QString path = dir.filePath("cancelled.csv");
    std::size_t reports = 0;
    const ExportResult result = exportData(s, path, ExportFormat::Csv, std::nullopt,
                                           [&](std::size_t written, std::size_t total) {
                                               EXPECT_EQ(total, 300000u);
                                               EXPECT_LE(written, total);
                                               // Returning false cancels. The first two reports go
                                               // on and the third stops the export, by which time
                                               // writing may be under way.
                                               return ++reports < 3;
                                           });
    EXPECT_EQ(result.status, ExportResult::Status::Cancelled);
    // Hidden files are listed too, so a temporary file left behind would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    const QString earlier = dir.filePath("earlier.csv");
    {
        // The inner block closes the file, so its content is on disk before the export starts.
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    exportData(s, earlier, ExportFormat::Csv, std::nullopt, [](std::size_t written, std::size_t) {
        // Goes on while nothing has been written and cancels at the first report of progress, so
        // the old file is tested against an export that had begun.
        return written == 0;
    });
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"earlier.csv"});
}

TEST(DataExport, FileInPlaceOfTheFolderFailsWithAReason)
{
    QTemporaryDir dir;
    RawSeries s;
    s.times = {45000.1};
    s.signalValues = {1.0};
    // A file where the folder should be.
    QFile(dir.filePath("folder")).open(QIODevice::WriteOnly);
    // The path runs through a plain file. POSIX systems report that as "Not a directory", while
    // Windows says that the path was not found.
    const ExportResult result = exportData(s, dir.filePath("folder/out.csv"), ExportFormat::Csv, std::nullopt);
    EXPECT_EQ(result.status, ExportResult::Status::Failed);
#ifdef Q_OS_WIN
    EXPECT_EQ(result.error, common::test::windowsReason(ERROR_PATH_NOT_FOUND));
#else
    EXPECT_EQ(result.error, "Not a directory");
#endif
}

TEST(DataExport, ReadOnlyFolderFailsWithAReasonAndNoFile)
{
    SKIP_ON_WINDOWS("a folder made read-only by its mode: Windows keeps no such mode on folders (their read-only "
                    "attribute does not stop new files)");
    QTemporaryDir dir;
    RawSeries s;
    s.times = {45000.1};
    s.signalValues = {1.0};
    const QString readOnly = dir.filePath("readonly");
    ASSERT_TRUE(QDir().mkdir(readOnly));
    // The folder can be listed and entered, but without the write permission no new entry can be
    // made in it.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                    QFile::ExeOther));
    // Permission bits do not hold root back, so the failure cannot be provoked as root. The folder
    // is made writable again and the test is handed to an ordinary user; if that works, this run
    // ends without checks of its own, otherwise it is skipped.
    if (::geteuid() == 0) {
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!common::test::runTestAgainAsOrdinaryUser())
            GTEST_SKIP() << "root writes into a read-only folder";
        return;
    }
    const ExportResult result = exportData(s, readOnly + "/out.rec", ExportFormat::Rec, std::nullopt);
    EXPECT_EQ(result.status, ExportResult::Status::Failed);
    EXPECT_EQ(result.error, "Permission denied");
    // Listed with hidden entries, so a leftover temporary file would fail this as well.
    EXPECT_EQ(QDir(readOnly).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST(DataExport, ExportThatCannotBeWrittenKeepsTheOldFileAndSaysWhy)
{
    const bool ran = common::test::inRunsWithFailingWrites([](common::test::FailingFolder &folder) {
        // Small exports, whose lines fit in one write, and a large one that
        // fails after its first mebibyte.
        RawSeries small;
        small.times = {45000.1, 45000.2, 45000.3};
        small.signalValues = {1.0, 2.5, -3.0};
        const RawSeries large = randomSeries(300000, 5);
        const std::tuple<const char *, const RawSeries *, ExportFormat> cases[] = {
            {"small.csv", &small, ExportFormat::Csv},
            {"small.rec", &small, ExportFormat::Rec},
            {"large.csv", &large, ExportFormat::Csv},
        };
        // The old files are all written before the first limit is set. Their text is 17 bytes
        // long, so under the limit of 10 it could not be written itself.
        for (const auto &[name, series, format] : cases) {
            QFile old(folder.filePath(QLatin1String(name)));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("an earlier export");
        }
        for (const auto &[name, series, format] : cases) {
            // The CSV header alone takes 13 bytes, so a small export already crosses the limit of
            // 10. The large one has 300000 lines of at least 27 bytes, about 8 MB, and so runs
            // well past one mebibyte before it ends.
            folder.failWritesBeyond(series == &small ? 10 : 1 << 20);
            const ExportResult result = exportData(*series, folder.filePath(QLatin1String(name)), format, std::nullopt);
            EXPECT_EQ(result.status, ExportResult::Status::Failed) << name;
            EXPECT_EQ(result.error, folder.reason()) << name;
            QFile old(folder.filePath(QLatin1String(name)));
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), "an earlier export") << name;
        }
        QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        // This name is not one of the exports, so it is taken out before the listing is compared.
        // What remains must be the three old files and no temporary ones.
        files.removeAll("filler");
        EXPECT_EQ(files, QStringList({"large.csv", "small.csv", "small.rec"}));
    });
    if (!ran)
        GTEST_SKIP() << "writes cannot be made to fail here";
}

} // namespace
