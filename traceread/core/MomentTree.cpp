/*
 * Summarises a series of points in blocks, leaves of kLeafSize points and above them levels of
 * kFanout blocks each, to answer questions about a range without reading all its points. Leaves
 * are scanned from the points and higher blocks joined from the blocks below. span() joins whole
 * blocks with scans of the partly covered leaves; highestAbove() uses the blocks' maxima to pass
 * over those that cannot win. The tree keeps no points, so every call needs the same points in the
 * same order as those it was built from, with times that do not decrease.
 */
#include "core/MomentTree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

using MomentBlock = MomentTree::Block;
using MomentSpan = MomentTree::Span;

// Positions [begin, end) point by point: the mean first, so that the squares
// are of deviations from it. Each sum runs in two halves (even and odd
// positions), so that one extended addition need not wait for the last.
template <class Points>
MomentSpan scanMoments(const Points &points, std::size_t begin, std::size_t end)
{
    // The range must hold at least one point: the extremes start from the signal at begin, and the
    // mean divides by the count. Signals 1, 2, 6 at times 0, 1, 3 give mean 3, squares 4 + 1 + 9 =
    // 14 and area 0.5 * (3 + 16) = 9.5.
    MomentSpan s;
    s.count = end - begin;
    s.first = begin;
    s.last = end - 1;
    s.minimum = s.maximum = points.signal(begin);
    s.minimumAt = s.maximumAt = begin;
    // Strict comparisons: among equal extremes the first position stays.
    const auto extremes = [&s](double y, std::size_t p) {
        if (y < s.minimum) {
            s.minimum = y;
            s.minimumAt = p;
        }
        if (y > s.maximum) {
            s.maximum = y;
            s.maximumAt = p;
        }
    };
    long double sum[2] = {0.0L, 0.0L};
    std::size_t p = begin;
    for (; p + 1 < end; p += 2) {
        const double a = points.signal(p), b = points.signal(p + 1);
        sum[0] += a;
        sum[1] += b;
        extremes(a, p);
        extremes(b, p + 1);
    }
    // With an odd count one point is left after the pairs.
    if (p < end) {
        sum[0] += points.signal(p);
        extremes(points.signal(p), p);
    }
    s.mean = (sum[0] + sum[1]) / static_cast<long double>(s.count);

    // Squared deviations, and trapezoids from each point to the next.
    const auto square = [&s](double y) { return (y - s.mean) * (y - s.mean); };
    const auto twiceTrapezoid = [&points](std::size_t from) {
        // Widened before subtracting and adding, so that the difference and the sum are not
        // rounded to double first.
        return (static_cast<long double>(points.time(from + 1)) - points.time(from)) *
               (static_cast<long double>(points.signal(from)) + points.signal(from + 1));
    };
    // The first point has no trapezoid ending at it, so its square is taken here; from then on
    // each point brings its square and the trapezoid that ends at it.
    long double squares[2] = {square(points.signal(begin)), 0.0L};
    long double twiceArea[2] = {0.0L, 0.0L};
    for (p = begin + 1; p + 1 < end; p += 2) {
        squares[0] += square(points.signal(p));
        squares[1] += square(points.signal(p + 1));
        twiceArea[0] += twiceTrapezoid(p - 1);
        twiceArea[1] += twiceTrapezoid(p);
    }
    // Here the leftover occurs with an even count, as the pairs start one point later.
    if (p < end) {
        squares[0] += square(points.signal(p));
        twiceArea[0] += twiceTrapezoid(p - 1);
    }
    s.squares = squares[0] + squares[1];
    // The trapezoids were summed without their factor one half, which is applied once here.
    s.area = 0.5L * (twiceArea[0] + twiceArea[1]);
    return s;
}

MomentBlock momentBlockOf(const MomentSpan &s)
{
    // Count and positions are left out: a block's place in its level gives its range, and the
    // positions of its extremes are searched for only when asked.
    return {s.mean, s.squares, s.area, s.minimum, s.maximum};
}

MomentSpan momentSpanOf(const MomentBlock &block, std::size_t begin, std::size_t end)
{
    MomentSpan s;
    s.count = end - begin;
    s.mean = block.mean;
    s.squares = block.squares;
    s.area = block.area;
    s.minimum = block.minimum;
    s.maximum = block.maximum;
    s.minimumAt = s.maximumAt = begin;   // somewhere in the block: found when needed
    s.first = begin;
    s.last = end - 1;
    return s;
}

