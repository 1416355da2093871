#pragma once
// The default trajectory's arithmetic with nothing around it: the same Runge-Kutta
// step, in the same order of operations, on local variables, with no yields, no module
// state and no bounds checks. Benchmarks compare the program's own loops against it.
#include <cmath>
#include <cstdint>

namespace bench_geometry {

struct BareResult {
  int64_t steps = 0;
  int64_t points = 0;
  double x = 0.0;  // state after the last step
  double v = 0.0;
};

struct NoPoint {
  void operator()(double, double) const {}
};

// Integrates from (x0, v0) with h = (6.2831853 / omega) / npas while the accumulated
// time has not passed 6.2831853 * tmax, handing (x, v) to onPoint every npas steps
// (the first at time 0).
template <class OnPoint = NoPoint>
inline BareResult BareTrajectory(double omega, double epsilon, int32_t npas, double tmax,
                                 double x0, double v0, OnPoint onPoint = OnPoint{}) {
  const double h = (6.2831853 / omega) / npas;
  const double hs2 = h / 2.0;
  const double hs6 = h / 6.0;
  const double tEnd = tmax * 6.2831853;
  double x = x0, v = v0, t = 0.0;
  BareResult r;
  int32_t k = 0;
  while (t <= tEnd) {
    if (k % npas == 0) {
      onPoint(x, v);
      ++r.points;
    }
    ++k;
    // f(t, (a, b)) = (b, (-sin(a)) + epsilon * sin(omega * t))
    const double k1x = v;
    const double k1v = (-std::sin(x)) + epsilon * std::sin(omega * t);
    const double s = t + hs2;
    const double a2 = x + hs2 * k1x, b2 = v + hs2 * k1v;
    const double k2x = b2;
    const double k2v = (-std::sin(a2)) + epsilon * std::sin(omega * s);
    const double a3 = x + hs2 * k2x, b3 = v + hs2 * k2v;
    const double k3x = b3;
    const double k3v = (-std::sin(a3)) + epsilon * std::sin(omega * s);
    const double a4 = x + h * k3x, b4 = v + h * k3v;
    const double k4x = b4;
    const double k4v = (-std::sin(a4)) + epsilon * std::sin(omega * (t + h));
    x = x + hs6 * ((k1x + 2.0 * (k2x + k3x)) + k4x);
    v = v + hs6 * ((k1v + 2.0 * (k2v + k3v)) + k4v);
    t = t + h;
    ++r.steps;
  }
  r.x = x;
  r.v = v;
  return r;
}

// The program's defaults: Omega 1.01, Epsilon 0.1, NPas 100, TMax 2000, start (1, 0).
template <class OnPoint = NoPoint>
inline BareResult BareDefaultTrajectory(OnPoint onPoint = OnPoint{}) {
  return BareTrajectory(1.01, 0.1, 100, 2000.0, 1.0, 0.0, onPoint);
}

}  // namespace bench_geometry
