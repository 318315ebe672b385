#include "ui/CommandLineExport.h"

#include "core/RawDataLoader.h"
#include "ui/ChartPictureWriter.h"
#include "ui/RawDataChart.h"

#include "common/core/AppError.h"
#include "common/core/FileNameBytes.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

void tell(const QString &message)
{
    std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

// The load's reports, kept to be told at the end: nothing here to service or show.
class FailedRecordings final : public LoadObserver
{
public:
    void processEvents() override {}
    void fileStarted(const QString &) override {}
    void fileFailed(const QString &path) override { failed << unableToAccessMessage(path); }
    void progressChanged(int) override {}

    QStringList failed;
};

int writePicture(const ExportCommandLine &line, ChartPictureFormat format, RawSeries series)
{
    RawDataChart chart;
    chart.resize(line.size);
    chart.setZoomAnimation(false);
    chart.setSeries(std::move(series));
    if (line.range) {
        AxisRanges targets;
        for (Axis axis : kAllAxes)
            targets[axisIndex(axis)] = chart.model().range(axis);
        targets[axisIndex(Axis::Bottom)] = targets[axisIndex(Axis::Top)] = {line.range->from, line.range->to};
        chart.model().setZoomedRanges(targets);
        chart.redraw();
    }
    // As Save Chart As draws it: the print colours on white.
    for (ForegroundSetting setting : kForegroundSettings)
        chart.setForegroundColour(setting, Qt::black);
    writeChartPicture(chart, {line.output, format, line.size});
    return 0;
}

int writeData(const ExportCommandLine &line, ExportFormat format, const RawSeries &series)
{
    const ExportResult result = exportData(series, line.output, format, line.range);
    if (result.status != ExportResult::Status::Written) {
        tell(QStringLiteral("Unable to export the data to %1: %2").arg(QDir::toNativeSeparators(line.output), result.error));
        return 1;
    }
    return 0;
}

} // namespace

namespace CommandLineExport {

int run(int argc, char **argv)
{
    // No window is shown. On Linux the off-screen platform needs no display;
    // on Windows it has no fonts (its text would be boxes), while the
    // Windows platform, always there, shows nothing unless asked.
#ifdef Q_OS_WIN
    qputenv("QT_QPA_PLATFORM", "windows");
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    // Names of recordings that are no UTF-8 keep their bytes, as the viewer's do.
    return run(common::fileNameArguments(argc, argv));
}

int run(const QStringList &arguments)
{
    const auto parsed = ExportCommandLineParser::parse(arguments);
    if (const auto *wrong = std::get_if<ExportCommandLineError>(&parsed)) {
        tell(wrong->message);
        tell(ExportCommandLineParser::usage());
        return 2;
    }
    const ExportCommandLine &line = std::get<ExportCommandLine>(parsed);
    for (const QString &recording : line.recordings) {
        if (!common::isRegularFile(recording)) {
            tell(QStringLiteral("File name: \"%1\" Does not exists.").arg(common::shownFileName(recording)));
            return 1;
        }
    }
    FailedRecordings observer;
    RawSeries series = loadRawDataFiles(line.recordings, observer);
    if (!observer.failed.isEmpty()) {
        tell(observer.failed.join(QLatin1Char('\n')));
        return 1;
    }
    try {
        if (const auto *picture = std::get_if<ChartPictureFormat>(&line.format))
            return writePicture(line, *picture, std::move(series));
        return writeData(line, std::get<ExportFormat>(line.format), series);
    } catch (const common::AppError &e) {
        tell(e.message());
        return 1;
    }
}

} // namespace CommandLineExport
