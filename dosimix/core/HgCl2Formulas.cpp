#include "HgCl2Formulas.h"

#include <cmath>
#include <stdexcept>

namespace dosimix {

long double roundToSingle(long double x)
{
    // From the largest single plus half an ulp (2^128 - 2^103) on, rounding to
    // nearest gives infinity; converting such a value is undefined in C++, so
    // the range is checked before.
    constexpr long double firstOverflowing = 0x1.ffffffp+127L;
    if (std::isfinite(x) && std::fabs(x) >= firstOverflowing)
        throw std::overflow_error("Floating point overflow");
    return static_cast<float>(x);
}

long double vapourFlow(long double liqStdFlow)
{
    return roundToSingle(kMolarVolume * roundToSingle(liqStdFlow / kWaterMolarMass));
}

long double mercuryMassFlow(long double liqStdHgConc, long double liqStdFlow)
{
    return roundToSingle(liqStdHgConc * liqStdFlow);
}

std::optional<long double> concentration(long double massFlow, long double gasFlow)
{
    if (gasFlow == 0.0L)
        return std::nullopt;
    const long double quotient = massFlow / gasFlow;
    if (!std::isfinite(quotient))
        return std::nullopt;
    return quotient;
}

} // namespace dosimix
