#pragma once
// Plays the user's part in a modal dialog shown in its own, real modal loop, without
// ever hanging the test: `open` runs the program's code that shows the dialog; as soon
// as a dialog of the expected class is up on the screen, `user` does what the user does
// in it. The dialog is awaited by looking for it at short intervals, not at one moment
// chosen in advance, so that a dialog shown after some work of the program is met as
// well.
//
// A user's part may end the dialog later than it returns (a click whose effect comes
// from the event loop, a timer, a reply): the dialog is left to go away by itself.
//
// What would hang a test, or make it pass for the wrong reason, ends in a failure that
// says what happened, and the dialogs concerned are closed so that `open` returns:
//   - no dialog of the expected class within the limit (or `open` returned without one);
//   - a modal dialog of another class (a message, a second dialog) up instead of it, or
//     after it while `open` still runs;
//   - the user's part not over within the limit (a dialog opened from it, say);
//   - the dialog still up when the limit has passed since the user's part returned: the
//     part left it open. It is closed as the title bar's close box closes it (a dialog
//     that refuses that is rejected), so that the test does not go on as if Cancel had
//     been the user's choice.
// When `open` still runs, with nothing of it left up, the limit after the dialog has gone
// (or, should the driver have given up on it, the general limit after that), it waits
// for something that never comes. Nothing the test can do makes it return: the driver
// says so, and ends the run with a failure rather than let it hang. So it does when the
// test's thread stops turning its event loop altogether (a lock, a blocking wait) well
// past the limit: a watch of its own, outside that thread, sees that.
//
// True when the dialog came and the user's part was played. The timers end with the
// call, so that nothing of it acts on a later test's dialogs.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "state_wait.h"

// How long a dialog may take to come, the user's part to be played in it, the dialog to
// go after the part and the program's code to return after the dialog: far more than
// any of them takes, even in a sanitizer build on a loaded machine.
inline constexpr std::chrono::milliseconds kModalDialogLimit{60000};

namespace modal_dialog {

// How long the test's thread may go without turning its event loop, past the moment the
// driver expected to be done, before the driver takes it for blocked: a thread that
// turns its loop is never kept from it that long, even on a loaded machine.
inline constexpr std::chrono::milliseconds kBlockedAtLeast{2000};

// Closes a modal widget: as the close box does, and where the widget refuses that (a
// dialog that only its buttons close), as a rejection.
inline void Close(QWidget* w) {
  const QPointer<QWidget> p(w);
  p->close();
  if (!p || !p->isVisible()) return;
  if (auto* d = qobject_cast<QDialog*>(p.data())) {
    d->QDialog::done(QDialog::Rejected);
  } else {
    p->hide();
  }
}

inline std::string Seconds(std::chrono::milliseconds t) {
  return QString::number(double(t.count()) / 1000.0).toStdString();
}

// Ends the test program with a failure: for a call that will never return, the run can
// only stop here. Said on the error output as well, where it shows even when the failure
// itself is intercepted or the test's thread is stuck.
[[noreturn]] inline void EndTheRun(const std::string& what, bool fromTestThread) {
  std::string test = "the test";
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    test = std::string(info->test_suite_name()) + "." + info->name();
  std::fflush(stdout);
  std::fprintf(stderr, "\n[  FAILED  ] %s: %s; the run ends here\n", test.c_str(), what.c_str());
  std::fflush(stderr);
  if (fromTestThread) ADD_FAILURE() << what << "; the run ends here";
  std::fflush(stdout);
  std::_Exit(1);
}

// Watches, from a thread of its own, that the test's thread still turns its event loop
// while the driver waits: the driver's timers tell it so (Beat), and tell it when they
// expected to be done (Due). Silent for `blocked` past that moment, the test's thread is
// blocked, and the run ends.
class Watch {
 public:
  enum class Stage { kAwaitingDialog, kInUsersPart, kAfterUsersPart, kGivenUp };

  Watch(const std::string& expected, std::chrono::milliseconds blocked)
      : expected_(expected), blocked_(blocked), last_(Clock::now()), due_(last_) {
    thread_ = std::thread([this] { Run(); });
  }
  ~Watch() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      over_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  void Beat() {
    const std::lock_guard<std::mutex> lock(mutex_);
    last_ = Clock::now();
  }
  void Due(Stage stage, std::chrono::milliseconds in) {
    const std::lock_guard<std::mutex> lock(mutex_);
    stage_ = stage;
    last_ = Clock::now();
    due_ = last_ + in;
  }

 private:
  using Clock = std::chrono::steady_clock;

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!over_) {
      const Clock::time_point end = std::max(due_, last_) + blocked_;
      if (Clock::now() < end) {
        wake_.wait_until(lock, end);
        continue;
      }
      const char* where = "";
      switch (stage_) {
        case Stage::kAwaitingDialog: where = "while the "; break;
        case Stage::kInUsersPart: where = "in the user's part in the "; break;
        case Stage::kAfterUsersPart: where = "after the user's part in the "; break;
        case Stage::kGivenUp: where = "after the driver gave up on the "; break;
      }
      std::string what = "the test's thread did not turn its event loop for " + Seconds(blocked_) + " s " +
                         where + expected_;
      if (stage_ == Stage::kAwaitingDialog) what += " was awaited";
      EndTheRun(what + ": it is blocked", false);
    }
  }

  const std::string expected_;
  const std::chrono::milliseconds blocked_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool over_ = false;
  Stage stage_ = Stage::kAwaitingDialog;
  Clock::time_point last_, due_;
  std::thread thread_;
};

