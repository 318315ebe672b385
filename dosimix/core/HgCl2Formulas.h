#pragma once

#include <optional>

namespace dosimix {

// Arithmetic of the mercury chloride aspiration system, in extended precision
// with single-precision roundings exactly where the instrument's figures have
// always been rounded.

// Molar mass of water, held as a single-precision constant.
inline constexpr float kWaterMolarMass = 18.0f;
// Molar volume of an ideal gas at 20 °C and 1 atm in L/mol:
// 8.31451 * 293.15 / 101.325, the extended value nearest to it.
inline constexpr long double kMolarVolume = 24.055253950160375029L;

// x rounded to single precision (round to nearest even). Throws
// std::overflow_error "Floating point overflow" when it would round to an
// infinity, that is from 2^128 - 2^103 in magnitude on.
long double roundToSingle(long double x);

// Flow of water vapour, L/min at 20 °C and 1 atm, from the liquid standard flow
// L in ml/min: R(K * R(L / 18)).
long double vapourFlow(long double liqStdFlow);

// Mercury fed per minute, ng/min: R(C * L) with C in ppb (m/v) = ng/ml.
long double mercuryMassFlow(long double liqStdHgConc, long double liqStdFlow);

// A mercury mass flow over a gas flow (ng/L = µg/m³); no value when the
// division fails (zero divisor, 0/0, overflow).
std::optional<long double> concentration(long double massFlow, long double gasFlow);

} // namespace dosimix
