#pragma once
// Waiting for a state a test expects: a window shown or active, a message shown, a
// timer's work done. Each wait ends as soon as the state comes; its limit only ends the
// wait for a state that never comes, so it lies far above what a busy two-core machine
// needs, the sanitizers' build included.
#include <QTest>
#include <QWidget>
#include <utility>

inline constexpr int kStateWaitMs = 60000;

// True once `state()` holds; events are processed meanwhile.
template <class State>
bool WaitForState(State&& state) {
  return QTest::qWaitFor(std::forward<State>(state), kStateWaitMs);
}

inline bool WaitActive(QWidget* w) { return QTest::qWaitForWindowActive(w, kStateWaitMs); }
inline bool WaitExposed(QWidget* w) { return QTest::qWaitForWindowExposed(w, kStateWaitMs); }
