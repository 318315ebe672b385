/*
 * Runs the real viewer as a child process and judges it by its exit status, its error text and the
 * files it leaves behind. Each test writes its recordings into a temporary folder, passes their
 * paths on the command line, then reads the exported picture or CSV back. The picture test looks
 * for two planted extreme points at their places along the time axis. The other test pins the
 * exact text of a range export, then walks a table of bad calls.
 */
#include "core/ExportCommandLine.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The real viewer in a process of its own, without any display.
struct ChildRun
{
    // Stays -1 when the child does not start, runs over the time limit or crashes, so it matches
    // none of the statuses 0, 1 and 2 that the tests expect.
    int status = -1;
    QString errors;
};

ChildRun traceread(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The developer's desktop or a platform chosen in the environment would otherwise reach the
    // child, and the test would no longer show that the viewer copes by itself.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TRACEREAD_EXECUTABLE), arguments);
    // Two minutes leave room for a million points on a slow machine. A false result also covers a
    // program that could not be started.
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

constexpr int kPoints = 1000000;
constexpr int kHighest = 312345;   // the one point at 9
constexpr int kLowest = 777777;    // the one point at -4

// A million points a tenth of a second apart on a gentle wave between 0 and
// 1, with one point far above and one far below it.
QString writeMillionPoints(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("million.rec"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray text;
    // A line takes about 25 bytes, so a million need some 25 MB; reserving 32 MB spares the
    // repeated copying of a growing buffer.
    text.reserve(32 * 1024 * 1024);
    char line[64];
    for (int i = 0; i < kPoints; ++i) {
        const double signal = i == kHighest ? 9.0 : (i == kLowest ? -4.0 : 0.5 + 0.5 * std::sin(i / 20000.0));
        // Times are in days, so a tenth of a second is 1/864000, about 0.00000116. Nine decimals
        // keep neighbouring times distinct; five would merge many of them. snprintf returns the
        // length without the terminating zero, which therefore stays out of the file.
        text.append(line, std::snprintf(line, sizeof line, "%.9f\t%.5f\r\n", 45356.5 + i / 864000.0, signal));
    }
    file.write(text);
    return path;
}

// Tolerant enough for lime darkened by smoothing against black, while black fails on green and
// white fails on red and blue.
bool isLime(const QColor &c) { return c.green() > 150 && c.red() < 110 && c.blue() < 110; }

TEST(CommandLineExport, PictureOfAMillionPointsWithoutADisplayShowsTheExtremes)
{
    QTemporaryDir folder;
    const QString recording = writeMillionPoints(folder);
    const QString picture = folder.filePath(QStringLiteral("million.png"));
    const ChildRun run = traceread({QStringLiteral("--export"), picture, QStringLiteral("--size"), QStringLiteral("1000x500"),
                               recording});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const QImage image(picture);
    ASSERT_EQ(image.size(), QSize(1000, 500));

    // The plot area: the black rectangle on the white page.
    const int middle = image.height() / 2;
    int left = -1, right = -1;
    // Lime counts as plot area too, because the curve may cover the black where it crosses this
    // row. The first match fixes the left edge and the last match the right one.
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, middle) == QColor(Qt::black) || isLime(image.pixelColor(x, middle))) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    // Without this stop, a picture with no plot would leave both edges at -1 and the search below
    // would examine nothing useful.
    ASSERT_GT(right - left, 800);
    // The highest and lowest lime pixels stand where the two extreme points
    // fall across the time axis, which runs from the first point to the last.
    int top = image.height(), bottom = -1, topX = -1, bottomX = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x <= right; ++x)
            if (isLime(image.pixelColor(x, y))) {
                // The strict comparison keeps the leftmost pixel of the highest row, and likewise
                // below for the lowest row.
                if (y < top)
                    top = y, topX = x;
                if (y > bottom)
                    bottom = y, bottomX = x;
            }
    // With a plot from column 60 to 960, point 312345 belongs at 60 + 0.3123 * 900, about column
    // 341, and point 777777 at column 760. Each column then stands for some 1100 points, so 3
    // pixels of tolerance are plenty.
    const auto expectedX = [&](int point) { return left + double(point) / (kPoints - 1) * (right - left); };
    EXPECT_NEAR(topX, expectedX(kHighest), 3.0);
    EXPECT_NEAR(bottomX, expectedX(kLowest), 3.0);
    // And nothing of the wave comes near either: the spikes reach far beyond it.
    EXPECT_LT(top, middle - 150);
    EXPECT_GT(bottom, middle + 100);
}

TEST(CommandLineExport, DataOfARangeAndTheFailures)
{
    QTemporaryDir folder;
    const QString recording = folder.filePath(QStringLiteral("short.rec"));
    QFile file(recording);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three points at noon, 18:00 and the following midnight. Closing the file afterwards flushes
    // it before the child reads it.
    file.write("45356.5\t1\r\n45356.75\t2\r\n45357\t3\r\n");
    file.close();

    const QString csv = folder.filePath(QStringLiteral("noon-to-18.csv"));
    // The two ends are given in different notations on purpose, a calendar time and a day number.
    // Both ends belong to the range: the points at 12:00 and 18:00 are written, the one at
    // midnight is not.
    ChildRun run = traceread({QStringLiteral("--export=") + csv, QStringLiteral("--range"),
                         QStringLiteral("2024-03-05T12:00,45356.75"), recording});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "Time,Signal\r\n2024-03-05T12:00:00.000,1\r\n2024-03-05T18:00:00.000,2\r\n");

    struct Case { const char *what; QStringList arguments; int status; const char *said; };
    const QString missing = folder.filePath(QStringLiteral("none.rec"));
    const QString broken = folder.filePath(QStringLiteral("broken.rec"));
    QFile brokenFile(broken);
    ASSERT_TRUE(brokenFile.open(QIODevice::WriteOnly));
    brokenFile.write("45356.5\t1,5\r\n");
    brokenFile.close();
    // Status 2 goes with a command line that makes no sense, status 1 with files that cannot be
    // read or written. The last column is a fragment of the message and must match the viewer's
    // wording letter for letter.
    const Case cases[] = {
        {"no recording", {"--export", folder.filePath("a.png")}, 2, "No recording to export."},
        {"unknown ending", {"--export", folder.filePath("a.txt"), recording}, 2, "must end in .png, .pdf, .svg, .csv or .rec"},
        {"size of data", {"--export", folder.filePath("a.csv"), "--size", "800x600", recording}, 2, "--size is for pictures only."},
        {"size too small", {"--export", folder.filePath("a.png"), "--size", "10x600", recording}, 2, "--size takes"},
        {"range backwards", {"--export", folder.filePath("a.png"), "--range", "45357,45356", recording}, 2, "must not end before"},
        {"missing recording", {"--export", folder.filePath("a.png"), missing}, 1, "Does not exists."},
        {"malformed recording", {"--export", folder.filePath("a.png"), broken}, 1, "Unable to access raw data file: "},
        {"folder not there", {"--export", folder.filePath("no/such/folder/a.png"), recording}, 1, "could not be saved"},
    };
    // The files left at the end are short.rec, broken.rec and the CSV from above; a stray a.png,
    // a.txt or a.csv would raise the count.
    for (const Case &c : cases) {
        run = traceread(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.what;
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.said))) << c.what << ": " << run.errors.toStdString();
    }
    // Nothing was written by a failure.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
}

} // namespace
