#pragma once

#include "core/ColumnPath.h"
#include "core/RowSpan.h"
#include "core/TimeBuckets.h"

#include <cstddef>
#include <optional>
#include <span>

// The rows of the points held in time buckets, per visible pixel column,
// from the buckets alone: each bucket widens every column its time range
// touches. A column's span so takes in every such point of its own, and
// perhaps points up to kReach of a column beyond its edges; never further.
// The cost follows the buckets in view, not the points.
class BucketColumnSpans
{
public:
    static constexpr double kReach = 0.25;

    // The coarsest level whose buckets, slack included, are at most kReach
    // of a column wide in this mapping; nullopt without buckets, or when
    // zoomed in deeper than the finest level allows.
    static std::optional<std::size_t> levelFor(const TimeBuckets &buckets, const PixelMapping &mapping);

    // level from levelFor(); both must outlive this.
    BucketColumnSpans(const TimeBuckets &buckets, const PixelMapping &mapping, std::size_t level);

    // spans[i] belongs to column mapping.firstColumn + i, for every visible column.
    void widen(std::span<RowSpan> spans) const;

private:
    // Index into the spans: -1 left of the view, columnCount() right of it.
    std::ptrdiff_t columnIndex(double x) const;
    std::ptrdiff_t columnCount() const { return std::ptrdiff_t(m_map.lastColumn) - m_map.firstColumn + 1; }
    double pixelX(double t) const { return (t - m_map.xOrigin) * m_map.xScale + m_map.xOffset; }
    double pixelY(double s) const { return (s - m_map.yOrigin) * m_map.yScale + m_map.yOffset; }

    const TimeBuckets &m_buckets;
    const PixelMapping &m_map;
    std::size_t m_level;
};
