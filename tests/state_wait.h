#pragma once
// Waiting for a state a test expects: a window shown or active, a message shown, a
// timer's work done. Each wait ends as soon as the state comes; its limit only ends the
// wait for a state that never comes, so it lies far above what a busy two-core machine
// needs, the sanitizers' build included.
#include <QCoreApplication>
#include <QEvent>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

inline constexpr int kStateWaitMs = 60000;

// True once `state()` holds; events are processed meanwhile.
template <class State>
bool WaitForState(State&& state) {
  return QTest::qWaitFor(std::forward<State>(state), kStateWaitMs);
}

// The hidings of windows that the window system has not answered yet. Qt takes a window
// off the screen when the window system says it is unmapped; until then it still reports
// the window exposed, and active if it was. A window hidden and shown again at once thus
// looks on the screen from its earlier showing while the window manager has not even seen
// the new one; a test that went on from there and hid it again could catch the window
// manager half-way through taking the window back in, and openbox then leaves the
// following showing unmapped for good (seen under load: the window a direct child of the
// root, withdrawn, while Qt waits for it to be exposed). The waits below wait such a
// hiding out first, so that they see the showing the test asked for.
class HidingWatch final : public QObject {
 public:
  // The watch of the application; it must be installed before the first hiding it is to
  // see (the tests' main() does that).
  static HidingWatch& Get() {
    static HidingWatch* const watch = [] {
      auto* w = new HidingWatch(QCoreApplication::instance());
      QCoreApplication::instance()->installEventFilter(w);
      return w;
    }();
    return *watch;
  }

  // True while `window`'s last hiding has not been answered by the window system.
  bool Unanswered(const QWindow* window) const {
    return window && std::find(pending_.begin(), pending_.end(), window) != pending_.end();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Hide:
        // A window that the window system shows: its unmapping is answered by an expose
        // event that takes it off the screen.
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && !e->spontaneous())
          if (QWindow* window = w->windowHandle(); window && window->isExposed() && !Unanswered(window))
            pending_.emplace_back(window);
        break;
      case QEvent::Expose:
        if (auto* window = qobject_cast<QWindow*>(o); window && !window->isExposed()) Forget(window);
        break;
      case QEvent::PlatformSurface:
        // A window system window that goes away is never answered for.
        if (static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
          if (auto* window = qobject_cast<QWindow*>(o)) Forget(window);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  using QObject::QObject;
  void Forget(const QWindow* window) {
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [window](const QPointer<QWindow>& p) { return !p || p == window; }),
                   pending_.end());
  }
  std::vector<QPointer<QWindow>> pending_;
};

// True while `w` is on the screen for its present showing.
inline bool OnScreen(QWidget* w) {
  const QWindow* window = w->window()->windowHandle();
  return window && window->isExposed() && !HidingWatch::Get().Unanswered(window);
}

// True once the window system has answered `w`'s last hiding (at once when there was none).
inline bool WaitHidingAnswered(QWidget* w) {
  return WaitForState([w] { return !HidingWatch::Get().Unanswered(w->window()->windowHandle()); });
}

// True once `w` is on the screen (active) for the showing the test asked for, not for an
// earlier one whose hiding the window system has not answered yet.
inline bool WaitExposed(QWidget* w) {
  return WaitHidingAnswered(w) && QTest::qWaitForWindowExposed(w, kStateWaitMs);
}
inline bool WaitActive(QWidget* w) {
  return WaitExposed(w) && QTest::qWaitForWindowActive(w, kStateWaitMs);
}
