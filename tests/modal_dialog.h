#pragma once
// Plays the user's part in a modal dialog shown in its own, real modal loop, without
// ever hanging the test: `open` runs the program's code that shows the dialog; as soon
// as a dialog of the expected class is up, `user` does what the user does in it. The
// dialog is awaited by looking for it at short intervals, not at one moment chosen in
// advance, so that a dialog shown after some work of the program is met as well.
//
// What would hang a test ends in a failure that says what happened, and the dialogs
// concerned are closed so that `open` returns:
//   - no dialog of the expected class within the limit (or `open` returned without one);
//   - a modal dialog of another class (a message, a second dialog) up instead of it, or
//     after it while `open` still runs;
//   - the user's part not over within the limit (a dialog opened from it, say).
// A dialog that the user's part leaves open is closed as the title bar's close box
// closes it (a dialog that refuses that is rejected), without a failure: what the test
// checks afterwards tells whether that was right.
//
// True when the dialog came and the user's part was played. The timers end with the
// call, so that nothing of it acts on a later test's dialogs.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

// How long a dialog may take to come, and the user's part to be played in it: far more
// than any of them takes, even in a sanitizer build.
inline constexpr std::chrono::milliseconds kModalDialogLimit{10000};

namespace modal_dialog {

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

inline bool Play(const std::function<void()>& open, const char* expected,
                 const std::function<bool(QWidget*)>& isExpected, const std::function<void(QWidget*)>& user,
                 std::chrono::milliseconds limit) {
  // A dialog already up (the one whose user's part calls this) is not a newcomer.
  QWidget* const before = QApplication::activeModalWidget();
  const auto newcomer = [before]() -> QWidget* {
    QWidget* w = QApplication::activeModalWidget();
    return w && w != before ? w : nullptr;
  };
  const std::string seconds = QString::number(double(limit.count()) / 1000.0).toStdString();
  bool found = false, played = false, gaveUp = false;
  QPointer<QWidget> dialog;

  // After the limit, every newcomer is closed as soon as it shows.
  QTimer closer;
  closer.setInterval(10);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* w = newcomer()) Close(w);
  });

  QTimer look;
  look.setInterval(10);
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* w = newcomer();
    if (!w || gaveUp) return;
    if (!found && isExpected(w)) {
      found = true;
      dialog = w;
      user(w);
      played = true;
      return;
    }
    if (w != dialog.data()) {
      ADD_FAILURE() << "a " << w->metaObject()->className() << " came up "
                    << (found ? "after" : "instead of") << " the " << expected << "; it was closed";
    }
    Close(w);
  });

  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [&] {
    if (played) return;
    if (found) {
      ADD_FAILURE() << "the user's part in the " << expected << " was not over after " << seconds
                    << " s; the dialogs still up were closed";
    } else {
      ADD_FAILURE() << "no " << expected << " came up within " << seconds << " s";
    }
    gaveUp = true;
    look.stop();
    if (QWidget* w = newcomer()) Close(w);
    closer.start();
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
