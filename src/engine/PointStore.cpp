#include "engine/PointStore.h"

#include <algorithm>
#include <limits>
#include <new>

#include "engine/Memory.h"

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

int64_t PointStore::Budget() { return budgetForTests > 0 ? budgetForTests : MachineBudget(); }

int64_t PointStore::Room() {
  const int64_t headroom = MemoryHeadroom();
  const int64_t left = headroom > kReserveBytes ? headroom - kReserveBytes : 0;
  return std::min(Budget(), left);
}

void PointStore::SetBudgetForTests(int64_t bytes) { budgetForTests = bytes > 0 ? bytes : 0; }

bool PointStore::Reallocate(int64_t capacity) {
  try {
    std::unique_ptr<double[]> nx(new double[static_cast<size_t>(capacity)]);
    std::unique_ptr<double[]> nv(new double[static_cast<size_t>(capacity)]);
    std::unique_ptr<uint32_t[]> nc(new uint32_t[static_cast<size_t>(capacity)]);
    const size_t n = static_cast<size_t>(count_);
    if (n > 0) {
      std::copy(x_.get(), x_.get() + n, nx.get());
      std::copy(v_.get(), v_.get() + n, nv.get());
      std::copy(colour_.get(), colour_.get() + n, nc.get());
    }
    x_ = std::move(nx);
    v_ = std::move(nv);
    colour_ = std::move(nc);
    capacity_ = capacity;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool PointStore::Grow(int64_t chunk) {
  if (chunk < 1) chunk = 1;
  const int64_t maxEntries = Budget() / kBytesPerPoint;
  if (size_ > maxEntries - chunk) return false;
  const int64_t newSize = size_ + chunk;
  if (newSize > capacity_) {
    // Geometric growth of the memory, within the budget and within what the limits
    // leave beside the block in use, which stays until its points are copied.
    const int64_t room = Room() / kBytesPerPoint;
    if (newSize > room) return false;
    const int64_t want = std::min(std::max<int64_t>(newSize, capacity_ + capacity_ / 2), room);
    if (!Reallocate(want)) return false;
  }
  size_ = newSize;
  return true;
}

bool PointStore::Reserve(int64_t entries) {
  if (entries <= capacity_) return true;
  const int64_t maxEntries = Room() / kBytesPerPoint;
  if (entries > maxEntries) entries = maxEntries;
  if (entries <= capacity_) return true;
  return Reallocate(entries);
}

void PointStore::Clear() {
  x_.reset();
  v_.reset();
  colour_.reset();
  capacity_ = 0;
  count_ = 0;
  size_ = 0;
}

void PointStore::Truncate(int64_t count) {
  if (count < 0) count = 0;
  if (count < count_) count_ = count;
}

}  // namespace engine
