/*
 * Converts between long double and the decimal text of a locale. Formatting turns the value into a
 * string of decimal digits, rounds on that string and lays it out around the decimal point, so no
 * binary arithmetic disturbs the rounding. Parsing first cleans the text, then checks it against a
 * small grammar while rewriting it in the C form, and converts that copy. Both directions share
 * readLongDouble(), which formatting uses to make sure that its digits can be read again.
 */
#include "common/core/DecimalText.h"

#include "common/core/AppError.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace common {

namespace {

// A 64-bit significand keeps any 18 decimal digits through a round trip, so the noise of the
// binary form stays out of sight.
constexpr int kSignificantDigits = 18;

// The value as 18 significant digits and the position of the decimal point
// among them: value = 0.<digits> * 10^pointPosition.
struct DigitString
{
    bool negative = false;
    std::string digits;
    long pointPosition = 0;
};

// std::from_chars for long double. MinGW's reads only to double precision
// (and overflows beyond the double range), so there its own strtold, which
// keeps the 64-bit significand, reads the text (always in the "C" form).
std::from_chars_result readLongDouble(const char *first, const char *last, long double &value)
{
#ifdef __MINGW32__
    // strtold needs a terminated string, which the range does not promise.
    const std::string text(first, last);
    char *end = nullptr;
    // strtold sets errno on failure but does not clear it on success, so an old ERANGE would be
    // taken for this call's.
    errno = 0;
    const long double read = __mingw_strtold(text.c_str(), &end);
    const std::ptrdiff_t used = end - text.c_str();
    if (used == 0)
        return {first, std::errc::invalid_argument};
    if (errno == ERANGE)
        return {first + used, std::errc::result_out_of_range};
    value = read;
    return {first + used, std::errc()};
#else
    return std::from_chars(first, last, value);
#endif
}

// Needs a finite value, as the text is split at its exponent. 10.25 is written as 1.025...e+01,
// which gives the digits "1025..." and pointPosition 2, that is 0.1025 * 10^2. Zero gives eighteen
// zeros and pointPosition 1.
DigitString toDigitString(long double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                kSignificantDigits - 1);
    // Next to the largest long double, 18 digits can round beyond the range
    // and the text would no longer read: keep the digits that read back as
    // the value instead.
    long double readBack = 0.0L;
    if (readLongDouble(buffer, result.ptr, readBack).ec == std::errc::result_out_of_range)
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string text(buffer, result.ptr);

    DigitString out;
    std::size_t i = 0;
    if (text[i] == '-') {
        out.negative = true;
        ++i;
    }
    const std::size_t exponentAt = text.find('e', i);
    for (; i < exponentAt; ++i)
        if (text[i] != '.')
            out.digits += text[i];
    // Scientific form has one digit before the point, while DigitString has none, hence the 1
    // added.
    out.pointPosition = std::stol(text.substr(exponentAt + 1)) + 1;
    return out;
}

