// The cooperative yield: timers and paints run inside a long computation, user
// input waits until it ends; the run guard tells whether a run is in progress.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/Yield.h"
#include "state_wait.h"

// Qt's entry for input coming from the window system, as a platform plugin feeds a
// real key press. Its header is private and not installed, so the one member used
// here is declared locally; the exported symbol is the one the plugins call.
class QWindowSystemInterface {
 public:
  struct AsynchronousDelivery {};
  template <typename Delivery>
  static bool handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                             const QString& text, bool autorep, ushort count);
};

namespace {

class KeyCounter : public QWidget {
 public:
  int presses = 0;
 protected:
  void keyPressEvent(QKeyEvent*) override { ++presses; }
};

TEST(Yield, RunsTimersButKeepsUserInputWaiting) {
  KeyCounter w;
  w.setFocusPolicy(Qt::StrongFocus);
  w.resize(50, 50);
  w.show();
  w.activateWindow();
  w.setFocus();
  QCoreApplication::processEvents();
  ASSERT_NE(w.windowHandle(), nullptr);

  bool fired = false;
  {
    platform::RunGuard run;
    QTimer::singleShot(0, [&fired] { fired = true; });
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        w.windowHandle(), QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), false, 1);
    platform::YieldNow();
    EXPECT_TRUE(fired) << "a due timer runs inside the yield";
    EXPECT_EQ(w.presses, 0) << "the key press waits for the end of the run";
    platform::YieldNow();
    EXPECT_EQ(w.presses, 0);
  }
  // The end of the run wakes the event loop, so the held key press is not left
  // waiting for some later event.
  QCoreApplication::processEvents();
  EXPECT_EQ(w.presses, 1) << "the key press arrives once the run is over";
}

TEST(Yield, CheapCallsReachTheEventLoopEventually) {
  bool fired = false;
  QTimer::singleShot(0, [&fired] { fired = true; });
  platform::detail::yieldCounter = 0;
  for (int i = 0; i < 100; ++i) platform::Yield();
  EXPECT_FALSE(fired) << "a few calls are only a counter";
  // Keep yielding as a computation would: within the throttle period the timer runs.
  QElapsedTimer guard;
  guard.start();
  while (!fired && guard.elapsed() < kStateWaitMs) platform::Yield();
  EXPECT_TRUE(fired);
}

// Counts the turns the event loop gets: an event of its own is always waiting, and each
// processing of the events delivers it.
class Turns : public QObject {
 public:
  int seen = 0;
  void Await() {
    if (waiting_) return;
    waiting_ = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    waiting_ = false;
    ++seen;
    return true;
  }

 private:
  bool waiting_ = false;
};

// The event loop gets its turn at most every 30 ms, and at the first clock check once
// 30 ms have passed. Each check is timed from just before to just after it, so that no
// verdict depends on how fast the calls come: a check that gave the turn came more than
// 29 ms after the last turn, one that did not came less than 30 ms after it.
TEST(Yield, TheEventLoopGetsItsTurnEveryThirtyMilliseconds) {
  constexpr qint64 kMs = 1'000'000;
  Turns turns;
  QElapsedTimer clock;
  clock.start();
  turns.Await();
  qint64 lastBefore = clock.nsecsElapsed();
  platform::YieldNow();
  qint64 lastAfter = clock.nsecsElapsed();
  ASSERT_EQ(turns.seen, 1) << "YieldNow gives the turn at once";
  int given = 0, kept = 0;
  while (given < 5 && clock.elapsed() < kStateWaitMs) {
    turns.Await();
    const bool check = !platform::YieldsFit(1);   // this call reaches the clock check
    const qint64 before = check ? clock.nsecsElapsed() : 0;
    const int seen = turns.seen;
    const bool checked = platform::Yield();
    ASSERT_EQ(checked, check);
    if (!checked) {
      ASSERT_EQ(turns.seen, seen) << "a call between clock checks only counts";
      continue;
    }
    const qint64 after = clock.nsecsElapsed();
    if (turns.seen > seen) {
      ASSERT_GT(after - lastBefore, 29 * kMs) << "turn " << given + 1 << " came too soon";
      lastBefore = before;
      lastAfter = after;
      ++given;
    } else {
      ASSERT_LT(before - lastAfter, 30 * kMs) << "a turn was due at check " << kept + 1;
      ++kept;
    }
  }
  EXPECT_EQ(given, 5);
}

TEST(RunGuard, NestsAndEnds) {
  EXPECT_FALSE(platform::RunInProgress());
  {
    platform::RunGuard outer;
    EXPECT_TRUE(platform::RunInProgress());
    {
      platform::RunGuard inner;
      EXPECT_TRUE(platform::RunInProgress());
    }
    EXPECT_TRUE(platform::RunInProgress());
  }
  EXPECT_FALSE(platform::RunInProgress());
}

}  // namespace
