/*
 * Spreads points over time buckets of equal width, keeping the lowest and highest signal of each,
 * then joins neighbours into coarser levels. The constructor fixes the width and the finest level,
 * add fills that level only, and finish derives the others from it, so points added after finish
 * would not reach them. Bucket bounds are computed from the width, not stored.
 */
#include "core/TimeBuckets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

TimeBuckets::TimeBuckets(double timeMinimum, double timeMaximum, std::size_t bucketCount)
{
    // A bucket at least 2^-40 of the times' size wide: a time's rounding
    // (2^-53 of it) then stays far inside the slack of 1/64 bucket.
    const double magnitude = std::max({std::abs(timeMinimum), std::abs(timeMaximum), 1.0});
    const double narrowest = std::ldexp(magnitude, -40);
    const double range = timeMaximum - timeMinimum;
    std::size_t count = std::max<std::size_t>(bucketCount, 1);
    // A range too short for the requested count gets fewer buckets: times from 1024 - 2^-28 to
    // 1024 have a narrowest width of 2^-30, so 100 become 4. Equal times give a single bucket of
    // the narrowest width.
    if (!(range / double(count) >= narrowest))
        count = range >= narrowest && std::isfinite(range) ? std::size_t(range / narrowest) : 1;
    m_start = timeMinimum;
    m_width = std::max(range / double(count), narrowest);
    m_inverseWidth = 1.0 / m_width;
    m_slack = m_width / 64.0;
    m_levels.emplace_back(count, Span{kInfinity, -kInfinity});
}

void TimeBuckets::add(const double *times, const double *signalValues, std::size_t count)
{
    Span *const spans = m_levels.front().data();
    for (std::size_t i = 0; i < count; ++i) {
        const double t = times[i];
        const double s = signalValues[i];
        if (!std::isfinite(t) || !std::isfinite(s))
            continue;
        Span &span = spans[finestBucketOf(t)];
        span.low = std::min(span.low, s);
        span.high = std::max(span.high, s);
    }
}

void TimeBuckets::finish()
{
    // From 100 finest buckets the levels hold 100, 13 and 2; the last group of a level may be
    // short.
    while (m_levels.back().size() > kFanout) {
        const std::vector<Span> &below = m_levels.back();
        std::vector<Span> above;
        above.reserve((below.size() + kFanout - 1) / kFanout);
        for (std::size_t start = 0; start < below.size(); start += kFanout) {
            Span span{kInfinity, -kInfinity};
            const std::size_t end = std::min(start + kFanout, below.size());
            for (std::size_t i = start; i < end; ++i) {
                span.low = std::min(span.low, below[i].low);
                span.high = std::max(span.high, below[i].high);
            }
            above.push_back(span);
        }
        // Nothing may read below after this: the push can move the levels and leave that reference
        // dangling.
        m_levels.push_back(std::move(above));
    }
}

double TimeBuckets::bucketWidth(std::size_t level) const
{
    // Each level is 8 times as wide as the one under it, so a bucket of level 2 spans 64 finest
    // ones.
    return std::ldexp(m_width, int(kFanoutBits * level));
}

double TimeBuckets::bucketBegin(std::size_t level, std::size_t index) const
{
    return m_start + double(index) * bucketWidth(level) - m_slack;
}

double TimeBuckets::bucketEnd(std::size_t level, std::size_t index) const
{
    return m_start + double(index + 1) * bucketWidth(level) + m_slack;
}

std::size_t TimeBuckets::memoryBytes() const
{
    std::size_t bytes = 0;
    for (const auto &level : m_levels)
        bytes += level.capacity() * sizeof(Span);
    return bytes;
}
