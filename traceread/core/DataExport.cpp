#include "core/DataExport.h"

#include "core/RecNumberParser.h"

#include "common/core/WholeFileWriter.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <algorithm>
#include <string>
#include <thread>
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

} // namespace

namespace {

// The calendar date of a day count, "yyyy-MM-dd"; false outside the years 1 to 9999.
bool writeDate(std::int64_t dayCount, char *out)
{
    // Proleptic Gregorian, in eras of 400 years.
    const std::int64_t days = dayCount + kEpochFromMarchZero;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = std::int64_t(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    if (year < 1 || year > 9999)
        return false;
    const auto y = unsigned(year);
    twoDigits(out, y / 100);
    twoDigits(out + 2, y % 100);
    out[4] = '-';
    twoDigits(out + 5, month);
    out[7] = '-';
    twoDigits(out + 8, day);
    return true;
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
    // Recordings stay within a day for many points: its date is written once.
    thread_local std::int64_t lastDay = INT64_MIN;
    thread_local char lastDate[10];
    const auto dayCount = std::int64_t(whole);
    if (dayCount != lastDay) {
        if (!writeDate(dayCount, lastDate))
            return 0;
        lastDay = dayCount;
    }
    std::memcpy(out, lastDate, 10);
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

namespace {

// The text of one block of lines, kept from block to block: growing it
// zero-fills, so it only ever grows.
struct FormattedBlock
{
    std::string text;
    std::size_t bytes = 0;
    std::size_t points = 0;
};

// The lines of points [from, to) that lie in the range, into block.
void formatLines(const RawSeries &series, std::size_t from, std::size_t to, ExportFormat format,
                 const std::optional<ExportTimeRange> &range, FormattedBlock &block)
{
    constexpr std::size_t kLongestLine = 2 * 32 + 4;
    if (block.text.size() < (to - from) * kLongestLine)
        block.text.resize((to - from) * kLongestLine);
    char *const begin = block.text.data();
    char *line = begin;
    std::size_t points = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double time = series.times[i];
        const double signal = series.signalValues[i];
        if (range && !(time >= range->from && time <= range->to))
            continue;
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
        line += length;
        ++points;
    }
    block.bytes = std::size_t(line - begin);
    block.points = points;
}

} // namespace

ExportResult exportData(const RawSeries &series, const QString &path, ExportFormat format,
                        std::optional<ExportTimeRange> range, const ExportProgress &progress)
{
    ExportResult result;
    common::WholeFileWriter file(path);
    const auto fail = [&result, &file] {
        result.status = ExportResult::Status::Failed;
        result.error = file.errorString();
        result.points = 0;
        return result;
    };
    const auto cancel = [&result, &file] {
        file.discard();
        result.status = ExportResult::Status::Cancelled;
        result.points = 0;
        return result;
    };
    if (!file.open())
        return fail();
    if (format == ExportFormat::Csv && !file.write("Time,Signal\r\n"))
        return fail();

    // Writing numbers as text costs several times what writing the bytes
    // does: each core formats a block of its own while the blocks of the
    // round before are written, in order.
    constexpr std::size_t kBlock = std::size_t(1) << 16;
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    const std::size_t total = series.size();
    std::vector<FormattedBlock> rounds[2] = {std::vector<FormattedBlock>(workers),
                                             std::vector<FormattedBlock>(workers)};
    const auto writeBlocks = [&result, &file](const std::vector<FormattedBlock> &blocks, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) {
            if (!file.write(blocks[k].text.data(), qint64(blocks[k].bytes)))
                return false;
            result.points += blocks[k].points;
        }
        return true;
    };
    std::size_t waiting = 0;   // blocks of the round before, formatted and not yet written
    int current = 0;
    for (std::size_t at = 0; at < total; at += workers * kBlock) {
        if (progress && !progress(at, total))
            return cancel();
        std::vector<FormattedBlock> &blocks = rounds[current];
        std::vector<std::thread> formatters;
        for (std::size_t from = at; formatters.size() < workers && from < total; from += kBlock) {
            FormattedBlock &block = blocks[formatters.size()];
            formatters.emplace_back([&series, &range, &block, from, total, format] {
                formatLines(series, from, std::min(total, from + kBlock), format, range, block);
            });
        }
        const bool written = writeBlocks(rounds[1 - current], waiting);
        for (std::thread &formatter : formatters)
            formatter.join();
        if (!written)
            return fail();
        waiting = formatters.size();
        current = 1 - current;
    }
    if (!writeBlocks(rounds[1 - current], waiting))
        return fail();
    if (progress && !progress(total, total))
        return cancel();
    if (!file.commit())
        return fail();
    return result;
}
