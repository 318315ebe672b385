#pragma once

#include <QSize>
#include <QString>

#include <optional>

// A picture of the chart saved to a file: a PNG image, a PDF page or an SVG
// drawing of a chosen size, told apart by the file name's ending.
enum class ChartPictureFormat { Png, Pdf, Svg };

struct ChartPictureRequest
{
    QString path;
    ChartPictureFormat format = ChartPictureFormat::Png;
    QSize size;   // pixels; for PDF and SVG at the screen's pixels per inch
};

namespace ChartPicture {

inline constexpr int kMinimumSide = 50;
inline constexpr int kMaximumSide = 8000;

// "PNG image (*.png)", "PDF document (*.pdf)", "SVG drawing (*.svg)", joined
// by ";;" in that order, as file dialogs take them.
QString fileFilter();
// The format of a file dialog filter, or of a path by its ending (any letter
// case); nothing for other text.
std::optional<ChartPictureFormat> formatOfFilter(const QString &filter);
std::optional<ChartPictureFormat> formatOfPath(const QString &path);
// "png", "pdf" or "svg".
QString suffixOf(ChartPictureFormat format);
// The dialog filter of the format.
QString filterOf(ChartPictureFormat format);
// The path as it stands when it ends in the format's suffix, else with the
// suffix added ("run.12" becomes "run.12.png").
QString pathWithSuffix(const QString &path, ChartPictureFormat format);
// Each side brought into kMinimumSide to kMaximumSide.
QSize boundedSize(const QSize &size);

} // namespace ChartPicture
