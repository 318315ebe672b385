#include "ui/ChartPictureWriter.h"

#include "common/core/AppError.h"
#include "ui/PaperChart.h"
#include "ui/RawDataChart.h"

#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#ifndef WITHOUT_QT_SVG
#include <QSvgGenerator>
#endif

namespace {

[[noreturn]] void fail(const QString &path, const QString &cause)
{
    throw common::AppError(QStringLiteral("The chart could not be saved to %1: %2").arg(path, cause));
}

void drawOnWhite(RawDataChart &chart, QCPPainter &painter, const QSize &size, bool vectorized)
{
    painter.fillRect(QRect(QPoint(), size), Qt::white);
    painter.setMode(QCPPainter::pmVectorized, vectorized);
    const double dpi = paperPixelsPerInch();
    drawChartOnPaper(chart, painter, QRectF(QPointF(), QSizeF(size)), QSizeF(size) / dpi);
}

void writePng(RawDataChart &chart, const QSize &size, QSaveFile &file)
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        fail(file.fileName(), QStringLiteral("not enough memory for a picture of that size"));
    QCPPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawOnWhite(chart, painter, size, false);
    painter.end();
    if (!image.save(&file, "PNG"))
        fail(file.fileName(), file.errorString());
}

void writePdf(RawDataChart &chart, const QString &title, const QSize &size, QSaveFile &file)
{
    QPdfWriter writer(&file);
    writer.setResolution(paperPixelsPerInch());
    writer.setTitle(title);
    writer.setPageSize(QPageSize(QSizeF(size) * kPointsPerInch / paperPixelsPerInch(), QPageSize::Point, QString(),
                                 QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF());
    QCPPainter painter;
    if (!painter.begin(&writer))
        fail(file.fileName(), file.errorString());
    drawOnWhite(chart, painter, size, true);
    painter.end();
}

void writeSvg(RawDataChart &chart, const QString &title, const QSize &size, QSaveFile &file)
{
#ifdef WITHOUT_QT_SVG
    (void)chart, (void)title, (void)size;
    fail(file.fileName(), QStringLiteral("this build writes no SVG drawings"));
#else
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(), size));
    generator.setResolution(paperPixelsPerInch());
    generator.setTitle(title);
    QCPPainter painter;
    if (!painter.begin(&generator))
        fail(file.fileName(), file.errorString());
    drawOnWhite(chart, painter, size, true);
    painter.end();
#endif
}

} // namespace

void writeChartPicture(RawDataChart &chart, const ChartPictureRequest &request)
{
    const QSize size = ChartPicture::boundedSize(request.size);
    const QString title = chart.titleLines().join(QLatin1Char(' '));
    QSaveFile file(request.path);
    if (!file.open(QIODevice::WriteOnly))
        fail(request.path, file.errorString());
    switch (request.format) {
    case ChartPictureFormat::Png: writePng(chart, size, file); break;
    case ChartPictureFormat::Pdf: writePdf(chart, title, size, file); break;
    case ChartPictureFormat::Svg: writeSvg(chart, title, size, file); break;
    }
    if (file.error() != QFileDevice::NoError || !file.commit())
        fail(request.path, file.errorString());
}
