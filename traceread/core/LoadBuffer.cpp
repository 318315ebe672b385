#include "core/LoadBuffer.h"

#include "core/LoadMemory.h"

#include <algorithm>
#include <utility>

LoadBuffer::LoadBuffer(std::size_t fileCount)
{
    reserve(std::min(std::max<std::size_t>(fileCount, 1) * kPointsPerFile, kMaxInitialPoints));
}

void LoadBuffer::reserve(std::size_t capacity)
{
    m_series.times.reserve(capacity);
    m_series.signalValues.reserve(capacity);
    load_memory::adviseSequentialFill(m_series.times.data(), capacity * sizeof(double));
    load_memory::adviseSequentialFill(m_series.signalValues.data(), capacity * sizeof(double));
}

void LoadBuffer::grow(std::size_t needed)
{
    // At least doubling keeps a load of any size linear overall.
    reserve(std::max({needed, 2 * capacity(), kPointsPerFile}));
}

void LoadBuffer::append(const double *times, const double *signalValues, std::size_t count)
{
    reserveFor(count);
    m_series.times.insert(m_series.times.end(), times, times + count);
    m_series.signalValues.insert(m_series.signalValues.end(), signalValues, signalValues + count);
}

void LoadBuffer::clear()
{
    m_series.times.clear();
    m_series.signalValues.clear();
}

RawSeries LoadBuffer::take()
{
    // The arrays stay as allocated (no copy); only the pages beyond the last
    // point go back, so the series costs what its points need.
    const std::size_t used = m_series.size() * sizeof(double);
    load_memory::releaseUnused(m_series.times.data(), used, m_series.times.capacity() * sizeof(double));
    load_memory::releaseUnused(m_series.signalValues.data(), used, m_series.signalValues.capacity() * sizeof(double));
    RawSeries taken = std::move(m_series);
    m_series = RawSeries{};
    return taken;
}
