/*
 * Condenses a series into boxes of time and signal, first for leaves of consecutive points and
 * then for groups of kFanout blocks, so that readers can pass over whole stretches. The
 * constructor also records the finite extents, whether the points are in time order, and which
 * leaves are jumbled enough to be gathered in time buckets. append() carries on from m_pointCount
 * and relies on the earlier points being unchanged. followTimeOrder() keeps the order flag and the
 * moment tree in step with it, while moments() puts off building that tree until it is asked for.
 */
#include "core/PointSummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The bounds are reversed so that the first value included replaces them. While timeMinimum is
// still above timeMaximum, the block has taken in no finite point.
PointSummary::Block emptyBlock()
{
    return {kInfinity, -kInfinity, kInfinity, -kInfinity};
}

// The infinite bounds of a leaf with a non-finite point carry through to the blocks above it, so
// such a leaf is not hidden by a narrower parent.
void include(PointSummary::Block &into, const PointSummary::Block &block)
{
    into.timeMinimum = std::min(into.timeMinimum, block.timeMinimum);
    into.timeMaximum = std::max(into.timeMaximum, block.timeMaximum);
    into.signalMinimum = std::min(into.signalMinimum, block.signalMinimum);
    into.signalMaximum = std::max(into.signalMaximum, block.signalMaximum);
}

// Per group of fanout flags: whether all of them are set.
std::vector<bool> allOfEach(const std::vector<bool> &flags, std::size_t fanout)
{
    // Rounded up, so a short last group is judged by the flags it has: 5 flags with a fanout of 4
    // make 2 groups, the second decided by flag 4 alone.
    std::vector<bool> groups((flags.size() + fanout - 1) / fanout, true);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (!flags[i])
            groups[i / fanout] = false;
    }
    return groups;
}

} // namespace

PointSummary::PointSummary(const RawSeries &series) : m_pointCount(series.size())
{
    if (m_pointCount == 0)
        return;

    DataExtents extents{kInfinity, -kInfinity, kInfinity, -kInfinity};
    bool anyFinite = false;

    std::vector<Block> leaves;
    const std::size_t leafCount = (m_pointCount + kLeafSize - 1) / kLeafSize;
    leaves.reserve(leafCount);
    std::vector<bool> outOfOrderLeaves(leafCount);
    std::size_t outOfOrderPoints = 0;
    double outOfOrderFrom = kInfinity;
    double outOfOrderTo = -kInfinity;
    const double *times = series.times.data();
    const double *signalValues = series.signalValues.data();
    bool inTimeOrder = true;
    // Starts below every finite time, so the first leaf passes the comparison with the leaf before
    // it.
    m_lastTime = -kInfinity;
    for (std::size_t start = 0; start < m_pointCount; start += kLeafSize) {
        const std::size_t end = std::min(start + kLeafSize, m_pointCount);
        Block block = emptyBlock();
        bool allFinite = true;
        double previousTime = -kInfinity;
        std::size_t stepsBack = 0;
        for (std::size_t i = start; i < end; ++i) {
            const double t = times[i];
            const double s = signalValues[i];
            if (!std::isfinite(t) || !std::isfinite(s)) {
                allFinite = false;
                continue;
            }
            // Counts falls in time within this leaf only. Times 5, 6, 1, 2 fall once and leave it
            // unflagged; 5, 1, 6, 2 fall twice and flag it.
            stepsBack += t < previousTime;
            previousTime = t;
            block.timeMinimum = std::min(block.timeMinimum, t);
            block.timeMaximum = std::max(block.timeMaximum, t);
            block.signalMinimum = std::min(block.signalMinimum, s);
            block.signalMaximum = std::max(block.signalMaximum, s);
        }
        // The last term compares across the leaf boundary, which stepsBack does not see.
        // m_lastTime may be taken from a non-finite point, but then allFinite has already settled
        // the answer for the whole series.
        inTimeOrder = inTimeOrder && allFinite && stepsBack == 0 && !(times[start] < m_lastTime);
        m_lastTime = times[end - 1];
        // Must come before the block is widened below: the extents take the finite points of a
        // leaf even when it also holds others.
        if (block.timeMinimum <= block.timeMaximum) {
            anyFinite = true;
            extents.timeMinimum = std::min(extents.timeMinimum, block.timeMinimum);
            extents.timeMaximum = std::max(extents.timeMaximum, block.timeMaximum);
            extents.signalMinimum = std::min(extents.signalMinimum, block.signalMinimum);
            extents.signalMaximum = std::max(extents.signalMaximum, block.signalMaximum);
        }
        // One step back is where one file follows a later one; more are
        // points out of order within a file.
        if (stepsBack > 1) {
            outOfOrderLeaves[start / kLeafSize] = true;
            outOfOrderPoints += end - start;
            // Two steps back need at least three finite points, so these bounds are finite
            // whenever a leaf is flagged.
            outOfOrderFrom = std::min(outOfOrderFrom, block.timeMinimum);
            outOfOrderTo = std::max(outOfOrderTo, block.timeMaximum);
        }
        // A leaf with a non-finite point gets unlimited bounds, so that a reader does not rule it
        // out by its box and looks at its points.
        if (!allFinite)
            block = {-kInfinity, kInfinity, -kInfinity, kInfinity};
        leaves.push_back(block);
    }
    if (anyFinite)
        m_extents = extents;
    // Must run before the levels are built, since the loop below derives the upper flags from the
    // leaf flags stored here. With too few such points m_outOfOrder stays empty and no time
    // buckets are made.
    if (outOfOrderPoints >= kMinimumOutOfOrderPoints)
        gatherOutOfOrderLeaves(series, std::move(outOfOrderLeaves), outOfOrderFrom, outOfOrderTo);

    m_levels.push_back(std::move(leaves));
    // Stops at a level of at most kFanout blocks. With a fanout of 16, 300 leaves would give 19
    // blocks and then 2.
    while (m_levels.back().size() > kFanout) {
        const std::vector<Block> &below = m_levels.back();
        std::vector<Block> above;
        above.reserve((below.size() + kFanout - 1) / kFanout);
        for (std::size_t start = 0; start < below.size(); start += kFanout) {
            Block block = emptyBlock();
            const std::size_t end = std::min(start + kFanout, below.size());
            for (std::size_t i = start; i < end; ++i)
                include(block, below[i]);
            above.push_back(block);
        }
        // The reference to the level below is not used after this, as adding a level may move the
        // others.
        m_levels.push_back(std::move(above));
        if (!m_outOfOrder.empty())
            m_outOfOrder.push_back(allOfEach(m_outOfOrder.back(), kFanout));
    }
    m_inTimeOrder = inTimeOrder;
}

