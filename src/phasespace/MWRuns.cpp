// The main window's runs: the first trajectory, one trajectory from a point, the redraw
// of the stored points, the progress window's glue and the point store.
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <system_error>

#include "app/App.h"
#include "engine/Integrator.h"
#include "geometry/Math.h"
#include "geometry/TEchelle.h"
#include "geometry/TRect.h"
#include "geometry/TRectDbl.h"
#include "phasespace/MW.h"
#include "phasespace/MWCommon.h"
#include "phasespace/Monitor.h"
#include "platform/Guard.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Yield.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"

using phasespace::kPi;
using phasespace::kTwoPi;
using phasespace::SetItemVisible;
using platform::ToInt32;

// ---------------------------------------------------------------------------------
// The point store

bool MW::Redimensionne() {
  int64_t d = ToInt32(App::Get()->TMax);
  if (d < 1) d = 1;   // the store must gain room for at least the next point
  const int64_t newSize = Store.Size() + d;
  int64_t limit = std::numeric_limits<int32_t>::max();
  if (StoreLimitForTests > 0 && StoreLimitForTests < limit) limit = StoreLimitForTests;
  if (newSize > limit) return false;
  return Store.Grow(d);
}

bool MW::StorePoint(double x, double v, QRgb rgb) {
  // Room first: a point is drawn only when it is stored.
  if (Store.Full() && !Redimensionne()) {
    storeFailed_ = true;
    return false;
  }
  if (MyScale) DrawPoint(x, v);
  Store.Append(x, v, rgb);
  NbrOfNotedPoints = static_cast<int32_t>(Store.Count());
  Monitor* mon = Monitor::Get();
  mon->PBProgress->SetValue(mon->PBProgress->Value() + 1);
  return true;
}

int32_t MW::ExpectedPoints() const {
  // One point at t = 0, then one per forcing period up to the final time.
  const engine::Params p = RunParams();
  const double period = p.h * p.npas;
  if (!(period > 0.0) || !(p.tEnd >= 0.0)) return 1;
  return std::max<int32_t>(1, ToInt32(std::floor(p.tEnd / period) + 1.0));
}

void MW::SkipSample() {
  Monitor* mon = Monitor::Get();
  mon->PBProgress->SetValue(ToInt32(static_cast<double>(mon->PBProgress->Value()) + ExpectedPoints()));
  mon->PBProgress->Show();
  mon->NoteProgress(false);
}

engine::Params MW::RunParams() const {
  App* app = App::Get();
  engine::Params p;
  p.omega = app->Omega;
  p.epsilon = app->Epsilon;
  p.h = Math::h;
  p.hs2 = Math::hs2;
  p.hs6 = Math::hs6;
  p.tEnd = Tmax;
  p.npas = app->NPas < 1 ? 1 : app->NPas;
  return p;
}

// What a trajectory run on this thread does with its section points.
struct MW::TrajectorySink {
  MW* w;
  QRgb rgb;
  const bool& stop;
  double& lastStepTime;
  bool& stepTextPending;
  bool Point(double x, double v, double t);
  // Every kPollSteps steps: the progress window shows the values of the points when
  // its repaint is due, and the event loop gets its turn when due.
  bool Poll() {
    w->FlushProgress(false);
    platform::YieldPoll();
    return !stop;
  }
};

engine::End MW::RunOne(double x0, double y0, const QColor& c) {
  platform::RunGuard guard;
  App* app = App::Get();
  Store.Truncate(NbrOfNotedPoints);
  platform::Graphics* g = G();
  if (g) g->ForeColor = c;
  Monitor* mon = Monitor::Get();
  const int32_t barStart = mon->PBProgress->Value();
  storeFailed_ = false;
  TrajectorySink sink{this, c.rgb() & 0xFFFFFFu, stopRequested_,
                  lastStepTime_, stepTextPending_};
  engine::LastState last;
  const engine::End end = engine::RunTrajectory(RunParams(), x0, y0, sink, &last);
  // The integration module keeps the state of the last step, as a run step by step does.
  if (Math::xn.size() < 2) Math::xn.resize(2);
  if (Math::xm.size() < 2) Math::xm.resize(2);
  Math::xn[0] = Math::xm[0] = last.x;
  Math::xn[1] = Math::xm[1] = last.v;
  Math::tn = Math::tm = last.t;
  // A trajectory that ran its course fills its share of the bar exactly, whatever the
  // count of its points came to; a stopped one leaves the bar where it stopped.
  if (end != engine::End::Stopped)
    mon->PBProgress->SetValue(ToInt32(static_cast<double>(barStart) + ExpectedPoints()));
  FlushProgress(false);
  mon->PBProgress->Show();
  app->ParamsChanged = false;
  STMousePos->setText(SabirTarvelo::StrNumberOfDotsInMemory + QString::number(NbrOfNotedPoints));
  SetItemVisible(MenuRedraw(), NbrOfNotedPoints > 0 && MyPict != nullptr);
  RefreshWindow();
  return end;
}

