#include "engine/Memory.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

bool arenasFitted = false;

// A small file of the system (a /proc or cgroup file), at most 64 KB of it; empty when
// it cannot be read. Plain system calls: this runs when memory is short.
std::string ReadSystemFile(const char* path) {
  std::string text;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buf[512];
  ssize_t n;
  while (text.size() < 65536 && (n = ::read(fd, buf, sizeof buf)) > 0)
    text.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// A byte count written in decimal; -1 for anything else ("max", a missing file).
int64_t ParseBytes(const std::string& text) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return -1;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || v > static_cast<unsigned long long>(std::numeric_limits<int64_t>::max())) return -1;
  return static_cast<int64_t>(v);
}

// The limit and usage files of the process's memory control group and of every group
// above it (a parent's limit binds its children too), found once: the unified
// hierarchy's memory.max / memory.current, or the older memory controller's
// memory.limit_in_bytes / memory.usage_in_bytes.
const std::vector<std::pair<std::string, std::string>>& CgroupFiles() {
  static const std::vector<std::pair<std::string, std::string>> files = [] {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string table = ReadSystemFile("/proc/self/cgroup");
    std::string v2Path, v1Path;
    size_t pos = 0;
    while (pos < table.size()) {
      size_t eol = table.find('\n', pos);
      if (eol == std::string::npos) eol = table.size();
      const std::string line = table.substr(pos, eol - pos);
      pos = eol + 1;
      const size_t c1 = line.find(':');
      const size_t c2 = c1 == std::string::npos ? c1 : line.find(':', c1 + 1);
      if (c2 == std::string::npos) continue;
      const std::string controllers = line.substr(c1 + 1, c2 - c1 - 1);
      const std::string path = line.substr(c2 + 1);
      if (line.compare(0, c1, "0") == 0 && controllers.empty()) v2Path = path;
      if (controllers == "memory" || controllers.find("memory,") == 0 ||
          controllers.find(",memory") != std::string::npos)
        v1Path = path;
    }
    // Each group from the process's own up to the top of the mounted hierarchy; where
    // the mount shows the group as its top (a namespace), the path is not under it.
    auto addLevels = [&](const std::string& root, std::string path, const char* limit,
                         const char* usage) {
      if (::access((root + path).c_str(), F_OK) != 0) path = "/";
      for (;;) {
        const std::string dir = root + (path == "/" ? std::string() : path);
        if (::access((dir + "/" + limit).c_str(), R_OK) == 0)
          out.emplace_back(dir + "/" + limit, dir + "/" + usage);
        if (path == "/" || path.empty()) break;
        const size_t slash = path.rfind('/');
        path = slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
      }
    };
    if (!v2Path.empty()) {
      addLevels("/sys/fs/cgroup", v2Path, "memory.max", "memory.current");
      addLevels("/sys/fs/cgroup/unified", v2Path, "memory.max", "memory.current");
    }
    if (!v1Path.empty())
      addLevels("/sys/fs/cgroup/memory", v1Path, "memory.limit_in_bytes", "memory.usage_in_bytes");
    return out;
  }();
  return files;
}

}  // namespace

int64_t MemoryHeadroom() {
  constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
  int64_t room = kNone;
  const auto take = [&room](int64_t limit, int64_t used) {
    if (limit < 0 || used < 0) return;
    room = std::min(room, limit > used ? limit - used : 0);
  };
  rlimit as{}, data{};
  const bool asSet = ::getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY;
  const bool dataSet = ::getrlimit(RLIMIT_DATA, &data) == 0 && data.rlim_cur != RLIM_INFINITY;
  if (asSet || dataSet) {
    // Pages: the whole address space first, the data and stack sixth.
    const std::string statm = ReadSystemFile("/proc/self/statm");
    const long page = ::sysconf(_SC_PAGE_SIZE);
    int64_t field[6] = {-1, -1, -1, -1, -1, -1};
    const char* p = statm.c_str();
    for (int i = 0; i < 6 && *p; ++i) {
      char* end = nullptr;
      field[i] = static_cast<int64_t>(std::strtoll(p, &end, 10));
      if (end == p) break;
      p = end;
    }
    const auto bytes = [page](int64_t pages) { return pages < 0 || page <= 0 ? -1 : pages * page; };
    const auto clampLimit = [](rlim_t v) {
      return v > static_cast<rlim_t>(kNone) ? kNone : static_cast<int64_t>(v);
    };
    if (asSet) take(clampLimit(as.rlim_cur), bytes(field[0]));
    if (dataSet) take(clampLimit(data.rlim_cur), bytes(field[5]));
  }
  for (const auto& [limitFile, usageFile] : CgroupFiles()) {
    const int64_t limit = ParseBytes(ReadSystemFile(limitFile.c_str()));
    // A group without a limit reports "max", or a number near the largest there is.
    if (limit < 0 || limit >= (int64_t{1} << 62)) continue;
    take(limit, ParseBytes(ReadSystemFile(usageFile.c_str())));
  }
  return room;
}

int64_t PhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  const int64_t p = pages, s = pageSize;
  if (p > std::numeric_limits<int64_t>::max() / s) return std::numeric_limits<int64_t>::max();
  return p * s;
}

void FitAllocatorToLimits() {
  rlimit as{};
  if (::getrlimit(RLIMIT_AS, &as) != 0 || as.rlim_cur == RLIM_INFINITY) return;
  arenasFitted = ::mallopt(M_ARENA_MAX, 1) == 1;
}

int64_t ThreadBytes() {
  // The stack a new thread gets (the stack limit, 8 MB by default); the arena reserves
  // 64 MB of address space.
  rlimit stack{};
  int64_t stackBytes = int64_t{8} << 20;
  if (::getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY &&
      stack.rlim_cur < (rlim_t{1} << 32))
    stackBytes = static_cast<int64_t>(stack.rlim_cur);
  return stackBytes + (arenasFitted ? 0 : int64_t{64} << 20);
}

}  // namespace engine
