// Number services: pattern formatting, the number test, the leading-number
// conversion and the double -> int32 rule, all independent of the user's locale.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <cmath>
#include <limits>

#include "platform/Numbers.h"

using platform::Format;
using platform::IsNumber;
using platform::ToInt32;
using platform::Val;

namespace {

struct FormatCase {
  double value;
  const char* pattern;
  const char* expected;
};

const FormatCase kFormatCases[] = {
    // No digit before the point when the pattern has '#' there.
    {0.5, "##.00", ".50"},
    {0.0, "+#.00", "+.00"},
    {-0.1, "+#.00", "-.10"},
    {-0.0, "+#.00", "+.00"},
    {-0.001, "+#.00", "+.00"},  // rounds to zero: no minus sign on a zero
    {3.14159265, "+#.00", "+3.14"},
    {-3.14159265, "+#.00", "-3.14"},
    // Mouse read-out.
    {1.25, "+##.00", "+1.25"},
    {-2.5, "+##.00", "-2.50"},
    {-12.345, "+###.00", "-12.35"},
    // Information line.
    {1.01, "+##.00000", "+1.01000"},
    {0.1, "+##.00000", "+.10000"},
    {-0.5, "+##.00000", "-.50000"},
    {2000.0, "+#####", "+2000"},
    {123456.0, "+#####", "+123456"},  // wider than the pattern: every digit shown
    {0.0, "+#####", "+0"},            // nothing to show: a lone zero
    {0.0622084, "#.00000e", "6.22084e-2"},
    {12345.678, "#.00000e", "1.23457e+4"},
    {9.999996, "#.00000e", "1.00000e+1"},  // rounding carries into the exponent
    {-0.00123, "#.00000e", "-1.23000e-3"},
    {1.0, "#.00000e", "1.00000e+0"},
    {0.0, "#.00000e", ".00000e+0"},
    // Preferences file and dialogs.
    {109.0, "###.00000", "109.00000"},
    {87.5, "###.00000", "87.50000"},
    {0.5, "###.00000", ".50000"},
    {109.0, "###.0", "109.0"},
    {12.5, "####.00", "12.50"},
    {3.0, "##", "3"},
    {51.0, "##", "51"},
    {0.0, "##", "0"},
    {1234.0, "#####", "1234"},
    {123456.789, "##.00", "123456.79"},
    {1e20, "#####", "100000000000000000000"},
    // Half away from zero, on the decimal digits the value is written with.
    {2.5, "##", "3"},
    {-2.5, "##", "-3"},
    {1234.5, "#####", "1235"},
    {2.675, "###.00", "2.68"},
    {1.005, "###.00", "1.01"},
    {-1.005, "###.00", "-1.01"},
    {0.999, "#.00", "1.00"},
    {99.995, "##.00", "100.00"},
    {0.004, "##.00", ".00"},
    {0.005, "##.00", ".01"},
    // Required digits and optional decimals.
    {0.5, "0.00", "0.50"},
    {7.0, "000", "007"},
    {1.5, "#.##", "1.5"},
    {2.0, "#.##", "2"},
    // Patterns it cannot read and values it cannot format: defined texts.
    {1.5, "", "1.5"},
    {1.5, "abc", "1.5"},
    {-0.25, "#,##0.00", "-0.25"},
    {std::nan(""), "##.00", "NaN"},
    {std::numeric_limits<double>::infinity(), "##.00", "INF"},
    {-std::numeric_limits<double>::infinity(), "##.00", "-INF"},
};

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTable, GivesText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(Format(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected))
      << c.value << " with \"" << c.pattern << '"';
}

INSTANTIATE_TEST_SUITE_P(Patterns, FormatTable, ::testing::ValuesIn(kFormatCases));

// Every text a numeric field shows must read back as a number close to the value.
TEST(Format, ReadsBackAsTheValueShown) {
  const struct { const char* pattern; double tolerance; } patterns[] = {
      {"+##.00", 0.005}, {"+#.00", 0.005}, {"+##.00000", 0.000005}, {"+#####", 0.5},
      {"##.00", 0.005},  {"###.00000", 0.000005}, {"#####", 0.5}, {"##", 0.5},
      {"###.00", 0.005}, {"####", 0.5}, {"####.00", 0.005}, {"+###.00", 0.005}, {"###.0", 0.05}};
  const double values[] = {0.0, 0.004, 0.005, 0.5, -0.5, 0.999, 1.0, -1.0, 3.14159265,
                           -3.14159265, 9.995, 99.5, 109.0, 2000.0, -2000.0, 123456.789, 1e-9};
  for (const auto& p : patterns) {
    for (double v : values) {
      const QString text = Format(v, QString::fromLatin1(p.pattern));
      EXPECT_TRUE(IsNumber(text)) << '"' << text.toStdString() << "\" from " << v;
      EXPECT_NEAR(Val(text), v, p.tolerance * 1.000001) << text.toStdString();
    }
  }
  const double h = 6.2831853 / 1.01 / 100.0;
  const QString sci = Format(h, QStringLiteral("#.00000e"));
  EXPECT_TRUE(IsNumber(sci));
  EXPECT_NEAR(Val(sci), h, 0.000005e-2);
}

