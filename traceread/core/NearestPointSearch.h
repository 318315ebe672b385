#pragma once

#include "core/ColumnPath.h"
#include "core/PointSummary.h"
#include "core/RawSeries.h"

#include <QPointF>

#include <cstddef>
#include <optional>

// The point of the series drawn nearest a pixel, by distance in pixels,
// among the finite points that lie in the view (mapping's columns and rows).
// Nothing when the view holds no such point. Of points equally near, the one
// first in data order.
//
// The summary's blocks bound where their points lie, so blocks that cannot
// beat the nearest point found so far are passed over whole: for points in
// time order the search visits a few blocks per level, O(log n). Points out
// of time order make blocks as wide as the data; those are scanned point by
// point, times first.
std::optional<std::size_t> nearestPoint(const RawSeries &series, const PointSummary &summary,
                                        const PixelMapping &mapping, QPointF pixel);
