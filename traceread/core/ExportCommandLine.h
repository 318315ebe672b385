#pragma once

#include "core/ChartPicture.h"
#include "core/DataExport.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// traceread --export FILE [--size WxH] [--range FROM,TO] RECORDING...
//
// Writes what loading the recordings (in that order) and then Save Chart As
// or Export Data As would write, told apart by FILE's ending: .png, .pdf,
// .svg a picture of the chart (--size in pixels, default kDefaultSize), .csv
// or .rec the points. --range keeps to the times FROM to TO, both included:
// the picture's time axis, or the points written (all of them without it).
// A time is a day number (45356.5) or a local date-time
// (2024-03-05T12:00:00, seconds and milliseconds optional).
struct ExportCommandLine
{
    static constexpr QSize kDefaultSize{1200, 700};

    QString output;
    std::variant<ChartPictureFormat, ExportFormat> format;
    QSize size = kDefaultSize;
    std::optional<ExportTimeRange> range;
    QStringList recordings;
};

// What is wrong with a command line, for the operator.
struct ExportCommandLineError
{
    QString message;
};

namespace ExportCommandLineParser {

// Whether the arguments (without the program's name) ask for an export.
bool asksForExport(const QStringList &arguments);
// The same for main's arguments, before any application object.
bool asksForExport(int argc, char **argv);

// The arguments without the program's name. Options may also be written
// --option=value; "--" ends them.
std::variant<ExportCommandLine, ExportCommandLineError> parse(const QStringList &arguments);

// A time as --range takes it; nothing for other text.
std::optional<double> parseTime(const QString &text);

// "traceread --export FILE.{png,pdf,svg,csv,rec} [--size WxH] [--range FROM,TO] RECORDING..."
QString synopsis();
// "Usage: " and the synopsis.
QString usage();

} // namespace ExportCommandLineParser
