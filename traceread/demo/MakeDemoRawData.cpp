// Demo raw data for the viewer: mercury peaks on a drifting baseline, as the
// analysers record them. The same shapes on every machine; the recordings are
// placed in the days up to a reference day, whose morning session ends at
// noon. By default that is the day of the build, or the day before when the
// build runs in the morning, so that the viewer opens on recent work that
// has already happened.
//
//   traceread_demo_data write <folder> [yyyy-mm-dd]   writes the demo files and dates them
//   traceread_demo_data stamp <folder>                dates every *.rec file in <folder> by its last point
//
// The build writes them beside the executable. Each file is named and dated
// by its recording: the name by its start, the file time by its last point.

#include "core/DateTimeAxisLabels.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kSecond = 1.0 / 86400.0;

// A small fixed generator: results do not depend on the standard library.
class Noise
{
public:
    explicit Noise(std::uint64_t seed) : m_state(seed) {}
    double uniform()   // [0, 1)
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(m_state >> 11) * (1.0 / 9007199254740992.0);
    }
    double gaussian()
    {
        const double u = std::max(uniform(), 1e-12);
        const double v = uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    std::uint64_t m_state;
};

// A sample's mercury passing the cell: quick rise, slower tail.
double peak(double secondsSinceInjection, double height, double riseSeconds)
{
    if (secondsSinceInjection <= 0)
        return 0;
    const double x = secondsSinceInjection / riseSeconds;
    return height * std::pow(x, 3) * std::exp(3 * (1 - x));
}

struct Injection {
    double atSecond;
    double height;
};

struct Recording {
    double startDay;
    double seconds;           // length
    std::size_t points;
    double baseline;          // volts
    double driftPerHour;
    double noise;
    double riseSeconds;
    std::vector<Injection> injections;
    std::vector<std::size_t> spikes;   // single-point disturbances, by point index
    const char *format;       // time, signal
    const char *lineEnd;
    std::uint64_t seed;
};

std::vector<Injection> everyFewMinutes(double firstSecond, double everySeconds, double untilSecond, double meanHeight,
                                       std::uint64_t seed)
{
    Noise noise(seed);
    std::vector<Injection> injections;
    for (double at = firstSecond; at < untilSecond; at += everySeconds)
        injections.push_back({at, meanHeight * (0.35 + 1.3 * noise.uniform())});
    return injections;
}

// The recordings, the last ones on the reference day (a day number at midnight).
std::vector<Recording> recordings(double day)
{
    std::vector<Recording> list;
    // A whole day of continuous air monitoring: one point every 0.432 s.
    list.push_back({day - 1, 86400, 200000, 0.052, 0.0008, 0.0012, 9,
                    everyFewMinutes(300, 1200, 86400, 0.45, 7), {31234, 118000, 164321},
                    "%.8f\t%.5f\n", "", 1});
    // Calibration with five standards, each twice.
    {
        std::vector<Injection> standards;
        const double heights[] = {0.0, 0.18, 0.37, 0.91, 1.84};
        double at = 30;
        for (double h : heights) {
            standards.push_back({at, h});
            standards.push_back({at + 70, h * 1.012});
            at += 140;
        }
        list.push_back({day + 8.5 / 24, 720, 720, 0.048, 0.002, 0.0009, 7, standards,
                        {}, "%.10f %.6f", "\r\n", 2});
    }
    // Samples every three minutes for two and a half hours.
    list.push_back({day + 8.75 / 24, 9000, 9000, 0.049, 0.004, 0.0011, 8,
                    everyFewMinutes(60, 180, 8900, 0.6, 3), {4321}, "%.10f\t%.6f", "\r\n", 3});
    // Blank check: four minutes, two points a second, hardly any mercury.
    list.push_back({day + 11.5 / 24, 240, 480, 0.047, 0.0, 0.0008, 6,
                    {{40, 0.004}, {120, 0.003}, {200, 0.005}}, {}, "%.10f\t%.6f", "\n", 4});
    // An afternoon run, written in exponent form with blanks.
    list.push_back({day - 3 + 14.0 / 24, 21600, 10800, 0.055, -0.003, 0.0014, 10,
                    everyFewMinutes(120, 600, 21500, 0.9, 5), {}, " %.14E   %.14E", "\r\n", 5});
    return list;
}

