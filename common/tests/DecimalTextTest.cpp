/*
 * Pins how formatDecimal() and parseDecimal() turn long doubles into text and back under an
 * English and a German locale. The display tests compare exact strings for rounding, trimming and
 * separators; the reading tests check what is cleaned away, what counts as zero and what is
 * refused with an AppError. Two tests join both directions, where a value shown must read back
 * equal. The limits used are those of the 80-bit long double.
 */
#include "common/core/AppError.h"
#include "common/core/DecimalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using common::formatDecimal;
using common::parseDecimal;

namespace {

// Fixed locales, so the results do not depend on the machine's settings.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

struct DisplayCase
{
    // A long double, so that a literal with the L suffix keeps digits that a double would lose.
    long double value;
    int decimalPlaces;
    bool trim;
    const char *expected;
};

} // namespace

TEST(DecimalDisplay, RoundsTheEighteenDigitStringHalfAwayFromZeroAndTrims)
{
    // Halves go away from zero: 10.25 at one place gives 10.3 and -10.25 gives -10.3. Trimming
    // drops trailing zeros and a bare separator, so 9.995 becomes 10.00 and then 10, and -0.001
    // becomes 0 without a minus sign.
    const DisplayCase cases[] = {
        {10.25L, 1, true, "10.3"},
        {10.24L, 1, true, "10.2"},
        {-10.25L, 1, true, "-10.3"},
        {8.8L, 2, true, "8.8"},
        {10.0L, 2, true, "10"},
        {0.0L, 2, true, "0"},
        {0.004L, 2, true, "0"},
        {0.005L, 2, true, "0.01"},
        {-0.001L, 2, true, "0"},
        // The digit string decides, not the binary value below it: 2.675 as a
        // double is 2.67499999999999982..., as a long double 2.67500000000000000.
        {2.675, 2, true, "2.67"},
        {2.675L, 2, true, "2.68"},
        {9.995L, 2, true, "10"},
        {99.96L, 1, true, "100"},
        {0.5L, 0, true, "1"},
        {0.4L, 0, true, "0"},
        {0.6L, 0, true, "1"},
        {11.342444L, 2, true, "11.34"},
        {1e-30L, 2, true, "0"},
        // Eighteen significant digits, then zeros; always fixed notation.
        {1e30L, 2, true, "1000000000000000000000000000000"},
        {123456789012345678901.0L, 2, true, "123456789012345679000"},
        {-3.4e38L, 1, true, "-340000000000000000000000000000000000000"},
        // Bounds are written untrimmed.
        {1.0L, 1, false, "1.0"},
        {20.0L, 1, false, "20.0"},
        {0.01L, 2, false, "0.01"},
        {5.0L, 2, false, "5.00"},
        {0.0L, 2, false, "0.00"},
        {7.0L, 0, false, "7"},
    };
    for (const DisplayCase &c : cases)
        EXPECT_EQ(formatDecimal(c.value, c.decimalPlaces, c.trim, english), QString::fromLatin1(c.expected))
            << static_cast<double>(c.value) << " with " << c.decimalPlaces << " places";
}

TEST(DecimalDisplay, UsesTheLocaleDecimalSeparatorAndNoGrouping)
{
    EXPECT_EQ(formatDecimal(10.25L, 1, true, german), "10,3");
    EXPECT_EQ(formatDecimal(12345.5L, 2, false, german), "12345,50");
    EXPECT_EQ(formatDecimal(12345.5L, 2, false, english), "12345.50");
}

// Cleaning drops outer spaces, thousands separators, a closing percent sign and an unfinished
// exponent: " 1,234.5 " is read as 1234.5 and "1e" as 1. Empty text or a lone sign is 0, not an
// error, and 1e-6000, too small for the type, also ends as 0.
TEST(DecimalReading, CleansThenConverts)
{
    const struct
    {
        const char *text;
        long double expected;
    } cases[] = {
        {"", 0.0L},
        {"   ", 0.0L},
        {"12.5", 12.5L},
        {" 1,234.5 ", 1234.5L},
        {"50%", 50.0L},
        {"10.", 10.0L},
        {"1e", 1.0L},
        {"1E+", 1.0L},
        {"2e3", 2000.0L},
        {"+7", 7.0L},
        {"+", 0.0L},
        {"-", 0.0L},
        {"-3", -3.0L},
        {".5", 0.5L},
        {"0.01", 0.01L},
        {"10000000000000000000000000000000000000000", 1e40L},
        {"1e-6000", 0.0L},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseDecimal(QString::fromLatin1(c.text), english), c.expected) << c.text;

    EXPECT_EQ(parseDecimal("1.234,5", german), 1234.5L);
    EXPECT_EQ(parseDecimal("0,01", german), 0.01L);
}

// The message quotes the text after cleaning: " 1.2.3 " loses its spaces and "%5%" one percent
// sign, while the space inside "1 2" stays. Unlike a value too small, one too large, such as
// 1e5000, is refused.
TEST(DecimalReading, RefusesWhatIsNoNumberNamingTheCleanedText)
{
    const struct
    {
        const char *text;
        const char *message;
    } cases[] = {
        {"abc", "'abc' is not a valid floating point value"},
        {" 1.2.3 ", "'1.2.3' is not a valid floating point value"},
        {"%5%", "'5%' is not a valid floating point value"},
        {"--1", "'--1' is not a valid floating point value"},
        {"1 2", "'1 2' is not a valid floating point value"},
        {"e5", "'e5' is not a valid floating point value"},
        {"1e5000", "'1e5000' is not a valid floating point value"},
        {"<empty>", "'<empty>' is not a valid floating point value"},
    };
    for (const auto &c : cases) {
        try {
            parseDecimal(QString::fromLatin1(c.text), english);
            // Reached when nothing was thrown; without it a text wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << c.text << " was read";
        } catch (const common::AppError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
    // In a comma locale the point is a thousands separator, not a decimal one.
    EXPECT_EQ(parseDecimal("1.5", german), 15.0L);
}

// The values have at most two decimals, so two places lose nothing and exact equality can be asked
// for.
TEST(DecimalReading, ReadsBackWhatItShows)
{
    for (long double v : {11.34L, 0.01L, 1234567.89L, 65.1L})
        EXPECT_EQ(parseDecimal(formatDecimal(v, 2, true, german), german), v);
}

TEST(DecimalDisplay, TheLargestLongDoubleReadsBack)
{
    // The largest long double is 1.18973149535723176502...e4932: rounded to 18
    // digits it would show ...177 and then read beyond the range. Shown with
    // the digits that read back to it, it stays the value it is.
    const long double largest = std::numeric_limits<long double>::max();
    for (long double v : {largest, -largest}) {
        const QString shown = formatDecimal(v, 2, true, english);
        EXPECT_TRUE(shown.startsWith(v < 0 ? "-11897314953572317650" : "11897314953572317650"))
            << shown.left(30).toStdString();
        // 4933 digits before the separator, with no fraction left after trimming; the minus sign
        // adds one.
        EXPECT_EQ(shown.size(), v < 0 ? 4934 : 4933);
        EXPECT_EQ(parseDecimal(shown, english), v);
    }
    // One step below, 18 digits round down and are shown as usual.
    EXPECT_TRUE(formatDecimal(std::nextafter(largest, 0.0L), 0, true, english).startsWith("1189731495357231760"));
}
