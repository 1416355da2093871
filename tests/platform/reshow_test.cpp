// A window hidden and shown again at once, as the tests do with the program's dialogs and
// its progress window: every showing reaches the screen, and the tests' wait for a window on
// the screen sees the showing it was asked about, not the one before, whose hiding the
// window system may not have answered yet. On a desktop (openbox), taking the earlier
// showing for the new one and hiding the window again left a later showing unmapped for
// good under load.
#include <gtest/gtest.h>

#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QWindow>

#include "state_wait.h"

namespace {

// What the window system reported of a window: how often it was taken off the screen.
class ExposeLog : public QObject {
 public:
  explicit ExposeLog(QWindow* w) { w->installEventFilter(this); }
  int offScreen = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Expose && !static_cast<QWindow*>(o)->isExposed()) ++offScreen;
    return false;
  }
};

TEST(ShownAgain, EachShowingReachesTheScreenAndTheWaitSeesIt) {
  QDialog d;
  d.setWindowTitle(QStringLiteral("Shown again"));
  d.setFixedSize(320, 240);
  (new QPushButton(QStringLiteral("Ok"), &d))->move(120, 200);
  d.show();
  ASSERT_TRUE(WaitExposed(&d));
  ExposeLog log(d.windowHandle());
  // As the dialogs' tests do it: hidden, shown again at once, looked at once it is on
  // the screen, hidden again.
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    const int before = log.offScreen;
    d.hide();
    if (i % 2) d.setWindowTitle(QStringLiteral("Shown again %1").arg(i));
    d.show();
    ASSERT_TRUE(WaitExposed(&d)) << "the dialog shown again never reached the screen";
    // The window system took it off the screen for the hiding, then put it back: the
    // wait did not end on the earlier showing.
    EXPECT_GT(log.offScreen, before);
    EXPECT_TRUE(d.windowHandle()->isExposed());
  }
  d.hide();
}

}  // namespace
