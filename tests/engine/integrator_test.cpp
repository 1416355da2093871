// The engine's trajectories against the program's integration module (Math::RungeKutta
// driven step by step, positions folded by the literal loop): every section point and
// the last state bit for bit, on the default parameters, a chaotic set and a rotating
// trajectory; then scans on worker threads against single trajectories.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Integrator.h"
#include "engine/ScanJob.h"
#include "geometry/Math.h"

namespace {

struct Set {
  const char* name;
  double omega, epsilon;
  int32_t npas;
  double tmax;   // in units of 6.2831853
  double x0, v0;
};

const Set kSets[] = {
    {"default", 1.01, 0.1, 100, 2000.0, 1.0, 0.0},
    {"chaotic", 0.7, 1.3, 60, 600.0, 0.5, 0.3},
    {"rotating", 1.01, 0.1, 100, 1000.0, 0.0, 3.14159265},
};

engine::Params ParamsOf(const Set& s) {
  return engine::Params::Make(s.omega, s.epsilon, (6.2831853 / s.omega) / s.npas,
                              s.tmax * 6.2831853, s.npas);
}

bool Same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

struct Reference {
  std::vector<engine::SectionPoint> points;
  double x = 0, v = 0, t = 0;
};

// The program's loop: Math::RungeKutta with the module state, one step at a time.
Reference ModuleRun(const Set& s, double x0, double v0) {
  double omega = s.omega, epsilon = s.epsilon;
  Math::BindParameters(&omega, &epsilon);
  Math::h = (6.2831853 / s.omega) / s.npas;
  Math::hs2 = Math::h / 2.0;
  Math::hs6 = Math::h / 6.0;
  Math::xn.assign(2, 0.0);
  Math::xm.assign(2, 0.0);
  Math::x.assign(2, 0.0);
  Math::xn[0] = x0;
  Math::xn[1] = v0;
  Math::tn = 0.0;
  const double tEnd = s.tmax * 6.2831853;
  Reference r;
  int32_t k = 0;
  while (Math::tn <= tEnd) {
    if (k % s.npas == 0)
      r.points.push_back({engine::FoldByRepeatedSubtraction(Math::xn[0]), Math::xn[1]});
    ++k;
    Math::RungeKutta(Math::tn, Math::xn, Math::xm, Math::h, Math::tm);
    Math::tn = Math::tm;
    Math::xn[0] = Math::xm[0];
    Math::xn[1] = Math::xm[1];
  }
  r.x = Math::xn[0];
  r.v = Math::xn[1];
  r.t = Math::tn;
  Math::BindParameters(nullptr, nullptr);
  return r;
}

struct Collect {
  std::vector<engine::SectionPoint> points;
  int polls = 0;
  int64_t stopAfter = -1;   // stop at this many points
  bool Point(double x, double v, double) {
    if (stopAfter >= 0 && static_cast<int64_t>(points.size()) >= stopAfter) return false;
    points.push_back({x, v});
    return true;
  }
  bool Poll() {
    ++polls;
    return true;
  }
};

void ExpectSamePoints(const std::vector<engine::SectionPoint>& got,
                      const std::vector<engine::SectionPoint>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_TRUE(Same(got[i].x, want[i].x)) << what << " point " << i;
    ASSERT_TRUE(Same(got[i].v, want[i].v)) << what << " point " << i;
  }
}

}  // namespace

TEST(Integrator, TrajectoriesMatchTheProgramsStepBitForBit) {
  for (const Set& s : kSets) {
    const Reference ref = ModuleRun(s, s.x0, s.v0);
    Collect c;
    engine::LastState last;
    EXPECT_EQ(engine::RunTrajectory(ParamsOf(s), s.x0, s.v0, c, &last), engine::End::Finished);
    ExpectSamePoints(c.points, ref.points, s.name);
    EXPECT_TRUE(Same(last.x, ref.x) && Same(last.v, ref.v) && Same(last.t, ref.t)) << s.name;
    EXPECT_GT(c.polls, 0);
  }
  // The default run: 202,000 steps and 2,020 points, the first the start itself.
  Collect c;
  engine::RunTrajectory(ParamsOf(kSets[0]), 1.0, 0.0, c);
  EXPECT_EQ(c.points.size(), 2020u);
  EXPECT_EQ(c.points[0].x, 1.0);
  EXPECT_EQ(c.points[0].v, 0.0);
}

