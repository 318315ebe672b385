#include "core/TimeOrderIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr std::size_t kLargestIndexed = std::numeric_limits<std::uint32_t>::max();
// Runs longer than this on average are merged; shorter ones sorted.
constexpr std::size_t kPointsPerRun = 64;

bool finitePoint(const RawSeries &series, std::size_t i)
{
    return std::isfinite(series.times[i]) && std::isfinite(series.signalValues[i]);
}

// A stretch of finite points in time order: positions [begin, end) of the
// finite points, in data order.
struct TimeRun
{
    std::size_t begin;
    std::size_t end;
};

// Before a with equal times: the one first in data order.
bool before(const double *times, std::uint32_t a, std::uint32_t b)
{
    return times[a] < times[b] || (times[a] == times[b] && a < b);
}

// The runs merged into one order. Each step takes from the run whose next
// point comes first all of its points up to the next point of any other run
// (found by galloping), so runs that do not overlap in time go over whole:
// O(n) and a few steps per run; O(n log runs) at worst.
std::vector<std::uint32_t> mergeRuns(const double *times, const std::vector<std::uint32_t> &finite,
                                     std::vector<TimeRun> runs)
{
    std::vector<std::uint32_t> order;
    order.reserve(finite.size());
    const auto later = [&](std::size_t r, std::size_t q) { return before(times, finite[runs[q].begin], finite[runs[r].begin]); };
    std::vector<std::size_t> heads;   // a heap of runs by their next point, the first on top
    for (std::size_t r = 0; r < runs.size(); ++r)
        heads.push_back(r);
    std::make_heap(heads.begin(), heads.end(), later);
    while (!heads.empty()) {
        std::pop_heap(heads.begin(), heads.end(), later);
        TimeRun &run = runs[heads.back()];
        std::size_t end = run.end;
        if (heads.size() > 1) {
            // Up to the first point of the run that is not before the next
            // head's: every point up to begin + bound / 2 is before it.
            const std::uint32_t next = finite[runs[heads.front()].begin];
            std::size_t bound = 1;
            while (run.begin + bound < end && before(times, finite[run.begin + bound], next))
                bound *= 2;
            std::size_t low = run.begin + bound / 2 + 1;
            std::size_t high = std::min(run.begin + bound, end);
            while (low < high) {
                const std::size_t middle = low + (high - low) / 2;
                if (before(times, finite[middle], next))
                    low = middle + 1;
                else
                    high = middle;
            }
            end = low;
        }
        order.insert(order.end(), finite.begin() + std::ptrdiff_t(run.begin), finite.begin() + std::ptrdiff_t(end));
        run.begin = end;
        if (run.begin < run.end)
            std::push_heap(heads.begin(), heads.end(), later);
        else
            heads.pop_back();
    }
    return order;
}

// Points in no useful order: sorted with their times beside them, far fewer
// cache misses than looking each time up, for 16 bytes a point while it runs.
std::vector<std::uint32_t> sortByTime(const double *times, std::vector<std::uint32_t> finite)
{
    std::vector<std::pair<double, std::uint32_t>> byTime(finite.size());
    for (std::size_t k = 0; k < finite.size(); ++k)
        byTime[k] = {times[finite[k]], finite[k]};
    std::vector<std::uint32_t>().swap(finite);
    // The index breaks ties, so the order is the stable one.
    std::sort(byTime.begin(), byTime.end());
    std::vector<std::uint32_t> order(byTime.size());
    for (std::size_t k = 0; k < byTime.size(); ++k)
        order[k] = byTime[k].second;
    return order;
}

} // namespace

TimeOrderIndex::TimeOrderIndex(const RawSeries &series) : m_seriesSize(series.size())
{
    if (series.size() >= kLargestIndexed) {
        m_seriesSize = 0;
        return;
    }
    std::vector<std::uint32_t> finite;
    finite.reserve(series.size());
    std::vector<TimeRun> runs;
    for (std::size_t i = 0; i < series.size(); ++i) {
        if (!finitePoint(series, i))
            continue;
        if (finite.empty() || series.times[i] < series.times[finite.back()])
            runs.push_back({finite.size(), finite.size()});
        finite.push_back(std::uint32_t(i));
        runs.back().end = finite.size();
    }
    const double *times = series.times.data();
    if (runs.size() <= std::max<std::size_t>(1, finite.size() / kPointsPerRun))
        m_order = mergeRuns(times, finite, runs);
    else
        m_order = sortByTime(times, std::move(finite));
    m_tree.build(points(series), m_order.size());
}

bool TimeOrderIndex::extend(const RawSeries &series)
{
    if (series.size() <= m_seriesSize)
        return series.size() == m_seriesSize;
    if (series.size() >= kLargestIndexed)
        return false;
    double last = m_order.empty() ? -std::numeric_limits<double>::infinity() : series.times[m_order.back()];
    const std::size_t before = m_order.size();
    for (std::size_t i = m_seriesSize; i < series.size(); ++i) {
        if (!finitePoint(series, i))
            continue;
        if (series.times[i] < last) {
            m_order.resize(before);
            return false;
        }
        last = series.times[i];
        m_order.push_back(std::uint32_t(i));
    }
    m_seriesSize = series.size();
    m_tree.append(points(series), m_order.size());
    return true;
}
