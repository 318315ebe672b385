#pragma once

#include <optional>

namespace dosimix {

// The calculator's six fields as the recalculation sees them. Reading a field
// gives the number its text shows now (so an output read back is the value as
// displayed, rounded to its decimal places); reading may throw when the text
// is not a number. Writing shows a value; an empty optional shows the field
// null.
class CalculatorFields
{
public:
    virtual ~CalculatorFields() = default;

    virtual long double dryGasFlow() = 0;   // D, L/min
    virtual long double liqStdFlow() = 0;   // L, ml/min
    virtual long double liqStdHgConc() = 0; // C, ppb (m/v)
    virtual long double humidGasFlow() = 0; // H, L/min, as shown

    virtual void showHumidGasFlow(long double value) = 0;
    virtual void showHgConc(std::optional<long double> value) = 0;
    virtual void showDryHgConc(std::optional<long double> value) = 0;
};

} // namespace dosimix
