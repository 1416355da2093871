#pragma once
// The cooperative yield used inside long computations, and the guard that tells
// whether such a run is in progress.
#include <cstdint>

class QEvent;
class QObject;

namespace platform {

namespace detail {
extern uint32_t yieldCounter;
void YieldSlow();
}

// Cheap to call every integration step: a counter, a clock check every few thousand
// calls, and at most every ~30 ms QCoreApplication::processEvents, so paints and timers
// still run; user input is dropped or waits (see SetRunInputFilter).
inline constexpr uint32_t kYieldCallsPerCheck = 4096;

// Returns true when this call gave the scheduler its turn (any event handler but user
// input may have run); nearly every call only counts.
inline bool Yield() {
  if (++detail::yieldCounter < kYieldCallsPerCheck) return false;
  detail::YieldSlow();
  return true;
}

// For a loop that yields a fixed number of times per round: true when `n` more calls
// cannot reach the scheduler's turn, so CountYields(n) may stand for them.
inline bool YieldsFit(uint32_t n) { return detail::yieldCounter < kYieldCallsPerCheck - n; }
inline void CountYields(uint32_t n) { detail::yieldCounter += n; }

// Forces the next Yield() to process events (after a repaint request, for instance).
void YieldNow();

// The clock check of Yield() at once, without the counter: for a loop that calls it
// every so many steps of its own. Returns true when events were processed.
bool YieldPoll();

// Input during a run. Once a filter is set, the yields of a run process every event,
// and each user input event that reaches the application during them goes to the
// filter first: true drops it (it is not kept for after the run), false delivers it.
// The filter may act on what it sees (a stop key). Without a filter, user input waits
// until the run ends: yields then exclude user input events, which Qt delivers later.
using RunInputFilter = bool (*)(QObject* receiver, QEvent* event);
void SetRunInputFilter(RunInputFilter filter);
// True for the event types a user makes: keys, shortcuts, mouse, wheel, touch,
// tablet, contextual menu.
bool IsUserInput(const QEvent* event);

// True while a RunGuard is alive: a trajectory, a scan or a replay is running.
bool RunInProgress();

class RunGuard {
 public:
  RunGuard();
  ~RunGuard();
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;
};

}  // namespace platform
