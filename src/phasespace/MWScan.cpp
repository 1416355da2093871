// The main window's grid scan: the grid of initial conditions over the current view, run
// one trajectory after the other on this thread or on worker threads, stored and drawn
// in grid order.
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <system_error>

#include "app/App.h"
#include "engine/PointStore.h"
#include "engine/ScanJob.h"
#include "geometry/Math.h"
#include "geometry/TEchelle.h"
#include "geometry/TRectDbl.h"
#include "phasespace/MW.h"
#include "phasespace/MWCommon.h"
#include "phasespace/Monitor.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Yield.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"

using platform::ToInt32;

using phasespace::kTwoPi;
using phasespace::SetItemVisible;

// The grid of a scan in grid order (i the position index outside, j the velocity
// index inside), each point with its colour and, when it runs, its trajectory's number.
struct MW::ScanGrid {
  struct Cell {
    int32_t i = 0, j = 0;
    double x = 0.0, v = 0.0;
    QColor colour;
    int64_t trajectory = -1;   // -1: the point does not run
  };
  std::vector<Cell> cells;
  std::vector<engine::Initial> starts;
};

namespace {
// Shows a grid point as the scan reaches it: its indices in the status line, its
// initial condition in the progress window.
// The initial condition carries the decimals of the axes' labels, so that the samples of
// a zoomed view read apart.
void ShowGridPoint(QLabel* status, QLabel* sample, int32_t i, int32_t j, double x, double v,
                   const QString& xPattern, const QString& vPattern) {
  status->setText(QStringLiteral("i =") + QString::number(i) + QStringLiteral(", j = ") +
                  QString::number(j));
  sample->setText(QStringLiteral("x = ") + platform::Format(x, xPattern) +
                  QStringLiteral(", v = ") + platform::Format(v, vPattern));
}
}  // namespace

// The grid one trajectory after the other on this thread, each through RunOne: the
// scan when worker threads are turned off (ScanWorkers < 0), and the reference that
// the scan on worker threads must match point for point.
void MW::ScanSequentially(const ScanGrid& grid, ScanTally& tally) {
  Monitor* mon = Monitor::Get();
  for (const ScanGrid::Cell& c : grid.cells) {
    if (stopRequested_ || storeFailed_) break;
    ShowGridPoint(STMousePos, mon->STIJ, c.i, c.j, c.x, c.v, PlanAcross().pattern,
                    PlanUp().pattern);
    if (c.trajectory >= 0) {
      const engine::End end = RunOne(c.x, c.v, c.colour);
      NbrTrajectoires = NbrTrajectoires + 1;
      if (end == engine::End::Finished) ++tally.whole;
      if (end == engine::End::NotFinite) ++tally.notFinite;
    } else {
      SkipSample();
    }
    platform::Yield();
  }
}

