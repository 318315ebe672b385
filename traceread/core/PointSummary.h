#pragma once

#include "core/ChartViewModel.h"
#include "core/RawSeries.h"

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
class PointSummary
{
public:
    static constexpr std::size_t kLeafSize = 128;
    static constexpr std::size_t kFanout = 16;

    struct Block
    {
        double timeMinimum;
        double timeMaximum;
        double signalMinimum;
        double signalMaximum;
    };

    PointSummary() = default;
    explicit PointSummary(const RawSeries &series);

    std::size_t pointCount() const { return m_pointCount; }
    // Level 0 is the finest; empty for an empty series.
    const std::vector<std::vector<Block>> &levels() const { return m_levels; }
    // Points covered by one block of a level.
    std::size_t blockSize(std::size_t level) const;
    // The finite extents; nullopt when no point is finite.
    const std::optional<DataExtents> &extents() const { return m_extents; }
    std::size_t memoryBytes() const;

private:
    std::size_t m_pointCount = 0;
    std::vector<std::vector<Block>> m_levels;
    std::optional<DataExtents> m_extents;
};
