// The main window's runs through the trajectory engine against the bare scalar loop
// (bench/geometry/BareLoop.h: the same Runge-Kutta arithmetic on locals, no yields, no
// store, no drawing), on the offscreen platform, in one run:
//   - the default first trajectory (MW::DoFirstScan) / the bare default trajectory;
//   - the default 3 x 3 scan on one worker / the bare loop over the same six grid points;
//   - the 51 x 51 default scan on every core / the bare loop over the same 1,326 grid
//     points, one after the other;
//   - a rotating trajectory (start (0, pi)) over 20,000 periods / over 2,000 periods;
//   - the 51 x 51 scan again under an address-space limit that binds nothing (so that the
//     store's room reads the process's limits, and the allocator is fitted to them) with
//     the drawing threads kept as the program keeps them / the same scan as above;
//   - one reading of the room the limits leave;
//   - the 51 x 51 scan at Final time 10000 of the program in a process of its own, with
//     no limit, under an address-space limit of 700 MB and under a data limit of 500 MB,
//     each set before the process starts as a shell's limit is (so that the program's
//     start, its allocator and its workers meet it as a user's program does).
// Single-threaded work is timed on the thread's processor clock; the one-worker scan on
// the process's processor clock (both threads); the all-core scans on the wall clock (in
// the limited processes, the scan alone, without the start and the first trajectory).
#include <benchmark/benchmark.h>

#include "RecordingReporter.h"
#include "limits/child_process.h"
#include "BenchWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "app/App.h"
#include "app/TarveloApplication.h"
#include "engine/Memory.h"
#include "engine/PointStore.h"
#include "engine/ScanJob.h"
#include "platform/DrawingThreads.h"
#include "geometry/BareLoop.h"
#include "geometry/Math.h"
#include "phasespace/MW.h"
#include "phasespace/Monitor.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"

namespace {

using bench::Defaults;
using bench::Fastest;
using bench::FirstScan;
using bench::Window;

double Clock(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1.0e-9;
}
double ThreadSeconds() { return Clock(CLOCK_THREAD_CPUTIME_ID); }
double ProcessSeconds() { return Clock(CLOCK_PROCESS_CPUTIME_ID); }
double WallSeconds() { return Clock(CLOCK_MONOTONIC); }

// The grid points of a scan of the full view that run (x = 0 and right of it).
std::vector<std::pair<double, double>> GridPoints(int n) {
  const double lo = -3.14159265, hi = 3.14159265;
  const double d = (hi - lo) / (n - 1);
  std::vector<std::pair<double, double>> g;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double x = lo + i * d, v = lo + j * d;
      if (std::fabs(x) < 0.00001 || x > 0.0) g.emplace_back(x, v);
    }
  return g;
}

double BareGrid(int n) {
  double sink = 0.0;
  for (const auto& [x, v] : GridPoints(n)) {
    const auto r = bench_geometry::BareTrajectory(1.01, 0.1, 100, 2000.0, x, v);
    sink += r.x + r.v;
  }
  return sink;
}

// A scan of the full view with n x n samples after a default first trajectory.
void PrepareScan(int n) {
  Defaults();
  App::Get()->NSamples = n;
  FirstScan();
}
void Scan(int workers) {
  MW* mw = Window();
  mw->NbrOfNotedPoints = 2020;   // the first trajectory's points only
  mw->NbrTrajectoires = 1;
  MW::ScanWorkers = workers;
  mw->DoScanAction();
  MW::ScanWorkers = 0;
}

void Rotating(double periods) {
  Defaults();
  App* a = App::Get();
  a->Position = 0.0;
  a->Vitesse = 3.14159265;
  a->TMax = periods;
  FirstScan();
}

// --- benchmarks -------------------------------------------------------------------

void BM_FirstTrajectory(benchmark::State& s) {
  Defaults();
  for (auto _ : s) {
    const double t0 = ThreadSeconds();
    FirstScan();
    s.SetIterationTime(ThreadSeconds() - t0);
  }
}
void BM_BareFirstTrajectory(benchmark::State& s) {
  for (auto _ : s) {
    const double t0 = ThreadSeconds();
    benchmark::DoNotOptimize(bench_geometry::BareDefaultTrajectory());
    s.SetIterationTime(ThreadSeconds() - t0);
  }
}
void BM_Scan3x3OneWorker(benchmark::State& s) {
  PrepareScan(3);
  for (auto _ : s) {
    const double t0 = ProcessSeconds();
    Scan(1);
    s.SetIterationTime(ProcessSeconds() - t0);
  }
}
void BM_BareScan3x3(benchmark::State& s) {
  for (auto _ : s) {
    const double t0 = ThreadSeconds();
    benchmark::DoNotOptimize(BareGrid(3));
    s.SetIterationTime(ThreadSeconds() - t0);
  }
}
// The longest time the event loop went without a turn during the all-core scans.
double gLongestPauseMs = 0.0;
double gPauseAt = 0.0;   // when it began, from the start of its scan

