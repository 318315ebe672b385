#include "core/TimeOrderIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr std::size_t kLargestIndexed = std::numeric_limits<std::uint32_t>::max();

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
    const auto firstTime = [&](const TimeRun &run) { return times[finite[run.begin]]; };
    const auto lastTime = [&](const TimeRun &run) { return times[finite[run.end - 1]]; };
    // Runs that start at the same time keep their data order.
    std::stable_sort(runs.begin(), runs.end(),
                     [&](const TimeRun &a, const TimeRun &b) { return firstTime(a) < firstTime(b); });
    bool overlapping = false;
    for (std::size_t r = 1; r < runs.size() && !overlapping; ++r) {
        // Equal times where two runs meet would have to go in data order.
        overlapping = lastTime(runs[r - 1]) > firstTime(runs[r]) ||
                      (lastTime(runs[r - 1]) == firstTime(runs[r]) && runs[r - 1].begin > runs[r].begin);
    }
    if (!overlapping) {
        m_order.reserve(finite.size());
        for (const TimeRun &run : runs)
            m_order.insert(m_order.end(), finite.begin() + std::ptrdiff_t(run.begin), finite.begin() + std::ptrdiff_t(run.end));
    } else {
        // Sorted with their times beside them: far fewer cache misses than
        // looking each time up, for 16 bytes a point while it runs. The index
        // breaks ties, so the order is the stable one.
        std::vector<std::pair<double, std::uint32_t>> byTime(finite.size());
        for (std::size_t k = 0; k < finite.size(); ++k)
            byTime[k] = {times[finite[k]], finite[k]};
        std::vector<std::uint32_t>().swap(finite);
        std::sort(byTime.begin(), byTime.end());
        m_order.resize(byTime.size());
        for (std::size_t k = 0; k < byTime.size(); ++k)
            m_order[k] = byTime[k].second;
    }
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