bool MW::TrajectorySink::Point(double x, double v, double t) {
  if (!w->StorePoint(x, v, rgb)) return false;
  if (w->DisplayTimeStep) {
    lastStepTime = t;
    stepTextPending = true;
  }
  return true;
}

engine::End MW::DoScanning(double x0, double y0, const QColor& c) {
  engine::End end = engine::End::OutOfMemory;
  try {
    end = RunOne(x0, y0, c);
  } catch (const std::bad_alloc&) {
    // Memory ran out outside the store: the run ends as when the store is full, with
    // what was stored, and the caller's end of the run still runs.
    storeFailed_ = true;
  } catch (const std::system_error&) {
    storeFailed_ = true;
  }
  if (storeFailed_) {
    EndDrawing();
    platform::MsgBox(SabirBasic::StrNotEnoughMemory, platform::kMsgStop,
                     SabirBasic::Warning + QStringLiteral(" !"));
    return engine::End::OutOfMemory;
  }
  if (end == engine::End::NotFinite) {
    EndDrawing();
    platform::MsgBox(SabirTarvelo::StrNotFinite, platform::kMsgStop,
                     SabirBasic::Warning + QStringLiteral(" !"));
  }
  return end;
}

void MW::FlushProgress(bool force) {
  if (!force && !Monitor::Get()->DueForRepaint()) return;
  ApplyProgress();
  Monitor::Get()->NoteProgress(true);
}

void MW::ApplyProgress() {
  Monitor* mon = Monitor::Get();
  if (stepTextPending_) {
    stepTextPending_ = false;
    mon->STIJ->setText(QStringLiteral("Tn = ") + PeriodReached() + QStringLiteral(" ") +
                       SabirTarvelo::StrPeriod);
  }
  mon->PBProgress->Show();
}

void MW::PrepareMonitor(const QString& text, int32_t maximum, bool) {
  Monitor* mon = Monitor::Get();
  // A countdown left from an earlier run must not hide the window during this one.
  TimerMonitor->stop();
  mon->PBProgress->Restart(maximum);
  mon->SetProgressText(text);
  mon->PBOk->setEnabled(false);
  mon->STIJ->setText(QString());
  mon->STIJ->setVisible(true);
  stepTextPending_ = false;
  lastStepTime_ = 0.0;
  if (!mon->isVisible()) {
    if (isVisible()) {
      // Over the main window, the first time and whenever it was hidden.
      mon->move(geometry().center() - QPoint(mon->width() / 2, mon->height() / 2));
    }
    mon->show();
  }
  mon->NoteProgress(false);
}

void MW::FinishMonitor(const QString& advice, bool hideStepLabel) {
  Monitor* mon = Monitor::Get();
  ApplyProgress();
  mon->STIJ->setVisible(!hideStepLabel);
  mon->PBOk->setEnabled(true);
  TimerMonitor->setInterval(TimerPeriod);
  TimerMonitor->start();
  QString t = mon->STProgress->text();
  if (stopRequested_) t = t + QStringLiteral("\n") + SabirTarvelo::StrRunStopped;
  t = t + QStringLiteral("\n") + SabirTarvelo::StrNowYouCan;
  t = t + QStringLiteral("\n") + advice;
  mon->SetProgressText(t);
  mon->NoteProgress(true);
}

QString MW::ScannedRanges(double xMin, double xMax, double yMin, double yMax) const {
  // Only x >= 0 runs in a view that straddles x = 0.
  const double x0 = xMin < 0.0 && 0.0 < xMax ? 0.0 : xMin;
  // Each range with the decimals of its axis' labels, more while its two ends read the
  // same; at the full view "+#.00" and "+##.00", as the line always was.
  auto ends = [](double lo, double hi, int32_t decimals, QString& a, QString& b) {
    for (;; ++decimals) {
      const QString zeros(decimals, u'0');
      a = platform::Format(lo, QStringLiteral("+#.") + zeros);
      b = platform::Format(hi, QStringLiteral("+##.") + zeros);
      if (a != b || decimals >= 17) return;
    }
  };
  QString xa, xb, va, vb;
  ends(x0, xMax, PlanAcross().decimals, xa, xb);
  ends(yMin, yMax, PlanUp().decimals, va, vb);
  return QStringLiteral(", ") + xa + QStringLiteral(" < x(t=0) < ") + xb + QStringLiteral(", ") + va +
         QStringLiteral(" < dx/dt(t=0) < ") + vb;
}

QString MW::InfoLine() const {
  App* app = App::Get();
  return QStringLiteral("f = ") + platform::Format(app->Omega, QStringLiteral("+##.00000")) +
         QStringLiteral(", epsilon = ") +
         platform::Format(app->Epsilon, QStringLiteral("+##.00000")) +
         QStringLiteral(", Tmax = ") + platform::Format(app->TMax, QStringLiteral("+#####")) +
         SabirTarvelo::STInfos + platform::Format(Math::h, QStringLiteral("#.00000e"));
}

QString MW::PeriodReached() const {
  return platform::Format(lastStepTime_ / 2.0 / kPi, QStringLiteral("#####"));
}

