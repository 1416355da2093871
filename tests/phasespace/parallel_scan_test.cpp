// A scan on worker threads gives what a scan one trajectory after the other gives:
// the same store (count and every value), the same counters, progress and texts, and
// a pixel-identical picture, at 1, 2 and all cores; on the default parameters, a
// chaotic set and a set with rotating trajectories, on the full view and zoomed.
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <cmath>
#include <vector>

#include "PhaseSpaceFixture.h"
#include "engine/Fold.h"
#include "engine/ScanJob.h"
#include "platform/Numbers.h"

namespace {

struct ParamSet {
  const char* name;
  double omega, epsilon;
  int32_t npas;
  double tmax;
  double vmin, vmax;
  int32_t samples;
};

const ParamSet kSets[] = {
    {"default", 1.01, 0.1, 100, 2000.0, -3.14159265, 3.14159265, 3},
    {"chaotic", 0.7, 1.3, 50, 300.0, -3.14159265, 3.14159265, 7},
    {"rotating", 1.01, 0.1, 100, 400.0, -6.0, 6.0, 6},
};

struct Outcome {
  std::vector<double> x, v;
  std::vector<QRgb> colour;
  int32_t points = 0, trajectories = 0, bar = 0;
  QString status, sample, info;
  QImage picture;
};

class ParallelScan : public PhaseSpaceTest {
 protected:
  void TearDown() override {
    MW::ScanWorkers = 0;
    MW::StoreLimitForTests = 0;
    engine::ScanJob::SetPointLimitForTests(-1, 0);
    engine::ScanJob::SetThreadLimitForTests(-1);
    PhaseSpaceTest::TearDown();
  }
  // A fresh window with the set's parameters, its first trajectory, an optional zoom,
  // then the scan with the given workers (negative: one trajectory after the other).
  Outcome Scan(const ParamSet& s, int workers, bool zoom) {
    if (MW* old = MW::Existing()) delete old;
    App* a = App::Get();
    a->SetSimulationDefaults();
    a->Omega = s.omega;
    a->Epsilon = s.epsilon;
    a->NPas = s.npas;
    a->Pas = (6.2831853 / a->Omega) / a->NPas;
    a->TMax = s.tmax;
    a->VMin = s.vmin;
    a->VMax = s.vmax;
    a->NSamples = s.samples;
    mw = MW::Get();
    mw->show();
    FirstRun();
    if (zoom) {
      mw->OriginalWindowIsOn = false;
      mw->RedrawData(-1.0, 2.5, -1.5, 2.0);
    }
    MW::ScanWorkers = workers;
    mw->DoScanAction();
    MW::ScanWorkers = 0;
    Outcome o;
    for (int32_t i = 0; i < mw->NbrOfNotedPoints; ++i) {
      o.x.push_back(mw->STxn[i]);
      o.v.push_back(mw->STVn[i]);
      o.colour.push_back(mw->STColor[i].rgb());
    }
    o.points = mw->NbrOfNotedPoints;
    o.trajectories = mw->NbrTrajectoires;
    o.bar = Monitor::Get()->PBProgress->Value();
    o.status = mw->STMousePos->text();
    o.sample = Monitor::Get()->STIJ->text();
    o.info = mw->STError->text();
    mw->CurGraphics->Flush();
    o.picture = mw->MyPict->copy();
    return o;
  }
};

void ExpectSame(const Outcome& got, const Outcome& want, const std::string& what) {
  EXPECT_EQ(got.points, want.points) << what;
  EXPECT_EQ(got.trajectories, want.trajectories) << what;
  EXPECT_EQ(got.bar, want.bar) << what;
  EXPECT_EQ(got.status, want.status) << what;
  EXPECT_EQ(got.sample, want.sample) << what;
  EXPECT_EQ(got.info, want.info) << what;
  ASSERT_EQ(got.x.size(), want.x.size()) << what;
  for (size_t i = 0; i < got.x.size(); ++i) {
    ASSERT_EQ(std::memcmp(&got.x[i], &want.x[i], sizeof(double)), 0) << what << " x " << i;
    ASSERT_EQ(std::memcmp(&got.v[i], &want.v[i], sizeof(double)), 0) << what << " v " << i;
    ASSERT_EQ(got.colour[i], want.colour[i]) << what << " colour " << i;
  }
  EXPECT_TRUE(got.picture == want.picture) << what << ": the pictures differ";
}

}  // namespace

