// The point store: its logical size in the caller's chunks, geometric memory growth,
// values read back as written, the budget, and the room the process's limits leave.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Memory.h"
#include "engine/PointStore.h"
#include "test_env.h"

using engine::PointStore;

TEST(PointStore, TwentyBytesAPoint) { EXPECT_LE(PointStore::kBytesPerPoint, 20); }

TEST(PointStore, GrowsInChunksOverGeometricMemory) {
  PointStore s;
  EXPECT_EQ(s.Size(), 0);
  EXPECT_TRUE(s.Full());
  int growths = 0;
  int64_t lastReserved = 0;
  for (int64_t i = 0; i < 100'000; ++i) {
    if (s.Full()) {
      ASSERT_TRUE(s.Grow(100));
      ++growths;
      ASSERT_EQ(s.Size() % 100, 0);
      if (s.Reserved() != lastReserved) lastReserved = s.Reserved();
    }
    s.Append(i * 0.5, -i * 0.25, static_cast<uint32_t>(i & 0xFFFFFF));
  }
  EXPECT_EQ(s.Count(), 100'000);
  EXPECT_EQ(s.Size(), 100'000);
  EXPECT_EQ(growths, 1000);
  EXPECT_LT(s.Reserved(), 2 * 100'000);
  for (int64_t i = 0; i < s.Count(); i += 997) {
    ASSERT_EQ(s.X(i), i * 0.5);
    ASSERT_EQ(s.V(i), -i * 0.25);
    ASSERT_EQ(s.Colour(i), static_cast<uint32_t>(i & 0xFFFFFF));
  }
  // Room made at once keeps the points and later growth copies nothing.
  ASSERT_TRUE(s.Reserve(500'000));
  EXPECT_EQ(s.Reserved(), 500'000);
  EXPECT_EQ(s.X(99'999), 99'999 * 0.5);
  EXPECT_EQ(s.Size(), 100'000);
  s.Truncate(10);
  EXPECT_EQ(s.Count(), 10);
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Reserved(), 0);
}

TEST(PointStore, BudgetRefusesAGrowthAndKeepsThePoints) {
  PointStore::SetBudgetForTests(1000 * PointStore::kBytesPerPoint);
  PointStore s;
  ASSERT_TRUE(s.Grow(600));
  for (int i = 0; i < 600; ++i) s.Append(i, i, 1);
  EXPECT_FALSE(s.Grow(600));   // 1200 entries would pass the budget
  EXPECT_EQ(s.Size(), 600);
  EXPECT_EQ(s.Count(), 600);
  EXPECT_EQ(s.X(599), 599.0);
  EXPECT_TRUE(s.Grow(400));    // exactly the budget
  EXPECT_LE(s.Reserved(), 1000);
  PointStore::SetBudgetForTests(0);
  EXPECT_GT(PointStore::Budget(), 1000 * PointStore::kBytesPerPoint);
  EXPECT_GT(engine::PhysicalMemory(), 0);
}

namespace {

constexpr int64_t kMB = int64_t{1} << 20;

// What the process maps now, in bytes: its whole address space, or (`data`) what its
// data limit counts.
int64_t Mapped(bool data = false) {
  FILE* f = std::fopen("/proc/self/statm", "r");
  long v[6] = {};
  if (f) {
    if (std::fscanf(f, "%ld %ld %ld %ld %ld %ld", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
      v[0] = v[5] = 0;
    std::fclose(f);
  }
  return static_cast<int64_t>(data ? v[5] : v[0]) * sysconf(_SC_PAGE_SIZE);
}

// In a child process under a limit `above` bytes over what it maps now: what the
// headroom reads, and how far a store then grows. Exits 0 when both are as they must be.
[[noreturn]] void GrowUnderLimit(int resource, int64_t above) {
  const int64_t used = Mapped(resource == RLIMIT_DATA);
  const rlim_t limit = static_cast<rlim_t>(used + above);
  const rlimit lim{limit, limit};
  if (setrlimit(resource, &lim) != 0) std::_Exit(2);
  const int64_t headroom = engine::MemoryHeadroom();
  // The limit less what it counts of the mapping.
  if (headroom > above || headroom < above - 8 * kMB) std::_Exit(3);
  if (PointStore::Room() != std::max<int64_t>(0, headroom - PointStore::kReserveBytes)) std::_Exit(4);
  // A store grows in chunks until the limit's room is reached; it never takes the
  // reserve, and its points stay.
  PointStore s;
  int64_t n = 0;
  while (s.Grow(100000)) {
    for (; n < s.Size(); ++n) s.Append(static_cast<double>(n), 0.0, 1);
  }
  if (s.Count() != n || s.X(n - 1) != static_cast<double>(n - 1)) std::_Exit(5);
  if (s.Reserved() * PointStore::kBytesPerPoint > headroom - PointStore::kReserveBytes) std::_Exit(6);
  // It got most of what the room allows beside its own copy while growing.
  if (s.Reserved() * PointStore::kBytesPerPoint < (headroom - PointStore::kReserveBytes) / 4) std::_Exit(7);
  // What is left still serves the rest of the program.
  std::vector<char> rest(static_cast<size_t>(PointStore::kReserveBytes / 2), 1);
  std::_Exit(rest.back() == 1 ? 0 : 8);
}

[[noreturn]] void NothingBelowTheReserve() {
  const rlim_t limit = static_cast<rlim_t>(Mapped() + 50 * kMB);
  const rlimit lim{limit, limit};
  if (setrlimit(RLIMIT_AS, &lim) != 0) std::_Exit(2);
  PointStore s;
  std::_Exit(!s.Grow(1) && s.Size() == 0 && PointStore::Room() == 0 ? 0 : 1);
}

}  // namespace

// The store's room follows the process's own limits, not only the machine's memory.
TEST(MemoryLimits, TheStoreGrowsToTheRoomTheLimitLeaves) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer maps more than these limits";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_GT(engine::MemoryHeadroom(), 0);
  EXPECT_EXIT(GrowUnderLimit(RLIMIT_AS, 400 * kMB), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(GrowUnderLimit(RLIMIT_DATA, 400 * kMB), ::testing::ExitedWithCode(0), "");
  // Below the reserve the store takes nothing, and says so.
  EXPECT_EXIT(NothingBelowTheReserve(), ::testing::ExitedWithCode(0), "");
}

namespace {

// A memory control group of its own under the process's group, where the system lets
// the tests make one (as root, on either hierarchy); empty otherwise.
struct TestGroup {
  std::string dir, limitFile, procsFile;
};

TestGroup MakeTestGroup() {
  std::string table;
  if (FILE* f = std::fopen("/proc/self/cgroup", "r")) {
    char line[1024];
    while (std::fgets(line, sizeof line, f)) table += line;
    std::fclose(f);
  }
  TestGroup g;
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);) {
    const size_t c1 = line.find(':'), c2 = line.find(':', c1 + 1);
    if (c2 == std::string::npos) continue;
    const std::string controllers = line.substr(c1 + 1, c2 - c1 - 1), path = line.substr(c2 + 1);
    std::string root, limit;
    if (controllers == "memory") {
      root = "/sys/fs/cgroup/memory";
      limit = "memory.limit_in_bytes";
    } else if (controllers.empty() && line.compare(0, 2, "0:") == 0) {
      root = "/sys/fs/cgroup";
      limit = "memory.max";
    } else {
      continue;
    }
    // One name for the test and the child process that runs its check (a new run of
    // this program, whose parent is the test).
    const pid_t test = GTEST_FLAG_GET(internal_run_death_test).empty() ? getpid() : getppid();
    const std::string dir = root + (path == "/" ? "" : path) + "/tarvelo_test_" + std::to_string(test);
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) continue;
    if (access((dir + "/" + limit).c_str(), W_OK) != 0) {
      rmdir(dir.c_str());
      continue;
    }
    g = {dir, dir + "/" + limit, dir + "/cgroup.procs"};
    break;
  }
  return g;
}

bool WriteFile(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  const bool ok = std::fputs(text.c_str(), f) >= 0;
  return std::fclose(f) == 0 && ok;
}

// In a child process moved into `g` with a limit of 400 MB: the headroom reads the
// group's limit less its usage, and a store grows within it.
[[noreturn]] void GrowInGroup(const TestGroup& g) {
  if (!WriteFile(g.limitFile, std::to_string(400 * kMB)) ||
      !WriteFile(g.procsFile, std::to_string(getpid())))
    std::_Exit(2);
  const int64_t headroom = engine::MemoryHeadroom();
  if (headroom > 400 * kMB || headroom < 300 * kMB) std::_Exit(3);
  PointStore s;
  while (s.Grow(100000)) {
  }
  std::_Exit(s.Reserved() * PointStore::kBytesPerPoint <= headroom - PointStore::kReserveBytes &&
                     s.Size() > 0
                 ? 0
                 : 4);
}

}  // namespace

TEST(MemoryLimits, TheStoreGrowsWithinItsControlGroupsLimit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const TestGroup g = MakeTestGroup();
  if (g.dir.empty()) GTEST_SKIP() << "the system lets this process make no memory control group";
  EXPECT_EXIT(GrowInGroup(g), ::testing::ExitedWithCode(0), "");
  rmdir(g.dir.c_str());
}
