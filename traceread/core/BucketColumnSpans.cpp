/*
 * Turns time buckets into the vertical pixel range each column has to cover. levelFor picks a
 * bucket level narrow enough for the current scale, and widen then maps the buckets of that level
 * near the view to columns and stretches their row spans.
 */
#include "core/BucketColumnSpans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

std::optional<std::size_t> BucketColumnSpans::levelFor(const TimeBuckets &buckets, const PixelMapping &mapping)
{
    for (std::size_t level = buckets.levels().size(); level-- > 0;) {
        // The slack counts on both sides: a width of 10 with a slack of 1 at 0.5 pixels per unit
        // spans 6 pixels.
        if ((buckets.bucketWidth(level) + 2.0 * buckets.slack()) * mapping.xScale <= kReach)
            return level;
    }
    return std::nullopt;
}

BucketColumnSpans::BucketColumnSpans(const TimeBuckets &buckets, const PixelMapping &mapping, std::size_t level)
    : m_buckets(buckets), m_map(mapping), m_level(level)
{
}

std::ptrdiff_t BucketColumnSpans::columnIndex(double x) const
{
    // Written as a negation so that NaN also lands here.
    if (!(x >= m_map.firstColumn))
        return -1;
    if (x >= double(m_map.lastColumn) + 1.0)
        return columnCount();
    // The same floor as the path's own columns.
    const double c = x >= 0.0 ? double(std::int64_t(x)) : std::floor(x);
    // With firstColumn 10, an x of 12.7 floors to 12 and gives index 2.
    return std::min(std::ptrdiff_t(c - m_map.firstColumn), columnCount() - 1);
}

void BucketColumnSpans::widen(std::span<RowSpan> spans) const
{
    const std::vector<TimeBuckets::Span> &level = m_buckets.levels()[m_level];
    // Inverts the pixel mapping to get the times at the view's left and right edges.
    const double from = m_map.xOrigin + (m_map.firstColumn - m_map.xOffset) / m_map.xScale;
    const double to = m_map.xOrigin + (m_map.lastColumn + 1.0 - m_map.xOffset) / m_map.xScale;
    // One more bucket each side: their slack may reach into the view.
    const std::size_t first = std::max<std::size_t>(m_buckets.bucketOf(m_level, from), 1) - 1;
    // Both ends are clamped: for bucket 0 the line above gives max(0, 1) - 1 = 0 without unsigned
    // wrap-around, and the level must not be empty here.
    const std::size_t last = std::min(m_buckets.bucketOf(m_level, to) + 1, level.size() - 1);
    for (std::size_t b = first; b <= last; ++b) {
        const TimeBuckets::Span &span = level[b];
        // Low above high marks a bucket without values.
        if (span.low > span.high)
            continue;
        const double yA = pixelY(span.low);
        const double yB = pixelY(span.high);
        const std::ptrdiff_t begin = columnIndex(pixelX(m_buckets.bucketBegin(m_level, b)));
        const std::ptrdiff_t end = columnIndex(pixelX(m_buckets.bucketEnd(m_level, b)));
        // A bucket wholly left of the view has end -1 and one wholly right begins at
        // columnCount(), so neither enters the loop. spans needs columnCount() elements.
        for (std::ptrdiff_t c = std::max<std::ptrdiff_t>(begin, 0); c <= std::min(end, columnCount() - 1); ++c)
            spans[std::size_t(c)].include(std::min(yA, yB), std::max(yA, yB));
    }
}
