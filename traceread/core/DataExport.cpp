#include "core/DataExport.h"

#include "core/RecNumberParser.h"

#include <QSaveFile>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::int64_t kMillisecondsPerDay = 86400000;
// 30 December 1899 counted from 1 March of year 0, as the calendar sum below counts.
constexpr std::int64_t kEpochFromMarchZero = 693899;

void twoDigits(char *out, unsigned value)
{
    out[0] = char('0' + value / 10);
    out[1] = char('0' + value % 10);
}

// Flushes the text to the file in large pieces.
class Output
{
public:
    explicit Output(QSaveFile &file) : m_file(file) { m_text.resize(kPiece + 256); }

    char *room() { return m_text.data() + m_used; }
    void advance(std::size_t bytes) { m_used += bytes; }
    bool flushIfFull() { return m_used < kPiece || flush(); }
    bool flush()
    {
        const bool ok = m_used == 0 || m_file.write(m_text.data(), qint64(m_used)) == qint64(m_used);
        m_used = 0;
        return ok;
    }

private:
    static constexpr std::size_t kPiece = std::size_t(1) << 20;
    QSaveFile &m_file;
    std::vector<char> m_text;
    std::size_t m_used = 0;
};

void append(Output &out, std::string_view text)
{
    std::memcpy(out.room(), text.data(), text.size());
    out.advance(text.size());
}

} // namespace

std::size_t writeCsvDateTime(double dayNumber, char *out)
{
    // As the viewer shows times: whole days, and the fraction counted forward
    // from midnight also before 1900 (-1.25 is 29 December 1899, 06:00).
    if (!std::isfinite(dayNumber) || std::abs(dayNumber) > 3.0e6)
        return 0;
    double whole = std::trunc(dayNumber);
    std::int64_t ms = std::llround(std::abs(dayNumber - whole) * double(kMillisecondsPerDay));
    if (ms >= kMillisecondsPerDay) {
        ms = 0;
        whole += 1.0;
    }
    // Civil date from the day count (proleptic Gregorian, eras of 400 years).
    const std::int64_t days = std::int64_t(whole) + kEpochFromMarchZero;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = std::int64_t(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    if (year < 1 || year > 9999)
        return 0;
    const auto y = unsigned(year);
    twoDigits(out, y / 100);
    twoDigits(out + 2, y % 100);
    out[4] = '-';
    twoDigits(out + 5, month);
    out[7] = '-';
    twoDigits(out + 8, day);
    out[10] = 'T';
    const auto t = unsigned(ms);
    twoDigits(out + 11, t / 3600000);
    out[13] = ':';
    twoDigits(out + 14, t / 60000 % 60);
    out[16] = ':';
    twoDigits(out + 17, t / 1000 % 60);
    out[19] = '.';
    out[20] = char('0' + t / 100 % 10);
    twoDigits(out + 21, t % 100);
    return 23;
}

std::size_t writeRecNumber(double value, char *out)
{
    // The shortest text gives the double back under one rounding; the reader
    // rounds twice (to extended, then to double), which now and then lands
    // on the neighbour: then more digits, until it reads back.
    auto written = std::to_chars(out, out + 32, value);
    double back = 0.0;
    for (int digits = 17; !(parseRecNumber({out, std::size_t(written.ptr - out)}, back) && back == value) &&
                          digits <= 25;
         ++digits)
        written = std::to_chars(out, out + 32, value, std::chars_format::general, digits);
    return std::size_t(written.ptr - out);
}

ExportResult exportData(const RawSeries &series, const QString &path, ExportFormat format,
                        std::optional<ExportTimeRange> range, const ExportProgress &progress)
{
    ExportResult result;
    const auto fail = [&result](const QString &why) {
        result.status = ExportResult::Status::Failed;
        result.error = why;
        result.points = 0;
        return result;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());

    Output out(file);
    if (format == ExportFormat::Csv)
        append(out, "Time,Signal\r\n");
    const std::size_t total = series.size();
    constexpr std::size_t kPointsPerReport = std::size_t(1) << 16;
    for (std::size_t i = 0; i < total; ++i) {
        if (i % kPointsPerReport == 0 && progress && !progress(i, total)) {
            file.cancelWriting();
            result.status = ExportResult::Status::Cancelled;
            result.points = 0;
            return result;
        }
        const double time = series.times[i];
        const double signal = series.signalValues[i];
        if (range && !(time >= range->from && time <= range->to))
            continue;
        char *line = out.room();
        std::size_t length = 0;
        if (format == ExportFormat::Csv) {
            length = writeCsvDateTime(time, line);
            line[length++] = ',';
            length += std::size_t(std::to_chars(line + length, line + length + 32, signal).ptr - (line + length));
        } else {
            // A recording holds no larger values; a series read from files never does.
            if (!(std::abs(time) <= kLargestRecValue && std::abs(signal) <= kLargestRecValue))
                continue;
            length = writeRecNumber(time, line);
            line[length++] = '\t';
            length += writeRecNumber(signal, line + length);
        }
        line[length++] = '\r';
        line[length++] = '\n';
        out.advance(length);
        ++result.points;
        if (!out.flushIfFull())
            return fail(file.errorString());
    }
    if (progress && !progress(total, total)) {
        file.cancelWriting();
        result.status = ExportResult::Status::Cancelled;
        result.points = 0;
        return result;
    }
    if (!out.flush() || !file.commit())
        return fail(file.errorString());
    return result;
}
