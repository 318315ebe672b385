#pragma once

#include <cstddef>
#include <vector>

// The signal span of points gathered by time into buckets of equal width, in
// levels: level 0 holds the finest buckets, each higher level joins kFanout
// neighbours of the level below, up to a level of at most kFanout buckets.
// Which points a bucket holds is all that is kept of them, not their order.
//
// Filled once: construct, add() the points, finish().
class TimeBuckets
{
public:
    static constexpr unsigned kFanoutBits = 3;
    static constexpr std::size_t kFanout = std::size_t(1) << kFanoutBits;

    struct Span
    {
        double low;    // empty bucket: low > high
        double high;
    };

    TimeBuckets() = default;
    // At most bucketCount (>= 1) finest buckets over [timeMinimum, timeMaximum],
    // both finite; fewer where buckets that narrow could not tell the times of
    // that range apart reliably.
    TimeBuckets(double timeMinimum, double timeMaximum, std::size_t bucketCount);

    // Adds the points among count whose time and signal are finite; every such
    // time must lie within the range given to the constructor.
    void add(const double *times, const double *signalValues, std::size_t count);
    // Builds the coarser levels; once, after the last add().
    void finish();

    // No levels: never built.
    bool empty() const { return m_levels.empty(); }
    const std::vector<std::vector<Span>> &levels() const { return m_levels; }
    // Width of one bucket of a level, in days; 0 when empty.
    double bucketWidth(std::size_t level) const;
    // The bucket of that level that holds (or would hold) a point at that
    // time; times outside the range, and a time that is not a number, fall in
    // the first or the last bucket. Not empty.
    std::size_t bucketOf(std::size_t level, double time) const
    {
        return finestBucketOf(time) >> (kFanoutBits * level);
    }
    // A closed time range that holds the times of every point in a bucket,
    // rounding included: the bucket's share of the range plus slack() on each
    // side.
    double bucketBegin(std::size_t level, std::size_t index) const;
    double bucketEnd(std::size_t level, std::size_t index) const;
    double slack() const { return m_slack; }
    std::size_t memoryBytes() const;

private:
    std::size_t finestBucketOf(double time) const
    {
        const double position = (time - m_start) * m_inverseWidth;
        if (!(position > 0.0))
            return 0;
        // The last time may round to one past the last bucket.
        const std::size_t last = m_levels.front().size() - 1;
        return position < double(last) ? std::size_t(position) : last;
    }

    double m_start = 0.0;
    double m_width = 0.0;           // of a finest bucket
    double m_inverseWidth = 0.0;
    double m_slack = 0.0;
    std::vector<std::vector<Span>> m_levels;
};
