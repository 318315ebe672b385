#pragma once

#include <cstddef>

// The bytes of the raw data file being read, one bounded piece at a time, in
// memory kept from piece to piece and file to file for as long as the buffer
// lives (each reading thread keeps one for its run): a piece is read into it
// without zero-filling it first, on large pages where the system has them.
// It only grows beyond a piece for a line longer than that, and trim() then
// gives that memory back.
class RecReadBuffer
{
public:
    // Small enough to stay in the cache from its read to its parse.
    static constexpr std::size_t kPiece = std::size_t(1) << 20;
    static constexpr std::size_t kKeptBytes = std::size_t(4) << 20;

    RecReadBuffer() = default;
    ~RecReadBuffer();
    RecReadBuffer(const RecReadBuffer &) = delete;
    RecReadBuffer &operator=(const RecReadBuffer &) = delete;

    // Room for bytes in all, the first kept bytes kept. False when it does
    // not fit in memory; then the buffer is empty.
    bool reserve(std::size_t bytes, std::size_t kept);

    char *data() { return m_data; }
    std::size_t capacity() const { return m_capacity; }

    // A buffer grown beyond kKeptBytes gives its memory back.
    void trim();

    // The line feeds of [p, p + length).
    static std::size_t countLineFeeds(const char *p, std::size_t length);

private:
    void release();

    char *m_data = nullptr;
    std::size_t m_capacity = 0;
};
