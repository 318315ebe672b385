#include "core/CalculatorFields.h"
#include "core/HgCl2Formulas.h"
#include "core/Recalculation.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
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
    long double d = 10, l = 1, c = 100;
    long double shownHumid = 0;
    std::optional<long double> wet, dry;
    std::vector<std::string> log;

    long double dryGasFlow() override { log.push_back("read D"); return d; }
    long double liqStdFlow() override { log.push_back("read L"); return l; }
    long double liqStdHgConc() override { log.push_back("read C"); return c; }
    long double humidGasFlow() override { log.push_back("read H"); return shownHumid; }

    void showHumidGasFlow(long double value) override
    {
        log.push_back("write H");
        shownHumid = std::round(value * 100) / 100;
    }
    void showHgConc(std::optional<long double> value) override
    {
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
    EXPECT_EQ(roundToSingle(0.1L), static_cast<long double>(0.1f));
    EXPECT_EQ(roundToSingle(FLT_MAX), static_cast<long double>(FLT_MAX));

    const long double quotient = static_cast<float>(1.0L / 18.0L);
    EXPECT_EQ(vapourFlow(1), static_cast<long double>(static_cast<float>(kMolarVolume * quotient)));
    EXPECT_NEAR(static_cast<double>(vapourFlow(1)), 1.336403, 1e-6);
    EXPECT_EQ(mercuryMassFlow(100, 1), 100.0L);
    EXPECT_EQ(mercuryMassFlow(0.1L, 3), static_cast<long double>(static_cast<float>(0.1L * 3)));
}

TEST(HgCl2Formulas, MolarVolumeIsTheIdealGasAtTwentyDegrees)
{
    EXPECT_NEAR(static_cast<double>(kMolarVolume), 8.31451 * 293.15 / 101.325, 1e-12);
}

TEST(HgCl2Formulas, SingleOverflowIsAnErrorNotInfinity)
{
    for (long double x : {3.5e38L, -3.5e38L, 1e300L}) {
        try {
            roundToSingle(x);
            ADD_FAILURE() << static_cast<double>(x);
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
    EXPECT_FALSE(concentration(1e4000L, 1e-4000L));
    EXPECT_EQ(concentration(500, 10), 50.0L);
    EXPECT_EQ(concentration(0, 10), 0.0L);
}

TEST(Recalculation, ReadsAndWritesInTheStatedOrder)
{
    RecordingFields fields;
    recalculate(fields);
    const std::vector<std::string> expected{"read L", "read D", "write H", "read C",
                                            "read H", "write W", "read D", "write Y"};
    EXPECT_EQ(fields.log, expected);
    EXPECT_EQ(fields.shownHumid, std::round((10 + vapourFlow(1)) * 100) / 100);
    // The wet concentration divides by the flow as shown, not the exact sum.
    EXPECT_EQ(*fields.wet, 100 / fields.shownHumid);
    EXPECT_EQ(*fields.dry, 10.0L);
}

TEST(Recalculation, EachDivisionFailsOnItsOwn)
{
    RecordingFields fields;
    fields.d = 0;
    fields.l = 0;
    recalculate(fields);
    EXPECT_EQ(fields.shownHumid, 0.0L);
    EXPECT_FALSE(fields.wet);
    EXPECT_FALSE(fields.dry);
    EXPECT_EQ(fields.log.back(), "null Y") << "step 7 runs after step 6 failed";

    fields.d = 5;
    fields.l = 1;
    recalculate(fields);
    EXPECT_TRUE(fields.wet);
    EXPECT_EQ(fields.dry, 100.0L / 5);
}

TEST(Recalculation, OverflowStopsTheRunKeepingWhatWasWritten)
{
    RecordingFields fields;
    fields.wet = 8.82L;
    fields.dry = 10;
    fields.c = 1e38L;
    fields.l = 5;
    EXPECT_THROW(recalculate(fields), std::overflow_error);
    EXPECT_EQ(fields.log.back(), "read C");
    EXPECT_EQ(fields.wet, 8.82L);
    EXPECT_EQ(fields.dry, 10.0L);
}