// Keeps the digits down to the decimal place and rounds on the digit string,
// half away from zero: the sign is applied afterwards.
void roundAtDecimalPlace(DigitString &number, int decimalPlaces)
{
    // Number of digits that stay. For 10.25 at one place it is 2 + 1 = 3: "102" stays, the next
    // digit 5 rounds it up to "103", and the result is 10.3.
    const long keep = number.pointPosition + decimalPlaces;
    if (keep >= static_cast<long>(number.digits.size()))
        return;
    // The first digit lies more than one place below the last one shown, so it cannot round up:
    // 0.0001 at two places becomes zero.
    if (keep < 0) {
        number.digits.clear();
        return;
    }
    // keep may be 0 here, when the first digit alone decides. 0.005 at two places keeps nothing,
    // rounds up to the digit "1" and moves the point from -2 to -1, which is 0.01.
    const bool roundUp = number.digits[static_cast<std::size_t>(keep)] >= '5';
    number.digits.resize(static_cast<std::size_t>(keep));
    if (!roundUp)
        return;
    // Carries leftwards through the nines until a digit can take the 1.
    for (auto it = number.digits.rbegin(); it != number.digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // Every kept digit was a 9 (or none was kept): a new leading 1.
    number.digits.insert(number.digits.begin(), '1');
    // The number grew by one digit before the point: 9.99 at one place goes from "99" to "100" and
    // from point position 1 to 2, shown as 10.0.
    ++number.pointPosition;
}

// Reads zeros on both sides of the stored digits. 0.05 has pointPosition -1, so its first decimal
// is index -1 and gives 0; a value of 10^20 takes its last integer digits from beyond the 18
// stored.
char digitAt(const DigitString &number, long index)
{
    if (index < 0 || index >= static_cast<long>(number.digits.size()))
        return '0';
    return number.digits[static_cast<std::size_t>(index)];
}

QString invalidValue(const QString &text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

} // namespace

QString formatDecimal(long double value, int decimalPlaces, bool trimTrailingZeroes,
                      const QLocale &locale)
{
    // NaN and the infinities must leave before toDigitString(), as their text has no exponent to
    // split at.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    decimalPlaces = std::max(decimalPlaces, 0);

    DigitString number = toDigitString(value);
    roundAtDecimalPlace(number, decimalPlaces);

    QString integerPart;
    for (long i = 0; i < number.pointPosition; ++i)
        integerPart += QLatin1Char(digitAt(number, i));
    if (integerPart.isEmpty())
        integerPart = QStringLiteral("0");
    QString fraction;
    for (long i = 0; i < decimalPlaces; ++i)
        fraction += QLatin1Char(digitAt(number, number.pointPosition + i));

    if (trimTrailingZeroes) {
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
    }
    // Tested after rounding, so that -0.001 at two places loses its sign; an empty digit string
    // counts as zero too.
    const bool allZero = number.digits.find_first_not_of('0') == std::string::npos;
    QString text = (number.negative && !allZero) ? QStringLiteral("-") : QString();
    text += integerPart;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    return text;
}

QString cleanDecimalText(const QString &text, const QLocale &locale)
{
    QString s = text;
    const qsizetype percent = s.indexOf(QLatin1Char('%'));
    if (percent >= 0)
        s.remove(percent, 1);
    const QString group = locale.groupSeparator();
    // Separators go wherever they stand, with no check of the grouping: "1,2,34" reads as 1234 in
    // an English locale.
    if (!group.isEmpty())
        s.remove(group);
    s = s.trimmed();

    const QString decimal = locale.decimalPoint();
    // Lets a half-typed number convert: "12.e+" shrinks to "12.e", "12." and then "12". A lone "-"
    // ends up empty, which parseDecimal() reads as 0.
    while (!s.isEmpty()) {
        const QChar last = s.back();
        if (last == QLatin1Char('+') || last == QLatin1Char('-') || last == QLatin1Char('E')
            || last == QLatin1Char('e'))
            s.chop(1);
        else if (!decimal.isEmpty() && s.endsWith(decimal))
            s.chop(decimal.size());
        else
            break;
    }
    return s;
}

long double parseDecimal(const QString &text, const QLocale &locale)
{
    const QString cleaned = cleanDecimalText(text, locale);
    if (cleaned.isEmpty())
        return 0.0L;

    // [+-] digits [separator digits] [(E|e) [+-] digits], at least one mantissa
    // digit; rewritten in the C form for the conversion.
    const QString decimal = locale.decimalPoint();
    std::string plain;
    qsizetype i = 0;
    const qsizetype n = cleaned.size();
    // ASCII digits only, so the casts to char below lose nothing.
    auto isDigit = [&](qsizetype at) { return at < n && cleaned[at] >= QLatin1Char('0') && cleaned[at] <= QLatin1Char('9'); };

    if (cleaned[0] == QLatin1Char('+') || cleaned[0] == QLatin1Char('-')) {
        if (cleaned[0] == QLatin1Char('-'))
            plain += '-';
        ++i;
    }
    // Decimal order of the leading digit, to tell an overflow from an underflow.
    long order = 0;
    // Leading zeros do not raise the order, and zeros straight after the point lower it: "1234"
    // gives 4, "0.001" gives -2.
    bool seenNonZero = false;
    int mantissaDigits = 0;
    for (; isDigit(i); ++i, ++mantissaDigits) {
        plain += static_cast<char>(cleaned[i].unicode());
        if (seenNonZero || cleaned[i] != QLatin1Char('0')) {
            seenNonZero = true;
            ++order;
        }
    }
    if (!decimal.isEmpty() && QStringView(cleaned).mid(i).startsWith(decimal)) {
        plain += '.';
        i += decimal.size();
        for (; isDigit(i); ++i, ++mantissaDigits) {
            plain += static_cast<char>(cleaned[i].unicode());
            if (!seenNonZero) {
                if (cleaned[i] != QLatin1Char('0'))
                    seenNonZero = true;
                else
                    --order;
            }
        }
    }
    // Digits on either side of the point will do, so ".5" passes while "e5" is refused.
    if (mantissaDigits == 0)
        throw AppError(invalidValue(cleaned));

    long exponent = 0;
    if (i < n && (cleaned[i] == QLatin1Char('e') || cleaned[i] == QLatin1Char('E'))) {
        plain += 'e';
        ++i;
        bool negativeExponent = false;
        if (i < n && (cleaned[i] == QLatin1Char('+') || cleaned[i] == QLatin1Char('-'))) {
            negativeExponent = cleaned[i] == QLatin1Char('-');
            plain += static_cast<char>(cleaned[i].unicode());
            ++i;
        }
        if (!isDigit(i))
            throw AppError(invalidValue(cleaned));
        for (; isDigit(i); ++i) {
            plain += static_cast<char>(cleaned[i].unicode());
            exponent = std::min(exponent * 10 + (cleaned[i].unicode() - '0'), 1'000'000'000L);
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    // Anything left over, such as a second decimal separator or a letter, refuses the whole text
    // instead of converting its beginning.
    if (i != n)
        throw AppError(invalidValue(cleaned));

    long double value = 0.0L;
    const auto result = readLongDouble(plain.data(), plain.data() + plain.size(), value);
    // The error code does not tell too large from too small, so the decimal order does: "1e5000"
    // has 1 + 5000 > 0 and throws, "1e-5000" has 1 - 5000 and reads as zero with its sign kept.
    if (result.ec == std::errc::result_out_of_range) {
        if (seenNonZero && order + exponent > 0)
            throw AppError(invalidValue(cleaned));
        return plain.front() == '-' ? -0.0L : 0.0L;
    }
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size())
        throw AppError(invalidValue(cleaned));
    return value;
}

} // namespace common
