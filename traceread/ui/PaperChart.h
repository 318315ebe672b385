#pragma once

#include <QRectF>
#include <QSizeF>

class QCPPainter;
class RawDataChart;

// Draws the chart as paper gets it: the one drawing behind the print, the
// print preview and the saved pictures. Around the black plot area the page
// shows through (nothing is drawn there); the foreground is drawn in whatever
// colours the chart holds (black while printing).
//
// target is in the painter's coordinates and stands for targetInches on
// paper. The chart is laid out at paperPixelsPerInch() times detailScale (see
// PrintPageLayout::detailScale) and scaled onto target, so text and lines keep
// their size relative to the chart: preview, print and pictures agree. The
// chart measures its text for the screen, so the device must resolve fonts
// as the screen does: images and pixmaps do, printers made with
// QPrinter::ScreenResolution do, and PDF and SVG writers set to
// paperPixelsPerInch() do. The screen look comes back afterwards.
// Page sizes and printer geometry are in points, 72 to the inch.
inline constexpr double kPointsPerInch = 72.0;

// The screen's logical pixels per inch, at which the chart lays out its text.
int paperPixelsPerInch();

void drawChartOnPaper(RawDataChart &chart, QCPPainter &painter, const QRectF &target, const QSizeF &targetInches,
                      double detailScale = 1.0);