TEST(Integrator, StopsWhereTheSinkSaysOrTheStateIsNotFinite) {
  Collect c;
  c.stopAfter = 5;
  EXPECT_EQ(engine::RunTrajectory(ParamsOf(kSets[0]), 1.0, 0.0, c), engine::End::Stopped);
  EXPECT_EQ(c.points.size(), 5u);

  struct NoPolls : Collect {
    bool Poll() { return false; }
  } p;
  EXPECT_EQ(engine::RunTrajectory(ParamsOf(kSets[0]), 1.0, 0.0, p), engine::End::Stopped);
  EXPECT_EQ(p.points.size(), static_cast<size_t>(engine::kPollSteps / 100 + 1));

  // A huge epsilon: the velocity overflows within a few steps.
  const engine::Params wild =
      engine::Params::Make(1.01, 1e307, (6.2831853 / 1.01) / 100, 100 * 6.2831853, 100);
  Collect w;
  engine::LastState last;
  EXPECT_EQ(engine::RunTrajectory(wild, 1.0, 0.0, w, &last), engine::End::NotFinite);
  EXPECT_FALSE(std::isfinite(last.x) && std::isfinite(last.v));
  ASSERT_FALSE(w.points.empty());
  for (const auto& pt : w.points) ASSERT_TRUE(std::isfinite(pt.x) && std::isfinite(pt.v));
  // A non-finite start stores nothing.
  Collect n;
  EXPECT_EQ(engine::RunTrajectory(ParamsOf(kSets[0]), std::nan(""), 0.0, n), engine::End::NotFinite);
  EXPECT_TRUE(n.points.empty());
}

namespace {
std::vector<engine::Initial> Grid(int n, double lo, double hi) {
  std::vector<engine::Initial> g;
  const double d = (hi - lo) / (n - 1);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) g.push_back({lo + i * d, lo + j * d});
  return g;
}
}  // namespace

TEST(ScanJob, SameTrajectoriesAtEveryWorkerCountAndBatchSize) {
  const Set s{"short chaotic", 0.7, 1.3, 40, 60.0, 0.0, 0.0};
  const engine::Params p = ParamsOf(s);
  const auto grid = Grid(6, -3.14159265, 3.14159265);
  std::vector<std::vector<engine::SectionPoint>> single;
  for (const auto& st : grid) {
    Collect c;
    engine::RunTrajectory(p, st.x, st.v, c);
    single.push_back(c.points);
  }
  const int all = engine::ScanJob::Processors();
  // A system that reports no processor, or one, still runs a scan, on one worker.
  for (int reported : {0, 1}) {
    engine::ScanJob::SetReportedProcessorsForTests(reported);
    EXPECT_EQ(engine::ScanJob::Processors(), 1);
    engine::ScanJob job(p, grid);
    EXPECT_EQ(job.Workers(), 1);
    job.Start();
    for (size_t i = 0; i < job.Count(); ++i) {
      ASSERT_TRUE(job.WaitFinished(i, 60000));
      ExpectSamePoints(job.Points(i), single[i], "one processor");
      job.Release(i);
    }
    job.Join();
  }
  engine::ScanJob::SetReportedProcessorsForTests(-1);
  // Memory for a single trajectory in flight: batches of one, the workers one ahead.
  {
    engine::ScanJob job(p, grid, {all, 0, 1});
    EXPECT_EQ(job.BatchSize(), 1);
    job.Start();
    for (size_t i = 0; i < job.Count(); ++i) {
      ASSERT_TRUE(job.WaitFinished(i, 60000));
      ExpectSamePoints(job.Points(i), single[i], "little memory");
      job.Release(i);
    }
    job.Join();
  }
  for (int workers : {1, 2, all})
    for (int batch : {0, 1, 5, 64}) {
      engine::ScanJob job(p, grid, {workers, batch, 0});
      job.Start();
      for (size_t i = 0; i < job.Count(); ++i) {
        while (!job.WaitFinished(i, 50)) {}
        ASSERT_EQ(job.EndOf(i), engine::End::Finished);
        ExpectSamePoints(job.Points(i), single[i], "scan");
        job.Release(i);
      }
      job.Join();
    }
}