TEST_F(ParallelScan, SameStoreAndPictureAtEveryCoreCount) {
  const int all = engine::ScanJob::Processors();
  for (const ParamSet& s : kSets) {
    for (bool zoom : {false, true}) {
      if (zoom && std::string(s.name) != "chaotic") continue;
      const Outcome sequential = Scan(s, -1, zoom);
      ASSERT_GT(sequential.points, 0);
      for (int workers : {1, 2, all}) {
        const Outcome parallel = Scan(s, workers, zoom);
        ExpectSame(parallel, sequential,
                   std::string(s.name) + (zoom ? " zoomed" : "") + " at " + std::to_string(workers));
      }
    }
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// The scan's store holds, after the first trajectory, every grid point that runs in
// grid order, each computed as the program's integration module computes it.
TEST_F(ParallelScan, StoreMatchesTheIntegrationModuleStepByStep) {
  const ParamSet& s = kSets[1];
  const Outcome o = Scan(s, 0, false);
  App* a = App::Get();
  Math::BindParameters(&a->Omega, &a->Epsilon);
  const double lo = -3.14159265, hi = 3.14159265;
  const int n = s.samples;
  const double dx = (hi - lo) / (n - 1), dv = (s.vmax - s.vmin) / (n - 1);
  std::vector<double> xs, vs;
  // The first trajectory, then the grid.
  auto run = [&](double x0, double v0) {
    Math::xn[0] = x0;
    Math::xn[1] = v0;
    Math::tn = 0.0;
    int32_t k = 0;
    while (Math::tn <= a->TMax * 6.2831853) {
      if (k++ % a->NPas == 0) {
        xs.push_back(engine::FoldByRepeatedSubtraction(Math::xn[0]));
        vs.push_back(Math::xn[1]);
      }
      Math::RungeKutta(Math::tn, Math::xn, Math::xm, Math::h, Math::tm);
      Math::tn = Math::tm;
      Math::xn[0] = Math::xm[0];
      Math::xn[1] = Math::xm[1];
    }
  };
  run(a->Position, a->Vitesse);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double x0 = lo + i * dx, v0 = s.vmin + j * dv;
      if (std::fabs(x0) < 0.00001 || x0 > 0.0) run(x0, v0);
    }
  ASSERT_EQ(xs.size(), o.x.size());
  for (size_t i = 0; i < xs.size(); ++i) {
    ASSERT_EQ(std::memcmp(&xs[i], &o.x[i], sizeof(double)), 0) << i;
    ASSERT_EQ(std::memcmp(&vs[i], &o.v[i], sizeof(double)), 0) << i;
  }
}

// A worker that cannot have the memory for a trajectory's points ends the scan as a
// full store ends the one-thread scan: the points up to there in grid order stored and
// drawn, the trajectories, the bar and the status line counting just those, and the
// memory message shown once. The one-thread scan is made to run out at the same point
// through the store's limit.
TEST_F(ParallelScan, AWorkerOutOfMemoryEndsTheScanAsAFullStoreDoes) {
  const ParamSet s{"short", 1.01, 0.1, 100, 300.0, -3.14159265, 3.14159265, 3};
  boxes.AnswerAllWith(platform::kMsgOk);
  const Outcome whole = Scan(s, -1, false);   // the first trajectory, then 6 of the grid
  const int32_t perTrajectory = whole.points / 7;
  ASSERT_EQ(whole.points, 7 * perTrajectory);
  ASSERT_TRUE(boxes.shown.empty());
  const int32_t chunk = static_cast<int32_t>(s.tmax);   // the store grows by TMax entries
  ASSERT_EQ(whole.bar % 9, 0);
  const int32_t share = whole.bar / 9;   // each grid sample's share of the full bar
  struct Case {
    int workers;           // 1: one batch of all 6; 2: two of 3; 6: one each
    int64_t trajectory;    // the grid trajectory whose memory runs out
  };
  // At the start of a batch, and in its middle: then the trajectories before it in the
  // batch run to their end, and the store is the same whatever the workers.
  for (const Case c : {Case{1, 0}, Case{0, 0}, Case{6, 0}, Case{6, 3}, Case{1, 3}, Case{2, 4},
                       Case{0, 4}, Case{1, 5}, Case{2, 1}}) {
    SCOPED_TRACE("at " + std::to_string(c.workers) + " workers, trajectory " +
                 std::to_string(c.trajectory));
    // Where a full store stops the one-thread scan inside that trajectory.
    const int32_t before = static_cast<int32_t>(1 + c.trajectory) * perTrajectory;
    const int32_t limit = (before / chunk + 1) * chunk;
    const int32_t taken = limit - before;
    ASSERT_GT(taken, 0);
    ASSERT_LT(taken, perTrajectory);

    boxes.shown.clear();
    MW::StoreLimitForTests = limit;
    const Outcome sequential = Scan(s, -1, false);
    MW::StoreLimitForTests = 0;
    ASSERT_EQ(sequential.points, limit);

    engine::ScanJob::SetPointLimitForTests(c.trajectory, taken);
    const Outcome parallel = Scan(s, c.workers, false);
    engine::ScanJob::SetPointLimitForTests(-1, 0);
    EXPECT_EQ(parallel.trajectories, 2 + c.trajectory);
    // The bar: the 3 skipped samples and the trajectories before the failure each with
    // their full share, then the points the failing one took.
    EXPECT_EQ(parallel.bar, static_cast<int32_t>(3 + c.trajectory) * share + taken);
    EXPECT_EQ(parallel.status, SabirTarvelo::StrNumberOfDotsInMemory + QString::number(limit));
    EXPECT_EQ(mw->Store.Count(), limit);
    ExpectSame(parallel, sequential, "worker out of memory");
    ASSERT_EQ(boxes.shown.size(), 2u);   // one for each scan
    for (const auto& box : boxes.shown) {
      EXPECT_EQ(box.text, SabirBasic::StrNotEnoughMemory);
      EXPECT_EQ(box.code, platform::kMsgStop);
    }
    EXPECT_FALSE(platform::RunInProgress());
    EXPECT_TRUE(Monitor::Get()->PBOk->isEnabled());
  }
}

// Worker threads that the system refuses (a thread or memory limit): the scan goes on
// with those that started, or on the window's thread when none did, and gives the store,
// the counters and the picture of the one-thread scan, without a message.
TEST_F(ParallelScan, RefusedWorkerThreadsGiveTheOneThreadScan) {
  const ParamSet& s = kSets[1];
  const Outcome sequential = Scan(s, -1, false);
  ASSERT_GT(sequential.points, 0);
  for (int started : {0, 1, 3}) {
    engine::ScanJob::SetThreadLimitForTests(started);
    const Outcome parallel = Scan(s, 0, false);
    engine::ScanJob::SetThreadLimitForTests(-1);
    ExpectSame(parallel, sequential, std::to_string(started) + " workers started");
    EXPECT_FALSE(platform::RunInProgress());
    EXPECT_TRUE(Monitor::Get()->PBOk->isEnabled());
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// What the progress bar paints during a scan, read at every paint of the bar: it only
// grows, on worker threads and on this thread, whether the scan runs its course (then
// it ends full) or is stopped with Escape (then it stays where it got). The workers run
// ahead of the store, finishing trajectories out of grid order; the bar counts their
// points before the store takes them over, and must not drop them as it does.
TEST_F(ParallelScan, TheScansProgressBarOnlyGrows) {
  struct Case {
    const char* name;
    int workers;   // negative: one trajectory after the other on this thread
    bool stop;
    int32_t samples;
  } cases[] = {
      // A grid of 16 x 16 at the values at start: the workers' batches end together, and
      // the store takes each one over for long enough that the bar is painted meanwhile.
      {"on every core, whole", 0, false, 16},
      {"on two workers, whole", 2, false, 16},
      {"on this thread, whole", -1, false, 16},
      // Stopped once the bar has been seen growing, on a grid of 32 x 32 that takes many
      // times longer than that to compute.
      {"on every core, stopped", 0, true, 32},
      {"on this thread, stopped", -1, true, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (MW* old = MW::Existing()) delete old;
    App* a = App::Get();
    a->SetSimulationDefaults();
    a->NSamples = c.samples;
    mw = MW::Get();
    mw->show();
    FirstRun();
    MonitorProgressBar* bar = Monitor::Get()->PBProgress;
    BarPaints log(bar);
    // Escape once the bar has been painted growing twice during the scan: the grid
    // points left of x = 0, which count at once, may make the first growth; by the
    // second the points computed since are on it, the workers' ahead of the store.
    if (c.stop)
      When([&log] { return log.GrowingInRun() >= 2; }, [this] { QTest::keyClick(mw, Qt::Key_Escape); });
    MW::ScanWorkers = c.workers;
    mw->DoScanAction();
    MW::ScanWorkers = 0;
    probe_.stop();
    QApplication::processEvents();   // the bar's paints asked for once the run ended
    ASSERT_GE(log.paints.size(), 3u);
    ASSERT_TRUE(log.OnlyGrow());
    EXPECT_EQ(log.paints.back().shown, bar->Shown());
    if (c.stop) {
      ASSERT_TRUE(Acted());
      EXPECT_TRUE(mw->LastRunStopped());
      EXPECT_GT(bar->Shown(), 0);
      EXPECT_LT(bar->Shown(), bar->Maximum());
    } else {
      EXPECT_FALSE(mw->LastRunStopped());
      EXPECT_EQ(bar->Shown(), bar->Maximum());
    }
  }
}
