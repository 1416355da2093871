// The main window's runs against the bare Runge-Kutta loop doing the same work:
// the default first trajectory (MW::DoFirstScan) and the default 3 x 3 scan of the
// full view (MW::DoScanAction). Prints the ratios, then runs the benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/App.h"
#include "geometry/BareLoop.h"
#include "geometry/Math.h"
#include "phasespace/MW.h"
#include "phasespace/Monitor.h"
#include "platform/Yield.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"

namespace {

void Defaults() {
  App* a = App::Get();
  a->Omega = 1.01;
  a->Epsilon = 0.1;
  a->NPas = 100;
  a->Pas = 6.2831853 / a->Omega / a->NPas;
  a->Position = 1.0;
  a->Vitesse = 0.0;
  a->TMax = 2000.0;
  a->VMax = 3.14159265;
  a->VMin = -3.14159265;
  a->PositionMax = 3.14159265;
  a->VitesseMin = -3.14159265;
  a->VitesseMax = 3.14159265;
  a->NSamples = 3;
  a->DotSize = 2;
  a->DotSizeOnTwo = 1;
  a->DotColor = QColor(255, 0, 0);
  Math::xn.assign(2, 0.0);
  Math::xm.assign(2, 0.0);
  Math::x.assign(2, 0.0);
  Math::xx.assign(2, 0.0);
}

MW* Window() {
  MW* mw = MW::Get();
  if (!mw->isVisible()) mw->show();
  return mw;
}

void FirstScan() {
  MW* mw = Window();
  App::Get()->ParamsChanged = true;
  mw->DoFirstScan();
}

// The scan's work done bare: the grid of the full view, the left column skipped,
// every section point folded by repeated subtraction.
double BareScan() {
  const int n = 3;
  const double lo = -3.14159265, hi = 3.14159265;
  const double d = (hi - lo) / (n - 1);
  double sink = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double x0 = lo + i * d, v0 = lo + j * d;
      if (!(std::fabs(x0) < 0.00001 || x0 > 0.0)) continue;
      bench_geometry::BareTrajectory(1.01, 0.1, 100, 2000.0, x0, v0, [&](double x, double v) {
        while (x > 3.14159265) x = x - 6.2831853;
        while (x < -3.14159265) x = x + 6.2831853;
        sink += x + v;
      });
    }
  return sink;
}

void Scan() {
  MW* mw = Window();
  mw->DoScanAction();
  // Keep the store from growing from one repetition to the next.
  mw->NbrOfNotedPoints = 2020;
}

// The program's own integration step alone (Math::RungeKutta with its yields), with
// nothing drawn or stored: what the window adds is the rest.
double MathLoop() {
  App* a = App::Get();
  Math::BindParameters(&a->Omega, &a->Epsilon);
  Math::h = a->Pas;
  Math::hs2 = Math::h / 2.0;
  Math::hs6 = Math::h / 6.0;
  Math::xn[0] = 1.0;
  Math::xn[1] = 0.0;
  Math::tn = 0.0;
  const double tEnd = a->TMax * 6.2831853;
  double sink = 0.0;
  int32_t k = 0;
  while (Math::tn <= tEnd) {
    if (k % 100 == 0) sink += Math::xn[0];
    ++k;
    Math::RungeKutta(Math::tn, Math::xn, Math::xm, Math::h, Math::tm);
    Math::tn = Math::tm;
    Math::xn[0] = Math::xm[0];
    Math::xn[1] = Math::xm[1];
    platform::Yield();
  }
  return sink;
}

// Milliseconds of the user-interface thread's own processor time: the machine may be
// shared, and wall-clock time then measures the neighbours as much as the code.
double ThreadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1.0e3 + ts.tv_nsec / 1.0e6;
}

template <class F>
double TimeMs(F f) {
  const double t0 = ThreadMs();
  f();
  return ThreadMs() - t0;
}

void BM_BareFirstTrajectory(benchmark::State& s) {
  for (auto _ : s) benchmark::DoNotOptimize(bench_geometry::BareDefaultTrajectory());
}
BENCHMARK(BM_BareFirstTrajectory)->Unit(benchmark::kMillisecond);

void BM_DoFirstScan(benchmark::State& s) {
  for (auto _ : s) FirstScan();
}
BENCHMARK(BM_DoFirstScan)->Unit(benchmark::kMillisecond);

void BM_BareScan(benchmark::State& s) {
  for (auto _ : s) benchmark::DoNotOptimize(BareScan());
}
BENCHMARK(BM_BareScan)->Unit(benchmark::kMillisecond);

void BM_DoScanAction(benchmark::State& s) {
  FirstScan();
  for (auto _ : s) Scan();
}
BENCHMARK(BM_DoScanAction)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  QApplication app(argc, argv);
  Defaults();
  SabirBasic::Langage = 0;
  SabirTarvelo::SetParamsLangage();

  FirstScan();   // warm up: fonts, picture, progress window
  // The two sides of each comparison run alternately, and the least time of each is
  // kept: on a shared machine that is the figure least disturbed by the neighbours.
  auto bare1 = [] { benchmark::DoNotOptimize(bench_geometry::BareDefaultTrajectory()); };
  auto math1 = [] { benchmark::DoNotOptimize(MathLoop()); };
  auto bare2 = [] { benchmark::DoNotOptimize(BareScan()); };
  double b1 = 1e99, m1 = 1e99, w1 = 1e99, b2 = 1e99, w2 = 1e99;
  for (int r = 0; r < 15; ++r) {
    b1 = std::min(b1, TimeMs(bare1));
    w1 = std::min(w1, TimeMs(FirstScan));
    m1 = std::min(m1, TimeMs(math1));
  }
  for (int r = 0; r < 5; ++r) {
    b2 = std::min(b2, TimeMs(bare2));
    w2 = std::min(w2, TimeMs(Scan));
  }
  std::printf("first trajectory: DoFirstScan %.2f ms, bare loop %.2f ms, ratio %.3f (target <= 1.3)\n",
              w1, b1, w1 / b1);
  std::printf("  (the program's Math::RungeKutta loop alone: %.2f ms, ratio %.3f)\n", m1, m1 / b1);
  std::printf("default scan:     DoScanAction %.2f ms, bare loop %.2f ms, ratio %.3f (target <= 1.3)\n",
              w2, b2, w2 / b2);
  std::fflush(stdout);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete MW::Existing();
  return 0;
}
