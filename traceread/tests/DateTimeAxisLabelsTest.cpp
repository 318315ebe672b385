#include "core/DateTimeAxisLabels.h"

#include <gtest/gtest.h>

namespace {

using namespace DateTimeAxisLabels;

TEST(DateTimeAxisLabels, DayNumbersCountFromThirtiethOfDecember1899)
{
    struct Case { double day; QDate date; QTime time; };
    const Case cases[] = {
        {0.0, QDate(1899, 12, 30), QTime(0, 0)},
        {0.5, QDate(1899, 12, 30), QTime(12, 0)},
        {2.75, QDate(1900, 1, 1), QTime(18, 0)},
        {-1.25, QDate(1899, 12, 29), QTime(6, 0)},
        {45000.0 + 1.0 / 1440.0, QDate(2023, 3, 15), QTime(0, 1)},
        {45000.9999999999, QDate(2023, 3, 16), QTime(0, 0)},   // rounds to the next midnight
        // Before the epoch the whole days count back and the fraction still
        // forward: the last moments of a day round to the next day's midnight.
        {-1.9999999999, QDate(1899, 12, 30), QTime(0, 0)},
        {-0.9999999999, QDate(1899, 12, 31), QTime(0, 0)},
        {-18262.9999999999, QDate(1849, 12, 31), QTime(0, 0)},
        {-18262.0000000001, QDate(1849, 12, 30), QTime(0, 0)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dateOf(c.day), c.date) << c.day;
        EXPECT_EQ(timeOf(c.day), c.time) << c.day;
    }
    EXPECT_DOUBLE_EQ(dayNumberOf(QDate(2023, 3, 15), QTime(12, 0)), 45000.5);
    EXPECT_FALSE(dateOf(std::numeric_limits<double>::quiet_NaN()).isValid());
}

TEST(DateTimeAxisLabels, StepRisesThroughTheLadderUntilLabelsFit)
{
    constexpr double minute = 1.0 / 1440.0;
    struct Case { double range; double axisPixels; double labelPixels; double step; };
    const Case cases[] = {
        {10 * minute, 1000, 50, minute},           // 10 labels fit
        {60 * minute, 1000, 50, 5 * minute},       // 60 do not, 12 do
        {60 * minute, 1000, 400, 30 * minute},
        {1.0, 1000, 50, 2.0 / 24.0},               // 24 hourly labels need 1200 px
        {3.0, 1000, 50, 1.0},                      // dates: never two labels in one day
        {30.0, 1000, 60, 2.0},                     // 30 daily labels need 1800 px
        {400.0, 1000, 60, 30.0},
        {365.0 * 100, 1000, 60, 365.0 * 8},        // beyond a year the step doubles
        {0.0, 1000, 60, minute},                   // never below one minute
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(labelStep(c.range, c.axisPixels, c.labelPixels), c.step) << c.range;
}

TEST(DateTimeAxisLabels, ShortTimeWithinADayElseShortDate)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const double day = dayNumberOf(QDate(2023, 3, 15), QTime(14, 30));
    EXPECT_EQ(label(day, 1.0, german), german.toString(QTime(14, 30), QLocale::ShortFormat));
    EXPECT_EQ(label(day, 1.01, german), german.toString(QDate(2023, 3, 15), QLocale::ShortFormat));
}

} // namespace
