#pragma once
// A scan's trajectories integrated as batches on worker threads.
//
// The trajectories (in grid order) are cut into batches of consecutive trajectories.
// A batch is integrated in lockstep: all its trajectories share one time sequence, so
// the forcing sines of a step are computed once for the whole batch. Worker threads
// (std::thread: the standard library is all it takes, and the program needs nothing
// but independent jobs and a stop flag) take the batches in grid order; the owner
// takes the finished trajectories in grid order too, so that what it stores and draws
// comes in the order of a sequential scan, and it gives each back once used. Workers
// stay at most a few batches ahead of the owner, which bounds the memory in flight.
//
// A trajectory whose state leaves the finite numbers stops alone (End::NotFinite);
// RequestStop ends every trajectory at its next step (End::Stopped) with the points
// computed so far.
//
// A worker that cannot have the memory for a trajectory's next point ends that
// trajectory there (End::OutOfMemory, the points computed so far kept) and drops the
// trajectories after it in grid order. What the owner then stores, taking trajectories in
// grid order up to the first that ran out of memory, is the same whatever the number of
// workers and the size of the batches: every trajectory before that one in full (those
// before it in its own batch run to their end, as do the batches before it), that one's
// points up to the failure, and nothing after it. No batch begins after such a failure.
//
// A worker thread that the system refuses to create (a thread or memory limit) is
// simply not there: the workers that did start take every batch. When none starts, the
// owner runs the scan itself (Start() tells).
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Integrator.h"

namespace engine {

struct Initial {
  double x = 0.0, v = 0.0;
};

struct SectionPoint {
  double x = 0.0, v = 0.0;   // position folded, velocity as integrated
};

class ScanJob {
 public:
  struct Options {
    int workers = 0;            // 0: one per processor
    int batchSize = 0;          // 0: chosen from the job's size
    int64_t memoryInFlight = 0; // bytes of points the workers may hold (0: a default)
  };

  ScanJob(const Params& p, std::vector<Initial> starts, const Options& options);
  ScanJob(const Params& p, std::vector<Initial> starts) : ScanJob(p, std::move(starts), Options{}) {}
  ~ScanJob();
  ScanJob(const ScanJob&) = delete;
  ScanJob& operator=(const ScanJob&) = delete;

  // Starts the workers; returns how many the system let start (0: none, and no
  // trajectory will be computed by this job).
  int Start();
  // Every trajectory ends at its next step; batches not begun stay empty.
  void RequestStop();
  bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }

  size_t Count() const { return starts_.size(); }
  // Waits at most `milliseconds` for trajectory i to be finished; true when it is.
  bool WaitFinished(size_t i, int milliseconds);
  // A finished trajectory's points and how it ended.
  const std::vector<SectionPoint>& Points(size_t i) const { return points_[i]; }
  End EndOf(size_t i) const { return ends_[i]; }
  // Gives trajectory i's points back; the owner calls it in grid order.
  void Release(size_t i);
  // Waits for the workers to end (after RequestStop, or when every batch is done).
  void Join();

  // Section points computed so far, by all workers.
  int64_t ComputedPoints() const { return computed_.load(std::memory_order_relaxed); }
  // True when a worker could not have the memory for its points: the first trajectory
  // in grid order that found none ended as End::OutOfMemory.
  bool MemoryFailed() const { return memoryFailed_.load(); }

  int Workers() const { return workers_; }
  int BatchSize() const { return static_cast<int>(batchSize_); }
  // The processors the system reports, at least one (a report of none counts as one).
  static int Processors();
  // Tests: the count the system is taken to report (negative: the system's own).
  static void SetReportedProcessorsForTests(int n);
  // Section points a trajectory of these parameters takes (an upper bound).
  static int64_t PointsPerTrajectory(const Params& p);
  // Tests: the memory of trajectory `trajectory` (its index in the job) holds no more
  // than `points` points; its worker's next allocation fails as a refused one does.
  // A negative trajectory index turns the limit off.
  static void SetPointLimitForTests(int64_t trajectory, int64_t points);
  // Tests: the system refuses every worker thread after the first `threads` (negative:
  // no such refusal), as it does under a thread or memory limit.
  static void SetThreadLimitForTests(int threads);

 private:
  void WorkerLoop();
  void RunBatch(size_t b);
  // Records that batch b ran out of memory: no batch begins any more, and those after b
  // stop at their next step.
  void NoteOutOfMemory(size_t b);

  Params p_;
  std::vector<Initial> starts_;
  std::vector<std::vector<SectionPoint>> points_;
  std::vector<End> ends_;
  size_t batchSize_ = 1;
  size_t batches_ = 0;
  size_t window_ = 1;
  int workers_ = 1;

  std::mutex m_;
  std::condition_variable ownerCv_;    // a batch finished
  std::condition_variable workerCv_;   // the owner gave a batch back, or stop
  std::vector<uint8_t> done_;          // per batch, under m_
  size_t nextBatch_ = 0;               // under m_
  size_t releasedBatches_ = 0;         // under m_
  std::atomic<bool> stop_{false};
  std::atomic<bool> memoryFailed_{false};
  std::atomic<size_t> failedBatch_{SIZE_MAX};   // the first batch that ran out of memory
  std::atomic<int64_t> computed_{0};
  std::vector<std::thread> threads_;
  bool joined_ = false;
};

}  // namespace engine
