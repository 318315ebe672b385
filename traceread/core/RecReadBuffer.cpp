#include "core/RecReadBuffer.h"

#include "core/LoadMemory.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {

// Twice a piece: a piece always fits beside the unfinished line before it.
constexpr std::size_t kMinimumBytes = 2 * RecReadBuffer::kPiece;

} // namespace

std::size_t RecReadBuffer::countLineFeeds(const char *p, std::size_t length)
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

RecReadBuffer::~RecReadBuffer() { release(); }

void RecReadBuffer::release()
{
    load_memory::freeLarge(m_data, m_capacity);
    m_data = nullptr;
    m_capacity = 0;
}

bool RecReadBuffer::reserve(std::size_t bytes, std::size_t kept)
{
    if (bytes <= m_capacity)
        return true;
    // Growing at least twofold keeps a long line from costing a new buffer per piece.
    const std::size_t capacity = std::max({bytes, 2 * m_capacity, kMinimumBytes});
    char *grown = static_cast<char *>(load_memory::allocateLarge(capacity));
    if (grown && kept != 0)
        std::memcpy(grown, m_data, std::min(kept, m_capacity));
    release();
    if (!grown)
        return false;
    m_data = grown;
    m_capacity = capacity;
    return true;
}

void RecReadBuffer::trim()
{
    if (m_capacity > kKeptBytes)
        release();
}
