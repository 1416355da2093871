#pragma once
// The console reporter of the benchmark programs, keeping each benchmark's time per run
// in milliseconds: with repetitions the median and the fastest repetition, otherwise the
// last single run (as median) and the fastest of the single runs; and the ratio lines
// printed after the runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> median, fastest;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;
      const double ms =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1.0e3;
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") median[name] = ms;
        if (run.aggregate_name == "min") fastest[name] = ms;
      } else if (run.iterations > 0) {
        single_[name].push_back(ms);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    Settle();
    ConsoleReporter::Finalize();
  }

  // Fills the figures of benchmarks that ran without repetitions (Finalize does it too;
  // callers that read the figures before it may call it themselves).
  void Settle() {
    for (const auto& [name, v] : single_) {
      if (v.empty()) continue;
      if (!median.count(name)) median[name] = v.back();
      if (!fastest.count(name)) fastest[name] = *std::min_element(v.begin(), v.end());
    }
  }

  bool Has(const std::string& name) const { return median.count(name) != 0; }

  // One line: a / b for the medians and for the fastest runs, against the target.
  void PrintRatio(const char* what, const std::string& a, const std::string& b,
                  double target) const {
    if (!median.count(a) || !median.count(b)) return;
    const double ma = median.at(a), mb = median.at(b);
    const double fa = fastest.count(a) ? fastest.at(a) : ma;
    const double fb = fastest.count(b) ? fastest.at(b) : mb;
    std::printf("  %-42s %10.2f / %10.2f ms  ratio %.3f  (fastest %.3f)  target <= %.2f  %s\n",
                what, ma, mb, ma / mb, fa / fb, target, ma / mb <= target ? "met" : "NOT MET");
  }

 private:
  std::map<std::string, std::vector<double>> single_;
};

}  // namespace bench
