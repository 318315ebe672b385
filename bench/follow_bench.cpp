// Follow in the real viewer window (offscreen), against the goals:
//
// 1. Turning Follow on over a recording of 4 M points: at most 5 % more
//    resident memory and 50 ms; a load of it with Follow on costs what it
//    costs with Follow off (time and peak memory, ratios on / off).
// 2. A writer appending 5 000 lines a second, 1 and 50 lines at a time, for
//    5 s to a recording of 1 M points: the viewer's CPU time (goal at most
//    10 % of a core) and how long a line takes to be drawn (goal 200 ms).
// 3. One line appended to the newest of 10 000 and of 100 000 recordings of
//    20 lines, all of them loaded: the time until it is drawn (goal 100 ms,
//    whatever the folder's size: ratio 100 000 / 10 000).
//
//   follow_bench [--quick] [--part=N]   (--quick: the third part with 1 000 and
//                                        10 000 recordings; --part: one part alone)
//
// Linux only: resident memory from /proc, CPU time from getrusage. The
// writer is this program started again with --write.

#include "ResidentMemory.h"
#include "common/RecordingMessageSink.h"
#include "ui/RawDataChart.h"
#include "ui/TfrmRawTracereader.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void writeLines(const QString &path, int lines, double firstDay)
{
    std::string text;
    text.reserve(std::size_t(lines) * 24);
    char line[64];
    for (int i = 0; i < lines; ++i) {
        text.append(line, std::size_t(std::snprintf(line, sizeof line, "%.8f\t%.3f\r\n", firstDay + i / 86400.0,
                                                     0.05 + 0.01 * std::sin(i / 700.0))));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        std::abort();
}

// The writer: lines a second in blocks, for seconds, each line's signal the
// moment it was written (seconds on the monotonic clock since start).
int writer(const char *path, int perWrite, int perSecond, double seconds, double start, double firstDay)
{
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return 1;
    const long blocks = std::lround(seconds * perSecond / perWrite);
    std::string text;
    char line[64];
    long written = 0;
    for (long b = 0; b < blocks; ++b) {
        const double due = start + double(b) * perWrite / perSecond;
        timespec at{};
        at.tv_sec = time_t(due);
        at.tv_nsec = long((due - double(at.tv_sec)) * 1e9);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
        text.clear();
        const double now = monotonicSeconds() - start;
        for (int i = 0; i < perWrite; ++i, ++written)
            text.append(line, std::size_t(std::snprintf(line, sizeof line, "%.8f\t%.6f\r\n",
                                                         firstDay + double(written) / 86400.0, now)));
        if (::write(fd, text.data(), text.size()) != ssize_t(text.size()))
            return 1;
    }
    ::close(fd);
    return 0;
}

class Viewer
{
public:
    explicit Viewer(const QString &rawData) : window(rawData)
    {
        window.resize(1200, 800);
        window.show();
        settle();
        follow = window.findChild<QAction *>(QStringLiteral("Follow1"));
        if (!follow)
            std::abort();
    }

    void setFollow(bool on)
    {
        if (follow->isChecked() != on)
            follow->trigger();
    }

    // Runs the event loop for a while, sleeping while it has nothing to do.
    static void settle(int milliseconds = 50)
    {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }

    RawDataChart &chart() { return *window.chart(); }

    TfrmRawTracereader window;
    QAction *follow = nullptr;
};

void turningFollowOn(const QTemporaryDir &folder)
{
    const int points = 4'000'000;
    const QString path = folder.filePath("big.rec");
    writeLines(path, points, 46000.0);
    Viewer viewer(folder.path());

    // A load with Follow off, then with it on, in turns: the fastest time and
    // the highest peak of each.
    viewer.window.LoadRawDataFiles({path});   // the file in the system's cache
    double seconds[2] = {1e9, 1e9};
    double peak[2] = {};
    for (int round = 0; round < 6; ++round) {
        const int on = round % 2;
        viewer.setFollow(false);
        viewer.chart().clearSeries();   // the series' memory is gone
        Viewer::settle();
        viewer.setFollow(on != 0);
        Viewer::settle();
        const double before = double(residentBytes());
        resetPeakResident();
        QElapsedTimer timer;
        timer.start();
        viewer.window.LoadRawDataFiles({path});
        seconds[on] = std::min(seconds[on], double(timer.nsecsElapsed()) / 1e9);
        peak[on] = std::max(peak[on], double(peakResidentBytes()) - before);
        Viewer::settle();
    }
    std::printf("load of %d points (%.0f MB): Follow off %.0f ms, peak +%.1f MB (%.1f bytes a point); "
                "Follow on %.0f ms, peak +%.1f MB\n",
                points, double(QFile(path).size()) / 1e6, seconds[0] * 1e3, peak[0] / 1e6, peak[0] / points,
                seconds[1] * 1e3, peak[1] / 1e6);
    std::printf("  load with Follow on / off: time %.2f, peak memory %.2f (goal: 1)\n", seconds[1] / seconds[0],
                peak[1] / peak[0]);

    // Turning Follow on with the load shown.
    viewer.setFollow(false);
    Viewer::settle(200);
    const double before = double(residentBytes());
    resetPeakResident();
    QElapsedTimer timer;
    timer.start();
    viewer.setFollow(true);
    // Until the first look at the files is done.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const double onMilliseconds = double(timer.nsecsElapsed()) / 1e6;
    Viewer::settle(200);
    const double after = double(residentBytes());
    const double onPeak = double(peakResidentBytes());
    viewer.setFollow(false);
    Viewer::settle(200);
    const double off = double(residentBytes());
    std::printf("turning Follow on over %d points: %.1f ms (goal <= 50), resident %+.2f %% after, peak %+.2f %% "
                "(goal <= 5 %%); after turning it off %+.2f %%\n",
                points, onMilliseconds, 100.0 * (after - before) / before, 100.0 * (onPeak - before) / before,
                100.0 * (off - before) / before);
}

void followingAWriter(const QTemporaryDir &folder, int perWrite)
{
    const int points = 1'000'000;
    const int perSecond = 5000;
    const double seconds = 5.0;
    const QString path = folder.filePath(QStringLiteral("writer%1.rec").arg(perWrite));
    writeLines(path, points, 46000.0);
    Viewer viewer(folder.path());
    viewer.window.LoadRawDataFiles({path});
    viewer.setFollow(true);
    Viewer::settle(300);

    double start = 0;
    double worst = 0;
    std::vector<double> delays;
    std::size_t shown = viewer.chart().series().size();
    QObject::connect(&viewer.chart(), &QCustomPlot::afterReplot, &viewer.chart(), [&] {
        const RawSeries &series = viewer.chart().series();
        if (start == 0 || series.size() <= shown)
            return;
        // The first line not drawn before waited longest.
        const double delay = monotonicSeconds() - start - series.signalValues[shown];
        worst = std::max(worst, delay);
        delays.push_back(delay);
        shown = series.size();
    });
    QProcess writing;
    start = monotonicSeconds() + 0.2;
    const double cpuBefore = cpuSeconds();
    writing.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--write"), path, QString::number(perWrite), QString::number(perSecond),
                   QString::number(seconds), QString::number(start, 'f', 9), QString::number(46100.0, 'f', 1)});
    while (writing.state() != QProcess::NotRunning || monotonicSeconds() < start + seconds)
        Viewer::settle(100);
    const double cpu = cpuSeconds() - cpuBefore;
    const double wall = monotonicSeconds() - (start - 0.2);
    const std::size_t expected = std::size_t(points) + std::size_t(std::lround(seconds * perSecond));
    const double end = monotonicSeconds();
    while (viewer.chart().series().size() < expected && monotonicSeconds() < end + 5)
        Viewer::settle(5);
    Viewer::settle(300);
    std::sort(delays.begin(), delays.end());
    std::printf("writer of %d lines a second, %2d a write, %.0f s, %d points loaded: viewer CPU %.1f %% of a core "
                "(goal <= 10), %zu draws, a line drawn after %.0f ms at most, median %.0f ms (goal <= 200); "
                "%zu of %zu points\n",
                perSecond, perWrite, seconds, points, 100.0 * cpu / wall, delays.size(), worst * 1e3,
                delays.empty() ? 0.0 : delays[delays.size() / 2] * 1e3, viewer.chart().series().size(), expected);
}

