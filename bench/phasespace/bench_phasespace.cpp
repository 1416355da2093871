// The main window's runs against the bare Runge-Kutta loop doing the same work, on the
// offscreen platform:
//   - the default first trajectory (MW::DoFirstScan) against the bare default trajectory;
//   - the default 3 x 3 scan of the full view (MW::DoScanAction) against the bare loop
//     running the same six trajectories and folding every section point;
//   - the program's own step loop (Math::RungeKutta with its yields, nothing drawn or
//     stored) against the bare default trajectory.
// Every figure is the processor time of the user-interface thread (the machine may be
// shared, and wall-clock time then measures the neighbours as much as the code). The
// bare loop (bench/geometry/BareLoop.h) and the program are built with the same flags.
//
// Usage:
//   bench_phasespace [benchmark options]   quick interleaved comparison, then the
//                                          benchmarks and their ratios (median and
//                                          fastest repetition with
//                                          --benchmark_repetitions=N; add
//                                          --benchmark_enable_random_interleaving=true
//                                          to spread the neighbours' load evenly)
//   bench_phasespace --breakdown           where a first trajectory's time goes
#include <benchmark/benchmark.h>

#include "RecordingReporter.h"
#include "BenchWindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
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

using bench::Defaults;
using bench::Fastest;
using bench::FirstScan;
using bench::Window;




// One grid sample of the scan done bare: every section point folded by repeated
// subtraction, as the program folds it.
double BareSample(double x0, double v0) {
  double sink = 0.0;
  bench_geometry::BareTrajectory(1.01, 0.1, 100, 2000.0, x0, v0, [&](double x, double v) {
    while (x > 3.14159265) x = x - 6.2831853;
    while (x < -3.14159265) x = x + 6.2831853;
    sink += x + v;
  });
  return sink;
}

// The scan's work done bare: the grid of the full view, the left column skipped.
double BareScan() {
  const int n = 3;
  const double lo = -3.14159265, hi = 3.14159265;
  const double d = (hi - lo) / (n - 1);
  double sink = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double x0 = lo + i * d, v0 = lo + j * d;
      if (!(std::fabs(x0) < 0.00001 || x0 > 0.0)) continue;
      sink += BareSample(x0, v0);
    }
  return sink;
}

void Scan() {
  MW* mw = Window();
  // One trajectory after the other on this thread, so that its processor time is the
  // scan's whole cost (bench_scan measures the scan on worker threads).
  MW::ScanWorkers = -1;
  mw->DoScanAction();
  MW::ScanWorkers = 0;
  // Keep the store from growing from one repetition to the next.
  mw->NbrOfNotedPoints = 2020;
}

// The program's own integration step alone (Math::RungeKutta with its yields), driven
// as the main window drives it, with nothing drawn or stored.
double MathLoop(double x0 = 1.0, double v0 = 0.0) {
  App* a = App::Get();
  Math::BindParameters(&a->Omega, &a->Epsilon);
  Math::h = a->Pas;
  Math::hs2 = Math::h / 2.0;
  Math::hs6 = Math::h / 6.0;
  Math::xn[0] = x0;
  Math::xn[1] = v0;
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

void BareFirst() { benchmark::DoNotOptimize(bench_geometry::BareDefaultTrajectory()); }
void BareScanRun() { benchmark::DoNotOptimize(BareScan()); }
void MathRun() { benchmark::DoNotOptimize(MathLoop()); }

// Milliseconds of the user-interface thread's own processor time.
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

// Each iteration timed on the thread's processor clock (manual time).
template <void (*F)()>
void ThreadTimed(benchmark::State& s) {
  for (auto _ : s) s.SetIterationTime(TimeMs(F) / 1.0e3);
}

void BM_BareFirstTrajectory(benchmark::State& s) { ThreadTimed<BareFirst>(s); }
void BM_DoFirstScan(benchmark::State& s) { ThreadTimed<FirstScan>(s); }
void BM_MathRungeKuttaLoop(benchmark::State& s) { ThreadTimed<MathRun>(s); }
void BM_BareScan(benchmark::State& s) { ThreadTimed<BareScanRun>(s); }
void BM_DoScanAction(benchmark::State& s) {
  FirstScan();
  ThreadTimed<Scan>(s);
}


#define TARVELO_BENCH(fn)                                                          \
  BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5)->   \
      ComputeStatistics("min", Fastest)
TARVELO_BENCH(BM_BareFirstTrajectory);
TARVELO_BENCH(BM_DoFirstScan);
TARVELO_BENCH(BM_MathRungeKuttaLoop);
TARVELO_BENCH(BM_BareScan);
TARVELO_BENCH(BM_DoScanAction);
#undef TARVELO_BENCH

// The two sides of each comparison run alternately, and the least time of each is kept.
void QuickComparison() {
  double b1 = 1e99, w1 = 1e99, m1 = 1e99, b2 = 1e99, w2 = 1e99;
  for (int r = 0; r < 15; ++r) {
    b1 = std::min(b1, TimeMs(BareFirst));
    w1 = std::min(w1, TimeMs(FirstScan));
    m1 = std::min(m1, TimeMs(MathRun));
  }
  for (int r = 0; r < 5; ++r) {
    b2 = std::min(b2, TimeMs(BareScanRun));
    w2 = std::min(w2, TimeMs(Scan));
  }
  std::printf("quick comparison (least of alternating runs, thread processor time):\n");
  std::printf("  first trajectory   DoFirstScan %.2f ms, bare %.2f ms, ratio %.3f (target <= 1.15)\n",
              w1, b1, w1 / b1);
  std::printf("  default scan       DoScanAction %.2f ms, bare %.2f ms, ratio %.3f (target <= 1.15)\n",
              w2, b2, w2 / b2);
  std::printf("  Math::RungeKutta   loop %.2f ms, bare %.2f ms, ratio %.3f (target <= 1.15)\n\n",
              m1, b1, m1 / b1);
  std::fflush(stdout);
}

