// The point store: its logical size in the caller's chunks, geometric memory growth,
// values read back as written, the budget, and the room the process's limits leave:
// under an address-space or data limit (readable or not), in a memory control group
// with and without file cache; and the scan workers that room holds.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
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
#include "engine/ScanJob.h"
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

// In a child process under a limit `above` bytes over what it maps now, with its own
// mappings unreadable (as with /proc hidden): the limit still bounds the headroom, less
// what the process measures of itself, and a store grows no further than the limit.
[[noreturn]] void GrowBlind(int resource, int64_t above) {
  const int64_t used = Mapped(resource == RLIMIT_DATA);
  const rlim_t limit = static_cast<rlim_t>(used + above);
  const rlimit lim{limit, limit};
  if (setrlimit(resource, &lim) != 0) std::_Exit(2);
  engine::SetStatmPathForTests("/nonexistent/statm");
  const int64_t headroom = engine::MemoryHeadroom();
  // Bounded by the limit less what it measures of the process: near the room that is
  // really left (this process has few mappings that it cannot see).
  if (headroom >= static_cast<int64_t>(limit) || headroom < above - 8 * kMB ||
      headroom > above + 32 * kMB)
    std::_Exit(3);
  PointStore s;
  int64_t n = 0;
  while (s.Grow(100000)) {
    for (; n < s.Size(); ++n) s.Append(static_cast<double>(n), 0.0, 1);
  }
  if (n == 0 || s.X(n - 1) != static_cast<double>(n - 1)) std::_Exit(4);
  if (s.Reserved() * PointStore::kBytesPerPoint > above) std::_Exit(5);
  std::_Exit(0);
}

// Scan workers under a limit `above` bytes over what the process maps now: as many start
// as the limit holds beside the reserve and the points in flight, `expected` of the eight
// processors reported, and every trajectory then runs to its end under that limit.
[[noreturn]] void WorkersUnderLimit(int resource, int64_t above, bool fitAllocator, int expected) {
  const int64_t used = Mapped(resource == RLIMIT_DATA);
  const rlim_t limit = static_cast<rlim_t>(used + above);
  const rlimit lim{limit, limit};
  if (setrlimit(resource, &lim) != 0) std::_Exit(2);
  if (fitAllocator) engine::FitAllocatorToLimits();
  engine::ScanJob::SetReportedProcessorsForTests(8);
  std::vector<engine::Initial> starts;
  for (int i = 0; i < 48; ++i) starts.push_back({-3.0 + 0.125 * i, 0.5});
  const double h = (6.2831853 / 1.01) / 100;
  engine::ScanJob job(engine::Params::Make(1.01, 0.1, h, 2000.0 * 6.2831853, 100), starts);
  if (job.Workers() != expected) {
    std::fprintf(stderr, "workers %d, expected %d\n", job.Workers(), expected);
    std::_Exit(3);
  }
  if (job.Start() != expected) std::_Exit(4);
  for (size_t i = 0; i < job.Count(); ++i) {
    if (!job.WaitFinished(i, 60000)) std::_Exit(5);
    if (job.EndOf(i) != engine::End::Finished || job.Points(i).size() != 2020u) std::_Exit(6);
    job.Release(i);
  }
  job.Join();
  std::_Exit(job.MemoryFailed() ? 7 : 0);
}

}  // namespace

TEST(MemoryLimits, ALimitBindsWhenTheProcessCannotReadItsMappings) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer maps more than these limits";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    SCOPED_TRACE(resource == RLIMIT_AS ? "address space" : "data");
    EXPECT_EXIT(GrowBlind(resource, 300 * kMB), ::testing::ExitedWithCode(0), "");
  }
  engine::SetStatmPathForTests(nullptr);
}

// Each limit counts a thread as it takes it: the address space its stack and its memory
// arena's reservation (unless the allocator is fitted), the data limit only its stack.
TEST(MemoryLimits, AScanStartsTheWorkersItsLimitHolds) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer maps more than these limits";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    int resource;
    int64_t above;
    bool fitAllocator;
    int expected;
  };
  const Case cases[] = {
      {"data, room for all", RLIMIT_DATA, 300 * kMB, false, 8},
      {"address space, allocator fitted", RLIMIT_AS, 300 * kMB, true, 8},
      // 64 MB of arena a thread: two fit beside the reserve and the points in flight.
      {"address space, an arena a thread", RLIMIT_AS, 300 * kMB, false, 2},
      // Little more than the reserve: one worker still runs the scan.
      {"data, the reserve and little more", RLIMIT_DATA, 100 * kMB, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(WorkersUnderLimit(c.resource, c.above, c.fitAllocator, c.expected),
                ::testing::ExitedWithCode(0), "");
  }
}