// Adds the positions that follow a's to a: the means joined with the spread
// between them, the trapezoid from a's last point to b's first.
template <class Points>
void joinMoments(const Points &points, MomentSpan &a, const MomentSpan &b)
{
    // An empty span takes over the other whole, including its extremes, which have nothing to be
    // compared with yet.
    if (a.count == 0) {
        a = b;
        return;
    }
    const long double na = static_cast<long double>(a.count);
    const long double nb = static_cast<long double>(b.count);
    const long double n = na + nb;
    const long double delta = b.mean - a.mean;
    a.mean += delta * (nb / n);
    // Signals 1 and 3 (mean 2, squares 2) joined with a single 8: delta is 6, the mean becomes 2 +
    // 6 * 1/3 = 4 and the squares 2 + 0 + 36 * (2 * 1/3) = 26, the same as 9 + 1 + 16 counted
    // directly.
    a.squares += b.squares + delta * delta * (na * (nb / n));
    // Neither side's area covers the gap between the two spans. This reads a.last, so it must come
    // before that is moved on below.
    const long double bridge = (static_cast<long double>(points.time(b.first)) - points.time(a.last)) *
                               (static_cast<long double>(points.signal(a.last)) + points.signal(b.first));
    a.area += b.area + 0.5L * bridge;
    // On a tie the earlier span keeps the extreme, which matches the scan's choice of the first
    // position.
    if (b.minimum < a.minimum) {
        a.minimum = b.minimum;
        a.minimumAt = b.minimumAt;
    }
    if (b.maximum > a.maximum) {
        a.maximum = b.maximum;
        a.maximumAt = b.maximumAt;
    }
    a.count += b.count;
    a.last = b.last;
}

// The blocks of a span, in position order; remembers which whole block
// brought the minimum and the maximum, to find their points at the end.
template <class Points>
class SpanCollector
{
public:
    SpanCollector(const MomentTree &tree, const Points &points) : m_tree(tree), m_points(points) {}

    // Descends only into blocks the range cuts through. Children are visited in ascending order,
    // as joinMoments() needs each piece to follow the one before.
    void visit(std::size_t level, std::size_t block, std::size_t begin, std::size_t end)
    {
        const std::size_t size = m_tree.blockSize(level);
        const std::size_t start = block * size;
        // The last block of a level may be short; cut to the tree's size, it still counts as whole
        // when the range reaches the last point.
        const std::size_t stop = std::min(start + size, m_tree.size());
        if (stop <= begin || start >= end)
            return;
        if (begin <= start && stop <= end) {
            // A whole block knows its extremes but not where they are, so its place is passed
            // along; a scanned piece has exact positions and passes none.
            take(momentSpanOf(m_tree.levels()[level][block], start, stop), Where{level, block});
        } else if (level == 0) {
            take(scanMoments(m_points, std::max(begin, start), std::min(end, stop)), std::nullopt);
        } else {
            const std::size_t last = std::min((block + 1) * MomentTree::kFanout, m_tree.levels()[level - 1].size());
            for (std::size_t child = block * MomentTree::kFanout; child < last; ++child)
                visit(level - 1, child, begin, end);
        }
    }

    MomentSpan finish()
    {
        // Done once at the end, so that only the block that finally holds the extreme is searched,
        // not each one that held it for a while.
        if (m_minimumIn)
            m_span.minimumAt = firstEqual(*m_minimumIn, m_span.minimum, &MomentBlock::minimum);
        if (m_maximumIn)
            m_span.maximumAt = firstEqual(*m_maximumIn, m_span.maximum, &MomentBlock::maximum);
        return m_span;
    }

private:
    struct Where
    {
        std::size_t level;
        std::size_t block;
    };

    void take(const MomentSpan &piece, std::optional<Where> whole)
    {
        // Decided before the join, which overwrites the extremes compared here. The comparisons
        // must match those in joinMoments(), or the remembered block would not be the one the
        // value came from.
        const bool minimum = m_span.count == 0 || piece.minimum < m_span.minimum;
        const bool maximum = m_span.count == 0 || piece.maximum > m_span.maximum;
        joinMoments(m_points, m_span, piece);
        // A scanned piece stores nothing here, which also clears an earlier block: its position is
        // already exact.
        if (minimum)
            m_minimumIn = whole;
        if (maximum)
            m_maximumIn = whole;
    }

    // The first position of the block whose signal is value (its minimum or maximum).
    std::size_t firstEqual(Where where, double value, double MomentBlock::*extreme) const
    {
        // Goes down one level at a time to the first child with the same extreme. Comparing
        // doubles for equality works because extremes are copied upwards unchanged, never
        // computed. The last child needs no test: if no other child matches, it must be the one.
        while (where.level > 0) {
            const auto &below = m_tree.levels()[where.level - 1];
            const std::size_t last = std::min((where.block + 1) * MomentTree::kFanout, below.size());
            std::size_t child = where.block * MomentTree::kFanout;
            while (child + 1 < last && below[child].*extreme != value)
                ++child;
            where = {where.level - 1, child};
        }
        const std::size_t start = where.block * MomentTree::kLeafSize;
        const std::size_t stop = std::min(start + MomentTree::kLeafSize, m_tree.size());
        for (std::size_t p = start; p < stop; ++p) {
            if (m_points.signal(p) == value)
                return p;
        }
        return start;
    }

