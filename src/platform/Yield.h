#pragma once
// The cooperative yield used inside long computations, and the guard that tells
// whether such a run is in progress.
#include <cstdint>

namespace platform {

namespace detail {
extern uint32_t yieldCounter;
void YieldSlow();
}

// Cheap to call every integration step: a counter, a clock check every few thousand
// calls, and at most every ~30 ms QCoreApplication::processEvents(ExcludeUserInputEvents),
// so paints and timers still run but user input waits until the run ends.
inline void Yield() {
  if (++detail::yieldCounter >= 4096) detail::YieldSlow();
}

// Forces the next Yield() to process events (after a repaint request, for instance).
void YieldNow();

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
