#include "core/RecLineShape.h"

#include <algorithm>

namespace {

constexpr char kEndOfData = 26;   // Ctrl-Z
constexpr int kMaxDigits = 19;    // below 10^19: one exact 64-bit whole number
constexpr int kMaxExponentDigits = 8;

bool isSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

std::uint64_t powerOfTen(int n)
{
    std::uint64_t power = 1;
    while (n-- > 0)
        power *= 10;
    return power;
}

} // namespace

bool RecLineShape::Number::learn(const char *line, std::size_t &at, std::size_t end, std::uint8_t *layout)
{
    const auto keep = [&](std::size_t i) { layout[i] = static_cast<std::uint8_t>(line[i]); };
    const auto digitsFrom = [&](std::size_t i) {
        std::size_t j = i;
        while (j != end && rec_fast::isDigitByte(line[j]))
            layout[j++] = '0';
        return j;
    };
    // A run of digits in words of at most eight; weights are filled in once
    // the number of digits after each word is known.
    int parts = 0;
    int digitsSeen = 0;
    int digitsAfter[4] = {};
    const auto split = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; i += 8) {
            const std::size_t count = std::min<std::size_t>(8, to - i);
            if (parts == 4)
                return false;
            Digits &d = mantissa[parts];
            d.offset = static_cast<std::uint8_t>(i);
            d.shift = static_cast<std::uint8_t>(8 * (8 - count));
            d.fill = count == 8 ? 0 : 0x3030303030303030ull >> (8 * count);
            digitsSeen += static_cast<int>(count);
            digitsAfter[parts++] = digitsSeen;
        }
        return true;
    };

    std::size_t i = at;
    if (i != end && (line[i] == '-' || line[i] == '+')) {
        negative = line[i] == '-';
        keep(i++);
    }
    const std::size_t integerEnd = digitsFrom(i);
    if (!split(i, integerEnd))
        return false;
    i = integerEnd;
    int fractionDigits = 0;
    if (i != end && line[i] == '.') {
        keep(i++);
        const std::size_t fractionEnd = digitsFrom(i);
        if (!split(i, fractionEnd))
            return false;
        fractionDigits = static_cast<int>(fractionEnd - i);
        i = fractionEnd;
    }
    if (digitsSeen == 0 || digitsSeen > kMaxDigits)
        return false;
    mantissaParts = static_cast<std::uint8_t>(parts);
    for (int p = 0; p < parts; ++p)
        mantissa[p].weight = powerOfTen(digitsSeen - digitsAfter[p]);
    pointShift = -fractionDigits;

    if (i != end && (line[i] == 'e' || line[i] == 'E')) {
        keep(i++);
        if (i != end && (line[i] == '-' || line[i] == '+')) {
            negativeExponent = line[i] == '-';
            keep(i++);
        }
        const std::size_t exponentEnd = digitsFrom(i);
        const std::size_t count = exponentEnd - i;
        if (count == 0 || count > kMaxExponentDigits)
            return false;
        exponentWritten = true;
        exponent.offset = static_cast<std::uint8_t>(i);
        exponent.shift = static_cast<std::uint8_t>(8 * (8 - count));
        exponent.fill = count == 8 ? 0 : 0x3030303030303030ull >> (8 * count);
        i = exponentEnd;
    }
    // The number ends at a separator, as the syntax wants it.
    if (i == end || !isSeparator(line[i]))
        return false;
    at = i;
    return true;
}

bool RecLineShape::learn(const char *begin, const char *end)
{
    const auto length = static_cast<std::size_t>(end - begin);
    if (length < 4 || length > kMaxLineBytes || end[-1] != '\n')
        return false;
    RecLineShape shape;
    std::size_t i = 0;
    const auto separators = [&] {
        const std::size_t from = i;
        for (; i != length && isSeparator(begin[i]); ++i) {
            if (begin[i] == '\n' || begin[i] == kEndOfData)
                return false;
            shape.m_layout[i] = static_cast<std::uint8_t>(begin[i]);
        }
        return i != from || i == 0;
    };
    if (!separators() || !shape.m_time.learn(begin, i, length, shape.m_layout) || !separators() ||
        !shape.m_signal.learn(begin, i, length, shape.m_layout))
        return false;
    // The rest is skipped by the syntax: it only has to stay the same.
    for (; i + 1 < length; ++i) {
        if (begin[i] == '\n' || begin[i] == kEndOfData)
            return false;
        shape.m_layout[i] = rec_fast::isDigitByte(begin[i]) ? '0' : static_cast<std::uint8_t>(begin[i]);
    }
    shape.m_layout[length - 1] = '\n';
    shape.m_length = length;
    shape.m_blocks = (length + 15) / 16;
    shape.m_lineMask = (std::uint64_t(1) << length) - 1;
    *this = shape;
    return true;
}