    const MomentTree &m_tree;
    const Points &m_points;
    MomentSpan m_span;
    std::optional<Where> m_minimumIn;
    std::optional<Where> m_maximumIn;
};

// Finds the point highest above a line by branch and bound: each block gets an upper bound for the
// height of its points, the most promising is searched first, and blocks that cannot beat the best
// point so far are skipped.
template <class Points>
class HighestSearch
{
public:
    HighestSearch(const MomentTree &tree, const Points &points, std::size_t begin, std::size_t end,
                  const MomentTree::Line &line)
        : m_tree(tree), m_points(points), m_begin(begin), m_end(end), m_line(line)
    {
    }

    std::optional<MomentTree::Highest> run()
    {
        // Needs a tree with at least one level, which highestAbove() makes sure of. The top level
        // is handled like the children of one block, since it has no more than kFanout blocks.
        const std::size_t top = m_tree.levels().size() - 1;
        visitChildren(top, 0, m_tree.levels()[top].size());
        return m_best;
    }

private:
    long double lineAt(double time) const { return m_line.signal0 + m_line.slope * (time - m_line.time0); }

    // Blocks [first, last) of a level, the highest bound first.
    void visitChildren(std::size_t level, std::size_t first, std::size_t last)
    {
        const std::size_t size = m_tree.blockSize(level);
        std::array<std::pair<long double, std::size_t>, MomentTree::kFanout> order;
        std::size_t count = 0;
        for (std::size_t block = first; block < last; ++block) {
            // Only the part of the block inside the range counts, which brings the edge below
            // closer and tightens the bound.
            const std::size_t low = std::max(m_begin, block * size);
            const std::size_t high = std::min({m_end, (block + 1) * size, m_tree.size()});
            if (low >= high)
                continue;
            // The line is lowest at one end of the block's times.
            const double edge = m_line.slope >= 0 ? m_points.time(low) : m_points.time(high - 1);
            const double highest = m_tree.levels()[level][block].maximum;
            // The block's maximum less the line's lowest value there: with maximum 5 and a line
            // rising from 1 to 3, no point is more than 4 above it. The maximum may lie outside
            // the range, which makes the bound looser but not wrong.
            const long double base = lineAt(edge);
            // Rounding may put a point a hair above the bound: a little room.
            const long double slack =
                std::ldexp(std::fabs(static_cast<long double>(highest)) + std::fabs(base) + std::fabs(m_line.signal0), -56);
            order[count++] = {highest - base + slack, block};
        }
        std::sort(order.begin(), order.begin() + count,
                  [](const auto &a, const auto &b) { return a.first > b.first || (a.first == b.first && a.second < b.second); });
        for (std::size_t k = 0; k < count; ++k) {
            const auto [bound, block] = order[k];
            const std::size_t low = std::max(m_begin, block * size);
            // A block whose bound only equals the best height is still searched if it starts no
            // later than the best point, as it may hold an equal point further forward.
            if (m_best && (bound < m_best->height || (bound == m_best->height && low > m_best->position)))
                continue;
            if (level == 0) {
                scan(low, std::min({m_end, (block + 1) * size, m_tree.size()}));
            } else {
                visitChildren(level - 1, block * MomentTree::kFanout,
                              std::min((block + 1) * MomentTree::kFanout, m_tree.levels()[level - 1].size()));
            }
        }
    }

    void scan(std::size_t low, std::size_t high)
    {
        for (std::size_t p = low; p < high; ++p) {
            const long double height = m_points.signal(p) - lineAt(m_points.time(p));
            // Blocks are not visited in position order, so ties are settled by position: the
            // earliest of equally high points wins.
            if (!m_best || height > m_best->height || (height == m_best->height && p < m_best->position))
                m_best = MomentTree::Highest{p, height};
        }
    }

    const MomentTree &m_tree;
    const Points &m_points;
    const std::size_t m_begin;
    const std::size_t m_end;
    const MomentTree::Line m_line;
    std::optional<MomentTree::Highest> m_best;
};

} // namespace

std::size_t MomentTree::blockSize(std::size_t level) const
{
    // Points under one full block of the level: kLeafSize at level 0, kFanout times more with each
    // level.
    std::size_t size = kLeafSize;
    for (std::size_t i = 0; i < level; ++i)
        size *= kFanout;
    return size;
}