void BM_Scan51x51AllCores(benchmark::State& s) {
  PrepareScan(51);
  QElapsedTimer clock;
  clock.start();
  qint64 last = -1;
  qint64 started = 0;
  QTimer probe;
  probe.setInterval(0);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    if (last >= 0 && now - last > gLongestPauseMs) {
      gLongestPauseMs = static_cast<double>(now - last);
      gPauseAt = static_cast<double>(last - started);
    }
    last = now;
  });
  for (auto _ : s) {
    last = -1;
    started = clock.elapsed();
    probe.start();
    const double t0 = WallSeconds();
    Scan(0);
    s.SetIterationTime(WallSeconds() - t0);
    probe.stop();
  }
}
// The same scan once the process runs as under a memory limit: a limit far above what
// it takes, the allocator fitted to it, the drawing threads kept.
void BM_Scan51x51AllCoresUnderALimit(benchmark::State& s) {
  const rlimit wide{rlim_t{256} << 30, rlim_t{256} << 30};
  setrlimit(RLIMIT_AS, &wide);
  engine::FitAllocatorToLimits();
  platform::KeepDrawingThreads();
  PrepareScan(51);
  for (auto _ : s) {
    const double t0 = WallSeconds();
    Scan(0);
    s.SetIterationTime(WallSeconds() - t0);
  }
}
void BM_RoomUnderALimit(benchmark::State& s) {
  for (auto _ : s) benchmark::DoNotOptimize(engine::PointStore::Room());
}
void BM_BareScan51x51(benchmark::State& s) {
  for (auto _ : s) {
    const double t0 = ThreadSeconds();
    benchmark::DoNotOptimize(BareGrid(51));
    s.SetIterationTime(ThreadSeconds() - t0);
  }
}
void BM_Rotating2000(benchmark::State& s) {
  for (auto _ : s) {
    const double t0 = ThreadSeconds();
    Rotating(2000.0);
    s.SetIterationTime(ThreadSeconds() - t0);
  }
}
void BM_Rotating20000(benchmark::State& s) {
  for (auto _ : s) {
    const double t0 = ThreadSeconds();
    Rotating(20000.0);
    s.SetIterationTime(ThreadSeconds() - t0);
  }
}

// --- the scan in a process of its own under a limit ----------------------------------

constexpr const char* kChildFlag = "--limited-scan";

// The child: the program's start (allocator fitted to the limits, application object
// with its drawing threads), the main window and its first trajectory, then the 51 x 51
// scan at Final time 10000 on as many workers as the program chooses. One line out:
// "scan=<wall s> cpu=<processor s> points=<stored>", or "nostart".
int LimitedScanChild() {
  engine::FitAllocatorToLimits();
  QTemporaryDir runtime;
  bench::OffscreenEnvironment(runtime);
  int argc = 1;
  char name[] = "bench_scan";
  char* argv[] = {name, nullptr};
  TarveloApplication app(argc, argv);
  if (!app.CanDraw()) {
    std::puts("nostart");
    std::fflush(stdout);
    std::_Exit(3);
  }
  bench::EnglishDefaults();
  App* a = App::Get();
  a->TMax = 10000.0;
  a->NSamples = 51;
  a->PrinterExist = false;
  FirstScan();
  MW* mw = Window();
  const double w0 = WallSeconds(), c0 = ProcessSeconds();
  mw->DoScanAction();
  const double wall = WallSeconds() - w0, cpu = ProcessSeconds() - c0;
  std::printf("scan=%.4f cpu=%.4f points=%d\n", wall, cpu, mw->NbrOfNotedPoints);
  std::fflush(stdout);
  std::_Exit(0);   // the measurement is all this process is for
}

struct ChildScan {
  double wall = -1.0, cpu = 0.0;
  long points = 0;
};

// Runs the child with `resource` limited to `bytes` (0: no limit) from before it starts;
// waits at most five minutes for it (then it is killed and reports nothing).
ChildScan RunLimitedScan(int resource, rlim_t bytes) {
  char self[4096];
  const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  if (len <= 0) return {};
  self[len] = '\0';
  const ChildRun run = RunChild(self, bytes, {kChildFlag}, 300, false, resource);
  ChildScan r;
  if (run.hung || run.exitCode != 0 ||
      std::sscanf(run.line.c_str(), "scan=%lf cpu=%lf points=%ld", &r.wall, &r.cpu, &r.points) != 3)
    return {};
  return r;
}

