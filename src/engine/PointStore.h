#pragma once
// The store of section points: position (folded), velocity and colour of every point
// computed since the parameters last changed, in the order computed. 20 bytes a point.
//
// Its logical size (the upper bound + 1 of the program's arrays) grows in chunks the
// caller gives; the memory under it grows geometrically, so that a long run copies
// its points a few times rather than once per chunk. The memory is bounded by a
// budget and by what the process's limits leave: a growth that would pass either fails,
// as a failed allocation does, and the points stored stay as they are.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class PointStore {
 public:
  // Number of points in use.
  int64_t Count() const { return count_; }
  // Logical size: entries 0 .. Size() - 1 exist; Count() <= Size().
  int64_t Size() const { return size_; }
  bool Full() const { return count_ >= size_; }

  double X(int64_t i) const { return x_[static_cast<size_t>(i)]; }
  double V(int64_t i) const { return v_[static_cast<size_t>(i)]; }
  uint32_t Colour(int64_t i) const { return colour_[static_cast<size_t>(i)]; }

  // Appends one point; the store must not be full.
  void Append(double x, double v, uint32_t colour) {
    const size_t i = static_cast<size_t>(count_++);
    x_[i] = x;
    v_[i] = v;
    colour_[i] = colour;
  }

  // Makes room in memory for `entries` entries at once (within the budget), so that
  // growing up to there copies nothing. False when the memory cannot be had; the
  // store is unchanged then and still usable.
  bool Reserve(int64_t entries);

  // Grows the logical size by `chunk` entries (at least one). False, and nothing
  // changed, when the memory cannot be had or the budget would be passed.
  bool Grow(int64_t chunk);
  // Empties the store and gives its memory back.
  void Clear();
  // Forgets the points from `count` on (the logical size stays).
  void Truncate(int64_t count);

  // Bytes a point takes in the store.
  static constexpr int64_t kBytesPerPoint = 2 * sizeof(double) + sizeof(uint32_t);
  // The memory budget of a store, in bytes: a share of the machine's physical memory,
  // read once. A value set for tests (bytes; 0 goes back to the machine's) wins.
  static int64_t Budget();
  static void SetBudgetForTests(int64_t bytes);
  // The bytes a new block of memory may take now: the budget, and no more than the
  // process's limits leave once a reserve is kept for everything else the program
  // does while a run goes on. Reads the process's state: called when memory is about
  // to be taken, not for every point.
  static int64_t Room();
  // Bytes kept out of reach of the points under a memory limit, for what the program
  // does beside them during and after a run: the window's drawing and messages, and
  // saving and printing the picture of what was computed, which take 49 MB more address
  // space at their peak (measured); twice that, rounded.
  static constexpr int64_t kReserveBytes = int64_t{96} << 20;
  // Capacity in memory (entries).
  int64_t Reserved() const { return capacity_; }

 private:
  bool Reallocate(int64_t capacity);

  // Left uninitialised beyond the points in use: fresh memory is touched only as
  // points arrive.
  std::unique_ptr<double[]> x_;
  std::unique_ptr<double[]> v_;
  std::unique_ptr<uint32_t[]> colour_;
  int64_t capacity_ = 0;
  int64_t count_ = 0;
  int64_t size_ = 0;
};

}  // namespace engine
