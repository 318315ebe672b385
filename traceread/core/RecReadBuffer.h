#pragma once

#include <cstddef>
#include <string_view>

namespace common {
class RegularFile;
}

// The bytes of one raw data file at a time, in memory kept from file to file
// for as long as the buffer lives (each reading thread keeps one for its run):
// a file is read into it without zero-filling it first, on large pages where
// the system has them. A buffer grown beyond kKeptBytes for one large
// recording gives that memory back in trim(): the viewer does not hold a
// large file's bytes once its points are read.
class RecReadBuffer
{
public:
    static constexpr std::size_t kKeptBytes = std::size_t(16) << 20;

    RecReadBuffer() = default;
    ~RecReadBuffer();
    RecReadBuffer(const RecReadBuffer &) = delete;
    RecReadBuffer &operator=(const RecReadBuffer &) = delete;

    // Reads the open file from its position up to its size at open (less if
    // it shrank). False on a read error or when it does not fit in memory;
    // then text() is empty.
    bool readFrom(common::RegularFile &file);

    std::string_view text() const { return {m_data, m_used}; }

    // The lines of text(): its line feeds, plus one for a last line without
    // one. No file holds more points than lines.
    std::size_t lines() const { return m_lines; }

    std::size_t capacity() const { return m_capacity; }

    // Empties the buffer once its text is no longer needed; a buffer grown
    // beyond kKeptBytes gives its memory back.
    void trim();

private:
    bool reserve(std::size_t bytes);
    void release();

    char *m_data = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_used = 0;
    std::size_t m_lines = 0;
};
