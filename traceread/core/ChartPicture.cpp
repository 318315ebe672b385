/*
 * Maps picture formats to file suffixes and dialog filters and back through one table, so a filter
 * text offered to a dialog is recognised when it returns. A build without SVG support leaves that
 * row out of the filters, while lookups by path or format still search the whole table.
 */
#include "core/ChartPicture.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <array>

namespace ChartPicture {

namespace {

struct Kind
{
    ChartPictureFormat format;
    const char *suffix;
    const char *filter;
};

constexpr std::array<Kind, 3> kKinds{{
    {ChartPictureFormat::Png, "png", "PNG image (*.png)"},
    {ChartPictureFormat::Pdf, "pdf", "PDF document (*.pdf)"},
    {ChartPictureFormat::Svg, "svg", "SVG drawing (*.svg)"},
}};

// A build without Qt's SVG module writes no SVG drawings: its dialog offers none.
constexpr bool offered(const Kind &kind)
{
#ifdef WITHOUT_QT_SVG
    return kind.format != ChartPictureFormat::Svg;
#else
    (void)kind;
    return true;
#endif
}

// Every ChartPictureFormat needs its row in kKinds, since the search result is dereferenced
// without a test for the end.
const Kind &kindOf(ChartPictureFormat format)
{
    return *std::find_if(kKinds.begin(), kKinds.end(), [format](const Kind &k) { return k.format == format; });
}

} // namespace

QString fileFilter()
{
    QStringList filters;
    for (const Kind &kind : kKinds) {
        if (offered(kind))
            filters << QLatin1String(kind.filter);
    }
    return filters.join(QLatin1String(";;"));
}

std::optional<ChartPictureFormat> formatOfFilter(const QString &filter)
{
    for (const Kind &kind : kKinds) {
        if (offered(kind) && filter == QLatin1String(kind.filter))
            return kind.format;
    }
    return std::nullopt;
}

std::optional<ChartPictureFormat> formatOfPath(const QString &path)
{
    // suffix() is the text after the last dot, so run.12.png counts as png.
    const QString suffix = QFileInfo(path).suffix();
    for (const Kind &kind : kKinds) {
        if (suffix.compare(QLatin1String(kind.suffix), Qt::CaseInsensitive) == 0)
            return kind.format;
    }
    return std::nullopt;
}

QString suffixOf(ChartPictureFormat format)
{
    return QLatin1String(kindOf(format).suffix);
}

QString filterOf(ChartPictureFormat format)
{
    return QLatin1String(kindOf(format).filter);
}

QString pathWithSuffix(const QString &path, ChartPictureFormat format)
{
    // An ending of another format is kept: run.pdf asked for as Png becomes run.pdf.png, while
    // run.PNG stays.
    if (formatOfPath(path) == format)
        return path;
    return path + QLatin1Char('.') + QLatin1String(kindOf(format).suffix);
}

QSize boundedSize(const QSize &size)
{
    // Each side is bounded alone, so proportions can change: 10000 x 4000 becomes 8000 x 4000.
    return {std::clamp(size.width(), kMinimumSide, kMaximumSide), std::clamp(size.height(), kMinimumSide, kMaximumSide)};
}

} // namespace ChartPicture
