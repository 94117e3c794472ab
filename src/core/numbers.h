#pragma once

#include <QString>
#include <optional>

// Numbers are read and written with "." whatever the user's locale, because
// "lang.ini" and the option lists are shared between machines.
namespace esc {

// A decimal number: optional blanks around it, optional sign, digits with at
// most one ".", optional exponent. Infinities and NaN are refused.
std::optional<double> ParseDecimal(const QString& text);
std::optional<float> ParseDecimalFloat(const QString& text);

// Fixed notation with exactly `decimals` decimals, rounded half away from zero
// on the exact binary value (printf alone rounds ties to even). With
// `significant` > 0 the value is first limited to that many significant digits
// (the rounding happens once, at whichever position comes first).
QString FormatFixed(double value, int decimals, int significant = 0);

// Half to even, the rounding of the original computations.
double RoundHalfEven(double value);

} // namespace esc
