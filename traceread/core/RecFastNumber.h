#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// The common shape of a raw data number, read in place: optional sign, at
// most 18 digits around an optional point, an optional exponent of up to
// four digits, then a separator or the end of the data. Gives exactly the
// value parseRecNumber gives; returns false and leaves the cursor alone for
// anything else (and within kRoomNeeded bytes of the end), which then goes
// through parseRecNumber.
namespace rec_fast {

static_assert(std::endian::native == std::endian::little, "eight digits are gathered from a little-endian word");

constexpr std::ptrdiff_t kRoomNeeded = 64;

extern const long double kPowersOfTen[28];

inline bool isDigitByte(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

inline std::uint64_t load8(const char *p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline bool areEightDigits(std::uint64_t v)
{
    // A digit byte has high nibble 3, and adding 6 keeps it 3.
    return ((v & 0xF0F0F0F0F0F0F0F0ull) | (((v + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) ==
           0x3333333333333333ull;
}

// The value of eight digits, the first (lowest byte) most significant:
// pairs, then fours, then all eight.
inline std::uint64_t eightDigitsValue(std::uint64_t v)
{
    v -= 0x3030303030303030ull;
    v = (v * 10) + (v >> 8);
    const std::uint64_t mask = 0x000000FF000000FFull;
    const std::uint64_t hundredAndMillion = 100 + (1000000ull << 32);
    const std::uint64_t oneAndTenThousand = 1 + (10000ull << 32);
    v = (((v & mask) * hundredAndMillion) + (((v >> 16) & mask) * oneAndTenThousand)) >> 32;
    return v & 0xFFFFFFFFull;
}

// Inlined at -O2 too: a call per number, with the value through memory,
// makes the reader a fifth slower.
#if defined(__GNUC__)
#define REC_FAST_INLINE [[gnu::always_inline]] inline
#else
#define REC_FAST_INLINE inline
#endif

REC_FAST_INLINE bool readNumber(const char *&cursor, const char *end, double &value)
{
    const char *p = cursor;
    // Sign, 19 digits, point, 19 digits, "e", sign, 5 digits, one more byte.
    if (end - p < kRoomNeeded)
        return false;
    const bool negative = *p == '-';
    p += (*p == '-' || *p == '+') ? 1 : 0;

    std::uint64_t mantissa = 0;
    const char *const limit = p + 19;
    const char *q = p;
    while (q != limit && isDigitByte(*q)) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
        ++q;
    }
    const int integerDigits = static_cast<int>(q - p);
    p = q;
    int fractionDigits = 0;
    if (*p == '.') {
        ++p;
        q = p;
        // Long fractions are the rule in day numbers: eight digits at once.
        const std::uint64_t head = load8(p);
        if (areEightDigits(head)) {
            mantissa = mantissa * 100000000 + eightDigitsValue(head);
            q += 8;
        }
        const char *const fractionLimit = p + 19;
        while (q != fractionLimit && isDigitByte(*q)) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*q - '0');
            ++q;
        }
        fractionDigits = static_cast<int>(q - p);
        p = q;
    }
    const int digits = integerDigits + fractionDigits;
    if (digits == 0 || digits > 18)
        return false;

    int exponent = -fractionDigits;
    if ((*p | 0x20) == 'e') {
        ++p;
        const bool negativeExponent = *p == '-';
        p += (*p == '-' || *p == '+') ? 1 : 0;
        int written = 0;
        const char *const exponentStart = p;
        while (p != exponentStart + 5 && isDigitByte(*p)) {
            written = written * 10 + (*p - '0');
            ++p;
        }
        if (p == exponentStart || p == exponentStart + 5)
            return false;
        exponent += negativeExponent ? -written : written;
    }
    if (p != end && static_cast<unsigned char>(*p) > 32)
        return false;
    if (exponent < -27 || exponent > 27)
        return false;

    // Below 10^18 the mantissa is a signed 64-bit integer: one exact load;
    // the power of ten is exact too, so one extended operation rounds once,
    // as strtold does, and the store to double rounds the second time.
    long double extended = static_cast<long double>(static_cast<std::int64_t>(mantissa));
    if (exponent < 0)
        extended /= kPowersOfTen[-exponent];
    else if (exponent > 0)
        extended *= kPowersOfTen[exponent];
    const double result = static_cast<double>(extended);
    value = negative ? -result : result;
    cursor = p;
    return true;
}

} // namespace rec_fast
