// The fold against the literal repeated subtraction: exact tables, ten million and
// more positions compared one by one, binade edges, and far positions checked through
// the one-subtraction invariance and against the exact remainder where the literal
// loop never ends.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/Fold.h"

using engine::Fold;
using engine::FoldByRepeatedSubtraction;
using engine::kPi;
using engine::kTwoPi;

namespace {
bool Same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
double Up(double x, int k) {
  for (int i = 0; i < k; ++i) x = std::nextafter(x, INFINITY);
  return x;
}
double Down(double x, int k) {
  for (int i = 0; i < k; ++i) x = std::nextafter(x, -INFINITY);
  return x;
}
}  // namespace

TEST(Fold, Table) {
  struct Case { double x, folded; } cases[] = {
      {10.0, (10.0 - kTwoPi) - kTwoPi}, {3.2, 3.2 - kTwoPi}, {kPi, kPi}, {-kPi, -kPi},
      {-4.0, -4.0 + kTwoPi}, {0.0, 0.0}, {-0.0, -0.0}, {1.0, 1.0},
      {Up(kPi, 1), Up(kPi, 1) - kTwoPi}, {Down(-kPi, 1), Down(-kPi, 1) + kTwoPi},
  };
  for (const Case& c : cases) EXPECT_TRUE(Same(Fold(c.x), c.folded)) << c.x;
  EXPECT_TRUE(std::isnan(Fold(std::nan(""))));
  EXPECT_EQ(Fold(INFINITY), INFINITY);
  EXPECT_EQ(Fold(-INFINITY), -INFINITY);
}

TEST(Fold, TenMillionPositionsAgainstTheLiteralLoop) {
  std::mt19937_64 rng(20261214);
  int64_t compared = 0;
  auto check = [&](double x) {
    const double want = FoldByRepeatedSubtraction(x);
    const double got = Fold(x);
    ++compared;
    if (!Same(got, want)) {
      ADD_FAILURE() << "x = " << std::hexfloat << x << ": " << got << " instead of " << want;
      return false;
    }
    return true;
  };
  // Near positions, both signs.
  std::uniform_real_distribution<double> nearDist(-64.0, 64.0);
  for (int i = 0; i < 4'200'000; ++i)
    if (!check(nearDist(rng))) return;
  // Magnitudes spread evenly over the binades up to 2^13.
  std::uniform_real_distribution<double> expDist(0.0, 13.0);
  for (int i = 0; i < 5'000'000; ++i) {
    const double x = std::exp2(expDist(rng));
    if (!check((i & 1) ? x : -x)) return;
  }
  // Every binade edge up to 2^17, a few spacings either side, and the points where a
  // subtraction leaves a binade (2^e + c).
  for (int e = 1; e <= 17; ++e) {
    const double lo = std::ldexp(1.0, e);
    for (double base : {lo, lo + kTwoPi, lo + 2 * kTwoPi, lo - kTwoPi, 2 * lo - kTwoPi})
      for (int k = 0; k < 200; ++k)
        for (double x : {Up(base, k), Down(base, k)})
          if (!check(x) || !check(-x)) return;
  }
  // Around the fold's own edges and their images.
  for (int j = -50; j <= 50; ++j) {
    const double base = kPi + j * kTwoPi;
    for (int k = 0; k < 2000; ++k)
      for (double x : {Up(base, k), Down(base, k)})
        if (!check(x) || !check(-x)) return;
  }
  EXPECT_GE(compared, 10'000'000);
}

// Far positions, where the literal loop would take too long: one subtraction never
// changes the fold (the loop would go on from there), and neither do a few thousand.
TEST(Fold, FarPositionsKeepTheirFoldUnderEverySubtraction) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> expDist(13.0, 56.0);
  auto steps = [](double x, int n) {
    for (int i = 0; i < n && x > kPi; ++i) x = x - kTwoPi;
    return x;
  };
  for (int i = 0; i < 200'000; ++i) {
    const double x = std::exp2(expDist(rng));
    const double f = Fold(x);
    ASSERT_TRUE(Same(f, Fold(x - kTwoPi))) << std::hexfloat << x;
    ASSERT_TRUE(Same(-f, Fold(-x))) << std::hexfloat << x;
    ASSERT_LE(std::fabs(f), kPi);
    if (i % 100 == 0) {
      ASSERT_TRUE(Same(f, Fold(steps(x, 5000)))) << std::hexfloat << x;
    }
  }
  // The binade edges of every binade, and the first values that leave each one.
  for (int e = 13; e <= 56; ++e) {
    const double lo = std::ldexp(1.0, e);
    for (double base : {lo, lo + kTwoPi, 2 * lo - kTwoPi})
      for (int k = 0; k < 64; ++k)
        for (double x : {Up(base, k), Down(base, k)}) {
          if (x > engine::kFoldStuck) continue;
          ASSERT_TRUE(Same(Fold(x), Fold(x - kTwoPi))) << e << " " << k;
          ASSERT_TRUE(Same(Fold(x), Fold(steps(x, 300)))) << e << " " << k;
        }
  }
}

// Beyond 2^56 a subtraction no longer moves the value: the literal loop never ends.
// There the fold is the exact remainder by 6.2831853, folded.
TEST(Fold, WhereTheLoopNeverEndsTheRemainderIsUsed) {
  const double stuck = engine::kFoldStuck;
  EXPECT_EQ(Up(stuck, 1) - kTwoPi, Up(stuck, 1));
  EXPECT_NE(stuck - kTwoPi, stuck);   // 2^56 itself still moves (into the binade below)
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> expDist(56.001, 1023.0);
  auto reference = [](double x) { return FoldByRepeatedSubtraction(std::fmod(x, kTwoPi)); };
  for (int i = 0; i < 200'000; ++i) {
    const double x = std::exp2(expDist(rng));
    ASSERT_TRUE(Same(Fold(x), reference(x))) << std::hexfloat << x;
    ASSERT_TRUE(Same(Fold(-x), reference(-x))) << std::hexfloat << x;
  }
  for (double x : {Up(stuck, 1), Up(stuck, 2), std::numeric_limits<double>::max(), 1e300, -1e300}) {
    EXPECT_TRUE(Same(Fold(x), reference(x))) << x;
    EXPECT_LE(std::fabs(Fold(x)), kPi);
  }
}