TEST(ScanJob, ANonFiniteTrajectoryStopsAloneAndAStopKeepsPrefixes) {
  const engine::Params p = ParamsOf(kSets[0]);
  std::vector<engine::Initial> starts = {{1.0, 0.0}, {0.0, 1e308}, {2.0, 0.5}};
  engine::ScanJob job(p, starts, {2, 3, 0});
  job.Start();
  for (size_t i = 0; i < job.Count(); ++i) ASSERT_TRUE(job.WaitFinished(i, 60000));
  EXPECT_EQ(job.EndOf(0), engine::End::Finished);
  EXPECT_EQ(job.EndOf(1), engine::End::NotFinite);
  EXPECT_EQ(job.EndOf(2), engine::End::Finished);
  EXPECT_EQ(job.Points(0).size(), 2020u);
  EXPECT_EQ(job.Points(2).size(), 2020u);
  EXPECT_LT(job.Points(1).size(), 3u);
  job.Join();

  // A stop: every trajectory ends with a prefix of its full run.
  const Set longSet{"long", 1.01, 0.1, 100, 10000.0, 0.0, 0.0};
  const auto grid = Grid(4, -3.0, 3.0);
  engine::ScanJob stopped(ParamsOf(longSet), grid, {2, 2, 0});
  stopped.Start();
  while (stopped.ComputedPoints() < 100) std::this_thread::yield();
  stopped.RequestStop();
  stopped.Join();
  for (size_t i = 0; i < stopped.Count(); ++i) {
    ASSERT_TRUE(stopped.WaitFinished(i, 0));
    EXPECT_EQ(stopped.EndOf(i), engine::End::Stopped);
    Collect c;
    c.stopAfter = static_cast<int64_t>(stopped.Points(i).size());
    engine::RunTrajectory(ParamsOf(longSet), grid[i].x, grid[i].v, c);
    ExpectSamePoints(stopped.Points(i), c.points, "prefix");
  }
  EXPECT_GT(engine::ScanJob::Processors(), 0);
}

// A worker that cannot have the memory for a trajectory's points: every trajectory
// before it in grid order runs to its end (those of its own batch too), it keeps the
// points computed so far, no batch begins afterwards, and nothing waits for ever.
TEST(ScanJob, AWorkerOutOfMemoryKeepsEverythingBeforeIt) {
  const Set s{"short chaotic", 0.7, 1.3, 40, 60.0, 0.0, 0.0};
  const engine::Params p = ParamsOf(s);
  const auto grid = Grid(3, -3.0, 3.0);   // 9 trajectories, batches of 2: {4, 5} fails
  std::vector<std::vector<engine::SectionPoint>> single;
  for (const auto& st : grid) {
    Collect c;
    engine::RunTrajectory(p, st.x, st.v, c);
    single.push_back(c.points);
  }
  for (int workers : {1, 2, 4}) {
    SCOPED_TRACE(workers);
    engine::ScanJob::SetPointLimitForTests(5, 7);
    engine::ScanJob job(p, grid, {workers, 2, 0});
    job.Start();
    for (size_t i = 0; i < job.Count(); ++i) ASSERT_TRUE(job.WaitFinished(i, 60000)) << i;
    job.Join();
    engine::ScanJob::SetPointLimitForTests(-1, 0);
    EXPECT_TRUE(job.MemoryFailed());
    // Everything before the failing trajectory runs to its end, trajectory 4 too, which
    // shares its batch: what the owner keeps, up to 5, is the same at any worker count.
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(job.EndOf(i), engine::End::Finished) << i;
      ExpectSamePoints(job.Points(i), single[i], "before the failure");
    }
    EXPECT_EQ(job.EndOf(5), engine::End::OutOfMemory);
    ASSERT_EQ(job.Points(5).size(), 7u);
    for (size_t i = 5; i < job.Count(); ++i) {
      ASSERT_LE(job.Points(i).size(), single[i].size());
      const std::vector<engine::SectionPoint> prefix(single[i].begin(),
                                                     single[i].begin() + job.Points(i).size());
      ExpectSamePoints(job.Points(i), prefix, "a prefix");
      // One worker takes the batches in order: none begins after the failure. (Other
      // workers may have finished a later batch first; the owner keeps nothing of it.)
      if (workers == 1 && i > 5) {
        EXPECT_EQ(job.EndOf(i), engine::End::Stopped) << i;
        EXPECT_TRUE(job.Points(i).empty()) << i;
      }
    }
  }
}
