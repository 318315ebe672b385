#include "core/CalculatorFields.h"
#include "core/HgCl2Formulas.h"
#include "core/Recalculation.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace dosimix;

namespace {

// Records every read and write; the humidified flow reads back rounded to two
// decimals, the way the real field shows it.
class RecordingFields final : public CalculatorFields
{
public:
    // Inputs for the next run; tests change them between runs.
    long double d = 10, l = 1, c = 100;
    long double shownHumid = 0;
    std::optional<long double> wet, dry;
    // Not cleared between runs, so a second run appends to the first one's entries.
    std::vector<std::string> log;

    long double dryGasFlow() override { log.push_back("read D"); return d; }
    long double liqStdFlow() override { log.push_back("read L"); return l; }
    long double liqStdHgConc() override { log.push_back("read C"); return c; }
    long double humidGasFlow() override { log.push_back("read H"); return shownHumid; }

    void showHumidGasFlow(long double value) override
    {
        log.push_back("write H");
        // 11.33640301 becomes 1133.64, then 1134, then 11.34.
        shownHumid = std::round(value * 100) / 100;
    }
    void showHgConc(std::optional<long double> value) override
    {
        // A null is logged under its own word, so the log tells a failed division from a written
        // figure.
        log.push_back(value ? "write W" : "null W");
        wet = value;
    }
    void showDryHgConc(std::optional<long double> value) override
    {
        log.push_back(value ? "write Y" : "null Y");
        dry = value;
    }
};

} // namespace

TEST(HgCl2Formulas, RoundsToSingleAtTheThreePointsOnly)
{
    // Expected single values worked out by hand in exact arithmetic:
    // R(0.1) = 0x1.99999ap-4; R(1/18) = 0x1.c71c72p-5, times K = 1.3364030...,
    // rounded 0x1.561e82p+0; R(5/18) * K rounded 0x1.aba624p+2 = 6.68201542.
    EXPECT_EQ(roundToSingle(0.1L), 0x1.99999ap-4L);
    EXPECT_EQ(vapourFlow(1), 0x1.561e82p+0L);
    EXPECT_EQ(vapourFlow(5), 0x1.aba624p+2L);
    EXPECT_EQ(mercuryMassFlow(100, 1), 100.0L);
    // 0.1 * 3 in extended precision, then the single nearest 0.3.
    EXPECT_EQ(mercuryMassFlow(0.1L, 3), 0x1.333334p-2L);
}

TEST(HgCl2Formulas, MolarVolumeIsTheIdealGasAtTwentyDegrees)
{
    // The constant is extended and the expression is double, so they are compared within a
    // tolerance.
    EXPECT_NEAR(static_cast<double>(kMolarVolume), 8.31451 * 293.15 / 101.325, 1e-12);
}

TEST(HgCl2Formulas, SingleOverflowIsAnErrorNotInfinity)
{
    // The largest single is (2 - 2^-23) * 2^127; halfway to the next power
    // of two, 2^128 - 2^103, and above, rounding gives infinity.
    const long double largest = 0x1.fffffep+127L;
    // A tie rounds to the even neighbour, which here is 2^128 and so overflows; the next long
    // double towards zero still rounds to the largest single.
    const long double halfway = 0x1.ffffffp+127L;
    const struct
    {
        long double x;
        bool overflows;
    } cases[] = {
        {largest, false},
        {std::nextafter(halfway, 0.0L), false},
        {halfway, true},
        {-std::nextafter(halfway, 0.0L), false},
        {-halfway, true},
        {3.5e38L, true},
        {1e300L, true},
        {std::numeric_limits<long double>::max(), true},
        {-std::numeric_limits<long double>::infinity(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<double>(c.x));
        if (!c.overflows) {
            const long double single = roundToSingle(c.x);
            // An infinite input is passed on unchanged and is no overflow; the other accepted
            // cases round to the largest single with their own sign.
            EXPECT_EQ(single, std::isinf(c.x) ? c.x : std::copysign(largest, c.x));
            continue;
        }
        // Written out instead of using EXPECT_THROW so that the message can be checked too.
        try {
            roundToSingle(c.x);
            ADD_FAILURE() << "no overflow";
        } catch (const std::overflow_error &e) {
            EXPECT_STREQ(e.what(), "Floating point overflow");
        }
    }
    EXPECT_THROW(vapourFlow(1e40L), std::overflow_error);      // L / 18
    EXPECT_THROW(vapourFlow(1e39L), std::overflow_error);      // K * R(L / 18)
    EXPECT_THROW(mercuryMassFlow(1e20L, 1e20L), std::overflow_error);
}

TEST(HgCl2Formulas, FailedDivisionGivesNoConcentration)
{
    EXPECT_FALSE(concentration(500, 0));
    EXPECT_FALSE(concentration(0, 0));
    // The quotient 1e8000 is beyond even the extended range and becomes infinite.
    EXPECT_FALSE(concentration(1e4000L, 1e-4000L));
    EXPECT_EQ(concentration(500, 10), 50.0L);
    // Zero mercury is a valid result, not a failed division.
    EXPECT_EQ(concentration(0, 10), 0.0L);
}

TEST(Recalculation, ReadsAndWritesInTheStatedOrder)
{
    RecordingFields fields;
    recalculate(fields);
    // "read H" has to come after "write H", since the divisor is the text just shown.
    const std::vector<std::string> expected{"read L", "read D", "write H", "read C",
                                            "read H", "write W", "read D", "write Y"};
    EXPECT_EQ(fields.log, expected);
    // 10 + 1.33640301 shown with two decimals.
    EXPECT_EQ(fields.shownHumid, 11.34L);
    // The wet concentration divides by the flow as shown, not the exact sum.
    EXPECT_EQ(*fields.wet, 100.0L / 11.34L);
    EXPECT_EQ(*fields.dry, 10.0L);
}

TEST(Recalculation, EachDivisionFailsOnItsOwn)
{
    RecordingFields fields;
    fields.d = 0;
    // Without gas and liquid both divisions are 0/0.
    fields.l = 0;
    recalculate(fields);
    EXPECT_EQ(fields.shownHumid, 0.0L);
    EXPECT_FALSE(fields.wet);
    EXPECT_FALSE(fields.dry);
    EXPECT_EQ(fields.log.back(), "null Y") << "step 7 runs after step 6 failed";

    // The same fields recover on the next run: 5 + 1.3364 is shown as 6.34, and values replace
    // both nulls.
    fields.d = 5;
    fields.l = 1;
    recalculate(fields);
    EXPECT_TRUE(fields.wet);
    EXPECT_EQ(fields.dry, 100.0L / 5);
}

TEST(Recalculation, OverflowStopsTheRunKeepingWhatWasWritten)
{
    RecordingFields fields;
    // Figures of an earlier run, which have to survive.
    fields.wet = 8.82L;
    fields.dry = 10;
    fields.c = 1e38L;
    fields.l = 5;
    EXPECT_THROW(recalculate(fields), std::overflow_error);
    // 1e38 * 5 overflows in the mass flow, which is computed right after C is read and before H
    // is.
    EXPECT_EQ(fields.log.back(), "read C");
    EXPECT_EQ(fields.wet, 8.82L);
    EXPECT_EQ(fields.dry, 10.0L);
}
