// The integration module: right-hand side, one Runge-Kutta step, and a default run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../../bench/geometry/BareLoop.h"
#include "geometry/Math.h"
#include "platform/Errors.h"
#include "platform/Yield.h"

namespace {

// Saves and restores the module state and binds local parameters.
class MathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {Math::xn, Math::xm, Math::x, Math::xx};
    savedD_ = {Math::tn, Math::tm, Math::h, Math::hs2, Math::hs6};
    Math::BindParameters(&omega, &epsilon);
  }
  void TearDown() override {
    Math::xn = saved_[0];
    Math::xm = saved_[1];
    Math::x = saved_[2];
    Math::xx = saved_[3];
    Math::tn = savedD_[0];
    Math::tm = savedD_[1];
    Math::h = savedD_[2];
    Math::hs2 = savedD_[3];
    Math::hs6 = savedD_[4];
    Math::BindParameters(nullptr, nullptr);
  }
  void SetStep(double step) {
    Math::h = step;
    Math::hs2 = step / 2.0;
    Math::hs6 = step / 6.0;
  }

  double omega = 1.01;
  double epsilon = 0.1;

 private:
  std::vector<std::vector<double>> saved_;
  std::vector<double> savedD_;
};

// The step written out independently, in the same order of operations.
void ReferenceStep(double om, double ep, double t, const double X[2], double step, double out[2]) {
  const double hs2 = step / 2.0, hs6 = step / 6.0;
  auto f = [&](double tt, const double s[2], double d[2]) {
    d[0] = s[1];
    d[1] = (-std::sin(s[0])) + ep * std::sin(om * tt);
  };
  double k1[2], k2[2], k3[2], k4[2], w[2];
  f(t, X, k1);
  for (int i = 0; i < 2; ++i) w[i] = X[i] + hs2 * k1[i];
  f(t + hs2, w, k2);
  for (int i = 0; i < 2; ++i) w[i] = X[i] + hs2 * k2[i];
  f(t + hs2, w, k3);
  for (int i = 0; i < 2; ++i) w[i] = X[i] + step * k3[i];
  f(t + step, w, k4);
  for (int i = 0; i < 2; ++i) out[i] = X[i] + hs6 * ((k1[i] + 2.0 * (k2[i] + k3[i])) + k4[i]);
}

TEST_F(MathTest, SecondMembreCases) {
  struct Case { double om, ep, t, x0, x1, y0, y1; };
  const Case cases[] = {
      // At t = 0 the forcing vanishes whatever Omega is.
      {1.01, 0.1, 0.0, 1.0, 0.5, 0.5, -std::sin(1.0)},
      {7.5, 3.0, 0.0, -2.0, 4.0, 4.0, -std::sin(-2.0)},
      // Forcing at t = pi/2 with Omega 1: + Epsilon * sin(pi/2).
      {1.0, 0.25, 1.5707963267948966, 0.0, 0.0, 0.0, 0.25},
      {1.01, 0.1, 3.0, 0.3, -1.0, -1.0, (-std::sin(0.3)) + 0.1 * std::sin(1.01 * 3.0)},
  };
  for (const Case& c : cases) {
    omega = c.om;
    epsilon = c.ep;
    std::vector<double> X{c.x0, c.x1}, Y{9.0, 9.0};
    Math::SecondMembre(c.t, X, Y);
    EXPECT_EQ(Y[0], c.y0);
    EXPECT_EQ(Y[1], c.y1) << "t=" << c.t;
  }
}

TEST_F(MathTest, StepMatchesTheWrittenOrderOfOperations) {
  struct Case { double om, ep, t, x0, x1, step; };
  const Case cases[] = {
      {1.01, 0.1, 0.0, 1.0, 0.0, (6.2831853 / 1.01) / 100},
      {1.01, 0.1, 12.3, -2.9, 1.7, (6.2831853 / 1.01) / 100},
      {2.5, 1.3, 100.0, 3.0, -0.2, 0.01},
  };
  for (const Case& c : cases) {
    omega = c.om;
    epsilon = c.ep;
    SetStep(c.step);
    std::vector<double> X{c.x0, c.x1}, out{0.0, 0.0};
    double tout = -1.0;
    Math::RungeKutta(c.t, X, out, c.step, tout);
    const double Xa[2] = {c.x0, c.x1};
    double ref[2];
    ReferenceStep(c.om, c.ep, c.t, Xa, c.step, ref);
    EXPECT_EQ(out[0], ref[0]);
    EXPECT_EQ(out[1], ref[1]);
    EXPECT_EQ(tout, c.t + c.step);
    EXPECT_EQ(X[0], c.x0);  // X is only read
    EXPECT_EQ(X[1], c.x1);
  }
}

TEST_F(MathTest, RestingStateWithoutForcingStaysAtRest) {
  epsilon = 0.0;
  SetStep(0.06);
  std::vector<double> X{0.0, 0.0}, out{5.0, 5.0};
  double tout = 0.0;
  Math::RungeKutta(3.0, X, out, 0.06, tout);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], 0.0);
  EXPECT_EQ(tout, 3.0 + 0.06);
}