void ExpectLocaleFree() {
  EXPECT_EQ(Format(1.5, QStringLiteral("+##.00")), QStringLiteral("+1.50"));
  EXPECT_EQ(Format(109.0, QStringLiteral("###.00000")), QStringLiteral("109.00000"));
  EXPECT_EQ(Format(0.0622084, QStringLiteral("#.00000e")), QStringLiteral("6.22084e-2"));
  EXPECT_EQ(Format(1234567.0, QStringLiteral("#####")), QStringLiteral("1234567"));
  EXPECT_EQ(Format(1.5, QString()), QStringLiteral("1.5"));
  EXPECT_DOUBLE_EQ(Val(QStringLiteral("87.50000")), 87.5);
  EXPECT_DOUBLE_EQ(Val(QStringLiteral("6.22084e-2")), 0.0622084);
  EXPECT_TRUE(IsNumber(QStringLiteral("-.10")));
  EXPECT_FALSE(IsNumber(QStringLiteral("1,5")));
  EXPECT_DOUBLE_EQ(Val(QStringLiteral("1,5")), 1.0);
}

// A French user locale (decimal comma) in Qt changes nothing.
TEST(Format, IgnoresTheQtLocale) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  ExpectLocaleFree();
  QLocale::setDefault(saved);
}

// Nor does a French C library locale. The machine may not have one installed: then
// it is compiled from the system's locale sources into a temporary folder.
TEST(Format, IgnoresTheCLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  QTemporaryDir dir;
  const QByteArray savedLocPath = qgetenv("LOCPATH");
  bool ok = std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
  if (!ok && QFileInfo::exists(QStringLiteral("/usr/share/i18n/locales/fr_FR")) &&
      !QStandardPaths::findExecutable(QStringLiteral("localedef")).isEmpty()) {
    QProcess p;
    p.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("fr_FR"), QStringLiteral("-f"),
                                          QStringLiteral("UTF-8"), dir.path() + QStringLiteral("/fr_FR.UTF-8")});
    if (p.waitForFinished(120000) && p.exitCode() == 0) {
      qputenv("LOCPATH", dir.path().toLocal8Bit());
      ok = std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
    }
  }
  if (!ok) {
    if (savedLocPath.isNull()) qunsetenv("LOCPATH");
    GTEST_SKIP() << "no French C locale available";
  }
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(std::strtod("1.5", nullptr), 1.0) << "the C library now reads a decimal comma";
  ExpectLocaleFree();
  std::setlocale(LC_ALL, saved.c_str());
  if (savedLocPath.isNull()) qunsetenv("LOCPATH"); else qputenv("LOCPATH", savedLocPath);
}

struct NumberCase {
  const char* text;
  bool isNumber;
  double val;
};

constexpr double kMax = std::numeric_limits<double>::max();

const NumberCase kNumberCases[] = {
    {"0", true, 0.0},
    {"5", true, 5.0},
    {"-5", true, -5.0},
    {"+5", true, 5.0},
    {".5", true, 0.5},
    {"5.", true, 5.0},
    {".50", true, 0.5},
    {"+.00", true, 0.0},
    {"-.10", true, -0.1},
    {"1e5", true, 1e5},
    {"1E-5", true, 1e-5},
    {"6.22084e-2", true, 0.0622084},
    {"  12.5  ", true, 12.5},
    {"\t3", true, 3.0},
    {"109.00000", true, 109.0},
    {"1e-400", true, 0.0},  // underflows to zero: still a finite number
    {"1.7976931348623157e308", true, kMax},
    // Not numbers; the conversion reads what leads.
    {"", false, 0.0},
    {"   ", false, 0.0},
    {"-", false, 0.0},
    {"+", false, 0.0},
    {".", false, 0.0},
    {"-.", false, 0.0},
    {"nan", false, 0.0},
    {"NaN", false, 0.0},
    {"inf", false, 0.0},
    {"-inf", false, 0.0},
    {"infinity", false, 0.0},
    {"0x10", false, 0.0},
    {"1,5", false, 1.0},
    {"1e", false, 1.0},
    {"1e+", false, 1.0},
    {"2.5e-1x", false, 0.25},
    {"e5", false, 0.0},
    {"1.2.3", false, 1.2},
    {"12abc", false, 12.0},
    {"  -3.5xyz", false, -3.5},
    {"4 2", false, 4.0},
    {"--1", false, 0.0},
    {"+-1", false, 0.0},
    {"abc", false, 0.0},
    // Too large for a double: not a number; the conversion saturates.
    {"1e400", false, kMax},
    {"-1e400", false, -kMax},
};

class NumberTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTable, TestAndConversion) {
  const NumberCase& c = GetParam();
  const QString t = QString::fromLatin1(c.text);
  EXPECT_EQ(IsNumber(t), c.isNumber) << '"' << c.text << '"';
  EXPECT_DOUBLE_EQ(Val(t), c.val) << '"' << c.text << '"';
  EXPECT_TRUE(std::isfinite(Val(t)));
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberTable, ::testing::ValuesIn(kNumberCases));

TEST(ToInt32, TowardZeroSaturatingNanToMin) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMaxI = std::numeric_limits<int32_t>::max();
  const double inf = std::numeric_limits<double>::infinity();
  const struct { double in; int32_t out; } cases[] = {
      {0.0, 0},           {-0.0, 0},          {1.9, 1},
      {-1.9, -1},         {-0.5, 0},          {2.5, 2},
      {2147483646.9, 2147483646},             {2147483647.0, kMaxI},
      {2147483647.5, kMaxI},                  {3e9, kMaxI},
      {-2147483647.9, -2147483647},           {-2147483648.0, kMin},
      {-2147483648.9, kMin},                  {-3e9, kMin},
      {inf, kMaxI},       {-inf, kMin},       {std::nan(""), kMin},
  };
  for (const auto& c : cases) EXPECT_EQ(ToInt32(c.in), c.out) << c.in;
}

}  // namespace
