#include "engine/PointStore.h"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

namespace engine {

namespace {
int64_t budgetForTests = 0;

// Half the physical memory: the picture, the program and the system keep the rest,
// so that a store that reaches its budget ends the run with a message instead of
// leaving the system to end the program.
int64_t MachineBudget() {
  static const int64_t budget = [] {
    const int64_t phys = PhysicalMemory();
    if (phys <= 0) return int64_t{1} << 30;   // unknown: 1 GiB
    return phys / 2;
  }();
  return budget;
}
}  // namespace

int64_t PhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  const int64_t p = pages, s = pageSize;
  if (p > std::numeric_limits<int64_t>::max() / s) return std::numeric_limits<int64_t>::max();
  return p * s;
}

int64_t PointStore::Budget() { return budgetForTests > 0 ? budgetForTests : MachineBudget(); }

void PointStore::SetBudgetForTests(int64_t bytes) { budgetForTests = bytes > 0 ? bytes : 0; }

bool PointStore::Grow(int64_t chunk) {
  if (chunk < 1) chunk = 1;
  const int64_t maxEntries = Budget() / kBytesPerPoint;
  if (size_ > maxEntries - chunk) return false;
  const int64_t newSize = size_ + chunk;
  const int64_t have = Reserved();
  if (newSize > have) {
    // Geometric growth of the memory, within the budget.
    int64_t want = std::max<int64_t>(newSize, have + have / 2);
    want = std::min(want, maxEntries);
    try {
      std::vector<double> nx, nv;
      std::vector<uint32_t> nc;
      nx.reserve(static_cast<size_t>(want));
      nv.reserve(static_cast<size_t>(want));
      nc.reserve(static_cast<size_t>(want));
      nx.assign(x_.begin(), x_.begin() + count_);
      nv.assign(v_.begin(), v_.begin() + count_);
      nc.assign(colour_.begin(), colour_.begin() + count_);
      nx.resize(static_cast<size_t>(want));
      nv.resize(static_cast<size_t>(want));
      nc.resize(static_cast<size_t>(want));
      x_.swap(nx);
      v_.swap(nv);
      colour_.swap(nc);
    } catch (const std::bad_alloc&) {
      return false;
    } catch (const std::length_error&) {
      return false;
    }
  }
  size_ = newSize;
  return true;
}

void PointStore::Clear() {
  std::vector<double>().swap(x_);
  std::vector<double>().swap(v_);
  std::vector<uint32_t>().swap(colour_);
  count_ = 0;
  size_ = 0;
}

void PointStore::Truncate(int64_t count) {
  if (count < 0) count = 0;
  if (count < count_) count_ = count;
}

}  // namespace engine
