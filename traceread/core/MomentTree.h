#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The points of a series in data order, as a MomentTree reads them.
struct SeriesPoints
{
    const double *times;
    const double *signalValues;

    double time(std::size_t position) const { return times[position]; }
    double signal(std::size_t position) const { return signalValues[position]; }
    std::size_t index(std::size_t position) const { return position; }
};

// The points of a series in another order: position p is point order[p].
struct PermutedPoints
{
    const double *times;
    const double *signalValues;
    const std::uint32_t *order;

    double time(std::size_t position) const { return times[order[position]]; }
    double signal(std::size_t position) const { return signalValues[order[position]]; }
    std::size_t index(std::size_t position) const { return order[position]; }
};

// Sums over a sequence of finite points in time order (times never falling),
// kept so that the figures of any stretch of it cost O(log n): the points in
// blocks of kLeafSize positions, each higher level joining kFanout blocks of
// the level below, up to a level of at most kFanout blocks. About 0.13 bytes
// a point.
//
// A block keeps the mean of its signals and the sum of their squared
// deviations from it, not sums of squares: blocks are joined by their means
// (the squares gain the spread between the two means), so a constant signal
// has exactly no spread, and signals far from zero keep their spread's
// digits. Sums are extended precision (64-bit significand, and an exponent
// that holds the square of any double).
//
// The tree holds no points; every call reads them through the same Points
// (SeriesPoints or PermutedPoints) the tree was built from.
class MomentTree
{
public:
    static constexpr std::size_t kLeafSize = 512;
    static constexpr std::size_t kFanout = 16;

    struct Block
    {
        long double mean;
        long double squares;   // sum of (signal - mean)^2
        long double area;      // trapezoids between consecutive points, signal x days
        double minimum;
        double maximum;
    };

    // The figures of consecutive positions [begin, end), not empty.
    struct Span
    {
        std::size_t count = 0;
        long double mean = 0.0L;
        long double squares = 0.0L;
        long double area = 0.0L;          // signal x days
        double minimum = 0.0;
        double maximum = 0.0;
        std::size_t minimumAt = 0;        // position; of equal values the first
        std::size_t maximumAt = 0;
        std::size_t first = 0;            // = begin
        std::size_t last = 0;             // = end - 1
    };

    // The straight line signal0 + slope * (t - time0).
    struct Line
    {
        long double time0;
        long double signal0;
        long double slope;   // signal per day
    };

    // The point standing highest above a line, and by how much.
    struct Highest
    {
        std::size_t position;   // of equal heights the first
        long double height;
    };

    MomentTree() = default;

    // Summarises positions [0, count) of points.
    template <class Points>
    void build(const Points &points, std::size_t count);
    // Takes in positions up to count, the ones below size() unchanged, at a
    // cost that follows the positions added.
    template <class Points>
    void append(const Points &points, std::size_t count);

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const std::vector<std::vector<Block>> &levels() const { return m_levels; }
    std::size_t memoryBytes() const;
    // Positions covered by one block of a level.
    std::size_t blockSize(std::size_t level) const;

    // O(log n): a few blocks per level, and at most two leaves point by point.
    template <class Points>
    Span span(const Points &points, std::size_t begin, std::size_t end) const;

    // The point of [begin, end) highest above the line, found through the
    // blocks' maxima: blocks that cannot beat the best point so far are
    // passed over. A few blocks per level where the stretch holds one
    // outstanding peak; every point where all points stand equally high.
    // Nothing for an empty stretch.
    template <class Points>
    std::optional<Highest> highestAbove(const Points &points, std::size_t begin, std::size_t end,
                                        const Line &line) const;

private:
    template <class Points>
    void summariseFrom(const Points &points, std::size_t firstLeaf);

    std::size_t m_size = 0;
    std::vector<std::vector<Block>> m_levels;
};

// In points in time order: the first position of [0, count) at or after the
// time, or after it; count when there is none.
template <class Points>
std::size_t firstPositionAtOrAfter(const Points &points, std::size_t count, double time)
{
    std::size_t low = 0, high = count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (points.time(middle) < time)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

template <class Points>
std::size_t firstPositionAfter(const Points &points, std::size_t count, double time)
{
    std::size_t low = 0, high = count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (points.time(middle) <= time)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}
