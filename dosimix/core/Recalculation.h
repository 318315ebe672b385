#pragma once

namespace dosimix {

class CalculatorFields;

// Derives the three outputs from the three inputs, reading and writing the
// fields in a fixed order: the wet concentration divides by the humidified
// flow as shown (rounded to its decimals), and the dry gas flow is read again
// for the dry concentration. A failed division shows that output null and does
// not keep the other from being written. Errors from reading a field or from a
// single-precision overflow stop the run where they happen; outputs written
// before keep their new values.
void recalculate(CalculatorFields &fields);

} // namespace dosimix
