#pragma once

#include "core/RecFastNumber.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define REC_SHAPE_SSE2 1
#endif

// The layout of one ordinary line of a raw data file, learnt from one line and
// used to read the lines after it: instruments write one layout line after
// line. A line has the layout when it holds a digit wherever the learnt line
// held a digit and the learnt line's byte everywhere else. Its numbers then
// stand where the learnt line's stood, with the same signs, points and
// exponent letters, so their digits are taken from fixed places; each value
// is then made exactly as parseRecNumber makes it (the digits as one whole
// number, one extended multiply or divide by a power of ten, then a double).
class RecLineShape
{
public:
    // Lines of the layout are at most this long, line end included.
    static constexpr std::size_t kMaxLineBytes = 48;
    // Bytes read() looks at from the start of a line; the data must hold
    // them (the bytes after the line are looked at but not used).
    static constexpr std::ptrdiff_t kRoomNeeded = 64;

    // Learns the layout of the line [begin, end), which ends with its line
    // feed: separators, a number, separators, a number, then anything up to
    // the line feed that holds no Ctrl-Z. Each number: an optional sign,
    // 1 to 19 digits with an optional point, an optional exponent of 1 to 8
    // digits. False, with the earlier layout kept, for any other line.
    bool learn(const char *begin, const char *end);

    bool learned() const { return m_length != 0; }
    void forget() { m_length = 0; }
    std::size_t lineLength() const { return m_length; }

    // Reads the line at p if it has the layout; p must have kRoomNeeded
    // bytes of data. False, with nothing read, when the line differs or a
    // number's exponent is one the general reading handles.
    REC_FAST_INLINE bool read(const char *p, double &time, double &signal) const
    {
        return matches(p) && m_time.value(p, time) && m_signal.value(p, signal);
    }

private:
    // Up to eight digits of a number, read as one word: those before the
    // point from one place, those after it from another.
    struct Digits {
        std::uint8_t first = 0;         // where the first part starts
        std::uint8_t second = 0;        // where the second part starts
        std::uint8_t secondShift = 0;   // bits that put the second part behind the first
        std::uint8_t shift = 0;         // bits that move all the digits to the top of the word
        std::uint64_t firstMask = 0;
        std::uint64_t secondMask = 0;
        std::uint64_t fill = 0;         // '0' bytes for the places below the digits
        std::uint64_t weight = 1;       // the power of ten of the last digit within the number

        REC_FAST_INLINE std::uint64_t value(const char *line) const
        {
            const std::uint64_t digits = (rec_fast::load8(line + first) & firstMask) |
                                         ((rec_fast::load8(line + second) & secondMask) << secondShift);
            return rec_fast::eightDigitsValue((digits << shift) | fill);
        }
    };

    struct Number {
        Digits mantissa[3];
        std::uint8_t mantissaParts = 0;
        bool negative = false;
        bool exponentWritten = false;
        bool negativeExponent = false;
        Digits exponent;
        int pointShift = 0;   // minus the digits after the point

        bool learn(const char *line, std::size_t &at, std::size_t end, std::uint8_t *layout);
        REC_FAST_INLINE bool value(const char *line, double &result) const
        {
            std::uint64_t whole = mantissa[0].value(line) * mantissa[0].weight;
            if (mantissaParts > 1)
                whole += mantissa[1].value(line) * mantissa[1].weight;
            if (mantissaParts > 2)
                whole += mantissa[2].value(line) * mantissa[2].weight;
            int power = pointShift;
            if (exponentWritten) {
                const int written = static_cast<int>(exponent.value(line));
                power += negativeExponent ? -written : written;
                if (power < -27 || power > 27)
                    return false;
            }
            // As parseRecNumber: exact operands, one rounding to extended, one to double.
            long double extended = static_cast<long double>(whole);
            if (power < 0)
                extended /= rec_fast::kPowersOfTen[-power];
            else if (power > 0)
                extended *= rec_fast::kPowersOfTen[power];
            const double rounded = static_cast<double>(extended);
            result = negative ? -rounded : rounded;
            return true;
        }
    };

    static Digits digitsAt(std::size_t first, std::size_t firstCount, std::size_t second, std::size_t count);

#if defined(REC_SHAPE_SSE2)
    // One bit per byte of the 16-byte block: the byte, with a digit taken as
    // '0', equals the learnt line's.
    REC_FAST_INLINE std::uint64_t sameBytes(const char *p, int block) const
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * block));
        const __m128i digit = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
        const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
        const __m128i shaped = _mm_sub_epi8(bytes, _mm_and_si128(digit, isDigit));
        const __m128i learnt = _mm_load_si128(reinterpret_cast<const __m128i *>(m_layout + 16 * block));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(shaped, learnt)));
    }
#endif

    REC_FAST_INLINE bool matches(const char *p) const
    {
#if defined(REC_SHAPE_SSE2)
        // Lines of up to 32 bytes are the rule: two blocks always, a third when needed.
        std::uint64_t equal = sameBytes(p, 0) | (sameBytes(p, 1) << 16);
        if (m_blocks > 2)
            equal |= sameBytes(p, 2) << 32;
        return (equal & m_lineMask) == m_lineMask;
#else
        for (std::size_t i = 0; i < m_length; ++i) {
            const char c = rec_fast::isDigitByte(p[i]) ? '0' : p[i];
            if (c != static_cast<char>(m_layout[i]))
                return false;
        }
        return true;
#endif
    }

    alignas(16) std::uint8_t m_layout[kMaxLineBytes] = {};   // the learnt line, digits as '0'
    std::uint64_t m_lineMask = 0;                            // one bit per byte of the line
    std::size_t m_length = 0;
    std::size_t m_blocks = 0;                                // 16-byte blocks the line covers
    Number m_time;
    Number m_signal;
};