std::size_t MomentTree::memoryBytes() const
{
    std::size_t bytes = 0;
    // Counts the room allocated for blocks, not just the blocks in use.
    for (const auto &level : m_levels)
        bytes += level.capacity() * sizeof(Block);
    return bytes;
}

template <class Points>
void MomentTree::build(const Points &points, std::size_t count)
{
    m_size = count;
    m_levels.clear();
    if (count == 0)
        return;
    m_levels.emplace_back();
    summariseFrom(points, 0);
}

template <class Points>
void MomentTree::append(const Points &points, std::size_t count)
{
    // Never shrinks: a count not above the present one changes nothing.
    if (count <= m_size)
        return;
    if (m_size == 0) {
        build(points, count);
        return;
    }
    // Full leaves are kept, so the points they cover must not have changed; a partly filled last
    // leaf is scanned again. If leaves held 64 points, growing from 100 to 200 would rescan from
    // point 64.
    const std::size_t firstLeaf = m_size / kLeafSize;
    m_size = count;
    summariseFrom(points, firstLeaf);
}

template <class Points>
void MomentTree::summariseFrom(const Points &points, std::size_t firstLeaf)
{
    std::vector<Block> &leaves = m_levels.front();
    leaves.resize(firstLeaf);
    leaves.reserve((m_size + kLeafSize - 1) / kLeafSize);
    for (std::size_t start = firstLeaf * kLeafSize; start < m_size; start += kLeafSize)
        leaves.push_back(momentBlockOf(scanMoments(points, start, std::min(start + kLeafSize, m_size))));

    // Each level above: the blocks over the changed ones below, made again.
    std::size_t changed = firstLeaf;
    for (std::size_t level = 1;; ++level) {
        if (level == m_levels.size()) {
            // No level is added above one that fits under a single block; HighestSearch relies on
            // this, as its array has room for kFanout blocks.
            if (m_levels.back().size() <= kFanout)
                break;
            m_levels.emplace_back();
        }
        changed /= kFanout;
        const std::vector<Block> &below = m_levels[level - 1];
        std::vector<Block> &above = m_levels[level];
        const std::size_t childSize = blockSize(level - 1);
        above.resize(changed);
        for (std::size_t start = changed * kFanout; start < below.size(); start += kFanout) {
            Span joined;
            const std::size_t end = std::min(start + kFanout, below.size());
            // Joining needs the points too, for the trapezoids between neighbouring blocks. The
            // upper end is cut to the tree's size because the last child may be short and its
            // count weighs the mean.
            for (std::size_t i = start; i < end; ++i)
                joinMoments(points, joined, momentSpanOf(below[i], i * childSize, std::min((i + 1) * childSize, m_size)));
            above.push_back(momentBlockOf(joined));
        }
    }
}

template <class Points>
MomentTree::Span MomentTree::span(const Points &points, std::size_t begin, std::size_t end) const
{
    SpanCollector<Points> collector(*this, points);
    // An empty tree has no top level to start from.
    if (m_levels.empty())
        return {};
    const std::size_t top = m_levels.size() - 1;
    for (std::size_t block = 0; block < m_levels[top].size(); ++block)
        collector.visit(top, block, begin, end);
    return collector.finish();
}

template <class Points>
std::optional<MomentTree::Highest> MomentTree::highestAbove(const Points &points, std::size_t begin, std::size_t end,
                                                            const Line &line) const
{
    // Rules out an empty range as well as an empty tree, since the search counts on a level to
    // start from.
    if (begin >= std::min(end, m_size))
        return std::nullopt;
    return HighestSearch<Points>(*this, points, begin, std::min(end, m_size), line).run();
}

// The template bodies are in this source file, so the point types used elsewhere are instantiated
// here; a new point type needs its own lines, or linking fails.
template void MomentTree::build(const SeriesPoints &, std::size_t);
template void MomentTree::build(const PermutedPoints &, std::size_t);
template void MomentTree::append(const SeriesPoints &, std::size_t);
template void MomentTree::append(const PermutedPoints &, std::size_t);
template MomentTree::Span MomentTree::span(const SeriesPoints &, std::size_t, std::size_t) const;
template MomentTree::Span MomentTree::span(const PermutedPoints &, std::size_t, std::size_t) const;
template std::optional<MomentTree::Highest> MomentTree::highestAbove(const SeriesPoints &, std::size_t, std::size_t,
                                                                     const Line &) const;
template std::optional<MomentTree::Highest> MomentTree::highestAbove(const PermutedPoints &, std::size_t, std::size_t,
                                                                     const Line &) const;
