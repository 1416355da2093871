#pragma once
// The forced pendulum x'' = -sin(x) + epsilon * sin(omega * t), integrated with the
// program's classical Runge-Kutta step in the program's order of operations:
//
//   stage 1  k1 = f(t,        X)
//   stage 2  k2 = f(t + hs2,  X + hs2 * k1)
//   stage 3  k3 = f(t + hs2,  X + hs2 * k2)
//   stage 4  k4 = f(t + h,    X + h * k3)
//   Xout = X + hs6 * ((k1 + 2.0 * (k2 + k3)) + k4),  tout = t + h
//
// with f(t, (a, b)) = (b, (-sin(a)) + epsilon * sin(omega * t)). Every operation is one
// double operation in that order, so the results are those of a step taken one
// component at a time. The forcing sine depends on the time alone: stages 2 and 3
// share it, a step's last stage has the next step's first time, and every trajectory
// of a scan has the same times, so it is computed once and shared, bit for bit the
// value a fresh call would give.
//
// A run goes on while t <= tEnd and takes a section point (the state, position folded)
// before the step whose count is a multiple of npas, the first at t = 0.
#include <cmath>
#include <cstdint>

#include "engine/Fold.h"

namespace engine {

struct Params {
  double omega = 1.01;
  double epsilon = 0.1;
  double h = 0.0;     // the step
  double hs2 = 0.0;   // h / 2.0
  double hs6 = 0.0;   // h / 6.0
  double tEnd = 0.0;  // the run goes on while t <= tEnd
  int32_t npas = 1;   // steps between section points (values below 1 count as 1)

  // The step of the program: h = (6.2831853 / omega) / npas given as `pas`.
  static Params Make(double omega, double epsilon, double pas, double tEnd, int32_t npas) {
    Params p;
    p.omega = omega;
    p.epsilon = epsilon;
    p.h = pas;
    p.hs2 = p.h / 2.0;
    p.hs6 = p.h / 6.0;
    p.tEnd = tEnd;
    p.npas = npas;
    return p;
  }
};

// Forcing sines of one step starting at t: sin(omega t), sin(omega (t + hs2)),
// sin(omega (t + h)). `Next` gives those of the following step, reusing the last.
struct Forcing {
  double t = 0.0;
  double f1 = 0.0, f2 = 0.0, f4 = 0.0;
  static Forcing At(const Params& p, double t) {
    Forcing f;
    f.t = t;
    f.f1 = std::sin(p.omega * t);
    f.f2 = std::sin(p.omega * (t + p.hs2));
    f.f4 = std::sin(p.omega * (t + p.h));
    return f;
  }
  void Next(const Params& p) {
    t = t + p.h;
    f1 = f4;
    f2 = std::sin(p.omega * (t + p.hs2));
    f4 = std::sin(p.omega * (t + p.h));
  }
};

// One step of one trajectory with the forcing of its time.
inline void Step(const Params& p, const Forcing& f, double& x, double& v) {
  const double k1x = v;
  const double k1v = (-std::sin(x)) + p.epsilon * f.f1;
  const double a2 = x + p.hs2 * k1x;
  const double b2 = v + p.hs2 * k1v;
  const double k2x = b2;
  const double k2v = (-std::sin(a2)) + p.epsilon * f.f2;
  const double a3 = x + p.hs2 * k2x;
  const double b3 = v + p.hs2 * k2v;
  const double k3x = b3;
  const double k3v = (-std::sin(a3)) + p.epsilon * f.f2;
  const double a4 = x + p.h * k3x;
  const double b4 = v + p.h * k3v;
  const double k4x = b4;
  const double k4v = (-std::sin(a4)) + p.epsilon * f.f4;
  x = x + p.hs6 * ((k1x + 2.0 * (k2x + k3x)) + k4x);
  v = v + p.hs6 * ((k1v + 2.0 * (k2v + k3v)) + k4v);
}

enum class End {
  Finished,   // the final time was passed
  Stopped,    // the caller stopped it (a full store, a stop request)
  NotFinite,  // the state left the finite numbers; the point there was not taken
  OutOfMemory,  // no memory could be had for its next point; the points before it stay
};

// The state after the last step taken (the program's integration module keeps it).
struct LastState {
  double x = 0.0, v = 0.0, t = 0.0;
};

// Steps between two calls of the sink's Poll.
inline constexpr int32_t kPollSteps = 1024;

// One trajectory from (x0, v0) at t = 0. The sink gives
//   bool Point(double foldedX, double v, double t) -- takes a section point at time t;
//                                                   false stops the run
//   bool Poll()                          -- called every kPollSteps steps; false stops
template <class Sink>
End RunTrajectory(const Params& p, double x0, double v0, Sink& sink, LastState* last = nullptr) {
  const int32_t npas = p.npas < 1 ? 1 : p.npas;
  double x = x0, v = v0, t = 0.0;
  End end = End::Finished;
  int32_t phase = 0;
  int32_t poll = kPollSteps;
  bool haveForcing = false;
  Forcing f;
  while (t <= p.tEnd) {
    if (phase == 0) {
      if (!std::isfinite(x) || !std::isfinite(v)) {
        end = End::NotFinite;
        break;
      }
      if (!sink.Point(Fold(x), v, t)) {
        end = End::Stopped;
        break;
      }
    }
    if (++phase == npas) phase = 0;
    if (haveForcing) {
      f.Next(p);
    } else {
      f = Forcing::At(p, t);
      haveForcing = true;
    }
    Step(p, f, x, v);
    t = t + p.h;
    if (--poll == 0) {
      poll = kPollSteps;
      if (!sink.Poll()) {
        end = End::Stopped;
        break;
      }
    }
  }
  if (last) *last = LastState{x, v, t};
  return end;
}

}  // namespace engine
