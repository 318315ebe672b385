#pragma once

#include "core/RawSeries.h"

#include <cstddef>

// The two arrays of one load. Allocated once at the start of a load for
// kPointsPerFile points per file; a load that holds more grows the arrays
// (nothing is ever dropped or written out of bounds). take() hands the arrays
// over to the series as they are: no point is copied one by one.
class LoadBuffer
{
public:
    static constexpr std::size_t kPointsPerFile = 20000;

    explicit LoadBuffer(std::size_t fileCount);

    void append(double time, double signal)
    {
        if (m_series.times.size() == m_series.times.capacity())
            grow();
        m_series.times.push_back(time);
        m_series.signalValues.push_back(signal);
    }

    std::size_t size() const { return m_series.size(); }
    std::size_t capacity() const { return m_series.times.capacity(); }

    // Hands the points over (size() points, in append order) and leaves the
    // buffer empty with no capacity.
    RawSeries take();

private:
    void grow();
    void reserve(std::size_t capacity);

    RawSeries m_series;
};
