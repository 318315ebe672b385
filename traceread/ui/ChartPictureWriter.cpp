/*
 * Renders the chart into a memory buffer as PNG, PDF or SVG and then hands the bytes over to be
 * written as one file. The three writers differ in how they set up the paint device, but all draw
 * through drawOnWhite(). Each failure throws through fail(), and a drawing failure does so before
 * the target file is touched.
 */
#include "ui/ChartPictureWriter.h"

#include "common/core/AppError.h"
#include "common/core/WholeFileWriter.h"
#include "ui/PaperChart.h"
#include "ui/RawDataChart.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#ifndef WITHOUT_QT_SVG
#include <QSvgGenerator>
#endif

namespace {

// Both values go into one arg() call, so a path that itself contains "%2" is not expanded a second
// time.
[[noreturn]] void fail(const QString &path, const QString &cause)
{
    throw common::AppError(QStringLiteral("The chart could not be saved to %1: %2").arg(path, cause));
}

// The fill is needed because a new QImage holds uninitialised pixels. The last argument is the
// size in inches: if paperPixelsPerInch() were 96, 960 x 480 pixels would be 10 x 5 inches.
void drawOnWhite(RawDataChart &chart, QCPPainter &painter, const QSize &size, bool vectorized)
{
    painter.fillRect(QRect(QPoint(), size), Qt::white);
    painter.setMode(QCPPainter::pmVectorized, vectorized);
    const double dpi = paperPixelsPerInch();
    drawChartOnPaper(chart, painter, QRectF(QPointF(), QSizeF(size)), QSizeF(size) / dpi);
}

const QString kNotDrawn = QStringLiteral("the picture could not be drawn");

void writePng(RawDataChart &chart, const QSize &size, QBuffer &out, const QString &path)
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        fail(path, QStringLiteral("not enough memory for a picture of that size"));
    QCPPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawOnWhite(chart, painter, size, false);
    painter.end();
    if (!image.save(&out, "PNG"))
        fail(path, kNotDrawn);
}

void writePdf(RawDataChart &chart, const QString &title, const QSize &size, QBuffer &out, const QString &path)
{
    QPdfWriter writer(&out);
    writer.setResolution(paperPixelsPerInch());
    writer.setTitle(title);
    // Converts pixels to points so that the page is again `size` pixels at the writer's
    // resolution: at 96 per inch, 960 pixels become 720 points. ExactMatch prevents snapping to a
    // similar standard paper size.
    writer.setPageSize(QPageSize(QSizeF(size) * kPointsPerInch / paperPixelsPerInch(), QPageSize::Point, QString(),
                                 QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF());
    QCPPainter painter;
    if (!painter.begin(&writer))
        fail(path, kNotDrawn);
    drawOnWhite(chart, painter, size, true);
    painter.end();
}

void writeSvg(RawDataChart &chart, const QString &title, const QSize &size, QBuffer &out, const QString &path)
{
#ifdef WITHOUT_QT_SVG
    (void)chart, (void)title, (void)size, (void)out;
    fail(path, QStringLiteral("this build writes no SVG drawings"));
#else
    QSvgGenerator generator;
    generator.setOutputDevice(&out);
    generator.setSize(size);
    // With the view box equal to the size, one drawing unit is one pixel.
    generator.setViewBox(QRect(QPoint(), size));
    generator.setResolution(paperPixelsPerInch());
    generator.setTitle(title);
    QCPPainter painter;
    if (!painter.begin(&generator))
        fail(path, kNotDrawn);
    drawOnWhite(chart, painter, size, true);
    // The generator writes the document to the buffer only when painting ends, so this must come
    // before the buffer is closed.
    painter.end();
#endif
}

} // namespace

void writeChartPicture(RawDataChart &chart, const ChartPictureRequest &request)
{
    const QSize size = ChartPicture::boundedSize(request.size);
    const QString title = chart.titleLines().join(QLatin1Char(' '));
    // Drawn into memory first: the file is then written whole, every write checked.
    QByteArray picture;
    QBuffer out(&picture);
    out.open(QIODevice::WriteOnly);
    switch (request.format) {
    case ChartPictureFormat::Png: writePng(chart, size, out, request.path); break;
    case ChartPictureFormat::Pdf: writePdf(chart, title, size, out, request.path); break;
    case ChartPictureFormat::Svg: writeSvg(chart, title, size, out, request.path); break;
    }
    out.close();
    if (const QString reason = common::writeWholeFile(request.path, picture); !reason.isEmpty())
        fail(request.path, reason);
}