namespace {

// A memory control group of its own under the process's group, where the system lets
// the tests make one (as root, on either hierarchy); empty otherwise.
struct TestGroup {
  std::string dir, limitFile, procsFile, usageFile;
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
    std::string root, limit, usage;
    if (controllers == "memory") {
      root = "/sys/fs/cgroup/memory";
      limit = "memory.limit_in_bytes";
      usage = "memory.usage_in_bytes";
    } else if (controllers.empty() && line.compare(0, 2, "0:") == 0) {
      root = "/sys/fs/cgroup";
      limit = "memory.max";
      usage = "memory.current";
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
    g = {dir, dir + "/" + limit, dir + "/cgroup.procs", dir + "/" + usage};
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
  // A group's usage moves by some pages between two readings (pages the kernel moves
  // to its inactive file list, or reclaims): within a few megabytes of the first.
  std::_Exit(s.Reserved() * PointStore::kBytesPerPoint <=
                         headroom - PointStore::kReserveBytes + 4 * kMB &&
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

namespace {

constexpr int64_t kCacheBytes = 250 * kMB;

// A folder on a disk (not in memory, where written files are no cache the kernel can
// drop) for the file cache of the test below: the test program's own; empty when that
// one is not such a folder.
std::string DiskFolder() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  std::string dir(exe, static_cast<size_t>(n));
  dir.erase(dir.rfind('/'));
  struct statfs fs{};
  constexpr long kTmpfs = 0x01021994;
  if (statfs(dir.c_str(), &fs) != 0 || fs.f_type == kTmpfs || access(dir.c_str(), W_OK) != 0) return {};
  return dir;
}

int64_t ReadBytes(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "r");
  long long v = -1;
  if (f) {
    if (std::fscanf(f, "%lld", &v) != 1) v = -1;
    std::fclose(f);
  }
  return v;
}

// In a child process moved into `g` with a limit of 400 MB: the room of a fresh group,
// then a file of 250 MB written from inside the group (its cache counted in the group's
// usage): the room stays within 5 % of the fresh one's, the scan workers fit as before,
// and a store that fills that room, every point written, lives (the kernel drops the
// cache rather than end the process).
[[noreturn]] void CacheInGroup(const TestGroup& g, const std::string& folder) {
  if (!WriteFile(g.limitFile, std::to_string(400 * kMB)) ||
      !WriteFile(g.procsFile, std::to_string(getpid())))
    std::_Exit(2);
  const int64_t fresh = PointStore::Room();
  const int64_t usedBefore = ReadBytes(g.usageFile);
  const std::string file = folder + "/tarvelo_cache_" + std::to_string(getpid());
  const int fd = open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::_Exit(3);
  const std::vector<char> block(static_cast<size_t>(kMB), 'c');
  bool written = true;
  for (int64_t done = 0; written && done < kCacheBytes; done += kMB)
    written = write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
  written = written && fsync(fd) == 0;
  close(fd);
  int code = 0;
  if (!written) {
    code = 4;
  } else if (ReadBytes(g.usageFile) - usedBefore < kCacheBytes * 3 / 4) {
    code = 5;   // the group does not count the cache: nothing to see here
  } else {
    const int64_t cached = PointStore::Room();
    engine::ScanJob::SetReportedProcessorsForTests(8);
    engine::ScanJob job(engine::Params::Make(1.01, 0.1, (6.2831853 / 1.01) / 100, 2000.0 * 6.2831853, 100),
                        std::vector<engine::Initial>(48));
    if (cached < fresh - fresh / 20 || cached > fresh + fresh / 20) {
      std::fprintf(stderr, "room %lld MB fresh, %lld MB with the cache\n",
                   static_cast<long long>(fresh / kMB), static_cast<long long>(cached / kMB));
      code = 6;
    } else if (job.Workers() != 8) {
      code = 7;
    } else {
      // One block for the whole room, then every point of it written.
      PointStore s;
      s.Reserve(cached / PointStore::kBytesPerPoint);
      int64_t n = 0;
      while (s.Grow(100000)) {
        for (; n < s.Size(); ++n) s.Append(static_cast<double>(n), 0.0, 1);
      }
      if (s.Reserved() * PointStore::kBytesPerPoint < fresh * 9 / 10 || s.X(n - 1) != static_cast<double>(n - 1))
        code = 8;
    }
  }
  unlink(file.c_str());
  std::_Exit(code);
}

}  // namespace

// The file cache of a group is no memory in use: the kernel drops it before it refuses.
TEST(MemoryLimits, AGroupsFileCacheLeavesTheRoomOfAFreshGroup) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string folder = DiskFolder();
  if (folder.empty()) GTEST_SKIP() << "no folder on a disk to make file cache in";
  const TestGroup g = MakeTestGroup();
  if (g.dir.empty()) GTEST_SKIP() << "the system lets this process make no memory control group";
  EXPECT_EXIT(CacheInGroup(g, folder), ::testing::ExitedWithCode(0), "");
  rmdir(g.dir.c_str());
}
