#include "core/LoadBuffer.h"

#include <algorithm>
#include <utility>

LoadBuffer::LoadBuffer(std::size_t fileCount)
{
    // Reserved, not filled: pages that no point reaches are never touched.
    const std::size_t capacity = std::max<std::size_t>(fileCount, 1) * kPointsPerFile;
    m_series.times.reserve(capacity);
    m_series.signalValues.reserve(capacity);
}

void LoadBuffer::grow()
{
    // Doubling keeps a load of any size linear overall.
    const std::size_t capacity = std::max<std::size_t>(2 * m_series.times.capacity(), kPointsPerFile);
    m_series.times.reserve(capacity);
    m_series.signalValues.reserve(capacity);
}

RawSeries LoadBuffer::take()
{
    RawSeries taken = std::move(m_series);
    m_series = RawSeries{};
    return taken;
}