TEST_F(MathTest, UnsetHalfAndSixthLeaveTheStateUnchanged) {
  Math::hs2 = 0.0;
  Math::hs6 = 0.0;
  std::vector<double> X{1.0, -0.5}, out{0.0, 0.0};
  double tout = 0.0;
  Math::RungeKutta(2.0, X, out, 0.1, tout);
  EXPECT_EQ(out[0], 1.0);
  EXPECT_EQ(out[1], -0.5);
  EXPECT_EQ(tout, 2.0 + 0.1);  // tout still uses the argument h
}

TEST_F(MathTest, OutputMayBeTheInputArray) {
  SetStep(0.05);
  std::vector<double> X{0.7, 0.2}, separate{0.0, 0.0};
  double t1 = 0.0, t2 = 0.0;
  Math::RungeKutta(1.0, X, separate, 0.05, t1);
  std::vector<double> same = X;
  Math::RungeKutta(1.0, same, same, 0.05, t2);
  EXPECT_EQ(same, separate);
  EXPECT_EQ(t1, t2);
}

TEST_F(MathTest, ElementsBeyondTheSecondAreLeftAlone) {
  SetStep(0.05);
  Math::x = {0.0, 0.0, 42.0};
  std::vector<double> X{0.7, 0.2, 7.0}, out{0.0, 0.0, -3.0};
  double tout = 0.0;
  Math::RungeKutta(0.0, X, out, 0.05, tout);
  EXPECT_EQ(out[2], -3.0);
  EXPECT_EQ(X[2], 7.0);
  EXPECT_EQ(Math::x[2], 42.0);
}

TEST_F(MathTest, ParametersAreReadAtEveryEvaluation) {
  SetStep(0.1);
  std::vector<double> X{0.4, 0.1}, a{0, 0}, b{0, 0};
  double tout = 0.0;
  Math::RungeKutta(5.0, X, a, 0.1, tout);
  epsilon = 0.7;  // the bound variable changes: the next step sees it
  Math::RungeKutta(5.0, X, b, 0.1, tout);
  EXPECT_NE(a[1], b[1]);
  const double Xa[2] = {0.4, 0.1};
  double ref[2];
  ReferenceStep(1.01, 0.7, 5.0, Xa, 0.1, ref);
  EXPECT_EQ(b[1], ref[1]);
}

// A step yields ten times, each one a full yield (the scheduler's turn comes when the
// count reaches its threshold, wherever that falls in the step), and leaves in the work
// vector the state of its last stage.
TEST_F(MathTest, StepYieldsTenTimesAndLeavesTheLastStageInTheWorkVector) {
  const double step = (6.2831853 / 1.01) / 100;
  SetStep(step);
  struct Case { uint32_t before, after; };
  const Case cases[] = {
      {0, 10},      // far from the threshold: ten counts
      {4085, 4095}, // the last step whose ten yields all fall short of it
      {4090, 4},    // the sixth yield reaches the threshold: the scheduler runs, count restarts
      {4086, 0},    // the last yield reaches it
      {4095, 9},    // the first one does
  };
  for (const Case& c : cases) {
    std::vector<double> X{-2.9, 1.7}, out{0.0, 0.0};
    Math::x = {0.0, 0.0};
    double tout = 0.0;
    platform::detail::yieldCounter = c.before;
    Math::RungeKutta(12.3, X, out, step, tout);
    EXPECT_EQ(platform::detail::yieldCounter, c.after) << c.before;

    // The fourth stage's state: X + h * k3, in the written order.
    const double hs2 = step / 2.0;
    const double k1v = (-std::sin(-2.9)) + 0.1 * std::sin(1.01 * 12.3);
    const double a2 = -2.9 + hs2 * 1.7, b2 = 1.7 + hs2 * k1v;
    const double k2v = (-std::sin(a2)) + 0.1 * std::sin(1.01 * (12.3 + hs2));
    const double b3 = 1.7 + hs2 * k2v;
    const double a3 = -2.9 + hs2 * b2;
    const double k3v = (-std::sin(a3)) + 0.1 * std::sin(1.01 * (12.3 + hs2));
    EXPECT_EQ(Math::x[0], -2.9 + step * b3) << c.before;
    EXPECT_EQ(Math::x[1], 1.7 + step * k3v) << c.before;
  }
  // The threshold the step counts with is the platform's own.
  platform::detail::yieldCounter = 4094;
  platform::Yield();
  EXPECT_EQ(platform::detail::yieldCounter, 4095u);
  platform::Yield();
  EXPECT_EQ(platform::detail::yieldCounter, 0u);
}

