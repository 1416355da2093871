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
  while (!fired && guard.elapsed() < 10000) platform::Yield();
  EXPECT_TRUE(fired);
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
