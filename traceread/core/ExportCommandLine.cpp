/*
 * Recognises an export request among the program's arguments and turns it into an
 * ExportCommandLine, or into an error with a message for the user. asksForExport only looks for
 * the option; parse does the full check, reading the arguments in one pass and then testing what
 * depends on several of them. The kind of output follows from the file name's ending, and the
 * first problem found ends the parse.
 */
#include "core/ExportCommandLine.h"

#include "core/DateTimeAxisLabels.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace ExportCommandLineParser {

namespace {

const QString kExport = QStringLiteral("--export");
const QString kSize = QStringLiteral("--size");
const QString kRange = QStringLiteral("--range");

ExportCommandLineError error(const QString &message)
{
    return {message};
}

std::optional<QSize> parseSize(const QString &text)
{
    // Five digits at most, so toInt cannot overflow on either side.
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    // A size that boundedSize would change is refused rather than adjusted.
    if (ChartPicture::boundedSize(size) != size)
        return std::nullopt;
    return size;
}

std::optional<std::variant<ChartPictureFormat, ExportFormat>> formatOf(const QString &path)
{
    if (const std::optional<ChartPictureFormat> picture = ChartPicture::formatOfPath(path))
        return *picture;
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".csv")))
        return ExportFormat::Csv;
    if (lower.endsWith(QLatin1String(".rec")))
        return ExportFormat::Rec;
    return std::nullopt;
}

} // namespace

bool asksForExport(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            return false;
        // Both spellings count, --export FILE and --export=FILE; a longer name such as --exports
        // does not match.
        if (argument == kExport || argument.startsWith(kExport + QLatin1Char('=')))
            return true;
    }
    return false;
}

bool asksForExport(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return asksForExport(arguments);
}

std::optional<double> parseTime(const QString &text)
{
    bool number = false;
    const double day = text.toDouble(&number);   // the C locale's point, as in recordings
    if (number)
        return std::isfinite(day) ? std::optional(day) : std::nullopt;
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // The fraction is padded on the right, so .5 means 500 ms and not 5; without a fraction the
    // text becomes 000. Missing seconds likewise read as zero.
    const QString fraction = match.captured(7).leftJustified(3, QLatin1Char('0'));
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
                     fraction.toInt());
    // The pattern checks only digits and separators; a date such as 30 February or an hour of 25
    // is caught here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return DateTimeAxisLabels::dayNumberOf(date, time);
}

QString synopsis()
{
    return QStringLiteral("traceread --export FILE.{png,pdf,svg,csv,rec} [--size WxH] [--range FROM,TO] RECORDING...");
}

QString usage()
{
    return QStringLiteral("Usage: ") + synopsis();
}

// Expects the arguments without the program name, which would otherwise be taken as a recording.
// Options and recordings may be mixed in any order, and after a bare -- every argument is a
// recording, even one that begins with dashes.
std::variant<ExportCommandLine, ExportCommandLineError> parse(const QStringList &arguments)
{
    ExportCommandLine line;
    std::optional<QString> output;
    std::optional<QSize> size;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
            line.recordings << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // Only the first equals sign separates name and value, so a file name may contain more of
        // them.
        const QString name = equals < 0 ? argument : argument.left(equals);
        if (name != kExport && name != kSize && name != kRange)
            return error(QStringLiteral("Unknown option %1.").arg(name));
        QString value;
        if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as the value whatever it looks like, so --range -2,5
            // works with a negative day number. Advancing i keeps it from being read again as a
            // recording.
            value = arguments[++i];
        } else {
            return error(QStringLiteral("%1 needs a value.").arg(name));
        }
        if (name == kExport) {
            // A second --export is an error, whereas a repeated --size or --range replaces the
            // earlier one.
            if (output)
                return error(QStringLiteral("Only one --export file may be given."));
            output = value;
        } else if (name == kSize) {
            size = parseSize(value);
            if (!size)
                return error(QStringLiteral("--size takes WIDTHxHEIGHT in pixels, each from %1 to %2: %3")
                                 .arg(ChartPicture::kMinimumSide)
                                 .arg(ChartPicture::kMaximumSide)
                                 .arg(value));
        } else {
            const QStringList ends = value.split(QLatin1Char(','));
            std::optional<double> from, to;
            if (ends.size() == 2) {
                from = parseTime(ends[0].trimmed());
                to = parseTime(ends[1].trimmed());
            }
            // Without exactly one comma both ends stay unset, so a wrong count and an unreadable
            // time share this message. A decimal comma fails too: 1,5,2 splits into three parts.
            if (!from || !to)
                return error(QStringLiteral("--range takes FROM,TO, each a day number or a date-time such as "
                                            "2024-03-05T12:00:00: %1")
                                 .arg(value));
            // Equal ends pass: the range includes both, so it then selects the points at that one
            // time.
            if (*from > *to)
                return error(QStringLiteral("--range must not end before it begins: %1").arg(value));
            line.range = ExportTimeRange{*from, *to};
        }
    }
    if (!output || output->isEmpty())
        return error(QStringLiteral("--export needs the file to write."));
    const auto format = formatOf(*output);
    if (!format)
        return error(QStringLiteral("The file to write must end in .png, .pdf, .svg, .csv or .rec: %1").arg(*output));
    // This can only be tested after the loop, because --size may come before --export.
    if (size && std::holds_alternative<ExportFormat>(*format))
        return error(QStringLiteral("--size is for pictures only."));
    if (line.recordings.isEmpty())
        return error(QStringLiteral("No recording to export."));
    line.output = *output;
    line.format = *format;
    if (size)
        line.size = *size;
    return line;
}

} // namespace ExportCommandLineParser
