// The progress window's bar as the user sees it, read at every paint of the bar: each
// run starts it empty, whatever the run before it left there, and a stopped run leaves
// it where it got, never lower.
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>

#include "PhaseSpaceFixture.h"

namespace {

class ProgressBar : public PhaseSpaceTest {
 protected:
  void TearDown() override {
    MW::ScanWorkers = 0;
    probe_.stop();
    PhaseSpaceTest::TearDown();
  }
  // A fresh window with the values at start and `samples` grid samples a side, after
  // its first trajectory.
  void FreshWindow(int32_t samples) {
    if (MW* old = MW::Existing()) delete old;
    App* a = App::Get();
    a->SetSimulationDefaults();
    a->NSamples = samples;
    mw = MW::Get();
    mw->show();
    FirstRun();
  }
  // A scan, stopped with Escape once `stopWhen` holds during it (without one, whole).
  void Scan(std::function<bool()> stopWhen = nullptr) {
    if (stopWhen) When(std::move(stopWhen), [this] { QTest::keyClick(mw, Qt::Key_Escape); });
    mw->DoScanAction();
    probe_.stop();
  }
};

}  // namespace

// A run after another: its first paint, at its start, shows an empty bar; then the bar
// grows to full. Whatever the run before showed (a full bar, a stopped scan's bar, a bar
// of another length) is no floor for it.
TEST_F(ProgressBar, EachRunStartsItsBarEmptyAfterAnother) {
  enum class Then { Scan, FirstTrajectory, ShiftClick };
  struct Case {
    const char* name;
    bool stopFirst;   // the scan before it stopped with Escape
    Then then;
  } cases[] = {
      {"a scan after a scan", false, Then::Scan},
      {"a scan after a stopped scan", true, Then::Scan},
      {"a first trajectory after a scan", false, Then::FirstTrajectory},
      {"a shift-click after a scan", false, Then::ShiftClick},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A stopped scan on a grid that no machine computes before it is stopped; a whole
    // one small.
    FreshWindow(c.stopFirst ? 32 : 8);
    MonitorProgressBar* bar = Monitor::Get()->PBProgress;
    {
      BarPaints first(bar);
      if (c.stopFirst)
        Scan([&first] { return first.GrowingInRun() >= 1; });   // once the bar is seen growing
      else
        Scan();
      ASSERT_EQ(mw->LastRunStopped(), c.stopFirst);
      ASSERT_GT(bar->Shown(), 0);
    }
    App::Get()->NSamples = 8;
    // The next run begins once the progress window is due for a repaint, as it is
    // whenever a person starts one: the bar is painted at the run's start.
    ASSERT_TRUE(WaitForState([] { return Monitor::Get()->DueForRepaint(); }));
    BarPaints log(bar);
    switch (c.then) {
      case Then::Scan:
        mw->DoScanAction();
        break;
      case Then::FirstTrajectory:
        FirstRun();
        break;
      case Then::ShiftClick:
        Move(400, 300);
        shift = true;
        Press(400, 300);
        shift = false;
        Release(400, 300);
        break;
    }
    QApplication::processEvents();   // the bar's paints asked for once the run ended
    EXPECT_FALSE(mw->LastRunStopped());
    ASSERT_FALSE(log.paints.empty());
    EXPECT_EQ(log.paints.front().shown, 0) << "at the run's start, on a bar of " << bar->Maximum();
    EXPECT_TRUE(log.OnlyGrow());
    EXPECT_EQ(log.paints.back().shown, bar->Maximum());
    EXPECT_EQ(bar->Shown(), bar->Maximum());
  }
}

// A scan stopped with Escape: no paint of the bar shows less than one before it, the
// last one, once the run has ended, included; and the bar is not full. With a section
// point at every step, the last one on the final time, a trajectory that runs its
// course counts a point more than its share of the bar, and the store takes the points
// over more slowly than the workers compute them: at the stop the bar counts whole
// trajectories that the store has not taken yet, and as it takes them their count falls
// back to their share. Scans are run until one's count ended below what its bar showed
// (nearly every one does), which the bar must not follow.
TEST_F(ProgressBar, AStoppedScansBarNeverGoesBack) {
  struct Case {
    const char* name;
    int workers;   // a set number: how far they may run ahead of the store depends on it
  } cases[] = {
      {"on one worker", 1},
      {"on two workers", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool countFellBack = false;
    for (int attempt = 0; attempt < 20 && !countFellBack; ++attempt) {
      SCOPED_TRACE("scan " + std::to_string(attempt + 1));
      // 5001 points from each of the 512 grid points that run (x >= 0): the workers run
      // at most a few batches of 32 trajectories ahead of the store, which has taken a
      // few dozen at most when the stop comes, far from the grid's end.
      FreshWindow(32);
      App* a = App::Get();
      a->NPas = 1;
      a->Pas = 6.2831853 / 200.0;
      a->TMax = 25.0;
      FirstRun();
      MonitorProgressBar* bar = Monitor::Get()->PBProgress;
      BarPaints log(bar);
      MW::ScanWorkers = c.workers;
      // Escape once the store holds points the workers computed (beyond the half of the
      // bar that the grid points left of x = 0 fill at once): their first trajectories
      // have run their course.
      Scan([bar] { return bar->Value() > bar->Maximum() / 2; });
      MW::ScanWorkers = 0;
      QApplication::processEvents();   // the bar's paints asked for once the run ended
      ASSERT_TRUE(Acted());
      ASSERT_TRUE(mw->LastRunStopped());
      // How many paints a scan gets depends on the machine's speed: a scan whose bar was
      // painted only at its start and end cannot show the fault, and counts as no try.
      ASSERT_FALSE(log.paints.empty());
      ASSERT_TRUE(log.OnlyGrow());
      EXPECT_EQ(log.paints.back().shown, bar->Shown());
      EXPECT_GT(bar->Shown(), 0);
      EXPECT_LT(bar->Shown(), bar->Maximum());
      const auto most = std::max_element(log.paints.begin(), log.paints.end(),
                                         [](const auto& x, const auto& y) { return x.shown < y.shown; });
      countFellBack = bar->Value() < most->shown;
    }
    EXPECT_TRUE(countFellBack) << "no stopped scan's count ended below what its bar showed";
  }
}