// Where the time goes: each piece of a first trajectory, and each grid sample of the
// scan against its bare counterpart (alternating, least of several runs).
void Breakdown() {
  MW* mw = Window();
  App* a = App::Get();
  auto best = [](auto f, int n = 15) {
    double b = 1e99;
    for (int i = 0; i < n; ++i) b = std::min(b, TimeMs(f));
    return b;
  };
  const double t = mw->GotTic(0.785);
  Monitor* m = Monitor::Get();
  std::printf("breakdown (ms, least of several runs):\n");
  std::printf("  NewPicture          %.3f\n",
              best([&] { mw->NewPicture(mw->Cnvs->width(), mw->Cnvs->height()); }));
  std::printf("  Clear               %.3f\n", best([&] { mw->Clear(); }));
  std::printf("  GradVert + GradHor  %.3f\n", best([&] {
                mw->GradVert(t, QStringLiteral("+#.00"));
                mw->GradHor(t, QStringLiteral("+#.00"));
              }));
  std::printf("  DrawLegends         %.3f\n", best([&] { mw->DrawLegends(); }));
  std::printf("  DrawAxis            %.3f\n", best([&] { mw->DrawAxis(); }));
  std::printf("  Monitor repaint     %.3f (its bar alone %.3f)\n", best([&] { m->repaint(); }),
              best([&] { m->PBProgress->repaint(); }));
  std::printf("  main window repaint %.3f\n", best([&] { mw->repaint(); }));
  double bare = 1e99, math = 1e99, scanning = 1e99, first = 1e99;
  for (int i = 0; i < 15; ++i) {
    bare = std::min(bare, TimeMs(BareFirst));
    math = std::min(math, TimeMs(MathRun));
    scanning = std::min(scanning, TimeMs([&] {
      Math::h = a->Pas;
      Math::hs2 = Math::h / 2.0;
      Math::hs6 = Math::h / 6.0;
      mw->NbrOfNotedPoints = 0;
      mw->DoScanning(a->Position, a->Vitesse, a->DotColor);
    }));
    first = std::min(first, TimeMs(FirstScan));
  }
  {
    // Back to back, as a benchmark runs them: the event processing of each run's yields
    // then also paints what the previous run left to paint.
    std::vector<double> v;
    for (int i = 0; i < 30; ++i) v.push_back(TimeMs(FirstScan));
    if (qEnvironmentVariableIsSet("TARVELO_BENCH_VERBOSE")) {
      for (double t : v) std::printf(" %.1f", t);
      std::printf("\n");
    }
    std::sort(v.begin(), v.end());
    std::printf("  30 first trajectories back to back: least %.3f, median %.3f, most %.3f\n", v.front(),
                v[v.size() / 2], v.back());
  }
  std::printf("  bare loop %.3f, Math loop %.3f (%.3f), DoScanning %.3f (%.3f), DoFirstScan %.3f (%.3f)\n",
              bare, math, math / bare, scanning, scanning / bare, first, first / bare);
  for (double x0 : {0.0, 3.14159265})
    for (double v0 : {-3.14159265, 0.0, 3.14159265}) {
      double b = 1e99, d = 1e99, bn = 1e99, ml = 1e99;
      for (int i = 0; i < 7; ++i) {
        b = std::min(b, TimeMs([&] { benchmark::DoNotOptimize(BareSample(x0, v0)); }));
        bn = std::min(bn, TimeMs([&] {
          benchmark::DoNotOptimize(bench_geometry::BareTrajectory(1.01, 0.1, 100, 2000.0, x0, v0));
        }));
        ml = std::min(ml, TimeMs([&] { benchmark::DoNotOptimize(MathLoop(x0, v0)); }));
        d = std::min(d, TimeMs([&] {
          mw->NbrOfNotedPoints = 0;
          mw->DoScanning(x0, v0, a->DotColor);
        }));
      }
      std::printf("  sample (%+.2f, %+.2f): bare %.3f, DoScanning %.3f, ratio %.3f; "
                  "without folding: bare %.3f, Math loop %.3f, ratio %.3f\n",
                  x0, v0, b, d, d / b, bn, ml, ml / bn);
    }
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir runtime;
  bench::OffscreenEnvironment(runtime);
  QApplication app(argc, argv);
  bench::EnglishDefaults();

  FirstScan();  // warm up: fonts, picture, progress window
  if (argc > 1 && std::string(argv[1]) == "--breakdown") {
    Breakdown();
    delete MW::Existing();
    return 0;
  }
  QuickComparison();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.Settle();
  std::printf("\nratios, program / bare (median of the repetitions, and fastest repetitions):\n");
  reporter.PrintRatio("first trajectory", "BM_DoFirstScan", "BM_BareFirstTrajectory", 1.15);
  reporter.PrintRatio("default scan", "BM_DoScanAction", "BM_BareScan", 1.15);
  reporter.PrintRatio("Math::RungeKutta", "BM_MathRungeKuttaLoop", "BM_BareFirstTrajectory", 1.15);
  delete MW::Existing();
  return 0;
}