// Checks only the points from the given position on. Once order is lost the flag stays false
// through later calls, and the moment tree is dropped because its sums need finite points in time
// order.
void PointSummary::followTimeOrder(const RawSeries &series, std::size_t from)
{
    if (!m_inTimeOrder)
        return;
    double last = m_lastTime;
    for (std::size_t i = from; i < series.size(); ++i) {
        const double t = series.times[i];
        // The negated comparison catches NaN as well as a step back; positive infinity would pass
        // it and needs the finite test.
        if (!(t >= last) || !std::isfinite(t) || !std::isfinite(series.signalValues[i])) {
            m_inTimeOrder = false;
            m_moments = MomentTree();
            m_momentsMade = false;
            return;
        }
        last = t;
    }
    m_lastTime = last;
    // A tree not yet made needs nothing here, as moments() will build it over all points.
    if (m_momentsMade)
        m_moments.append(points(series), series.size());
}

// Builds the tree on the first call that finds the series in time order and of the summarised
// size, then hands out the same one. For a series out of order it is empty, so callers must check
// empty() before using its sums.
const MomentTree &PointSummary::moments(const RawSeries &series) const
{
    if (m_inTimeOrder && !m_momentsMade && series.size() == m_pointCount) {
        m_moments.build(points(series), m_pointCount);
        m_momentsMade = true;
    }
    return m_moments;
}

