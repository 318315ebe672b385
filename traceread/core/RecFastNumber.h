#pragma once

#include <cstdint>
#include <cstring>

// The common shape of a raw data number, read in place: optional sign, at
// most 18 digits around an optional point, an optional exponent, then a
// separator or the end of the data. Gives the same value as parseRecNumber;
// returns false (and leaves p alone) for anything else, which then goes
// through parseRecNumber. Needs an 80-bit long double.
namespace rec_fast {

inline bool isDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// Eight ASCII digits at p, if they are eight digits.
inline bool eightDigits(const char *p, std::uint64_t &value)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if (((v & 0xF0F0F0F0F0F0F0F0ull) | (((v + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) !=
        0x3333333333333333ull)
        return false;
    v -= 0x3030303030303030ull;
    // Little-endian: the first digit sits in the lowest byte. Pairs, then
    // fours, then all eight.
    v = (v * 10) + (v >> 8);
    const std::uint64_t mask = 0x000000FF000000FFull;
    const std::uint64_t hundredAndMillion = 100 + (1000000ull << 32);
    const std::uint64_t oneAndTenThousand = 1 + (10000ull << 32);
    v = (((v & mask) * hundredAndMillion) + (((v >> 16) & mask) * oneAndTenThousand)) >> 32;
    value = v & 0xFFFFFFFFull;
    return true;
}

extern const long double kPowersOfTen[28];

inline bool readNumber(const char *&cursor, const char *end, double &value)
{
    const char *p = cursor;
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    std::uint64_t mantissa = 0;
    int digits = 0;
    while (p != end && isDigit(*p)) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        ++p;
        ++digits;
    }
    int exponent = 0;
    if (p != end && *p == '.') {
        ++p;
        const char *fraction = p;
        std::uint64_t eight;
        while (end - p >= 8 && eightDigits(p, eight)) {
            mantissa = mantissa * 100000000 + eight;
            p += 8;
            if (p - fraction + digits > 18)
                return false;
        }
        while (p != end && isDigit(*p)) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
            ++p;
        }
        exponent = -static_cast<int>(p - fraction);
        digits += static_cast<int>(p - fraction);
    }
    if (digits == 0 || digits > 18)
        return false;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '-' || *p == '+')) {
            negativeExponent = *p == '-';
            ++p;
        }
        int written = 0;
        const char *exponentDigits = p;
        while (p != end && isDigit(*p) && p - exponentDigits < 3) {
            written = written * 10 + (*p - '0');
            ++p;
        }
        if (p == exponentDigits)
            return false;
        exponent += negativeExponent ? -written : written;
    }
    if (p != end && static_cast<unsigned char>(*p) > 32)
        return false;
    if (exponent < -27 || exponent > 27)
        return false;

    // Below 10^18 the mantissa is a signed 64-bit integer: one exact load.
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
