/*
 * Turns one sample line into the fixed offsets, masks and shifts by which RecLineShape::read()
 * takes numbers from later lines without scanning them. The line's learn walks the bytes once,
 * filling the layout that matches() compares against, and has each Number cut its digits into
 * words of up to eight through digitsAt. Everything is built in a local shape and assigned at the
 * end, so a refused line leaves the earlier layout usable.
 */
#include "core/RecLineShape.h"

#include "core/RecText.h"

#include <algorithm>

namespace {

using rec_text::isSeparator;
using rec_text::kEndOfData;
constexpr std::size_t kMaxDigits = 19;    // below 10^19: one exact 64-bit whole number
constexpr std::size_t kMaxExponentDigits = 8;

std::uint64_t powerOfTen(int n)
{
    std::uint64_t power = 1;
    while (n-- > 0)
        power *= 10;
    return power;
}

} // namespace

// The word that reads count digits, starting with the first part's
// firstCount digits at first and going on at second.
RecLineShape::Digits RecLineShape::digitsAt(std::size_t first, std::size_t firstCount, std::size_t second,
                                            std::size_t count)
{
    // A shift by 64 bits is undefined, so a full word of eight bytes gets its mask separately;
    // fill below avoids the same shift.
    const auto lowBytes = [](std::size_t n) { return n == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * n)) - 1; };
    Digits d;
    const std::size_t secondCount = count - firstCount;
    d.first = static_cast<std::uint8_t>(first);
    d.firstMask = lowBytes(firstCount);
    // With no second part the offset repeats first, so value() still loads from inside the line,
    // and the zero mask discards what it loads.
    d.second = static_cast<std::uint8_t>(secondCount ? second : first);
    d.secondMask = secondCount ? lowBytes(secondCount) : 0;
    d.secondShift = static_cast<std::uint8_t>(secondCount ? 8 * firstCount : 0);
    // For 12.345, count is 5 and firstCount 2: the second part moves up 16 bits, the whole word
    // 24, and fill puts three '0' bytes below, giving 00012345.
    d.shift = static_cast<std::uint8_t>(8 * (8 - count));
    d.fill = count == 8 ? 0 : 0x3030303030303030ull >> (8 * count);
    return d;
}

// Moves at past the number only on success; layout and the members may be partly written on
// failure, so the caller must discard them then.
bool RecLineShape::Number::learn(const char *line, std::size_t &at, std::size_t end, std::uint8_t *layout)
{
    const auto keep = [&](std::size_t i) { layout[i] = static_cast<std::uint8_t>(line[i]); };
    const auto digitsFrom = [&](std::size_t i) {
        std::size_t j = i;
        while (j != end && rec_fast::isDigitByte(line[j]))
            layout[j++] = '0';
        return j;
    };

    std::size_t i = at;
    if (i != end && (line[i] == '-' || line[i] == '+')) {
        negative = line[i] == '-';
        keep(i++);
    }
    const std::size_t integerStart = i;
    const std::size_t integerEnd = digitsFrom(i);
    i = integerEnd;
    std::size_t fractionStart = i;
    std::size_t fractionEnd = i;
    if (i != end && line[i] == '.') {
        keep(i++);
        fractionStart = i;
        fractionEnd = digitsFrom(i);
        i = fractionEnd;
    }
    const std::size_t integerDigits = integerEnd - integerStart;
    const std::size_t fractionDigits = fractionEnd - fractionStart;
    const std::size_t digits = integerDigits + fractionDigits;
    // Nineteen digits make words of 8, 8 and 3, which just fill the three places of mantissa.
    if (digits == 0 || digits > kMaxDigits)
        return false;

    // Words of eight digits from the left; one may straddle the point.
    std::size_t done = 0;
    while (done != digits) {
        const std::size_t count = std::min<std::size_t>(8, digits - done);
        const std::size_t firstCount = done < integerDigits ? std::min(count, integerDigits - done) : count;
        const std::size_t first = done < integerDigits ? integerStart + done : fractionStart + (done - integerDigits);
        Digits &word = mantissa[mantissaParts++];
        // A word that straddles the point always continues at fractionStart. 123.456789012 gives
        // 12345678 with weight 10^4, then 9012 with weight 1.
        word = digitsAt(first, firstCount, fractionStart, count);
        done += count;
        word.weight = powerOfTen(static_cast<int>(digits - done));
    }
    pointShift = -static_cast<int>(fractionDigits);

    if (i != end && (line[i] == 'e' || line[i] == 'E')) {
        keep(i++);
        if (i != end && (line[i] == '-' || line[i] == '+')) {
            negativeExponent = line[i] == '-';
            keep(i++);
        }
        const std::size_t exponentEnd = digitsFrom(i);
        const std::size_t count = exponentEnd - i;
        // Eight digits fit one word, and their value stays below 10^8, within the int that value()
        // adds to pointShift.
        if (count == 0 || count > kMaxExponentDigits)
            return false;
        exponentWritten = true;
        exponent = digitsAt(i, count, i, count);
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
    // The shortest line that can pass is four bytes, such as "1 2" with its line feed.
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
        // Only the start of the line may go without a separator.
        return i != from || i == 0;
    };
    if (!separators() || !shape.m_time.learn(begin, i, length, shape.m_layout) || !separators() ||
        !shape.m_signal.learn(begin, i, length, shape.m_layout))
        return false;
    // The rest is skipped by the syntax: it only has to stay the same.
    for (; i + 1 < length; ++i) {
        if (begin[i] == '\n' || begin[i] == kEndOfData)
            return false;
        // Digits after the signal may vary from line to line, but their places may not.
        shape.m_layout[i] = rec_fast::isDigitByte(begin[i]) ? '0' : static_cast<std::uint8_t>(begin[i]);
    }
    shape.m_layout[length - 1] = '\n';
    shape.m_length = length;
    shape.m_blocks = (length + 15) / 16;
    // The shift is defined because length is at most 48; a 7-byte line gives one block and the
    // mask 0x7f, so bytes after the line don't count.
    shape.m_lineMask = (std::uint64_t(1) << length) - 1;
    *this = shape;
    return true;
}