void PointSummary::append(const RawSeries &series)
{
    const std::size_t from = m_pointCount;
    if (from == 0) {
        *this = PointSummary(series);
        return;
    }
    if (series.size() <= from)
        return;
    m_pointCount = series.size();
    std::vector<Block> &leaves = m_levels.front();
    // The leaf holding the first new point is made again from its start, because it may be partly
    // filled: with leaves of 4 points and 10 points so far, leaf 2 is redone from point 8.
    const std::size_t firstLeaf = from / kLeafSize;
    leaves.resize(firstLeaf);
    for (std::size_t start = firstLeaf * kLeafSize; start < m_pointCount; start += kLeafSize) {
        const std::size_t end = std::min(start + kLeafSize, m_pointCount);
        Block block = emptyBlock();
        bool allFinite = true;
        for (std::size_t i = start; i < end; ++i) {
            const double t = series.times[i];
            const double s = series.signalValues[i];
            if (!std::isfinite(t) || !std::isfinite(s)) {
                allFinite = false;
                continue;
            }
            block.timeMinimum = std::min(block.timeMinimum, t);
            block.timeMaximum = std::max(block.timeMaximum, t);
            block.signalMinimum = std::min(block.signalMinimum, s);
            block.signalMaximum = std::max(block.signalMaximum, s);
        }
        if (block.timeMinimum <= block.timeMaximum) {
            // Extents only ever widen, so counting the old points of the remade leaf again changes
            // nothing. Without earlier finite points they start from this block.
            DataExtents extents = m_extents.value_or(
                DataExtents{block.timeMinimum, block.timeMaximum, block.signalMinimum, block.signalMaximum});
            extents.timeMinimum = std::min(extents.timeMinimum, block.timeMinimum);
            extents.timeMaximum = std::max(extents.timeMaximum, block.timeMaximum);
            extents.signalMinimum = std::min(extents.signalMinimum, block.signalMinimum);
            extents.signalMaximum = std::max(extents.signalMaximum, block.signalMaximum);
            m_extents = extents;
        }
        if (!allFinite)
            block = {-kInfinity, kInfinity, -kInfinity, kInfinity};
        leaves.push_back(block);
    }
    if (!m_outOfOrder.empty()) {
        m_outOfOrder.front().resize(leaves.size(), false);
        // A flag promises that the time buckets hold all points of the leaf. Appended points are
        // not added to them, so the remade leaf and the new ones are unflagged and are searched by
        // their boxes.
        m_outOfOrder.front()[firstLeaf] = false;
    }
    followTimeOrder(series, from);

    // Each level above: the blocks over the changed ones below, made again.
    std::size_t changed = firstLeaf;
    for (std::size_t level = 1;; ++level) {
        if (level == m_levels.size()) {
            if (m_levels.back().size() <= kFanout)
                break;
            m_levels.emplace_back();
            if (!m_outOfOrder.empty())
                m_outOfOrder.emplace_back();
        }
        // Taken only after a level may have been added, since growing m_levels can move the
        // vectors inside it.
        const std::vector<Block> &below = m_levels[level - 1];
        changed /= kFanout;
        std::vector<Block> &above = m_levels[level];
        above.resize(changed);
        for (std::size_t start = changed * kFanout; start < below.size(); start += kFanout) {
            Block block = emptyBlock();
            const std::size_t end = std::min(start + kFanout, below.size());
            for (std::size_t i = start; i < end; ++i)
                include(block, below[i]);
            above.push_back(block);
        }
        if (!m_outOfOrder.empty()) {
            const std::vector<bool> &flagsBelow = m_outOfOrder[level - 1];
            std::vector<bool> &flags = m_outOfOrder[level];
            flags.resize(above.size(), true);
            for (std::size_t i = changed; i < above.size(); ++i) {
                bool all = true;
                for (std::size_t j = i * kFanout; j < std::min((i + 1) * kFanout, flagsBelow.size()); ++j)
                    all = all && flagsBelow[j];
                flags[i] = all;
            }
        }
    }
}

void PointSummary::gatherOutOfOrderLeaves(const RawSeries &series, std::vector<bool> leaves, double timeMinimum,
                                          double timeMaximum)
{
    // The time range must cover all flagged leaves. A series shorter than kPointsPerTimeBucket
    // would divide to 0, hence at least one bucket.
    m_timeBuckets = TimeBuckets(timeMinimum, timeMaximum,
                                std::max<std::size_t>(1, m_pointCount / kPointsPerTimeBucket));
    for (std::size_t leaf = 0; leaf < leaves.size(); ++leaf) {
        if (!leaves[leaf])
            continue;
        const std::size_t start = leaf * kLeafSize;
        const std::size_t count = std::min(kLeafSize, m_pointCount - start);
        m_timeBuckets.add(series.times.data() + start, series.signalValues.data() + start, count);
    }
    m_timeBuckets.finish();
    // Moved only after the loop has read the flags. A non-empty m_outOfOrder is what tells the
    // constructor and append() to keep flags for the levels above.
    m_outOfOrder.push_back(std::move(leaves));
}

// A last block may cover fewer points, but block i still starts at i times this size: with leaves
// of 256 and a fanout of 16, a block of level 2 spans 65536.
std::size_t PointSummary::blockSize(std::size_t level) const
{
    std::size_t size = kLeafSize;
    for (std::size_t i = 0; i < level; ++i)
        size *= kFanout;
    return size;
}

std::size_t PointSummary::memoryBytes() const
{
    std::size_t bytes = 0;
    for (const auto &level : m_levels)
        bytes += level.capacity() * sizeof(Block);
    // vector<bool> commonly packs its flags as bits, so eight are counted to a byte.
    for (const auto &level : m_outOfOrder)
        bytes += level.capacity() / 8;
    return bytes + m_timeBuckets.memoryBytes() + m_moments.memoryBytes();
}
