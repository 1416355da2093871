#include "engine/Fold.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Binade [2^e, 2^(e+1)) of a positive normal double, and its spacing 2^(e-52).
inline int Exponent(double x) {
  return static_cast<int>((std::bit_cast<uint64_t>(x) >> 52) & 0x7FF) - 1023;
}
inline double Pow2(int e) {
  return std::bit_cast<double>(static_cast<uint64_t>(e + 1023) << 52);
}

// The positive half: x > kPi, finite, x <= kFoldStuck.
//
// Inside one binade every value is a multiple m of the spacing u, and so is every
// result that stays in it: x - c rounds to (m - q)u or (m - q - 1)u, where c = (q + f)u,
// 0 <= f < 1, by the fraction f alone (below one half: q; above: q + 1). On a tie
// (f = 1/2) the even multiple is taken; after one such subtraction m is even, and from
// then on the decrement is the even one of q and q + 1. So after the first subtraction
// the value falls by a fixed D·u for as long as x - c stays in the binade, which is
// counted at once; the subtraction that leaves the binade is done as it is.
double FoldPositive(double x) {
  while (x > kPi) {
    if (x < 16.0) {
      // At most three subtractions are left.
      x = x - kTwoPi;
      continue;
    }
    const int e = Exponent(x);
    const double lo = Pow2(e);
    const double u = Pow2(e - 52);
    // x - lo is exact (both are multiples of u below 2^(e+1)).
    if (!(x - lo >= kTwoPi)) {
      x = x - kTwoPi;   // this subtraction leaves the binade
      continue;
    }
    x = x - kTwoPi;     // the first one, which settles the parity on a tie
    const double inv = Pow2(52 - e);       // 1 / u
    const double t = kTwoPi * inv;         // exact: a power-of-two scaling
    const double qd = std::floor(t);
    const double f = t - qd;               // exact
    const int64_t q = static_cast<int64_t>(qd);
    int64_t d = q;
    if (f > 0.5 || (f == 0.5 && (q & 1) != 0)) d = q + 1;
    if (d <= 0) return x;                  // cannot happen below kFoldStuck
    // Further subtractions k = 1 .. K stay in the binade while m - (k - 1)d - (q + f) >= L,
    // with m = x / u and L = lo / u = 2^52.
    const int64_t m = static_cast<int64_t>(x * inv);
    const int64_t L = int64_t{1} << 52;
    const int64_t room = (m - L) - q - (f > 0.0 ? 1 : 0);
    if (room >= 0) {
      const int64_t k = room / d + 1;
      x = static_cast<double>(m - k * d) * u;   // an integer below 2^53 times 2^(e-52)
    }
  }
  return x;
}

}  // namespace

double Fold(double x) {
  if (!std::isfinite(x)) return x;
  if (x > kPi) {
    if (x > kFoldStuck) x = std::fmod(x, kTwoPi);
    return FoldPositive(x);
  }
  if (x < -kPi) {
    // Rounding to nearest is symmetric: adding c to -y gives -(y - c).
    double y = -x;
    if (y > kFoldStuck) y = std::fmod(y, kTwoPi);
    return -FoldPositive(y);
  }
  return x;
}

double FoldByRepeatedSubtraction(double x) {
  while (x > kPi) x = x - kTwoPi;
  while (x < -kPi) x = x + kTwoPi;
  return x;
}

}  // namespace engine
