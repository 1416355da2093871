#include "platform/Numbers.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace platform {

int32_t ToInt32(double v) {
  if (std::isnan(v)) return std::numeric_limits<int32_t>::min();
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);  // truncates toward zero, in range
}

namespace {

// ---------------------------------------------------------------------------
// Formatting
// ---------------------------------------------------------------------------

// A finite non-negative value as its shortest round-trip decimal digits:
// value = 0.d1 d2 ... dn x 10^exp10 (digits without leading zeros; "" for zero).
struct Decimal {
  std::string digits;
  int exp10 = 0;
};

Decimal ToDecimal(double magnitude) {
  Decimal d;
  if (magnitude == 0.0) return d;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  std::string s(buf, res.ptr);  // e.g. "1.2345e+02" or "5e-01"
  const auto e = s.find('e');
  std::string mant = s.substr(0, e);
  const int exp = std::atoi(s.c_str() + e + 1);
  for (char c : mant)
    if (c != '.') d.digits.push_back(c);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  d.exp10 = exp + 1;
  return d;
}

// Keeps the digits whose position (counted from the decimal point, 1 = first digit
// after it) is at most `decimals`, rounding half away from zero on the decimal digits.
// Returns integer digits (possibly empty) and exactly `decimals` fraction digits.
void RoundFixed(const Decimal& d, int decimals, std::string& intPart, std::string& fracPart) {
  // Digit i (0-based) of d.digits has position d.exp10 - i ... expressed as the power:
  // its place value is 10^(exp10 - 1 - i).
  const int intDigits = d.exp10 > 0 ? d.exp10 : 0;
  // All digits from 10^(intDigits-1) down to 10^(-decimals).
  const int total = intDigits + decimals;
  std::string all(static_cast<size_t>(total), '0');
  bool roundUp = false;
  for (size_t i = 0; i < d.digits.size(); ++i) {
    const int power = d.exp10 - 1 - static_cast<int>(i);
    const int slot = intDigits - 1 - power;  // index into `all`
    if (slot < 0) continue;                   // cannot happen: intDigits covers it
    if (slot < total) {
      all[static_cast<size_t>(slot)] = d.digits[i];
    } else if (slot == total) {
      roundUp = d.digits[i] >= '5';
      break;
    } else {
      break;  // a digit beyond the first dropped one: the first dropped was 0
    }
  }
  if (roundUp) {
    int i = total - 1;
    for (; i >= 0; --i) {
      if (all[static_cast<size_t>(i)] == '9') {
        all[static_cast<size_t>(i)] = '0';
      } else {
        ++all[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) all = "1" + all;
  }
  const size_t split = all.size() - static_cast<size_t>(decimals);
  intPart = all.substr(0, split);
  fracPart = all.substr(split);
  // No leading zeros in the integer part.
  size_t nz = 0;
  while (nz < intPart.size() && intPart[nz] == '0') ++nz;
  intPart.erase(0, nz);
}

struct Pattern {
  bool plusSign = false;
  int intRequired = 0;     // '0' before the point
  int fracRequired = 0;    // '0' after the point
  int fracOptional = 0;    // '#' after the point
  bool point = false;
  bool scientific = false;
};

bool ParsePattern(const QString& p, Pattern& out) {
  int i = 0;
  const int n = int(p.size());
  if (i < n && p[i] == u'+') {
    out.plusSign = true;
    ++i;
  }
  for (; i < n && (p[i] == u'#' || p[i] == u'0'); ++i)
    if (p[i] == u'0') ++out.intRequired;
  if (i < n && p[i] == u'.') {
    out.point = true;
    ++i;
    for (; i < n && (p[i] == u'#' || p[i] == u'0'); ++i) {
      if (p[i] == u'0') {
        if (out.fracOptional > 0) return false;  // "#0" after the point makes no sense
        ++out.fracRequired;
      } else {
        ++out.fracOptional;
      }
    }
  }
  if (i < n && (p[i] == u'e' || p[i] == u'E')) {
    out.scientific = true;
    ++i;
  }
  return i == n && n > 0;
}

QString Plain(double value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return QString::fromLatin1(buf, int(res.ptr - buf));
}

// Builds "<sign><int>.<frac>" from rounded parts, applying the pattern's rules.
QString Assemble(bool negative, std::string intPart, std::string frac, const Pattern& pat) {
  // Optional fraction digits: drop trailing zeros beyond the required ones.
  while (static_cast<int>(frac.size()) > pat.fracRequired && !frac.empty() && frac.back() == '0')
    frac.pop_back();
  if (static_cast<int>(intPart.size()) < pat.intRequired)
    intPart = std::string(static_cast<size_t>(pat.intRequired) - intPart.size(), '0') + intPart;
  // Nothing at all to show: a lone zero, so the text still reads as a number.
  if (intPart.empty() && frac.empty()) intPart.push_back('0');
  const bool zero = intPart.find_first_not_of('0') == std::string::npos &&
                    frac.find_first_not_of('0') == std::string::npos;
  QString out;
  if (negative && !zero)
    out += u'-';
  else if (pat.plusSign)
    out += u'+';
  out += QString::fromLatin1(intPart.data(), int(intPart.size()));
  if (!frac.empty()) {
    out += u'.';
    out += QString::fromLatin1(frac.data(), int(frac.size()));
  }
  return out;
}

}  // namespace

QString Format(double value, const QString& pattern) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  Pattern pat;
  if (!ParsePattern(pattern, pat)) return Plain(value);
  const bool negative = std::signbit(value);
  const Decimal d = ToDecimal(std::fabs(value));
  const int decimals = pat.fracRequired + pat.fracOptional;

  if (!pat.scientific) {
    std::string ip, fp;
    RoundFixed(d, decimals, ip, fp);
    return Assemble(negative, ip, fp, pat);
  }

  // Scientific: one digit before the point (none shown for zero under '#'),
  // then the exponent as e+N / e-N.
  if (d.digits.empty()) {
    QString m = Assemble(negative, "", std::string(static_cast<size_t>(decimals), '0'), pat);
    return m + QStringLiteral("e+0");
  }
  Decimal mant = d;
  int exponent = d.exp10 - 1;
  mant.exp10 = 1;  // d1.d2d3...
  std::string ip, fp;
  RoundFixed(mant, decimals, ip, fp);
  if (ip.size() > 1) {  // 9.99..5 rounded up to 10.0..: shift one place
    ++exponent;
    fp = ip.substr(1) + fp;
    ip.resize(1);
    fp.resize(static_cast<size_t>(decimals));
  }
  QString m = Assemble(negative, ip, fp, pat);
  m += u'e';
  m += exponent < 0 ? u'-' : u'+';
  m += QString::number(std::abs(exponent));
  return m;
}

namespace {

// ---------------------------------------------------------------------------
// Reading numbers
// ---------------------------------------------------------------------------

inline bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
inline bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Scans the numeral that starts at `i`: [sign] digits [. digits] [e [sign] digits],
// with at least one mantissa digit. Returns its end (== i when there is none).
int ScanNumeral(const QString& t, int i) {
  const int n = int(t.size());
  int j = i;
  if (j < n && (t[j] == u'+' || t[j] == u'-')) ++j;
  int digits = 0;
  while (j < n && IsDigit(t[j])) ++j, ++digits;
  if (j < n && t[j] == u'.') {
    ++j;
    while (j < n && IsDigit(t[j])) ++j, ++digits;
  }
  if (digits == 0) return i;
  if (j < n && (t[j] == u'e' || t[j] == u'E')) {
    int k = j + 1;
    if (k < n && (t[k] == u'+' || t[k] == u'-')) ++k;
    if (k < n && IsDigit(t[k])) {
      while (k < n && IsDigit(t[k])) ++k;
      j = k;
    }
  }
  return j;
}

// Where the numeral after any leading blanks starts and ends (start == end: none).
struct NumeralSpan {
  int start, end;
};
NumeralSpan LeadingNumeral(const QString& t) {
  const int n = int(t.size());
  int i = 0;
  while (i < n && IsBlank(t[i])) ++i;
  return {i, ScanNumeral(t, i)};
}

// Converts an already checked numeral in the C locale, whatever the process locale.
double ConvertNumeral(const QString& numeral) {
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const QByteArray bytes = numeral.toLatin1();
  return strtod_l(bytes.constData(), nullptr, cLocale);
}

}  // namespace

bool IsNumber(const QString& text) {
  const NumeralSpan s = LeadingNumeral(text);
  if (s.end == s.start) return false;
  const int n = int(text.size());
  int k = s.end;
  while (k < n && IsBlank(text[k])) ++k;
  if (k != n) return false;
  return std::isfinite(ConvertNumeral(text.mid(s.start, s.end - s.start)));
}

double Val(const QString& text) {
  const NumeralSpan s = LeadingNumeral(text);
  if (s.end == s.start) return 0.0;
  const double v = ConvertNumeral(text.mid(s.start, s.end - s.start));
  // A numeral too large for a double saturates at the largest finite value.
  if (std::isinf(v)) return v > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
  return v;
}

}  // namespace platform
