#include "geometry/Math.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Errors.h"
#include "platform/Yield.h"

namespace Math {

// Two elements from the start, so that a step can be taken before the application's
// start-up has sized them (which it still does).
std::vector<double> xn(2, 0.0);
std::vector<double> xm(2, 0.0);
std::vector<double> x(2, 0.0);
std::vector<double> xx(2, 0.0);
double tn = 0.0;
double tm = 0.0;
double h = 0.0;
double hs2 = 0.0;
double hs6 = 0.0;

namespace {
const double kDefaultOmega = 1.01;
const double kDefaultEpsilon = 0.1;
const double* omegaRef = &kDefaultOmega;
const double* epsilonRef = &kDefaultEpsilon;

template <class T>
inline T& At(std::span<T> a, size_t i) {
  if (i >= a.size()) throw platform::OutOfBoundsException();
  return a[i];
}

// sin(Omega * t) of the last evaluation, keyed by the bits of its argument. Stages 2
// and 3 share their time, and a step's last stage has the time of the next step's
// first, so half the forcing sines repeat an argument bit for bit: the stored value is
// exactly what the sine would give again. Omega is still read at every evaluation.
// Everything runs on the user-interface thread.
uint64_t lastForcingArg = std::bit_cast<uint64_t>(std::numeric_limits<double>::quiet_NaN());
double lastForcingSin = std::numeric_limits<double>::quiet_NaN();

inline double ForcingSine(double arg) {
  const uint64_t bits = std::bit_cast<uint64_t>(arg);
  if (bits != lastForcingArg) {
    lastForcingSin = std::sin(arg);
    lastForcingArg = bits;
  }
  return lastForcingSin;
}

// The right-hand side on a state held in locals.
inline void Derivative(double t, const double (&s)[2], double (&d)[2]) {
  d[0] = s[1];
  d[1] = (-std::sin(s[0])) + *epsilonRef * ForcingSine(*omegaRef * t);
}

// Stores one component of a stage state into the work vector.
inline void Work(size_t i, double v) {
  if (i >= x.size()) throw platform::OutOfBoundsException();
  x[i] = v;
}

// The work vector's storage for a step that writes both of its components.
inline double* WorkVector() {
  if (x.size() < 2) throw platform::OutOfBoundsException();
  return x.data();
}

// A step yields ten times. Nearly every step cannot reach the scheduler's turn: nothing
// else runs during it, so its ten yields are counted at its end.
constexpr uint32_t kYieldsPerStep = 10;

class CountedYields {
 public:
  static bool Fits() { return platform::YieldsFit(kYieldsPerStep); }
  CountedYields() = default;
  ~CountedYields() { platform::CountYields(kYieldsPerStep); }
  CountedYields(const CountedYields&) = delete;
  CountedYields& operator=(const CountedYields&) = delete;
  bool operator()() const { return false; }
};

// The ten yields of the step during which the scheduler's turn comes: each one exactly
// platform::Yield(). Returns true when the scheduler had its turn (which may have run
// any event handler).
class EachYield {
 public:
  bool operator()() { return platform::Yield(); }
};

// The step with every array access checked as it comes: for arrays of fewer than two
// elements, which raise the out-of-bounds error where the first missing one is touched.
void CheckedRungeKutta(double t, std::span<const double> X, std::span<double> Xout, double h,
                       double& tout) {
  double w[2], k1[2], k2[2], k3[2], k4[2];
  for (size_t i = 0; i <= 1; ++i) {
    w[i] = At(X, i);
    Work(i, w[i]);
    platform::Yield();
  }
  Derivative(t, w, k1);
  for (size_t i = 0; i <= 1; ++i) {
    w[i] = At(X, i) + hs2 * k1[i];
    Work(i, w[i]);
    platform::Yield();
  }
  const double s = t + hs2;
  Derivative(s, w, k2);
  for (size_t i = 0; i <= 1; ++i) {
    w[i] = At(X, i) + hs2 * k2[i];
    Work(i, w[i]);
    platform::Yield();
  }
  Derivative(s, w, k3);
  for (size_t i = 0; i <= 1; ++i) {
    w[i] = At(X, i) + h * k3[i];
    Work(i, w[i]);
    platform::Yield();
  }
  Derivative(t + h, w, k4);
  for (size_t i = 0; i <= 1; ++i) {
    At(Xout, i) = At(X, i) + hs6 * ((k1[i] + 2.0 * (k2[i] + k3[i])) + k4[i]);
    platform::Yield();
  }
  tout = t + h;
}
}  // namespace

void BindParameters(const double* omega, const double* epsilon) {
  omegaRef = omega ? omega : &kDefaultOmega;
  epsilonRef = epsilon ? epsilon : &kDefaultEpsilon;
}

void SecondMembre(double t, std::span<const double> X, std::span<double> Y) {
  At(Y, 1);  // both elements of Y exist before anything is written
  At(Y, 0) = At(X, 1);
  At(Y, 1) = (-std::sin(At(X, 0))) + *epsilonRef * ForcingSine(*omegaRef * t);
}

namespace {
// One step with both arrays of two elements or more, yielding through `yield`. The work
// vector's storage is held for the whole step: only the scheduler's turn can change it,
// so it is taken again after one.
template <class Yields>
inline void Step(double t, const double* X, double* Xout, double h, double& tout,
                 Yields& yield) {
  double w[2], k1[2], k2[2], k3[2], k4[2];
  double* work = WorkVector();

#pragma GCC unroll 2
  for (size_t i = 0; i <= 1; ++i) {
    w[i] = X[i];
    work[i] = w[i];
    if (yield()) work = WorkVector();
  }
  Derivative(t, w, k1);

#pragma GCC unroll 2
  for (size_t i = 0; i <= 1; ++i) {
    w[i] = X[i] + hs2 * k1[i];
    work[i] = w[i];
    if (yield()) work = WorkVector();
  }
  const double s = t + hs2;
  Derivative(s, w, k2);

#pragma GCC unroll 2
  for (size_t i = 0; i <= 1; ++i) {
    w[i] = X[i] + hs2 * k2[i];
    work[i] = w[i];
    if (yield()) work = WorkVector();
  }
  Derivative(s, w, k3);

#pragma GCC unroll 2
  for (size_t i = 0; i <= 1; ++i) {
    w[i] = X[i] + h * k3[i];
    work[i] = w[i];
    if (yield()) work = WorkVector();
  }
  Derivative(t + h, w, k4);

#pragma GCC unroll 2
  for (size_t i = 0; i <= 1; ++i) {
    Xout[i] = X[i] + hs6 * ((k1[i] + 2.0 * (k2[i] + k3[i])) + k4[i]);
    yield();
  }
  tout = t + h;
}
}  // namespace

// Each stage state is written into the work vector Math::x component by component and
// evaluated from the same values kept in registers; the stage vectors are locals, each
// filled completely before it is read. Arrays of fewer than two elements take the path
// that checks every access as it comes and stops with the out-of-bounds error at the
// first element that is missing.
void RungeKutta(double t, std::span<const double> X, std::span<double> Xout, double h,
                double& tout) {
  if (X.size() < 2 || Xout.size() < 2) {
    CheckedRungeKutta(t, X, Xout, h, tout);
    return;
  }
  if (CountedYields::Fits()) {
    // The work vector is checked before the yields are counted.
    WorkVector();
    CountedYields yield;
    Step(t, X.data(), Xout.data(), h, tout, yield);
  } else {
    EachYield yield;
    Step(t, X.data(), Xout.data(), h, tout, yield);
  }
}

}  // namespace Math
