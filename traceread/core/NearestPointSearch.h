#pragma once

#include "core/ColumnPath.h"
#include "core/PointSummary.h"
#include "core/RawSeries.h"

#include <QPointF>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The points of the summary's out-of-order leaves listed by the finest time
// bucket they fall in (PointSummary::timeBuckets()), made in one pass over
// those points (4 bytes each). Empty when the summary keeps no time buckets.
class OutOfOrderIndex
{
public:
    OutOfOrderIndex() = default;
    OutOfOrderIndex(const RawSeries &series, const PointSummary &summary);

    bool empty() const { return m_offsets.empty(); }
    std::size_t buckets() const { return m_offsets.empty() ? 0 : m_offsets.size() - 1; }
    // The points of finest bucket b: [begin, end) of indices().
    const std::uint32_t *begin(std::size_t b) const { return m_points.data() + m_offsets[b]; }
    const std::uint32_t *end(std::size_t b) const { return m_points.data() + m_offsets[b + 1]; }

private:
    std::vector<std::uint32_t> m_offsets;
    std::vector<std::uint32_t> m_points;
};

// The point of the series drawn nearest a pixel, by distance in pixels,
// among the finite points that lie in the view (mapping's columns and rows,
// and the edges just past them that the axes' ends map to).
// Nothing when the view holds no such point. Of points equally near, the one
// first in data order.
//
// The summary's blocks bound where their points lie, so blocks that cannot
// beat the nearest point found so far are passed over whole: for points in
// time order the search visits a few blocks per level, O(log n). Points out
// of time order make blocks as wide as the data: given the index of the
// same series and summary, their points are looked up from the time buckets
// nearest the pixel outwards; without it they are scanned point by point.
std::optional<std::size_t> nearestPoint(const RawSeries &series, const PointSummary &summary,
                                        const PixelMapping &mapping, QPointF pixel,
                                        const OutOfOrderIndex *index = nullptr);
