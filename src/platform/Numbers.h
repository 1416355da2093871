#pragma once
// Number services shared by the whole program: the one double -> int32 rule,
// formatting by pattern and the number test / leading-number conversion.
// All of them work in the C locale, whatever the user's locale is.
#include <QString>
#include <cstdint>

namespace platform {

// The single conversion of a double to a 32-bit integer: toward zero, saturating
// at INT32_MIN / INT32_MAX, NaN -> INT32_MIN (a point converted from NaN is never drawn).
int32_t ToInt32(double v);

// Formats `value` with a numeric pattern such as "+##.00", "#.00000e", "###.00000",
// "#####" or "##": '#' an optional digit, '0' a required digit, '.' the decimal point,
// a leading '+' shows the sign of positive numbers (and of zero), a trailing 'e'
// scientific notation. A pattern it cannot read gives a defined result.
QString Format(double value, const QString& pattern);

// True when `text` (blanks around allowed) is a finite decimal numeral: optional sign,
// digits with an optional point and fraction (".5" and "5." count), optional exponent.
// "nan", "inf", hex, empty and blank texts are not numbers; neither is a numeral whose
// value overflows a double.
bool IsNumber(const QString& text);

// The leading-number conversion: skips leading blanks, reads sign, digits, point,
// fraction and an optional exponent; anything else ends the number. No number gives 0.
double Val(const QString& text);

}  // namespace platform