TEST_F(MathTest, ShortArraysRaiseOutOfBounds) {
  SetStep(0.1);
  double tout = 0.0;
  std::vector<double> two{1.0, 0.0}, one{1.0}, none;
  struct Case { const char* what; std::vector<double>* X; std::vector<double>* out; std::vector<double> work; };
  const Case cases[] = {
      {"X with one element", &one, &two, {0.0, 0.0}},
      {"X empty", &none, &two, {0.0, 0.0}},
      {"Xout with one element", &two, &one, {0.0, 0.0}},
      {"work vector empty", &two, &two, {}},
      {"work vector with one element", &two, &two, {0.0}},
  };
  for (const Case& c : cases) {
    Math::x = c.work;
    EXPECT_THROW(Math::RungeKutta(0.0, *c.X, *c.out, 0.1, tout), platform::OutOfBoundsException)
        << c.what;
  }
  std::vector<double> y1{0.0};
  EXPECT_THROW(Math::SecondMembre(0.0, two, y1), platform::OutOfBoundsException);
  EXPECT_THROW(Math::SecondMembre(0.0, one, two), platform::OutOfBoundsException);
}

TEST_F(MathTest, NonFiniteValuesPassThrough) {
  SetStep(0.1);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> X{nan, 1.0}, out{0, 0};
  double tout = 0.0;
  Math::RungeKutta(0.0, X, out, 0.1, tout);
  EXPECT_TRUE(std::isnan(out[0]));
  X = {0.0, inf};
  Math::RungeKutta(0.0, X, out, 0.1, tout);
  EXPECT_FALSE(std::isfinite(out[0]));  // inf - inf along the way: NaN
  Math::RungeKutta(inf, std::vector<double>{0.0, 0.0}, out, 0.1, tout);
  EXPECT_TRUE(std::isnan(out[1]));  // sin(inf)
}

// Repeated forcing arguments reuse their sine; a new Omega, or a time that differs only in
// the sign of zero, must still give the sine of the new argument.
TEST_F(MathTest, ForcingFollowsEveryChangeOfItsArgument) {
  std::vector<double> X{0.0, 0.0}, Y{0, 0};
  struct Case { double om, t, y1; };
  const Case cases[] = {
      {1.01, 2.0, 0.1 * std::sin(1.01 * 2.0)},
      {2.0, 2.0, 0.1 * std::sin(2.0 * 2.0)},  // same t, new Omega
      {2.0, 2.0, 0.1 * std::sin(2.0 * 2.0)},  // same argument again
      {1.0, 0.0, 0.0},   // -0 + +0 = +0
      {1.0, -0.0, -0.0},  // -0 + -0 = -0
      {1.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    omega = c.om;
    Math::SecondMembre(c.t, X, Y);
    EXPECT_EQ(Y[1], c.y1) << c.om << " " << c.t;
    EXPECT_EQ(std::signbit(Y[1]), std::signbit(c.y1)) << c.om << " " << c.t;
  }
}

TEST_F(MathTest, UnboundParametersUseTheDefaults) {
  Math::BindParameters(nullptr, nullptr);
  std::vector<double> X{0.0, 0.0}, Y{0, 0};
  Math::SecondMembre(2.0, X, Y);
  EXPECT_EQ(Y[1], (-std::sin(0.0)) + 0.1 * std::sin(1.01 * 2.0));
}

// The main window's loop, reduced to its counting: a point every NPas steps while the
// accumulated time has not passed the final time.
TEST_F(MathTest, DefaultRunMakesTheExpectedStepsAndPoints) {
  const int32_t npas = 100;
  const double tmax = 6.2831853 * 2000.0;
  SetStep((6.2831853 / 1.01) / npas);
  Math::xn = {1.0, 0.0};
  Math::xm = {0.0, 0.0};
  Math::tn = 0.0;
  int64_t steps = 0;
  std::vector<std::pair<double, double>> points;
  int32_t k = 0;
  while (Math::tn <= tmax) {
    if (k % npas == 0) points.emplace_back(Math::xn[0], Math::xn[1]);
    ++k;
    Math::RungeKutta(Math::tn, Math::xn, Math::xm, Math::h, Math::tm);
    Math::tn = Math::tm;
    Math::xn[0] = Math::xm[0];
    Math::xn[1] = Math::xm[1];
    ++steps;
  }
  EXPECT_EQ(steps, 202000);
  ASSERT_EQ(points.size(), 2020u);
  EXPECT_EQ(points.front().first, 1.0);
  EXPECT_EQ(points.front().second, 0.0);
  for (const auto& p : points) {
    EXPECT_TRUE(std::isfinite(p.first) && std::isfinite(p.second));
    EXPECT_LT(std::fabs(p.second), 3.0);  // a bounded orbit at these parameters
  }

  // The same arithmetic written as one plain loop gives the same points, bit for bit.
  std::vector<std::pair<double, double>> bare;
  const auto r = bench_geometry::BareDefaultTrajectory(
      [&](double x, double v) { bare.emplace_back(x, v); });
  EXPECT_EQ(r.steps, steps);
  EXPECT_EQ(bare, points);
  EXPECT_EQ(r.x, Math::xn[0]);
  EXPECT_EQ(r.v, Math::xn[1]);
}

}  // namespace
