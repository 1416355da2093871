#pragma once
// One fixed-step classical Runge-Kutta step of the forced pendulum
//   x' = v,  v' = -sin(x) + Epsilon * sin(Omega * t),
// and the module state of the trajectory being computed.
#include <span>
#include <vector>

namespace Math {

// State vectors (x, dx/dt); only elements 0 and 1 are used. An access to an element
// that the array does not have raises platform::OutOfBoundsException.
extern std::vector<double> xn;  // state at tn
extern std::vector<double> xm;  // state one step later
extern std::vector<double> x;   // work vector of RungeKutta
extern std::vector<double> xx;  // sized with the others; unused
extern double tn;
extern double tm;
extern double h;    // the step
extern double hs2;  // h / 2.0, set by whoever sets h
extern double hs6;  // h / 6.0, set by whoever sets h

// Where Omega and Epsilon are read from, at every evaluation of the right-hand side.
// The application object binds its own fields; a null pointer restores the module's
// own defaults (Omega 1.01, Epsilon 0.1).
void BindParameters(const double* omega, const double* epsilon);

// Y(0) = X(1); Y(1) = (-sin(X(0))) + Epsilon * sin(Omega * t). X and Y must differ.
void SecondMembre(double t, std::span<const double> X, std::span<double> Y);

// One step from (t, X) into Xout and tout = t + h. Stages 1 to 3 use hs2 and hs6 of
// the module, stage 4 and tout the argument h. Xout may be X; X must not be Math::x.
// Yields to the scheduler after every component (ten times a step).
void RungeKutta(double t, std::span<const double> X, std::span<double> Xout, double h,
                double& tout);

}  // namespace Math
