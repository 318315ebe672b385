// The viewer's file list on a RawData folder of many recordings (20 lines
// each, one every two hours, dated by their last line), in the real window
// (offscreen):
//
//   file_list_bench [count] [folder]
//
// count defaults to 100 000; a folder given is filled once and kept, so that
// later runs skip making the files. Prints, all measured in the same run:
//  1. start to the filled list (the window made, shown, every file listed and
//     drawn) against `ls -l` of the folder (goal <= 1.5), the time until the
//     window shows, and the longest the window stopped answering while the
//     list filled (its event loop checked every millisecond);
//  2. resident memory per listed file (goal <= 500 bytes): the viewer on the
//     folder against the viewer on an empty folder, each in a process of its
//     own;
//  3. a new recording written while Follow is on, until it is listed: the
//     median and slowest of ten, at count files and at 1 000 (goal <= 100 ms
//     whatever the folder's size).
// Linux only: reads /proc/self/statm.

#include "ResidentMemory.h"
#include "common/RecordingMessageSink.h"
#include "ui/RawDataFileList.h"
#include "ui/TfrmRawTracereader.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLines = 20;
constexpr int kNewFiles = 10;
constexpr int kSmallFolder = 1000;
// 1 January 2004, 00:00 UTC.
constexpr std::time_t kFirstRecording = 1072915200;
constexpr std::time_t kTwoHours = 2 * 3600;

void fail(const char *what)
{
    std::fprintf(stderr, "file_list_bench: %s\n", what);
    std::exit(1);
}

// One recording of kLines lines, named and dated by its start.
void writeRecording(const QString &folder, std::time_t start)
{
    std::tm local{};
    localtime_r(&start, &local);
    char name[64];
    std::strftime(name, sizeof name, "/Rec_%Y%m%d_%H%M%S.rec", &local);
    std::string text;
    char line[64];
    const double day = 25569.0 + double(start) / 86400.0;   // day number of the start
    for (int i = 0; i < kLines; ++i) {
        std::snprintf(line, sizeof line, "%.10f\t%.7f\r\n", day + i / 86400.0, 0.05 + 0.01 * std::sin(i / 7.0));
        text += line;
    }
    const std::string path = QFile::encodeName(folder).toStdString() + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size()))
        fail("cannot write a recording");
    const timespec times[2] = {{start + kLines, 0}, {start + kLines, 0}};
    ::futimens(fd, times);
    ::close(fd);
}

int fileCount(const QString &folder)
{
    return int(QDir(folder).entryList({QStringLiteral("*.rec")}, QDir::Files).size());
}

void fillFolder(const QString &folder, int count)
{
    if (fileCount(folder) == count)
        return;
    std::printf("writing %d recordings into %s ...\n", count, qPrintable(folder));
    std::fflush(stdout);
    for (int i = 0; i < count; ++i)
        writeRecording(folder, kFirstRecording + i * kTwoHours);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double secondsOfLs(const QString &folder)
{
    QElapsedTimer clock;
    clock.start();
    QProcess ls;
    ls.setStandardOutputFile(QProcess::nullDevice());
    ls.start(QStringLiteral("ls"), {QStringLiteral("-l"), folder});
    if (!ls.waitForFinished(600000) || ls.exitCode() != 0)
        fail("ls -l failed");
    return double(clock.nsecsElapsed()) / 1e9;
}

// The event loop's longest pause while it runs, checked every millisecond.
class PauseMeter
{
public:
    PauseMeter()
    {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceLast.nsecsElapsed());
            m_sinceLast.restart();
        });
        m_sinceLast.start();
        m_timer.start();
    }
    double longestSeconds() const { return double(std::max(m_longest, m_sinceLast.nsecsElapsed())) / 1e9; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    qint64 m_longest = 0;
};

int listedRows(const TfrmRawTracereader &window)
{
    return window.rawDataList()->model()->rowCount();
}

void runEventsUntil(const std::function<bool()> &done, const char *what)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        QApplication::processEvents(QEventLoop::AllEvents, 1);
        if (clock.elapsed() > 600000)
            fail(what);
    }
}

struct Start
{
    double shown = 0;    // seconds until the window showed
    double filled = 0;   // seconds until every file was listed and drawn
    double longestPause = 0;
};

// The window on the folder, from nothing to the list filled and drawn.
Start startOn(const QString &folder, int count, std::unique_ptr<TfrmRawTracereader> &window)
{
    Start start;
    QElapsedTimer clock;
    clock.start();
    window = std::make_unique<TfrmRawTracereader>(folder);
    window->resize(1200, 800);
    window->show();
    QApplication::processEvents();
    start.shown = double(clock.nsecsElapsed()) / 1e9;
    const PauseMeter pauses;
    runEventsUntil([&] { return listedRows(*window) == count; }, "the list never filled");
    window->rawDataList()->viewport()->repaint();
    start.filled = double(clock.nsecsElapsed()) / 1e9;
    start.longestPause = pauses.longestSeconds();
    return start;
}

