#include "core/LoadBuffer.h"

#include "core/LoadMemory.h"

#include <algorithm>
#include <utility>

LoadBuffer::LoadBuffer(std::size_t fileCount)
{
    // Reserved, not filled: pages that no point reaches are never touched.
    const std::size_t capacity = std::max<std::size_t>(fileCount, 1) * kPointsPerFile;
    reserve(capacity);
}

void LoadBuffer::reserve(std::size_t capacity)
{
    m_series.times.reserve(capacity);
    m_series.signalValues.reserve(capacity);
    load_memory::adviseSequentialFill(m_series.times.data(), capacity * sizeof(double));
    load_memory::adviseSequentialFill(m_series.signalValues.data(), capacity * sizeof(double));
}

void LoadBuffer::grow()
{
    // Doubling keeps a load of any size linear overall.
    reserve(std::max<std::size_t>(2 * m_series.times.capacity(), kPointsPerFile));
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