// The grid's trajectories computed on worker threads; this thread stores and draws
// them in grid order as they come, keeps the progress window and the picture moving,
// and passes a stop on to the workers.
void MW::ScanInParallel(const ScanGrid& grid, ScanTally& tally) {
  App* app = App::Get();
  Monitor* mon = Monitor::Get();
  engine::ScanJob::Options options;
  options.workers = ScanWorkers > 0 ? ScanWorkers : 0;
  Store.Truncate(NbrOfNotedPoints);
  // Room for the whole scan at once where the memory allows, so that no copy of the
  // store holds the window up while the points come; the logical size runs up to one
  // chunk past the last point, so room for that too. Taken before the workers start:
  // under a memory limit a quarter of what is left stays for them (their stacks, memory
  // arenas and points in flight), and as many start as that quarter holds.
  const int64_t expected = engine::ScanJob::PointsPerTrajectory(RunParams());
  const int64_t runs = std::max<int64_t>(1, static_cast<int64_t>(grid.starts.size()));
  if (expected < (int64_t{1} << 31) / runs) {
    const int64_t chunk = std::max<int32_t>(1, ToInt32(app->TMax));
    const int64_t room = engine::PointStore::Room() / 4 * 3 / engine::PointStore::kBytesPerPoint;
    Store.Reserve(std::min(std::max(Store.Size(), Store.Count() + expected * runs) + chunk,
                           std::max(room, Store.Size())));
  }
  engine::ScanJob job(RunParams(), grid.starts, options);
  if (job.Start() == 0) {
    // The system gave no worker thread: the same scan, on this thread.
    ScanSequentially(grid, tally);
    return;
  }
  QElapsedTimer sinceCanvas;   // the picture is shown again at most every 100 ms
  sinceCanvas.start();
  int64_t consumedPoints = 0;   // points of the job already stored
  auto passStop = [&] {
    if ((stopRequested_ || storeFailed_) && !job.StopRequested()) job.RequestStop();
  };
  // The bar counts the stored points and shows besides what the workers computed beyond
  // them, the trajectories after the awaited one included, so that it moves while the
  // first ones are awaited and does not go back as the store takes their points over.
  auto showBar = [&] {
    mon->PBProgress->SetAhead(job.ComputedPoints() - consumedPoints);
    mon->PBProgress->Show();
  };
  // The texts name the grid point whose trajectory the store awaits, from the moment it
  // starts to wait for it: the one the scan is at, in grid order. A grid point that does
  // not run is passed at once, and naming it would leave its texts up while the store
  // waits for the next point that runs.
  auto show = [&](const ScanGrid::Cell& c) {
    ShowGridPoint(STMousePos, mon->STIJ, c.i, c.j, c.x, c.v, PlanAcross().pattern,
                  PlanUp().pattern);
  };
  for (const ScanGrid::Cell& c : grid.cells) {
    passStop();
    if (storeFailed_) break;
    if (c.trajectory < 0) {
      if (!stopRequested_) SkipSample();
      continue;
    }
    const size_t k = static_cast<size_t>(c.trajectory);
    const int32_t barBefore = mon->PBProgress->Value();
    // Once stopped, the trajectories left are passed without waiting; one that still
    // brings points is named when they are stored.
    const bool shown = !stopRequested_;
    if (shown) show(c);
    while (!job.WaitFinished(k, 10)) {
      showBar();
      mon->NoteProgress(false);
      platform::YieldPoll();
      passStop();
    }
    const std::vector<engine::SectionPoint>& pts = job.Points(k);
    // A worker that could not have the memory for this trajectory's points ends the
    // scan here, as a full store does: the points it computed are stored and drawn, the
    // trajectory counts, and the message comes once the scan has ended.
    const bool outOfMemory = job.EndOf(k) == engine::End::OutOfMemory;
    if (pts.empty() && stopRequested_ && !outOfMemory) {
      job.Release(k);
      continue;
    }
    if (!shown) show(c);
    if (platform::Graphics* g = G()) g->ForeColor = c.colour;
    const QRgb rgb = c.colour.rgb() & 0xFFFFFFu;
    bool allStored = true;
    for (const engine::SectionPoint& pt : pts) {
      if (!StorePoint(pt.x, pt.v, rgb)) {
        allStored = false;
        break;
      }
    }
    consumedPoints += static_cast<int64_t>(pts.size());
    if (outOfMemory) storeFailed_ = true;
    NbrTrajectoires = NbrTrajectoires + 1;
    if (job.EndOf(k) == engine::End::Finished && allStored) ++tally.whole;
    if (job.EndOf(k) == engine::End::NotFinite) ++tally.notFinite;
    // A trajectory that ran its course fills its share of the bar exactly.
    if (job.EndOf(k) != engine::End::Stopped && !storeFailed_)
      mon->PBProgress->SetValue(ToInt32(static_cast<double>(barBefore) + ExpectedPoints()));
    job.Release(k);
    STMousePos->setText(SabirTarvelo::StrNumberOfDotsInMemory + QString::number(NbrOfNotedPoints));
    showBar();
    if (mon->DueForRepaint()) mon->NoteProgress(true);
    if (sinceCanvas.elapsed() >= 100) {
      sinceCanvas.restart();
      RefreshWindow();
    }
    // The workers may be far ahead: the event loop gets its turn between trajectories.
    platform::YieldPoll();
  }
  passStop();
  job.Join();
  app->ParamsChanged = false;
  SetItemVisible(MenuRedraw(), NbrOfNotedPoints > 0 && MyPict != nullptr);
  RefreshWindow();
}

