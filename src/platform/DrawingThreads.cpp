#include "platform/DrawingThreads.h"

#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {
// How many threads the system lets this process create now, up to `most`. A thread of
// our own that is refused is an error code; a pool thread that is refused would be a
// thread that never runs, so the pool is asked for no more than this.
int ThreadsTheSystemGives(int most) {
  std::vector<std::thread> probes;
  try {
    probes.reserve(static_cast<size_t>(most));
    for (int i = 0; i < most; ++i) probes.emplace_back([] {});
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  for (std::thread& t : probes) t.join();
  return static_cast<int>(probes.size());
}
}  // namespace

int KeepDrawingThreads() {
  QThreadPool* pool = QThreadPool::globalInstance();
  if (!pool) return 0;
  const int threads = ThreadsTheSystemGives(std::clamp(pool->maxThreadCount(), 1, kDrawingThreads));
  if (threads == 0) return 0;
  pool->setMaxThreadCount(threads);
  // Idle threads never end, so that none has to be made again later.
  pool->setExpiryTimeout(-1);
  // Every task waits until all have started, so that each runs on a thread of its own.
  struct Gate {
    QSemaphore running, release;
  };
  auto gate = std::make_shared<Gate>();
  for (int i = 0; i < threads; ++i) {
    pool->start([gate] {
      gate->running.release();
      gate->release.acquire();
    });
  }
  const bool all = gate->running.tryAcquire(threads, 10000);
  gate->release.release(threads);
  return all ? threads : 0;
}

}  // namespace platform
