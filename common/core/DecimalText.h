#pragma once

#include <QLocale>
#include <QString>

namespace common {

// The text form of the numeric edit's value: ASCII digits, the locale's decimal
// separator, never thousands separators.

// Shows value with 18 significant digits, rounded at decimalPlaces (a following
// digit of 5 or more rounds away from zero) in fixed notation with exactly
// decimalPlaces decimals. Values whose 18 digits would round beyond the range
// of long double (next to its largest value) keep the digits that read back. With trimTrailingZeroes, trailing zeros of the
// fraction and then a decimal separator left last are removed:
// (10.25, 1) -> "10.3", (8.8, 2) -> "8.8", (10, 2) -> "10", (-0.001, 2) -> "0".
QString formatDecimal(long double value, int decimalPlaces, bool trimTrailingZeroes,
                      const QLocale &locale = QLocale());

// The text as it is converted: the first "%", every thousands separator and
// surrounding blanks removed, then, while any is left, a last "+", "-", "E",
// "e" or decimal separator. " 1,234.%" -> "1234" in an English locale.
QString cleanDecimalText(const QString &text, const QLocale &locale = QLocale());

// Converts the cleaned text; empty text reads 0. Throws AppError
// "'<cleaned text>' is not a valid floating point value" for a text that is
// not a decimal number or lies beyond the range of long double. A number too
// small to represent reads as 0.
long double parseDecimal(const QString &text, const QLocale &locale = QLocale());

} // namespace common