namespace {
// What the information line says of a trajectory that ended at `period` before its final
// time; nothing for one that ran its course.
QString TrajectoryEnd(engine::End end, const QString& period) {
  switch (end) {
    case engine::End::Stopped: return SabirTarvelo::StrLineTrajStopped.arg(period);
    case engine::End::OutOfMemory: return SabirTarvelo::StrLineTrajOutOfMemory.arg(period);
    case engine::End::NotFinite: return SabirTarvelo::StrLineTrajNotFinite.arg(period);
    case engine::End::Finished: break;
  }
  return {};
}
}  // namespace

void MW::SetInfoLine(const QString& line) {
  infoLine_ = line;
  infoLangage_ = SabirTarvelo::TextsLangage();
  addedCutShort_ = 0;
  STError->setText(line);
}

void MW::NoteAddedTrajectory(engine::End end) {
  // The line keeps describing the run that wrote it; the picture now also holds the
  // added trajectory, and one that ended early is said, with how many did, so that the
  // line stays short however many are added. The words are in the line's language,
  // which the language chosen since then does not change.
  const QString* added = nullptr;
  switch (end) {
    case engine::End::Stopped: added = &SabirTarvelo::StrLineAddedStopped; break;
    case engine::End::OutOfMemory: added = &SabirTarvelo::StrLineAddedOutOfMemory; break;
    case engine::End::NotFinite: added = &SabirTarvelo::StrLineAddedNotFinite; break;
    case engine::End::Finished: return;
  }
  addedCutShort_ = addedCutShort_ + 1;
  STError->setText(infoLine_ + SabirTarvelo::InLangage(*added, infoLangage_)
                                   .arg(QString::number(addedCutShort_), PeriodReached()));
}

// ---------------------------------------------------------------------------------
// First trajectory, redraw, paint

void MW::DoFirstScan() {
  if (Busy()) return;
  App* app = App::Get();
  // A view that cannot be drawn (zero or non-finite extent) leaves everything as it is.
  if (!ViewIsDrawable(-kPi, kPi, app->VMin, app->VMax)) return;
  platform::RunGuard guard;
  BeginRun();

  Math::h = app->Pas;
  Math::hs2 = Math::h / 2.0;
  Math::hs6 = Math::h / 6.0;
  if (app->ParamsChanged) {
    Store.Clear();
    NbrOfNotedPoints = 0;
    NbrTrajectoires = 0;
  }
  Tmax = kTwoPi * app->TMax;
  UserRect->Set(-kPi, kPi, app->VMin, app->VMax);
  MyScale->Set(PixRect, UserRect, false);

  NewPicture(Cnvs->width(), Cnvs->height());
  PlanGraduations();
  Clear();
  Graduate();
  DrawLegends();

  PrepareMonitor(SabirTarvelo::StrProgressTrajetory, ExpectedPoints(), true);
  DisplayTimeStep = true;
  const engine::End end = DoScanning(app->Position, app->Vitesse, app->DotColor);

  QString info = InfoLine();
  info = info + QStringLiteral(" x(t=0) = ") +
         platform::Format(app->Position, QStringLiteral("##.00")) +
         QStringLiteral(" dx/dt(t=0) = ") +
         platform::Format(app->Vitesse, QStringLiteral("##.00"));
  // The line names the final time; a run that ended before it says how far it got.
  SetInfoLine(info + TrajectoryEnd(end, PeriodReached()));

  if (platform::Graphics* g = G()) g->ForeColor = QColor(0, 0, 0);
  Graduate();
  DrawLegends();
  DrawAxis();
  ShowPicture();

  FinishMonitor(SabirTarvelo::StrOneTrajLeft, false);
  SetItemVisible(MenuPrint(), app->PrinterExist);
  SetItemVisible(MenuSavePict(), true);
  NbrTrajectoires = 1;
  OriginalWindowIsOn = true;
  SetItemVisible(MenuBackOriginal(), true);
  EndRun();
}

void MW::RedrawData(double xMin, double xMax, double yMin, double yMax) {
  if (Busy()) return;
  if (NbrOfNotedPoints > 0 && MyPict) {
    if (!ViewIsDrawable(xMin, xMax, yMin, yMax)) return;
    platform::RunGuard guard;
    G();
    SetLabelsFont();
    UserRect->Set(xMin, xMax, yMin, yMax);
    MyScale->Set(PixRect, UserRect, false);
    PlanGraduations();
    Clear();
    Graduate();
    DrawLegends();
    for (int32_t i = 0; i <= NbrOfNotedPoints - 1; ++i) {
      if (platform::Graphics* g = G()) g->ForeColor = STColor[i];
      DrawPoint(STxn[i], STVn[i]);
      platform::Yield();
    }
    if (platform::Graphics* g = G()) g->ForeColor = QColor(0, 0, 0);
    DrawAxis();
    Graduate();
    DrawLegends();
    STMousePos->setText(SabirTarvelo::StrNumberOfDotsInMemory + QString::number(NbrOfNotedPoints));
    EndDrawing();
    RefreshWindow();
  } else {
    SetItemVisible(MenuRedraw(), false);
  }
}
