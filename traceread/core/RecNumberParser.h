#pragma once

#include <string_view>

// One number of a raw data file: an optional sign, decimal digits with an
// optional point (always the point, whatever the locale), an optional
// exponent ("E" or "e", optional sign, digits). At least one digit is needed
// in the mantissa and in a given exponent; nothing else may stand in the token.
//
// The value is the one an 80-bit extended read gives, stored as a double:
// bit for bit (double)strtold(token) in the C locale. Returns false for a
// token that breaks the syntax or whose magnitude exceeds kLargestRecValue.
// Never depends on the process locale.
bool parseRecNumber(std::string_view token, double &value);

// The largest magnitude a raw data value may have. Any range between two such
// values is one the chart can draw (its plotting refuses ranges of 1e250 and
// beyond), so a larger value is malformed like one beyond the double range.
inline constexpr double kLargestRecValue = 1e249;
