#include "core/RecNumberParser.h"

#include "core/RecFastNumber.h"

#include <locale.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

static_assert(std::numeric_limits<long double>::digits == 64,
              "raw data numbers are read through an 80-bit extended long double");

// Shared with the in-place reading of the reader.
const long double rec_fast::kPowersOfTen[28] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L,
};

namespace {

constexpr int kMaxFastDigits = 19;   // fits a uint64 and the 64-bit significand exactly
constexpr int kMaxFastPower = 27;    // 10^27 = 2^27 * 5^27 with 5^27 < 2^64: exact in extended

// strtold in the C locale, whatever the process locale says.
long double strtoldClassic(const char *text, char **end)
{
#if defined(__MINGW32__)
    // MinGW's own strtold reads the C locale's "." and keeps the 64-bit significand.
    return __mingw_strtold(text, end);
#elif defined(_WIN32)
    static const _locale_t classic = _create_locale(LC_NUMERIC, "C");
    return _strtold_l(text, end, classic);
#else
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtold_l(text, end, classic);
#endif
}

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

bool readThroughStrtold(std::string_view token, double &value)
{
    // strtold wants a terminated string. Tokens of a raw data file are at
    // most 64 characters; a longer one (only from other callers) goes to the heap.
    char local[80];
    std::string copy;
    const char *text = local;
    if (token.size() < sizeof local) {
        std::memcpy(local, token.data(), token.size());
        local[token.size()] = '\0';
    } else {
        copy.assign(token);
        text = copy.c_str();
    }
    char *end = nullptr;
    const long double extended = strtoldClassic(text, &end);
    const double result = static_cast<double>(extended);
    if (!(std::abs(result) <= kLargestRecValue))
        return false;   // beyond what a chart can draw, or an overflow: not a value
    value = result;
    return true;
}

} // namespace

bool parseRecNumber(std::string_view token, double &value)
{
    const char *p = token.data();
    const char *const end = p + token.size();

    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }

    std::uint64_t mantissa = 0;
    int digits = 0;          // significant digits held in mantissa
    int exponent = 0;        // decimal exponent applied to mantissa
    bool anyDigit = false;
    bool exact = true;       // false once a non-zero digit did not fit the mantissa

    // A digit that does not fit the mantissa scales it by ten before the
    // point and is dropped after it.
    const auto takeDigit = [&](char c, bool afterPoint) {
        anyDigit = true;
        const unsigned d = static_cast<unsigned>(c - '0');
        if (digits < kMaxFastDigits) {
            if (mantissa != 0 || d != 0) {
                mantissa = mantissa * 10 + d;
                ++digits;
            }
            exponent -= afterPoint ? 1 : 0;
        } else {
            exponent += afterPoint ? 0 : 1;
            exact = exact && d == 0;
        }
    };
    for (; p != end && isDigit(*p); ++p)
        takeDigit(*p, false);
    if (p != end && *p == '.') {
        for (++p; p != end && isDigit(*p); ++p)
            takeDigit(*p, true);
    }
    if (!anyDigit)
        return false;

    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        if (p == end || !isDigit(*p))
            return false;
        int written = 0;
        for (; p != end && isDigit(*p); ++p) {
            if (written < 100000)   // far beyond any extended value; stops overflow
                written = written * 10 + (*p - '0');
        }
        exponent += negativeExponent ? -written : written;
    }
    if (p != end)
        return false;

    if (mantissa == 0) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    if (!exact || exponent > kMaxFastPower || exponent < -kMaxFastPower)
        return readThroughStrtold(token, value);

    // Both operands are exact in extended precision, so one correctly rounded
    // multiply or divide is the correctly rounded extended value, as strtold
    // gives it; the store to double then rounds a second time, as the
    // instrument software always has.
    long double extended = static_cast<long double>(mantissa);
    if (exponent >= 0)
        extended *= rec_fast::kPowersOfTen[exponent];
    else
        extended /= rec_fast::kPowersOfTen[-exponent];
    const double result = static_cast<double>(extended);
    value = negative ? -result : result;
    return true;
}