double appendedLineShown(int recordings)
{
    QTemporaryDir folder;
    QStringList paths;
    for (int f = 0; f < recordings; ++f) {
        paths << folder.filePath(QStringLiteral("r%1.rec").arg(f, 6, 10, QLatin1Char('0')));
        writeLines(paths.back(), 20, 46000.0 + f);
    }
    const QString path = paths.back();
    Viewer viewer(folder.path());
    // All of them loaded, the newest last.
    viewer.window.LoadRawDataFiles(paths);
    viewer.setFollow(true);
    Viewer::settle(1200);
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const std::size_t before = viewer.chart().series().size();
        char line[64];
        const int length = std::snprintf(line, sizeof line, "%.8f\t1.5\r\n", 46000.0 + recordings + i / 86400.0);
        const double start = monotonicSeconds();
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0 || ::write(fd, line, std::size_t(length)) != length)
            std::abort();
        ::close(fd);
        double drawn = 0;
        QMetaObject::Connection connection =
            QObject::connect(&viewer.chart(), &QCustomPlot::afterReplot, &viewer.chart(), [&] {
                if (drawn == 0 && viewer.chart().series().size() > before)
                    drawn = monotonicSeconds();
            });
        while (drawn == 0 && monotonicSeconds() < start + 60)
            Viewer::settle(1);
        QObject::disconnect(connection);
        times.push_back(drawn - start);
        Viewer::settle(300);
    }
    std::sort(times.begin(), times.end());
    std::printf("%6d recordings: an appended line drawn after %.1f ms (median of %zu; slowest %.1f ms; goal <= 100)\n",
                recordings, times[times.size() / 2] * 1e3, times.size(), times.back() * 1e3);
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 8 && std::strcmp(argv[1], "--write") == 0)
        return writer(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atof(argv[5]), std::atof(argv[6]),
                      std::atof(argv[7]));
    // --quick: the third part with 1 000 and 10 000; --part=1, 2 or 3: that part alone.
    bool quick = false;
    int part = 0;
    for (int i = 1; i < argc; ++i) {
        quick = quick || std::strcmp(argv[i], "--quick") == 0;
        if (std::strncmp(argv[i], "--part=", 7) == 0)
            part = std::atoi(argv[i] + 7);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const common::RecordingMessageSink messages;   // a failed file must not open a box
    if (part == 0 || part == 1) {
        QTemporaryDir folder;
        turningFollowOn(folder);
    }
    if (part == 0 || part == 2) {
        QTemporaryDir folder;
        followingAWriter(folder, 1);
        followingAWriter(folder, 50);
    }
    if (part == 0 || part == 3) {
        const int small = quick ? 1000 : 10000;
        const double smallTime = appendedLineShown(small);
        const double largeTime = appendedLineShown(small * 10);
        std::printf("  appended line drawn, %d / %d recordings: %.2f (goal: about 1)\n", small * 10, small,
                    largeTime / smallTime);
    }
    for (const auto &message : messages.messages())
        std::printf("unexpected message: %s\n", qPrintable(message.text));
    return 0;
}
