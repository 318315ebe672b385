// Set-up editor files: CPU time and peak memory of Load on a large set-up
// file, of the configuration list and of the switch-box viewer on a large
// swb.ini. Each case runs in a child process of its own, so its peak resident
// memory is its own and not that of an earlier case; the time shown is the
// child's CPU time.
//
//   setup_file_bench
//
// Files: 10^6 sections of one key each (16 MB), and one line of 50 MB.
// Goal: every case peaks below 10 times the file's size (peak_per_file_byte);
// the configuration list alone holds one string per section.

#include "ResidentMemory.h"
#include "core/SetupFileLoader.h"
#include "core/SwitchBoxDefinitions.h"
#include "ui/TfrmSwb.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Files
{
    QTemporaryDir folder;
    QString manySections;
    QString oneLine;
    double manySectionsBytes = 0;
    double oneLineBytes = 0;
};

double writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
    return double(bytes.size());
}

const Files &files()
{
    static const Files *made = [] {
        auto *f = new Files;
        QByteArray text;
        text.reserve(16'100'000);
        char line[32];
        for (int i = 0; i < 1'000'000; ++i) {
            std::snprintf(line, sizeof line, "[S%06d]\r\nk=1\r\n", i);
            text += line;
        }
        // Found last, so every lookup goes through the whole file.
        text += "[Use]\r\nInstrument1=1\r\n[Instrument1]\r\nName=Line A\r\n";
        f->manySections = f->folder.filePath(QStringLiteral("many.ini"));
        f->manySectionsBytes = writeFile(f->manySections, text);

        f->oneLine = f->folder.filePath(QStringLiteral("oneline.ini"));
        f->oneLineBytes = writeFile(f->oneLine, "[A" + QByteArray(50'000'000, 'x') + "]");
        return f;
    }();
    return *made;
}

struct ChildFigures
{
    double cpuSeconds = 0;
    double peakGrowthBytes = 0;
};

double cpuSeconds(const rusage &usage)
{
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs `work` in a forked child: the CPU time it takes (the work runs on one
// thread; wall time on a shared machine mostly measures the neighbours), and
// its peak resident memory above what it started with.
ChildFigures runInChild(const std::function<void()> &work)
{
    int channel[2];
    if (pipe(channel) != 0)
        std::abort();
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const std::size_t before = residentBytes();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double cpuBefore = cpuSeconds(usage);
        work();
        getrusage(RUSAGE_SELF, &usage);
        ChildFigures figures;
        figures.cpuSeconds = cpuSeconds(usage) - cpuBefore;
        figures.peakGrowthBytes = double(usage.ru_maxrss) * 1024.0 - double(before);
        if (write(channel[1], &figures, sizeof figures) != sizeof figures)
            _exit(1);
        _exit(0);
    }
    close(channel[1]);
    ChildFigures figures;
    if (read(channel[0], &figures, sizeof figures) != sizeof figures)
        figures.cpuSeconds = -1;
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return figures;
}

void measure(benchmark::State &state, double fileBytes, const std::function<void()> &work)
{
    ChildFigures figures;
    for (auto _ : state) {
        figures = runInChild(work);
        if (figures.cpuSeconds < 0)
            state.SkipWithError("the child did not report");
        state.SetIterationTime(figures.cpuSeconds);
    }
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["peak_MB"] = figures.peakGrowthBytes / 1e6;
    state.counters["peak_per_file_byte"] = figures.peakGrowthBytes / fileBytes;
}

void LoadKeyFile(benchmark::State &state)
{
    const Files &f = files();
    measure(state, f.manySectionsBytes, [&] {
        rigsheet::SetupRecord record;
        rigsheet::SetupFileLoader::load(f.manySections, record, rigsheet::SetupLists{});
        benchmark::DoNotOptimize(record);
    });
}

void ConfigurationList(benchmark::State &state)
{
    const Files &f = files();
    measure(state, f.manySectionsBytes, [&] {
        const auto definitions = rigsheet::SwitchBoxDefinitions::read(f.manySections);
        const QStringList names = definitions.configurationNames();
        benchmark::DoNotOptimize(definitions.size(names.back()));
    });
}

void ViewerShown(benchmark::State &state, const QString &path, double bytes)
{
    measure(state, bytes, [&] {
        rigsheet::TfrmSwb viewer(nullptr, path);
        viewer.show();
        QApplication::processEvents();
        viewer.grab();
    });
}

void ViewerManySections(benchmark::State &state)
{
    ViewerShown(state, files().manySections, files().manySectionsBytes);
}

void ViewerOneLine(benchmark::State &state)
{
    ViewerShown(state, files().oneLine, files().oneLineBytes);
}

BENCHMARK(LoadKeyFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ConfigurationList)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ViewerManySections)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ViewerOneLine)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    files();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