inline bool Play(const std::function<void()>& open, const char* expected,
                 const std::function<bool(QWidget*)>& isExpected, const std::function<void(QWidget*)>& user,
                 std::chrono::milliseconds limit) {
  // A dialog already up (the one whose user's part calls this) is not a newcomer.
  QWidget* const before = QApplication::activeModalWidget();
  const auto newcomer = [before]() -> QWidget* {
    QWidget* w = QApplication::activeModalWidget();
    return w && w != before ? w : nullptr;
  };
  // After the driver has given up, the program may still be at work towards its dialog;
  // it has the general limit to return.
  const std::chrono::milliseconds afterGivingUp = std::max(limit, kModalDialogLimit);
  bool found = false, played = false, gaveUp = false, gone = false;
  QPointer<QWidget> dialog;
  Watch watch(expected, std::max(limit, kBlockedAtLeast));
  watch.Due(Watch::Stage::kAwaitingDialog, limit);

  // Once the user's part is over (or the driver has given up), the program's code has
  // this long from the last thing seen to happen to return; each dialog going away or
  // closed gives it the time anew.
  QTimer after;
  after.setSingleShot(true);
  const auto awaitReturn = [&] {
    const std::chrono::milliseconds in = gaveUp ? afterGivingUp : limit;
    watch.Due(gaveUp ? Watch::Stage::kGivenUp : Watch::Stage::kAfterUsersPart, in);
    after.start(in);
  };
  const auto closeNewcomer = [&](QWidget* w) {
    ADD_FAILURE() << "a " << w->metaObject()->className() << " came up "
                  << (found ? "after" : "instead of") << " the " << expected << "; it was closed";
    Close(w);
    if (played) awaitReturn();
  };

  // After the limit, every newcomer is closed as soon as it shows.
  QTimer closer;
  closer.setInterval(10);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    watch.Beat();
    if (QWidget* w = newcomer()) {
      Close(w);
      awaitReturn();
    }
  });

  QTimer look;
  look.setInterval(10);
  QObject::connect(&look, &QTimer::timeout, [&] {
    watch.Beat();
    if (gaveUp) return;
    if (played && !gone && (!dialog || !dialog->isVisible())) {
      gone = true;
      awaitReturn();
    }
    QWidget* w = newcomer();
    if (!w) return;
    if (!found && isExpected(w)) {
      // A person acts in a dialog once it is on the screen: what the user's part does
      // then meets the window system in the state a person's action would.
      if (!OnScreen(w)) return;
      found = true;
      dialog = w;
      watch.Due(Watch::Stage::kInUsersPart, limit);
      user(w);
      played = true;
      awaitReturn();
      return;
    }
    // The dialog the user's part is playing in, or has played in and not ended yet.
    if (w == dialog.data() && !gone) return;
    closeNewcomer(w);
  });

  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [&] {
    if (played) return;
    if (found) {
      ADD_FAILURE() << "the user's part in the " << expected << " was not over after " << Seconds(limit)
                    << " s; the dialogs still up were closed";
    } else if (QWidget* w = newcomer(); w && isExpected(w)) {
      ADD_FAILURE() << "the " << expected << " came up but was not on the screen within " << Seconds(limit)
                    << " s; it was closed";
    } else {
      ADD_FAILURE() << "no " << expected << " came up within " << Seconds(limit) << " s";
    }
    gaveUp = true;
    look.stop();
    awaitReturn();
    if (QWidget* w = newcomer()) Close(w);
    closer.start();
  });

  QObject::connect(&after, &QTimer::timeout, [&] {
    if (!gaveUp && !gone && dialog && dialog->isVisible()) {
      ADD_FAILURE() << "the user's part left the " << expected << " up: it was still up " << Seconds(limit)
                    << " s after the part returned, and was closed";
      gone = true;
      Close(dialog);
      awaitReturn();
      return;
    }
    if (QWidget* w = newcomer()) {
      if (!gaveUp) return closeNewcomer(w);
      Close(w);
      awaitReturn();
      return;
    }
    EndTheRun("the code that " + std::string(found ? "showed" : "was to show") + " the " + expected +
                  " had not returned " + Seconds(gaveUp ? afterGivingUp : limit) + " s after " +
                  (gaveUp ? "the driver gave up on it" : "the dialog had gone") +
                  ", with no modal dialog up: it waits for something that never comes",
              true);
  });

  look.start();
  deadline.start(limit);
  open();
  if (!found && !gaveUp) ADD_FAILURE() << "no " << expected << " came up";
  return played;
}

}  // namespace modal_dialog

template <class Dialog>
bool InModalDialog(const std::function<void()>& open, const std::function<void(Dialog*)>& user,
                   std::chrono::milliseconds limit = kModalDialogLimit) {
  return modal_dialog::Play(
      open, Dialog::staticMetaObject.className(), [](QWidget* w) { return qobject_cast<Dialog*>(w) != nullptr; },
      [&user](QWidget* w) { user(static_cast<Dialog*>(w)); }, limit);
}
