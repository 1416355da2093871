// The default trajectory through Math::RungeKutta, as the main window drives it (module
// state, bounds-checked arrays, yields), against the bare loop of the same arithmetic
// (BareLoop.h; both built with the project's flags, -O2 -ffp-contract=off). Each
// iteration is timed on the thread's own processor clock, so that the load of other
// processes on a shared machine weighs as little as possible. Prints the ratio of the
// medians and of the fastest repetitions at the end: run with
// --benchmark_repetitions=N (and --benchmark_enable_random_interleaving=true).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "BareLoop.h"
#include "geometry/Math.h"
#include "platform/Yield.h"

namespace {

double gOmega = 1.01;
double gEpsilon = 0.1;

bench_geometry::BareResult ModuleTrajectory() {
  const int32_t npas = 100;
  const double tEnd = 2000.0 * 6.2831853;
  Math::BindParameters(&gOmega, &gEpsilon);
  Math::h = (6.2831853 / gOmega) / npas;
  Math::hs2 = Math::h / 2.0;
  Math::hs6 = Math::h / 6.0;
  Math::xn[0] = 1.0;
  Math::xn[1] = 0.0;
  Math::tn = 0.0;
  bench_geometry::BareResult r;
  int32_t k = 0;
  while (Math::tn <= tEnd) {
    if (k % npas == 0) {
      benchmark::DoNotOptimize(Math::xn[0]);
      ++r.points;
    }
    ++k;
    Math::RungeKutta(Math::tn, Math::xn, Math::xm, Math::h, Math::tm);
    Math::tn = Math::tm;
    Math::xn[0] = Math::xm[0];
    Math::xn[1] = Math::xm[1];
    platform::Yield();
    ++r.steps;
  }
  r.x = Math::xn[0];
  r.v = Math::xn[1];
  return r;
}

double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1.0e-9;
}

void BM_DefaultTrajectory_RungeKutta(benchmark::State& state) {
  bench_geometry::BareResult r;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    r = ModuleTrajectory();
    benchmark::DoNotOptimize(r);
    state.SetIterationTime(ThreadSeconds() - t0);
  }
  state.counters["steps"] = static_cast<double>(r.steps);
  state.counters["points"] = static_cast<double>(r.points);
}

void BM_DefaultTrajectory_Bare(benchmark::State& state) {
  bench_geometry::BareResult r;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    r = bench_geometry::BareDefaultTrajectory();
    benchmark::DoNotOptimize(r);
    state.SetIterationTime(ThreadSeconds() - t0);
  }
  state.counters["steps"] = static_cast<double>(r.steps);
  state.counters["points"] = static_cast<double>(r.points);
}

// With repetitions, the fastest repetition is the least disturbed by other load.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_DefaultTrajectory_RungeKutta)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_DefaultTrajectory_Bare)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(1.0)
    ->ComputeStatistics("min", Fastest);

// Keeps the (thread processor) time per trajectory of every benchmark: with repetitions the median
// and the fastest repetition, otherwise the mean of the single run.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  std::map<std::string, double> fastest;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;
      const double s = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") medians_[name] = s;
        if (run.aggregate_name == "min") fastest[name] = s;
      } else if (run.iterations > 0 && !medians_.count(name)) {
        seconds[name] = s;
      }
    }
    for (const auto& [name, s] : medians_) seconds[name] = s;
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // An application object, so that the yields process events as in the program.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // Both loops must compute the same trajectory, bit for bit.
  const auto bare = bench_geometry::BareDefaultTrajectory();
  const auto mod = ModuleTrajectory();
  if (bare.steps != mod.steps || bare.points != mod.points || bare.x != mod.x || bare.v != mod.v) {
    std::fprintf(stderr, "The two loops differ: %lld/%lld steps, %.17g/%.17g, %.17g/%.17g\n",
                 static_cast<long long>(mod.steps), static_cast<long long>(bare.steps), mod.x,
                 bare.x, mod.v, bare.v);
    return 1;
  }

  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto rk = reporter.seconds.find("BM_DefaultTrajectory_RungeKutta");
  const auto bl = reporter.seconds.find("BM_DefaultTrajectory_Bare");
  if (rk != reporter.seconds.end() && bl != reporter.seconds.end() && bl->second > 0) {
    std::printf("\n%lld steps, %lld points per trajectory\n", static_cast<long long>(mod.steps),
                static_cast<long long>(mod.points));
    std::printf("RungeKutta loop: %.3f ms (%.1f ns/step)\n", rk->second * 1e3,
                rk->second * 1e9 / static_cast<double>(mod.steps));
    std::printf("bare loop:       %.3f ms (%.1f ns/step)\n", bl->second * 1e3,
                bl->second * 1e9 / static_cast<double>(bare.steps));
    std::printf("ratio RungeKutta / bare, medians: %.3f (target <= 1.15)\n", rk->second / bl->second);
    const auto rkMin = reporter.fastest.find("BM_DefaultTrajectory_RungeKutta");
    const auto blMin = reporter.fastest.find("BM_DefaultTrajectory_Bare");
    if (rkMin != reporter.fastest.end() && blMin != reporter.fastest.end() && blMin->second > 0)
      std::printf("fastest repetitions: %.3f ms / %.3f ms, ratio %.3f\n", rkMin->second * 1e3,
                  blMin->second * 1e3, rkMin->second / blMin->second);
  }
  return 0;
}
