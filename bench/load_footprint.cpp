// Resident memory of loads in the real viewer window (offscreen):
//
//   load_footprint
//
// 1. Peak resident memory while loading 300 (and 3000) files of two lines,
//    against the empty viewer (goal for 300: within 40 MB).
// 2. Resident memory after loading one recording of 2 M points (56 MB), per
//    point (goal: <= 16.5 bytes), and the peak while it loads (goal: <= 20
//    bytes a point: the file is read in pieces, never whole).
// Linux only: reads /proc/self/status and resets the peak through
// /proc/self/clear_refs.

#include "ResidentMemory.h"
#include "common/RecordingMessageSink.h"
#include "ui/TfrmRawTracereader.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void resetPeak()
{
    if (!resetPeakResident())
        std::abort();
}

QStringList writeFiles(const QTemporaryDir &folder, const QString &prefix, int count, int lines)
{
    QStringList paths;
    char line[64];
    for (int f = 0; f < count; ++f) {
        std::string text;
        for (int i = 0; i < lines; ++i) {
            std::snprintf(line, sizeof line, "%.10f\t%.7f\r\n", 46000.0 + f + i / 86400.0,
                          0.05 + 0.01 * std::sin(i / 700.0));
            text += line;
        }
        const QString path = folder.filePath(prefix + QStringLiteral("%1.rec").arg(f, 5, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(text.data(), static_cast<qint64>(text.size()));
        paths << path;
    }
    return paths;
}

void peakOfSmallFiles(TfrmRawTracereader &window, const QTemporaryDir &folder, int count)
{
    const QStringList paths = writeFiles(folder, QStringLiteral("small%1-").arg(count), count, 2);
    const double empty = double(residentBytes());
    resetPeak();
    window.LoadRawDataFiles(paths);
    QApplication::processEvents();
    const double peak = double(peakResidentBytes());
    std::printf("%5d files of 2 lines: viewer %.1f MB before, peak %.1f MB, +%.1f MB%s\n", count, empty / 1e6,
                peak / 1e6, (peak - empty) / 1e6, count == 300 ? "  (goal: within 40 MB)" : "");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const common::RecordingMessageSink messages;   // a failed file must not open a box
    QTemporaryDir folder;
    TfrmRawTracereader window(folder.path());
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();

    peakOfSmallFiles(window, folder, 300);
    peakOfSmallFiles(window, folder, 3000);

    const int points = 2000000;
    const QStringList big = writeFiles(folder, QStringLiteral("big"), 1, points);
    window.LoadRawDataFiles(writeFiles(folder, QStringLiteral("one"), 1, 1));   // the series' old memory is gone
    QApplication::processEvents();
    const double before = double(residentBytes());
    resetPeak();
    window.LoadRawDataFiles(big);
    QApplication::processEvents();
    const double after = double(residentBytes());
    const double peak = double(peakResidentBytes());
    std::printf("one file of %d points: +%.1f MB resident after the load, %.1f bytes per point (goal: <= 16.5); "
                "peak while loading +%.1f MB, %.1f bytes per point (goal: <= 20)\n",
                points, (after - before) / 1e6, (after - before) / points, (peak - before) / 1e6,
                (peak - before) / points);
    if (!messages.messages().isEmpty())
        std::printf("unexpected messages: %s\n", qPrintable(messages.messages().first().text));
    return 0;
}