constexpr const char *kResidentMode = "--resident-of-viewer";

// In a process of its own, so that nothing an earlier window left counts:
// the viewer on the folder, its list filled, with the memory freed since
// given back to the system.
double residentOfViewerOn(const QString &folder, int count)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(kResidentMode), QString::number(count), folder});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        fail("the viewer's resident memory could not be measured");
    return child.readAllStandardOutput().trimmed().toDouble();
}

int printResidentOfViewer(int count, const QString &folder)
{
    std::unique_ptr<TfrmRawTracereader> window;
    startOn(folder, count, window);
    QApplication::processEvents();
    ::malloc_trim(0);
    std::printf("%zu\n", residentBytes());
    return 0;
}

// Seconds from writing each new recording until the list shows it, Follow on.
std::vector<double> newRecordingLatencies(const QString &folder, int count)
{
    std::unique_ptr<TfrmRawTracereader> window;
    startOn(folder, count, window);
    QAction *follow = window->findChild<QAction *>(QStringLiteral("Follow1"));
    if (!follow)
        fail("no Follow command");
    follow->setChecked(true);
    QApplication::processEvents();
    std::vector<double> seconds;
    for (int i = 0; i < kNewFiles; ++i) {
        QElapsedTimer clock;
        clock.start();
        writeRecording(folder, kFirstRecording + (count + i) * kTwoHours);
        runEventsUntil([&] { return listedRows(*window) == count + i + 1; }, "a new recording was never listed");
        seconds.push_back(double(clock.nsecsElapsed()) / 1e9);
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 100)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    follow->setChecked(false);
    window.reset();
    // The new recordings go again, so that the folder can be used once more.
    for (int i = 0; i < kNewFiles; ++i) {
        const std::time_t start = kFirstRecording + (count + i) * kTwoHours;
        std::tm local{};
        localtime_r(&start, &local);
        char name[64];
        std::strftime(name, sizeof name, "/Rec_%Y%m%d_%H%M%S.rec", &local);
        QFile::remove(folder + QLatin1String(name));
    }
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const common::RecordingMessageSink messages;
    if (argc == 4 && std::strcmp(argv[1], kResidentMode) == 0)
        return printResidentOfViewer(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (count <= 0)
        fail("the count must be positive");
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.filePath(QStringLiteral("RawData"));
    QDir().mkpath(folder);
    fillFolder(folder, count);
    const QString small = temporary.filePath(QStringLiteral("Small"));
    const QString empty = temporary.filePath(QStringLiteral("Empty"));
    QDir().mkpath(small);
    QDir().mkpath(empty);
    fillFolder(small, kSmallFolder);

    secondsOfLs(folder);   // the folder's entries into the cache, for both
    std::vector<double> ls;
    std::vector<Start> starts;
    std::unique_ptr<TfrmRawTracereader> window;
    for (int run = 0; run < 3; ++run) {
        ls.push_back(secondsOfLs(folder));
        starts.push_back(startOn(folder, count, window));
        window.reset();
    }
    std::vector<double> shown, filled, pauses;
    for (const Start &s : starts) {
        shown.push_back(s.shown);
        filled.push_back(s.filled);
        pauses.push_back(s.longestPause);
    }
    std::printf("\n%d recordings of %d lines\n", count, kLines);
    std::printf("  ls -l of the folder: %.3f s (median of 3)\n", median(ls));
    std::printf("  start to the filled list: %.3f s, / ls -l: %.2f (goal <= 1.5)\n", median(filled),
                median(filled) / median(ls));
    std::printf("  window shown after %.3f s; longest pause of its event loop while the list filled: %.0f ms\n",
                median(shown), median(pauses) * 1e3);

    const double withoutFiles = residentOfViewerOn(empty, 0);
    const double withFiles = residentOfViewerOn(folder, count);
    std::printf("  resident memory per listed file: %.0f bytes (goal <= 500)\n", (withFiles - withoutFiles) / count);

    const std::vector<double> large = newRecordingLatencies(folder, count);
    const std::vector<double> few = newRecordingLatencies(small, kSmallFolder);
    std::printf("  a new recording listed, Follow on: median %.1f ms, slowest %.1f ms; in a folder of %d: "
                "median %.1f ms, slowest %.1f ms (goal <= 100 ms)\n",
                median(large) * 1e3, *std::max_element(large.begin(), large.end()) * 1e3, kSmallFolder,
                median(few) * 1e3, *std::max_element(few.begin(), few.end()) * 1e3);
    if (!messages.messages().isEmpty())
        std::printf("unexpected messages: %s\n", qPrintable(messages.messages().first().text));
    return 0;
}
