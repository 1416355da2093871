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
