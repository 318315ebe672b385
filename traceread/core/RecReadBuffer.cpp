#include "core/RecReadBuffer.h"

#include "core/LoadMemory.h"

#include "common/core/RegularFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {

// Read in pieces small enough to stay in the cache while their line feeds are
// counted: the count then costs next to nothing.
constexpr std::size_t kPiece = std::size_t(1) << 20;

constexpr std::size_t kMinimumBytes = std::size_t(2) << 20;

std::size_t countLineFeeds(const char *p, std::size_t length)
{
    std::size_t count = 0;
    const char *const end = p + length;
#if defined(__SSE2__) || defined(_M_X64)
    // A byte counter per lane (a match adds one as -1 is subtracted), summed
    // up before any lane can overflow.
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        __m128i lanes = _mm_setzero_si128();
        const char *const stop = p + std::min<std::ptrdiff_t>((end - p) / 16, 255) * 16;
        for (; p != stop; p += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, lineFeed));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; p != end; ++p)
        count += *p == '\n' ? 1 : 0;
    return count;
}

} // namespace

RecReadBuffer::~RecReadBuffer() { release(); }

void RecReadBuffer::release()
{
    load_memory::freeLarge(m_data, m_capacity);
    m_data = nullptr;
    m_capacity = m_used = m_lines = 0;
}

bool RecReadBuffer::reserve(std::size_t bytes)
{
    if (bytes <= m_capacity)
        return true;
    // Growing at least twofold keeps a slowly rising file size from costing a
    // new buffer each time.
    const std::size_t capacity = std::max({bytes, 2 * m_capacity, kMinimumBytes});
    release();
    m_data = static_cast<char *>(load_memory::allocateLarge(capacity));
    if (!m_data)
        return false;
    m_capacity = capacity;
    return true;
}

void RecReadBuffer::trim()
{
    m_used = m_lines = 0;
    if (m_capacity > kKeptBytes)
        release();
}

bool RecReadBuffer::readFrom(common::RegularFile &file)
{
    m_used = m_lines = 0;
    const qint64 size = std::max<qint64>(file.size() - file.position(), 0);
    if (static_cast<std::uint64_t>(size) >= std::numeric_limits<std::size_t>::max() / 2 ||
        !reserve(static_cast<std::size_t>(size))) {
        release();
        return false;
    }
    for (;;) {
        const qint64 got = file.read(m_data + m_used, static_cast<qint64>(std::min(kPiece, m_capacity - m_used)));
        if (got < 0) {
            m_used = m_lines = 0;
            return false;
        }
        if (got == 0)
            break;
        m_lines += countLineFeeds(m_data + m_used, static_cast<std::size_t>(got));
        m_used += static_cast<std::size_t>(got);
    }
    if (m_used != 0 && m_data[m_used - 1] != '\n')
        ++m_lines;
    return true;
}
