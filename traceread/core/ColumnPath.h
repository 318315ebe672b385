#pragma once

#include "core/PointSummary.h"
#include "core/RawSeries.h"

#include <QPointF>

#include <vector>

// Linear mapping from data to pixels: x = (time - xOrigin) * xScale + xOffset,
// y = (signal - yOrigin) * yScale + yOffset (the origins keep the precision
// of deep zooms into large day numbers). Pixel column c covers x in [c, c + 1); the
// visible columns are firstColumn..lastColumn, the visible rows
// topRow..bottomRow.
struct PixelMapping
{
    double xOrigin = 0.0;
    double xScale = 1.0;
    double xOffset = 0.0;
    double yOrigin = 0.0;
    double yScale = -1.0;
    double yOffset = 0.0;
    int firstColumn = 0;
    int lastColumn = 0;
    int topRow = 0;
    int bottomRow = 0;
};

// The series in data order, reduced per pixel column: consecutive points in
// one column become one run (first point, lowest and highest row, last
// point), so a one-point spike always shows in its column's span. Points out
// of time order simply start a new run in their own column (the line jumps
// back). Every point left (right) of the view counts as one column just
// outside it; the line then leaves and re-enters the view exactly where the
// data do, so draw it clipped to the view. Non-finite points are skipped.
//
// Blocks of the summary that fall in one column, or wholly outside the view,
// are taken whole, so the cost follows the pixels, not the points, for data
// whose files are each in time order.
//
// Points in random order would make a run of nearly every point. So a column
// takes at most kRunsPerColumn runs (the two outside columns one per visible
// column, each a line across the view); further points there only widen the column's crowded
// span, drawn as one more run at the end. The line into such a stretch of
// crowded points and the line out of it stay the true ones; the lines
// between its points are left to the spans. Every column still shows the
// span of all its points.
//
// That still visits every point. Where the summary keeps time buckets for
// its blocks out of order and they are narrow enough here
// (BucketColumnSpans::levelFor), such a block is not visited point by point:
// its points between its first and its last step back in time make a
// crowded stretch, and each visible column's span takes in the buckets that
// touch it. A column's span then holds all of its own points and perhaps
// some up to BucketColumnSpans::kReach of a column beyond its edges. At
// deeper zooms the points are visited as above.
struct ColumnRun
{
    QPointF first;
    QPointF last;
    double x;      // the column's centre (a single point: its own x)
    double low;    // the span's rows, low <= high
    double high;
    bool joined;   // a line runs from the previous run's last point to first
};

inline constexpr int kRunsPerColumn = 2;

// Drawn as each run's span plus, where joined, a line from the previous run's
// last point to its first point.
std::vector<ColumnRun> buildColumnRuns(const RawSeries &series, const PointSummary &summary,
                                       const PixelMapping &mapping);

// The points the drawing passes through, run by run: first point, span ends,
// last point (consecutive repeats dropped).
std::vector<QPointF> buildColumnPath(const RawSeries &series, const PointSummary &summary,
                                     const PixelMapping &mapping);
