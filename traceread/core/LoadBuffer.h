#pragma once

#include "core/RawSeries.h"

#include <cstddef>

// The two arrays of one load. At the start of a load, room is reserved for
// kPointsPerFile points per file (address space only: memory is taken as
// points reach it, so it follows the points read); before each file, room for
// all the points that file can hold is made in one step. Nothing is ever
// dropped or written out of bounds. take() hands the arrays over to the series
// as they are: no point is copied one by one.
class LoadBuffer
{
public:
    static constexpr std::size_t kPointsPerFile = 20000;
    // A load of very many files reserves no more than this at its start.
    static constexpr std::size_t kMaxInitialPoints = std::size_t(1) << 24;

    explicit LoadBuffer(std::size_t fileCount);

    // Room for count more points, made in one step: a file's points never
    // move while it is read.
    void reserveFor(std::size_t count)
    {
        if (count > capacity() - size())
            grow(size() + count);
    }

    void append(double time, double signal)
    {
        if (size() == capacity())
            grow(size() + 1);
        m_series.times.push_back(time);
        m_series.signalValues.push_back(signal);
    }

    // count points at once.
    void append(const double *times, const double *signalValues, std::size_t count);

    std::size_t size() const { return m_series.size(); }
    std::size_t capacity() const { return m_series.times.capacity(); }
    const double *times() const { return m_series.times.data(); }
    const double *signalValues() const { return m_series.signalValues.data(); }

    // Drops the points and keeps the room.
    void clear();

    // Hands the points over (size() points, in append order) and leaves the
    // buffer empty with no capacity.
    RawSeries take();

private:
    void grow(std::size_t needed);
    void reserve(std::size_t capacity);

    RawSeries m_series;
};
