#pragma once

#include "core/RawSeries.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

// Writing the points of the series to a file for other programs, or as a
// raw data recording the viewer reads back.
enum class ExportFormat {
    Csv,   // header "Time,Signal"; local date-time "yyyy-MM-ddTHH:mm:ss.zzz"; signal
    Rec,   // one "time<tab>signal" line per point, CR LF
};

// The times to export, both ends included; nothing means all points.
struct ExportTimeRange
{
    double from = 0.0;
    double to = 0.0;
};

struct ExportResult
{
    enum class Status { Written, Cancelled, Failed };
    Status status = Status::Written;
    std::size_t points = 0;
    QString error;   // why it failed, for the operator
};

// Told the points written so far out of the total now and then; false cancels.
using ExportProgress = std::function<bool(std::size_t written, std::size_t total)>;

// Writes the points of the range in data order. Numbers are written with the
// fewest digits that read back to the same double: in CSV as any correct
// reader reads them, in a recording as the viewer's own reader does (80-bit
// extended, then double). A CSV time no calendar date stands for (outside
// the years 1 to 9999) is left empty. The file is written as
// common::WholeFileWriter writes: it takes its name only when complete, so a
// cancelled or failed export leaves no file and an existing file stays as it
// was; a failure gives the system's reason.
ExportResult exportData(const RawSeries &series, const QString &path, ExportFormat format,
                        std::optional<ExportTimeRange> range, const ExportProgress &progress = {});

// Text of single values, as exportData writes them.
std::size_t writeCsvDateTime(double dayNumber, char *out);   // out: room for 24 characters
std::size_t writeRecNumber(double value, char *out);         // out: room for 32 characters
