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
// scientific notation. Rules:
// - rounding is half away from zero on the shortest decimal form of the value
//   (2.675 with ".00" gives 2.68); a value that rounds to zero carries no minus sign;
// - the integer part shows all its digits, however wide the pattern; with '#' before
//   the point a zero integer part shows no digit (0.5 with "##.00" gives ".50");
// - when nothing at all would be shown, a lone "0" is (0 with "##" gives "0", with
//   "+#####" "+0"), so every result reads back as a number;
// - '#' after the point: trailing zeros are dropped (and the point when no decimal is
//   left);
// - scientific: one digit before the point, exponent as "e+N" / "e-N" without leading
//   zeros (0.0622084 with "#.00000e" gives "6.22084e-2");
// - a pattern it cannot read (empty, other characters) gives the shortest decimal
//   form ("1.5"); NaN gives "NaN", infinities "INF" and "-INF".
QString Format(double value, const QString& pattern);

// True when `text` (blanks around allowed) is a finite decimal numeral: optional sign,
// digits with an optional point and fraction (".5" and "5." count), optional exponent.
// "nan", "inf", hex, empty and blank texts are not numbers; neither is a numeral whose
// value overflows a double.
bool IsNumber(const QString& text);

// The leading-number conversion: skips leading blanks, reads sign, digits, point,
// fraction and an optional exponent; anything else ends the number. No number gives 0
// ("0x10" gives 0, "nan" and "inf" give 0, "12abc" gives 12). A numeral too large for
// a double saturates at +/- the largest finite double; the result is always finite.
double Val(const QString& text);

}  // namespace platform