// A day number is the wall-clock date and time where it was recorded: its
// date and time fields, in local time. (Elapsed time added to local midnight
// of 1899 would carry that year's offset from UTC and miss summer time.)
QDateTime fromDayNumber(double day)
{
    return QDateTime(DateTimeAxisLabels::dateOf(day), DateTimeAxisLabels::timeOf(day));
}

// "Hg_<yyyyMMdd>_<HHmm>.rec", from the recording's start.
QString nameOf(const Recording &r)
{
    return fromDayNumber(r.startDay).toString(QStringLiteral("'Hg_'yyyyMMdd'_'HHmm'.rec'"));
}

bool write(const Recording &r, const QString &folder)
{
    Noise noise(r.seed);
    std::string text;
    char line[128];
    const double step = r.seconds / static_cast<double>(r.points);
    std::size_t nextSpike = 0;
    for (std::size_t i = 0; i < r.points; ++i) {
        const double second = static_cast<double>(i) * step;
        double signal = r.baseline + r.driftPerHour * second / 3600.0
                        + 0.003 * std::sin(second / 5400.0) + r.noise * noise.gaussian();
        for (const Injection &injection : r.injections)
            signal += peak(second - injection.atSecond, injection.height, r.riseSeconds);
        if (nextSpike < r.spikes.size() && r.spikes[nextSpike] == i) {
            signal += 0.8 + 0.4 * noise.uniform();
            ++nextSpike;
        }
        const double day = r.startDay + second * kSecond;
        int n = std::snprintf(line, sizeof line, r.format, day, signal);
        n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%s", r.lineEnd);
        text.append(line, static_cast<std::size_t>(n));
    }
    QFile file(QDir(folder).filePath(nameOf(r)));
    return file.open(QIODevice::WriteOnly) && file.write(text.data(), qint64(text.size())) == qint64(text.size());
}

// Dates a file by the time of its last point, as the instrument leaves it.
bool stamp(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    qsizetype end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    const qsizetype lineStart = text.lastIndexOf('\n', end - 1) + 1;
    bool ok = false;
    const double day = text.mid(lineStart, end - lineStart).simplified().split(' ').value(0).toDouble(&ok);
    return ok && file.setFileTime(fromDayNumber(day), QFileDevice::FileModificationTime);
}

bool stampFolder(const QString &folder)
{
    bool ok = true;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.rec")}, QDir::Files))
        ok = stamp(dir.filePath(name)) && ok;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    const bool writing = command == "write" && (argc == 3 || argc == 4);
    if (!writing && !(command == "stamp" && argc == 3)) {
        std::fprintf(stderr, "usage: %s write <folder> [yyyy-mm-dd] | stamp <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QFile::decodeName(argv[2]);
    if (writing) {
        const QDateTime now = QDateTime::currentDateTime();
        const QDate recent = now.time().hour() >= 12 ? now.date() : now.date().addDays(-1);
        const QDate day = argc == 4 ? QDate::fromString(QString::fromLatin1(argv[3]), Qt::ISODate) : recent;
        if (!day.isValid()) {
            std::fprintf(stderr, "not a date: %s\n", argv[3]);
            return 2;
        }
        if (!QDir().mkpath(folder))
            return 1;
        for (const Recording &r : recordings(DateTimeAxisLabels::dayNumberOf(day))) {
            if (!write(r, folder)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(nameOf(r)));
                return 1;
            }
        }
    }
    if (!stampFolder(folder)) {
        std::fprintf(stderr, "cannot date the files in %s\n", argv[2]);
        return 1;
    }
    return 0;
}