void MW::DoScanAction() {
  if (Busy()) return;
  App* app = App::Get();
  const int32_t N = app->NSamples;
  if (N < 2 || !MyScale || !MyScale->xRect) return;   // no grid step below two samples
  const TRectDbl r0 = *MyScale->xRect;
  if (!ViewIsDrawable(r0.xMin, r0.xMax, r0.yMin, r0.yMax)) return;
  platform::RunGuard guard;
  BeginRun();

  Math::h = app->Pas;
  Math::hs2 = Math::h / 2.0;
  Math::hs6 = Math::h / 6.0;
  Tmax = app->TMax * kTwoPi;
  if (!MyPict) {
    NewPicture(Cnvs->width(), Cnvs->height());
  } else {
    G();
    SetLabelsFont();
  }
  UserRect->Set(r0.xMin, r0.xMax, r0.yMin, r0.yMax);
  MyScale->Set(PixRect, UserRect, false);
  const TRectDbl r = *MyScale->xRect;

  PlanGraduations();
  Graduate();
  DrawLegends();

  // The bar counts section points: those of every grid point, run or skipped.
  PrepareMonitor(SabirTarvelo::StrScanningState,
                 ToInt32(static_cast<double>(ExpectedPoints()) * N * N), true);

  int32_t savedDotSize = app->DotSize;
  if (!OriginalWindowIsOn) {
    savedDotSize = app->DotSize;
    app->DotSize = 5;
    app->DotSizeOnTwo = ToInt32(app->DotSize / 2.0);
  }

  const double nm1 = static_cast<double>(N - 1);
  const double dx = (r.xMax - r.xMin) / nm1;
  const double dv = (r.yMax - r.yMin) / nm1;
  DisplayTimeStep = false;
  const bool straddles = r.xMin < 0.0 && 0.0 < r.xMax;
  ScanGrid grid;
  grid.cells.reserve(static_cast<size_t>(N) * static_cast<size_t>(N));
  int32_t k = 0;
  for (int32_t i = 0; i <= N - 1; ++i) {
    for (int32_t j = 0; j <= N - 1; ++j) {
      ScanGrid::Cell c;
      const int32_t product = static_cast<int32_t>(
          std::min<int64_t>(int64_t{k} * 255, std::numeric_limits<int32_t>::max()));
      c.colour = GetColor(ToInt32(product / static_cast<double>(N) / N));
      k = k + 1;
      c.i = i;
      c.j = j;
      c.x = r.xMin + static_cast<double>(i) * dx;
      c.v = r.yMin + static_cast<double>(j) * dv;
      if (!straddles || std::fabs(c.x) < 0.00001 || c.x > 0.0) {
        c.trajectory = static_cast<int64_t>(grid.starts.size());
        grid.starts.push_back({c.x, c.v});
      }
      grid.cells.push_back(c);
    }
  }
  storeFailed_ = false;
  ScanTally tally;
  try {
    if (ScanWorkers < 0) {
      ScanSequentially(grid, tally);
    } else {
      ScanInParallel(grid, tally);
    }
  } catch (const std::bad_alloc&) {
    // Memory or a system resource ran out outside the store: the scan ends there as
    // when the store is full, with what was stored so far.
    storeFailed_ = true;
  } catch (const std::system_error&) {
    storeFailed_ = true;
  }
  // What the workers computed and the store did not take (a scan cut short) is ahead of
  // nothing now; the bar stays where it got.
  Monitor::Get()->PBProgress->SetAhead(0);

  // The line names the final time of every trajectory; a scan that ended before all of
  // them got there says how many did, and trajectories cut short say so.
  QString ended;
  const int64_t total = static_cast<int64_t>(grid.starts.size());
  if (tally.whole + tally.notFinite < total) {
    const QString& word = storeFailed_ ? SabirTarvelo::StrLineScanOutOfMemory : SabirTarvelo::StrLineScanStopped;
    ended = word.arg(QString::number(tally.whole), QString::number(total));
  }
  if (tally.notFinite > 0)
    ended += SabirTarvelo::StrLineScanNotFinite.arg(QString::number(tally.notFinite), QString::number(total));
  SetInfoLine(InfoLine() + ScannedRanges(r.xMin, r.xMax, r.yMin, r.yMax) + ended);

  if (platform::Graphics* g = G()) g->ForeColor = QColor(0, 0, 0);
  Graduate();
  DrawLegends();
  if (platform::Graphics* g = G()) g->ForeColor = QColor(0, 0, 0);
  DrawAxis();
  ShowPicture();

  FinishMonitor(SabirTarvelo::StrScanLeft, true);
  SetItemVisible(MenuPrint(), app->PrinterExist);
  SetItemVisible(MenuSavePict(), true);
  if (!OriginalWindowIsOn) {
    app->DotSize = savedDotSize;
    app->DotSizeOnTwo = ToInt32(app->DotSize / 2.0);
  }
  if (storeFailed_) {
    platform::MsgBox(SabirBasic::StrNotEnoughMemory, platform::kMsgStop,
                     SabirBasic::Warning + QStringLiteral(" !"));
  } else if (tally.notFinite > 0) {
    platform::MsgBox(SabirTarvelo::StrNotFiniteScan, platform::kMsgStop,
                     SabirBasic::Warning + QStringLiteral(" !"));
  }
  EndRun();
}
