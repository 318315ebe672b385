#pragma once

#include "core/MomentTree.h"
#include "core/RawSeries.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The finite points of a series that is not in time order, listed by time
// (equal times in data order), with the MomentTree of that order: 4 bytes a
// point and the tree's 0.13.
//
// The series' stretches in time order (runs) are merged: one pass where they
// do not overlap in time (files loaded in another order than their times),
// O(n log runs) at worst. Points in short runs (out of order within a file)
// are sorted by time instead, O(n log n), with 16 bytes a point more while
// that runs. Points added later that follow the last time of the order join
// it at a cost that follows their number.
//
// Series of 2^32 points or more are not indexed (empty()).
class TimeOrderIndex
{
public:
    TimeOrderIndex() = default;
    explicit TimeOrderIndex(const RawSeries &series);

    // Takes in the points the series gained at its end since (the earlier
    // ones unchanged). False when a new finite point lies before the last time
    // of the order, or the series grew too large: the index is then left as
    // it was, and must be made again.
    bool extend(const RawSeries &series);

    // The series' points this index has seen (finite or not).
    std::size_t seriesSize() const { return m_seriesSize; }
    PermutedPoints points(const RawSeries &series) const
    {
        return {series.times.data(), series.signalValues.data(), m_order.data()};
    }
    const MomentTree &tree() const { return m_tree; }
    std::size_t memoryBytes() const { return m_order.capacity() * sizeof(std::uint32_t) + m_tree.memoryBytes(); }

private:
    std::vector<std::uint32_t> m_order;
    MomentTree m_tree;
    std::size_t m_seriesSize = 0;
};
