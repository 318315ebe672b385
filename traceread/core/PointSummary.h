#pragma once

#include "core/ChartViewModel.h"
#include "core/MomentTree.h"
#include "core/RawSeries.h"
#include "core/TimeBuckets.h"

#include <cstddef>
#include <optional>
#include <vector>

// A min/max summary of the series in blocks of consecutive points (data
// order), in levels: level 0 covers kLeafSize points per block, each higher
// level kFanout blocks of the level below, up to a level of at most kFanout
// blocks. Built once per series; about 0.27 bytes per point.
//
// A block holding a non-finite value gets infinite bounds, so whoever walks
// the summary descends into it and deals with the single points.
//
// Points out of time order make blocks that span the whole time range, and a
// walk then visits every point. So a series with at least
// kMinimumOutOfOrderPoints points in leaves out of order (leaves whose times
// go back more than once) also gets those leaves' points gathered by time in
// timeBuckets(), one finest bucket per kPointsPerTimeBucket points of the
// series (about 0.14 bytes per point), and the blocks made of such leaves
// only are marked outOfOrder(). Fewer such points cost a walk less than the
// buckets would cost memory.
//
// A series whose points are all finite and in time order also keeps the sums
// of its signals in moments(), for the figures of any time range: made at the
// first figures asked for (one pass, about 6 ns a point), then kept up by
// append(); about 0.13 bytes a point more. Any other series has none
// (figures then take the series' TimeOrderIndex).
class PointSummary
{
public:
    static constexpr std::size_t kLeafSize = 128;
    static constexpr std::size_t kFanout = 16;
    static constexpr std::size_t kMinimumOutOfOrderPoints = std::size_t(1) << 18;
    static constexpr std::size_t kPointsPerTimeBucket = 128;

    struct Block
    {
        double timeMinimum;
        double timeMaximum;
        double signalMinimum;
        double signalMaximum;
    };

    PointSummary() = default;
    explicit PointSummary(const RawSeries &series);

    // Takes in the points the series gained at its end since the summary was
    // made (the earlier points unchanged), at a cost that follows the points
    // added, not the series. The leaf the new points join, and the new leaves,
    // are never taken as out of order: the drawing walks their points.
    void append(const RawSeries &series);

    std::size_t pointCount() const { return m_pointCount; }
    // Level 0 is the finest; empty for an empty series.
    const std::vector<std::vector<Block>> &levels() const { return m_levels; }
    // Points covered by one block of a level.
    std::size_t blockSize(std::size_t level) const;
    // The finite extents; nullopt when no point is finite.
    const std::optional<DataExtents> &extents() const { return m_extents; }
    // Whether every leaf of the block is out of order; then timeBuckets()
    // holds all its finite points. Always false while timeBuckets() is empty.
    bool outOfOrder(std::size_t level, std::size_t index) const
    {
        return level < m_outOfOrder.size() && m_outOfOrder[level][index];
    }
    const TimeBuckets &timeBuckets() const { return m_timeBuckets; }
    // Whether every point is finite and no time lies before the one before it.
    bool inTimeOrder() const { return m_inTimeOrder; }
    // Sums over the points of the series this summary was made from, in data
    // order, while inTimeOrder(); else empty. Made at the first call.
    const MomentTree &moments(const RawSeries &series) const;
    SeriesPoints points(const RawSeries &series) const
    {
        return {series.times.data(), series.signalValues.data()};
    }
    std::size_t memoryBytes() const;

private:
    // Leaf blocks from the leaf that holds point `from` to the end; extents widened.
    void summariseLeaves(const RawSeries &series, std::size_t from);
    void gatherOutOfOrderLeaves(const RawSeries &series, std::vector<bool> leaves, double timeMinimum,
                                double timeMaximum);

    std::size_t m_pointCount = 0;
    std::vector<std::vector<Block>> m_levels;
    std::optional<DataExtents> m_extents;
    // Keeps inTimeOrder() and moments() up for the points from `from` on.
    void followTimeOrder(const RawSeries &series, std::size_t from);

    std::vector<std::vector<bool>> m_outOfOrder;   // per level, like m_levels; empty without buckets
    TimeBuckets m_timeBuckets;
    bool m_inTimeOrder = true;
    double m_lastTime = 0.0;   // of the last point (meaningful while inTimeOrder())
    mutable MomentTree m_moments;
    mutable bool m_momentsMade = false;
};