void LimitedScan(benchmark::State& s, int resource, rlim_t bytes) {
  for (auto _ : s) {
    const ChildScan r = RunLimitedScan(resource, bytes);
    if (r.wall < 0.0) {
      s.SkipWithError("the scan's process did not end with its result");
      break;
    }
    s.SetIterationTime(r.wall);
    s.counters["cpu_percent"] = 100.0 * r.cpu / r.wall;
    s.counters["points"] = static_cast<double>(r.points);
  }
}
void BM_Scan51x51Final10000NoLimit(benchmark::State& s) { LimitedScan(s, RLIMIT_AS, 0); }
void BM_Scan51x51Final10000AddressSpace700MB(benchmark::State& s) {
  LimitedScan(s, RLIMIT_AS, rlim_t{700} << 20);
}
void BM_Scan51x51Final10000Data500MB(benchmark::State& s) {
  LimitedScan(s, RLIMIT_DATA, rlim_t{500} << 20);
}


#define TARVELO_BENCH(fn, reps)                                                         \
  BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->        \
      Repetitions(reps)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true)
TARVELO_BENCH(BM_BareFirstTrajectory, 15);
TARVELO_BENCH(BM_FirstTrajectory, 15);
TARVELO_BENCH(BM_BareScan3x3, 7);
TARVELO_BENCH(BM_Scan3x3OneWorker, 7);
TARVELO_BENCH(BM_Scan51x51AllCores, 3);
TARVELO_BENCH(BM_BareScan51x51, 1);
TARVELO_BENCH(BM_Rotating2000, 5);
TARVELO_BENCH(BM_Rotating20000, 3);
TARVELO_BENCH(BM_Scan51x51AllCoresUnderALimit, 3);
TARVELO_BENCH(BM_Scan51x51Final10000NoLimit, 3);
TARVELO_BENCH(BM_Scan51x51Final10000AddressSpace700MB, 3);
TARVELO_BENCH(BM_Scan51x51Final10000Data500MB, 3);
#undef TARVELO_BENCH
BENCHMARK(BM_RoomUnderALimit)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == kChildFlag) return LimitedScanChild();
  QTemporaryDir runtime;
  bench::OffscreenEnvironment(runtime);
  QApplication app(argc, argv);
  bench::EnglishDefaults();
  FirstScan();   // warm up: fonts, picture, progress window

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.Settle();

  const int cores = engine::ScanJob::Processors();
  const double steps51 = static_cast<double>(GridPoints(51).size()) * 202000.0;
  std::printf("\nprocessors reported: %d\n", cores);
  std::printf("ratios (median of the repetitions):\n");
  reporter.PrintRatio("first trajectory / bare", "BM_FirstTrajectory", "BM_BareFirstTrajectory", 1.15);
  reporter.PrintRatio("3 x 3 scan, one worker / bare", "BM_Scan3x3OneWorker", "BM_BareScan3x3", 1.15);
  reporter.PrintRatio("51 x 51 scan, all cores / bare sequential", "BM_Scan51x51AllCores",
        "BM_BareScan51x51", 0.20);
  reporter.PrintRatio("rotating 20,000 periods / 2,000 periods", "BM_Rotating20000", "BM_Rotating2000",
        11.0);
  reporter.PrintRatio("51 x 51 scan under a limit / without", "BM_Scan51x51AllCoresUnderALimit",
                      "BM_Scan51x51AllCores", 1.05);
  reporter.PrintRatio("51 x 51, Final time 10000: RLIMIT_AS 700 MB / none",
                      "BM_Scan51x51Final10000AddressSpace700MB", "BM_Scan51x51Final10000NoLimit", 1.5);
  reporter.PrintRatio("51 x 51, Final time 10000: RLIMIT_DATA 500 MB / none",
                      "BM_Scan51x51Final10000Data500MB", "BM_Scan51x51Final10000NoLimit", 1.5);
  if (reporter.median.count("BM_Scan51x51AllCores") && reporter.median.count("BM_BareScan51x51")) {
    std::printf("51 x 51 scan: %.1f ns/step on %d processors (wall), bare loop %.1f ns/step "
                "(one core); line to beat: 33 ns/step\n",
                reporter.median.at("BM_Scan51x51AllCores") * 1e6 / steps51, cores,
                reporter.median.at("BM_BareScan51x51") * 1e6 / steps51);
  }
  if (reporter.median.count("BM_Scan51x51AllCores"))
    std::printf("longest pause of the event loop during the all-core scans: %.0f ms, "
                "%.0f ms into its scan (target <= 100)\n", gLongestPauseMs, gPauseAt);
  delete MW::Existing();
  return 0;
}
