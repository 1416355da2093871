#pragma once
// A main window with the program's default parameters, English texts and no real
// message box, sound or Shift key; each test gets a fresh window and App.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "app/App.h"
#include "geometry/Math.h"
#include "geometry/TEchelle.h"
#include "geometry/TPt.h"
#include "geometry/TPtDbl.h"
#include "geometry/TRect.h"
#include "geometry/TRectDbl.h"
#include "phasespace/MW.h"
#include "phasespace/Monitor.h"
#include "platform/MsgBox.h"
#include "platform/Seams.h"
#include "platform/Yield.h"
#include "state_wait.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"

// What the progress bar paints from the next run on, read at each of its paint events:
// the value it shows, its maximum then, and whether a run was going on.
class BarPaints : public QObject {
 public:
  struct Paint {
    int32_t shown, maximum;
    bool inRun;
  };
  explicit BarPaints(MonitorProgressBar* bar) : bar_(bar) { bar_->installEventFilter(this); }
  ~BarPaints() override {
    if (bar_) bar_->removeEventFilter(this);
  }
  std::vector<Paint> paints;
  // The paints during a run that show more than the paint before them.
  int GrowingInRun() const {
    int n = 0;
    for (size_t i = 1; i < paints.size(); ++i)
      if (paints[i].inRun && paints[i].shown > paints[i - 1].shown) ++n;
    return n;
  }
  // Every paint within the bar, none less than the paint before it; else the first that
  // is not.
  ::testing::AssertionResult OnlyGrow() const {
    for (size_t i = 0; i < paints.size(); ++i) {
      const Paint& p = paints[i];
      if (p.shown > p.maximum || (i > 0 && p.shown < paints[i - 1].shown))
        return ::testing::AssertionFailure()
               << "paint " << i + 1 << " of " << paints.size() << " shows " << p.shown
               << " of " << p.maximum << ", after " << (i > 0 ? paints[i - 1].shown : 0);
    }
    return ::testing::AssertionSuccess();
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != bar_ || e->type() != QEvent::Paint) return false;
    const bool inRun = platform::RunInProgress();
    // Paints before the next run has begun show the bar as an earlier run left it: a
    // window system may deliver them well after that run's end.
    if (paints.empty() && !inRun) return false;
    paints.push_back({bar_->Shown(), bar_->Maximum(), inRun});
    return false;
  }

 private:
  QPointer<MonitorProgressBar> bar_;
};

class PhaseSpaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (MW* old = MW::Existing()) delete old;
    MW::StoreLimitForTests = 0;
    App::ResetForTests();
    App* a = App::Get();
    a->SetSimulationDefaults();
    a->PrinterExist = false;
    Math::xn.assign(2, 0.0);
    Math::xm.assign(2, 0.0);
    Math::x.assign(2, 0.0);
    Math::xx.assign(2, 0.0);
    SabirBasic::Langage = 0;
    SabirTarvelo::SetParamsLangage();
    platform::hooks().shiftKeyDown = [this] { return shift; };
    platform::hooks().randomInt = [this](int) { return randomValue; };
    mw = MW::Get();
  }
  void TearDown() override {
    if (MW* w = MW::Existing()) delete w;
    if (Monitor* m = Monitor::Existing()) m->hide();
  }

  // The first trajectory of the current parameters, as the start-up runs it.
  void FirstRun() {
    App::Get()->ParamsChanged = true;
    mw->DoFirstScan();
  }
  // The window shown after a short first trajectory of `periods` periods.
  void ShowAfterAFirstRunOf(double periods) {
    App::Get()->TMax = periods;
    mw->show();
    FirstRun();
    QApplication::processEvents();
  }
  // The yield of a run gives the event loop its turn at most every ~30 ms. Once that
  // long has passed since the last turn, the first clock check of the next run gives it
  // at once, however fast the run goes: a probe then sees every run, even a short one.
  // A busy machine only makes this wait longer, never too short.
  static void LetTheNextRunYieldAtOnce() { QTest::qWait(50); }
  // Runs `act` once, from the event processing of the next run, once the progress bar
  // counts `points` points of it (a scan's points computed ahead of the store included).
  // The run must go on for a while after that: a turn of the event loop comes every
  // ~30 ms.
  void During(int32_t points, std::function<void()> act) {
    When(
        [points] {
          const MonitorProgressBar* bar = Monitor::Get()->PBProgress;
          return bar->Value() + bar->Ahead() >= points;
        },
        std::move(act));
  }
  // Runs `act` once, from the event processing of the next run, once `state` holds.
  void When(std::function<bool()> state, std::function<void()> act) {
    LetTheNextRunYieldAtOnce();
    done_ = false;
    QObject::disconnect(&probe_, nullptr, nullptr, nullptr);
    probe_.setInterval(0);
    QObject::connect(&probe_, &QTimer::timeout, [this, state, act] {
      if (done_ || !platform::RunInProgress() || !state()) return;
      done_ = true;
      act();
    });
    probe_.start();
  }
  bool Acted() const { return done_; }
  QRgb Pixel(int x, int y) const { return mw->MyPict->pixel(x, y) & 0xFFFFFF; }
  // A move with no button held, as the window system delivers it to the canvas.
  void Move(int x, int y) {
    const QPointF local(x, y);
    QMouseEvent e(QEvent::MouseMove, local, mw->Cnvs->mapToGlobal(local), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(mw->Cnvs, &e);
  }
  void Press(int x, int y) { QTest::mousePress(mw->Cnvs, Qt::LeftButton, {}, QPoint(x, y)); }
  void Release(int x, int y) { QTest::mouseRelease(mw->Cnvs, Qt::LeftButton, {}, QPoint(x, y)); }
  void Click(int x, int y) { Press(x, y); Release(x, y); }
  // The contextual item with this tag, as if chosen from the canvas's menu.
  void Choose(const QString& tag) {
    QAction a;
    a.setData(tag);
    mw->Cnvs_ContextualMenuAction(&a);
  }
  bool PlotHasColour(QRgb rgb) const {
    const QImage& im = *mw->MyPict;
    for (int y = 11; y < im.height() - 40; ++y)
      for (int x = 41; x < im.width() - 10; ++x)
        if ((im.pixel(x, y) & 0xFFFFFF) == rgb) return true;
    return false;
  }

  platform::ScopedHooks hooksGuard;
  platform::MsgBoxRecorder boxes;
  bool shift = false;
  int randomValue = 0;
  MW* mw = nullptr;
  QTimer probe_;
  bool done_ = false;
};
