#include "HgCl2Formulas.h"

#include <cmath>
#include <stdexcept>

namespace dosimix {

long double roundToSingle(long double x)
{
    const float single = static_cast<float>(x);
    if (std::isinf(single) && std::isfinite(x))
        throw std::overflow_error("Floating point overflow");
    return single;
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
