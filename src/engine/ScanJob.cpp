#include "engine/ScanJob.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <new>
#include <system_error>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

#include "engine/Memory.h"
#include "engine/PointStore.h"

namespace engine {

namespace {
int reportedForTests = -1;
// Set before a job starts its workers, read by them.
int64_t limitedTrajectoryForTests = -1;
int64_t pointLimitForTests = 0;
int threadLimitForTests = -1;
}  // namespace

void ScanJob::SetThreadLimitForTests(int threads) { threadLimitForTests = threads; }

void ScanJob::SetReportedProcessorsForTests(int n) { reportedForTests = n; }

void ScanJob::SetPointLimitForTests(int64_t trajectory, int64_t points) {
  limitedTrajectoryForTests = trajectory;
  pointLimitForTests = points < 0 ? 0 : points;
}

int ScanJob::Processors() {
  const unsigned n = reportedForTests >= 0 ? static_cast<unsigned>(reportedForTests)
                                           : std::thread::hardware_concurrency();   // 0: unknown
  return n == 0 ? 1 : static_cast<int>(std::min(n, 1024u));
}

int64_t ScanJob::PointsPerTrajectory(const Params& p) {
  const int32_t npas = p.npas < 1 ? 1 : p.npas;
  const double period = p.h * npas;
  if (!(p.tEnd >= 0.0)) return 1;
  if (!(period > 0.0) || !std::isfinite(p.tEnd / period)) return int64_t{1} << 40;
  const double n = std::floor(p.tEnd / period) + 2.0;
  return n > 1.0e15 ? int64_t{1} << 40 : static_cast<int64_t>(n);
}

ScanJob::ScanJob(const Params& p, std::vector<Initial> starts, const Options& o)
    : p_(p), starts_(std::move(starts)) {
  const size_t n = starts_.size();
  points_.resize(n);
  ends_.assign(n, End::Stopped);
  workers_ = o.workers > 0 ? o.workers : Processors();
  if (n > 0 && static_cast<size_t>(workers_) > n) workers_ = static_cast<int>(n);
  if (workers_ < 1) workers_ = 1;

  // Memory the points in flight may take: by default an eighth of what the store may
  // take now.
  const int64_t inFlight = o.memoryInFlight > 0 ? o.memoryInFlight : PointStore::Room() / 8;
  // Under a memory limit, no more workers than the room left beside the points in
  // flight and the reserve holds: a worker that the limit would let start but not
  // allocate ends the scan early, where fewer workers complete it.
  const int64_t fit = ThreadsThatFit(PointStore::kReserveBytes + inFlight);
  if (fit < std::numeric_limits<int64_t>::max())
    workers_ = static_cast<int>(std::clamp<int64_t>(fit, 1, workers_));

  // About six batches per worker, enough for the load to even out at the end; but at
  // least eight trajectories a batch while every worker still gets one, so that the
  // shared forcing sines cost next to nothing.
  const size_t w6 = static_cast<size_t>(workers_) * 6;
  const size_t perWorker = (n + static_cast<size_t>(workers_) - 1) / static_cast<size_t>(workers_);
  size_t b = o.batchSize > 0 ? static_cast<size_t>(o.batchSize)
                             : std::max((n + w6 - 1) / w6, std::min<size_t>(8, perWorker));
  b = std::clamp<size_t>(b, 1, o.batchSize > 0 ? n + 1 : 32);

  const int64_t perTraj =
      std::max<int64_t>(1, std::min<int64_t>(PointsPerTrajectory(p_), int64_t{1} << 40)) *
      static_cast<int64_t>(sizeof(SectionPoint));
  const int64_t maxTraj = std::max<int64_t>(1, inFlight / perTraj);
  const int64_t w = workers_;
  if (static_cast<int64_t>(b) * 2 * w > maxTraj) b = static_cast<size_t>(std::max<int64_t>(1, maxTraj / (2 * w)));
  batchSize_ = std::max<size_t>(1, b);
  batches_ = (n + batchSize_ - 1) / batchSize_;
  int64_t win = std::max<int64_t>(1, maxTraj / static_cast<int64_t>(batchSize_));
  win = std::min<int64_t>(win, 3 * w);
  window_ = static_cast<size_t>(win);
  done_.assign(batches_, 0);
}

ScanJob::~ScanJob() {
  RequestStop();
  Join();
}

int ScanJob::Start() {
  if (!threads_.empty() || joined_) return static_cast<int>(threads_.size());
  const size_t w = std::min<size_t>(static_cast<size_t>(workers_), std::max<size_t>(1, batches_));
  try {
    threads_.reserve(w);
    for (size_t i = 0; i < w; ++i) {
      if (threadLimitForTests >= 0 && i >= static_cast<size_t>(threadLimitForTests))
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      threads_.emplace_back([this] { WorkerLoop(); });
    }
  } catch (const std::system_error&) {
    // The system gives no more threads: those that started do the work.
  } catch (const std::bad_alloc&) {
  }
  return static_cast<int>(threads_.size());
}

void ScanJob::RequestStop() {
  {
    std::lock_guard<std::mutex> lk(m_);
    stop_.store(true);
  }
  workerCv_.notify_all();
  ownerCv_.notify_all();
}

void ScanJob::Join() {
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
  joined_ = true;
  // Batches that no worker began are finished as they are: empty, stopped.
  std::lock_guard<std::mutex> lk(m_);
  for (uint8_t& d : done_) d = 1;
  ownerCv_.notify_all();
}

bool ScanJob::WaitFinished(size_t i, int milliseconds) {
  const size_t b = i / batchSize_;
  std::unique_lock<std::mutex> lk(m_);
  // After a stop or a failure to get memory no worker begins another batch: one not
  // begun is finished, empty.
  auto finished = [&] {
    return done_[b] != 0 || ((stop_.load() || memoryFailed_.load()) && b >= nextBatch_);
  };
  if (finished()) return true;
  if (milliseconds <= 0) return false;
  return ownerCv_.wait_for(lk, std::chrono::milliseconds(milliseconds), finished);
}

void ScanJob::Release(size_t i) {
  std::vector<SectionPoint>().swap(points_[i]);
  const size_t b = i / batchSize_;
  if (i + 1 == std::min(starts_.size(), (b + 1) * batchSize_)) {
    {
      std::lock_guard<std::mutex> lk(m_);
      releasedBatches_ = std::max(releasedBatches_, b + 1);
    }
    workerCv_.notify_all();
  }
}

void ScanJob::WorkerLoop() {
#if defined(__linux__)
  // A worker computes without pause: marked as such, it never preempts the thread
  // that keeps the window alive when that one wakes, and keeps its full share.
  sched_param batch{};
  batch.sched_priority = 0;
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
#endif
  for (;;) {
    size_t b = 0;
    {
      std::unique_lock<std::mutex> lk(m_);
      // After a failure to get memory no batch begins: one would only fail as well, and
      // the owner keeps nothing past the failed one.
      workerCv_.wait(lk, [&] {
        return stop_.load() || memoryFailed_.load() || nextBatch_ >= batches_ ||
               nextBatch_ < releasedBatches_ + window_;
      });
      if (stop_.load() || memoryFailed_.load() || nextBatch_ >= batches_) return;
      b = nextBatch_++;
    }
    RunBatch(b);
    {
      std::lock_guard<std::mutex> lk(m_);
      done_[b] = 1;
    }
    ownerCv_.notify_all();
  }
}

void ScanJob::NoteOutOfMemory(size_t b) {
  {
    std::lock_guard<std::mutex> lk(m_);
    memoryFailed_.store(true);
    if (b < failedBatch_.load()) failedBatch_.store(b);
  }
  workerCv_.notify_all();
  ownerCv_.notify_all();
}

void ScanJob::RunBatch(size_t b) {
  const size_t first = b * batchSize_;
  const size_t last = std::min(starts_.size(), first + batchSize_);
  const size_t n = last - first;
  // A trajectory (by its index in the job) that cannot have the memory for its next
  // point ends there, as End::OutOfMemory with the points it has; the trajectories after
  // it in grid order are dropped at once and their memory given back, since the owner
  // keeps nothing past it; those before it run to their end.
  const auto dropFrom = [this, last](size_t failed) {
    ends_[failed] = End::OutOfMemory;
    for (size_t j = failed + 1; j < last; ++j) {
      ends_[j] = End::Stopped;
      std::vector<SectionPoint>().swap(points_[j]);
    }
  };
  std::vector<double> X, V;
  std::vector<size_t> id;
  try {
    X.resize(n);
    V.resize(n);
    id.resize(n);
  } catch (const std::bad_alloc&) {
    dropFrom(first);
    NoteOutOfMemory(b);
    return;
  }
  const size_t limited = limitedTrajectoryForTests >= 0
                             ? static_cast<size_t>(limitedTrajectoryForTests)
                             : SIZE_MAX;
  const int64_t expected = std::min<int64_t>(PointsPerTrajectory(p_), int64_t{1} << 20);
  size_t active = n;
  for (size_t k = 0; k < n; ++k) {
    X[k] = starts_[first + k].x;
    V[k] = starts_[first + k].v;
    id[k] = first + k;
    try {
      points_[first + k].reserve(static_cast<size_t>(
          first + k == limited ? std::min(expected, pointLimitForTests) : expected));
    } catch (const std::bad_alloc&) {
      dropFrom(first + k);
      active = k;
      break;
    }
  }
  if (active < n) NoteOutOfMemory(b);
  const int32_t npas = p_.npas < 1 ? 1 : p_.npas;
  int32_t phase = 0;
  double t = 0.0;
  bool haveForcing = false;
  bool stopped = false;
  Forcing f;
  while (active > 0 && t <= p_.tEnd) {
    if (phase == 0) {
      size_t failed = SIZE_MAX;   // the first trajectory whose point found no memory
      for (size_t k = 0; k < active; ++k) {
        if (id[k] > failed) continue;
        if (!std::isfinite(X[k]) || !std::isfinite(V[k])) continue;
        std::vector<SectionPoint>& pts = points_[id[k]];
        try {
          if (id[k] == limited && static_cast<int64_t>(pts.size()) >= pointLimitForTests)
            throw std::bad_alloc();
          pts.push_back(SectionPoint{Fold(X[k]), V[k]});
        } catch (const std::bad_alloc&) {
          failed = id[k];
        }
      }
      if (failed != SIZE_MAX) {
        // Points of trajectories past the failed one, taken at this step, go with them.
        dropFrom(failed);
        NoteOutOfMemory(b);
      }
      // Out of the lockstep: the trajectories that left the finite numbers (they stop
      // alone), the one that ran out of memory and those after it.
      int64_t taken = 0;
      for (size_t k = 0; k < active;) {
        const bool notFinite = !std::isfinite(X[k]) || !std::isfinite(V[k]);
        if (notFinite && id[k] < failed) ends_[id[k]] = End::NotFinite;
        if (notFinite || id[k] >= failed) {
          --active;
          X[k] = X[active];
          V[k] = V[active];
          id[k] = id[active];
          continue;
        }
        ++taken;
        ++k;
      }
      computed_.fetch_add(taken, std::memory_order_relaxed);
      if (active == 0) break;
    }
    if (++phase == npas) phase = 0;
    // A batch after one that ran out of memory is of no use to the owner.
    if (stop_.load(std::memory_order_relaxed) || b > failedBatch_.load(std::memory_order_relaxed)) {
      stopped = true;
      break;
    }
    if (haveForcing) {
      f.Next(p_);
    } else {
      f = Forcing::At(p_, t);
      haveForcing = true;
    }
    for (size_t k = 0; k < active; ++k) Step(p_, f, X[k], V[k]);
    t = t + p_.h;
  }
  const End rest = stopped ? End::Stopped : End::Finished;
  for (size_t k = 0; k < active; ++k) ends_[id[k]] = rest;
}

}  // namespace engine
