#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// The common shape of a raw data number, read in place: optional sign, at
// most 18 digits around an optional point (at most 7 before it, at most 16
// after it), an optional exponent of up to four digits, then a separator or
// the end of the data. Gives exactly the value parseRecNumber gives; returns
// false and leaves the cursor alone for anything else, which then goes
// through parseRecNumber. Reads digits eight at a time, so it declines too
// within 40 bytes of the end.
namespace rec_fast {

static_assert(std::endian::native == std::endian::little, "digits are gathered from little-endian words");

extern const long double kPowersOfTen[28];

inline std::uint64_t load8(const char *p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// How many of the eight bytes, from the first, are ASCII digits (0 to 8).
inline int leadingDigits(std::uint64_t v)
{
    // A digit byte has high nibble 3, and adding 6 keeps it 3.
    const std::uint64_t nibbles = (v & 0xF0F0F0F0F0F0F0F0ull) | (((v + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4);
    const std::uint64_t notDigit = nibbles ^ 0x3333333333333333ull;
    return notDigit == 0 ? 8 : std::countr_zero(notDigit) / 8;
}

// The value of the first n (0 to 8) digits of v, the first being the most
// significant.
inline std::uint64_t digitsValue(std::uint64_t v, int n)
{
    if (n == 0)
        return 0;
    // Subtracting first: a borrow only runs from a non-digit byte upwards,
    // into bytes the shift then drops. The shift leaves zero digits in front.
    v = (v - 0x3030303030303030ull) << (8 * (8 - n));
    v = (v * 10) + (v >> 8);
    const std::uint64_t mask = 0x000000FF000000FFull;
    const std::uint64_t hundredAndMillion = 100 + (1000000ull << 32);
    const std::uint64_t oneAndTenThousand = 1 + (10000ull << 32);
    v = (((v & mask) * hundredAndMillion) + (((v >> 16) & mask) * oneAndTenThousand)) >> 32;
    return v & 0xFFFFFFFFull;
}

constexpr std::uint64_t kPow10Int[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

inline bool readNumber(const char *&cursor, const char *end, double &value)
{
    const char *p = cursor;
    // Sign, 7 digits, point, 15 digits, "e", sign, a word for the exponent.
    if (end - p < 40)
        return false;
    const bool negative = *p == '-';
    p += (*p == '-' || *p == '+') ? 1 : 0;

    const std::uint64_t head = load8(p);
    const int integerDigits = leadingDigits(head);
    if (integerDigits == 8)
        return false;
    std::uint64_t mantissa = digitsValue(head, integerDigits);
    p += integerDigits;

    int fractionDigits = 0;
    if (*p == '.') {
        ++p;
        const std::uint64_t first = load8(p);
        fractionDigits = leadingDigits(first);
        if (fractionDigits < 8) {
            mantissa = mantissa * kPow10Int[fractionDigits] + digitsValue(first, fractionDigits);
        } else {
            const std::uint64_t second = load8(p + 8);
            const int more = leadingDigits(second);
            if (more == 8)
                return false;
            mantissa = (mantissa * 100000000 + digitsValue(first, 8)) * kPow10Int[more] + digitsValue(second, more);
            fractionDigits += more;
        }
        p += fractionDigits;
    }
    const int digits = integerDigits + fractionDigits;
    if (digits == 0 || digits > 18)
        return false;

    int exponent = -fractionDigits;
    if ((*p | 0x20) == 'e') {
        ++p;
        const bool negativeExponent = *p == '-';
        p += (*p == '-' || *p == '+') ? 1 : 0;
        const std::uint64_t word = load8(p);
        const int exponentDigits = leadingDigits(word);
        if (exponentDigits == 0 || exponentDigits > 4)
            return false;
        const int written = static_cast<int>(digitsValue(word, exponentDigits));
        exponent += negativeExponent ? -written : written;
        p += exponentDigits;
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
