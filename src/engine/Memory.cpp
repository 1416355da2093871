#include "engine/Memory.h"

#include <fcntl.h>
#include <link.h>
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

// One memory control group's files: its limit, its usage, and its statistics with the
// name under which they give the inactive file pages of the group and those below it.
struct GroupFiles {
  std::string limit, usage, stat;
  const char* inactiveFile;
};

// The memory control group files of the process's group and of every group above it (a
// parent's limit binds its children too), found once: the unified hierarchy's
// memory.max / memory.current / memory.stat, or the older memory controller's
// memory.limit_in_bytes / memory.usage_in_bytes / memory.stat.
const std::vector<GroupFiles>& CgroupFiles() {
  static const std::vector<GroupFiles> files = [] {
    std::vector<GroupFiles> out;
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
                         const char* usage, const char* inactiveFile) {
      if (::access((root + path).c_str(), F_OK) != 0) path = "/";
      for (;;) {
        const std::string dir = root + (path == "/" ? std::string() : path);
        if (::access((dir + "/" + limit).c_str(), R_OK) == 0)
          out.push_back({dir + "/" + limit, dir + "/" + usage, dir + "/memory.stat", inactiveFile});
        if (path == "/" || path.empty()) break;
        const size_t slash = path.rfind('/');
        path = slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
      }
    };
    // The unified hierarchy's statistics count the groups below; the older one's count
    // them under the "total_" names.
    if (!v2Path.empty()) {
      addLevels("/sys/fs/cgroup", v2Path, "memory.max", "memory.current", "inactive_file");
      addLevels("/sys/fs/cgroup/unified", v2Path, "memory.max", "memory.current", "inactive_file");
    }
    if (!v1Path.empty())
      addLevels("/sys/fs/cgroup/memory", v1Path, "memory.limit_in_bytes", "memory.usage_in_bytes",
                "total_inactive_file");
    return out;
  }();
  return files;
}

// The value of `key` in a statistics file of "name value" lines; -1 when it is not there.
int64_t StatValue(const std::string& text, const char* key) {
  const size_t keyLength = std::char_traits<char>::length(key);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    if (eol - pos > keyLength && text.compare(pos, keyLength, key) == 0 && text[pos + keyLength] == ' ')
      return ParseBytes(text.substr(pos + keyLength + 1, eol - pos - keyLength - 1));
    pos = eol + 1;
  }
  return -1;
}

// What the process still measures of itself when /proc/self/statm tells nothing, as
// each limit counts it: what its programs and libraries map (for the data limit their
// writable parts only) and what its memory allocator has taken; for the address space
// at least its largest resident size. None of it sees thread stacks or other mappings,
// so the room left reads too large by them.
struct Measured {
  int64_t addressSpace = 0, data = 0;
};

Measured MeasuredUsage() {
  int64_t resident = 0;
  rusage self{};
  if (::getrusage(RUSAGE_SELF, &self) == 0 && self.ru_maxrss > 0) resident = int64_t{self.ru_maxrss} * 1024;
  Measured loaded;
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* sum) {
        Measured& m = *static_cast<Measured*>(sum);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& h = info->dlpi_phdr[i];
          if (h.p_type != PT_LOAD) continue;
          m.addressSpace += static_cast<int64_t>(h.p_memsz);
          if (h.p_flags & PF_W) m.data += static_cast<int64_t>(h.p_memsz);
        }
        return 0;
      },
      &loaded);
  const struct mallinfo2 heap = ::mallinfo2();
  const int64_t allocated = static_cast<int64_t>(heap.arena + heap.hblkhd);
  return {std::max(resident, loaded.addressSpace + allocated), loaded.data + allocated};
}

const char* statmPath = "/proc/self/statm";

// What each limit leaves: the address-space limit, the data limit, and the control
// groups' limits (the least of them). INT64_MAX for a limit that is not set.
struct Rooms {
  int64_t addressSpace = std::numeric_limits<int64_t>::max();
  int64_t data = std::numeric_limits<int64_t>::max();
  int64_t group = std::numeric_limits<int64_t>::max();
};

Rooms ReadRooms() {
  constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
  Rooms rooms;
  const auto take = [](int64_t& room, int64_t limit, int64_t used) {
    if (limit < 0 || used < 0) return;
    room = std::min(room, limit > used ? limit - used : 0);
  };
  rlimit as{}, data{};
  const bool asSet = ::getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY;
  const bool dataSet = ::getrlimit(RLIMIT_DATA, &data) == 0 && data.rlim_cur != RLIM_INFINITY;
  if (asSet || dataSet) {
    // Pages: the whole address space first, the data and stack sixth.
    const std::string statm = ReadSystemFile(statmPath);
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
    // A set limit binds however little the process can read of itself: then it counts
    // what it can still measure.
    int64_t asUsed = bytes(field[0]), dataUsed = bytes(field[5]);
    if (asUsed < 0 || dataUsed < 0) {
      const Measured measured = MeasuredUsage();
      if (asUsed < 0) asUsed = measured.addressSpace;
      if (dataUsed < 0) dataUsed = measured.data;
    }
    const auto clampLimit = [](rlim_t v) {
      return v > static_cast<rlim_t>(kNone) ? kNone : static_cast<int64_t>(v);
    };
    if (asSet) take(rooms.addressSpace, clampLimit(as.rlim_cur), asUsed);
    if (dataSet) take(rooms.data, clampLimit(data.rlim_cur), dataUsed);
  }
  for (const GroupFiles& g : CgroupFiles()) {
    const int64_t limit = ParseBytes(ReadSystemFile(g.limit.c_str()));
    // A group without a limit reports "max", or a number near the largest there is.
    if (limit < 0 || limit >= (int64_t{1} << 62)) continue;
    int64_t used = ParseBytes(ReadSystemFile(g.usage.c_str()));
    // The usage counts the file cache of the group; the kernel reclaims its inactive
    // part before it refuses memory, as it does for a fresh group, so it does not count.
    const int64_t inactiveFile = StatValue(ReadSystemFile(g.stat.c_str()), g.inactiveFile);
    if (used > 0 && inactiveFile > 0) used = std::max<int64_t>(0, used - inactiveFile);
    take(rooms.group, limit, used);
  }
  return rooms;
}

// The stack a new thread gets: the stack limit, 8 MB by default.
int64_t StackBytes() {
  rlimit stack{};
  int64_t stackBytes = int64_t{8} << 20;
  if (::getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY &&
      stack.rlim_cur < (rlim_t{1} << 32))
    stackBytes = static_cast<int64_t>(stack.rlim_cur);
  return stackBytes;
}

}  // namespace

void SetStatmPathForTests(const char* path) { statmPath = path ? path : "/proc/self/statm"; }

int64_t MemoryHeadroom() {
  const Rooms r = ReadRooms();
  return std::min({r.addressSpace, r.data, r.group});
}

int64_t ThreadsThatFit(int64_t kept) {
  constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
  const Rooms r = ReadRooms();
  const int64_t stack = std::max<int64_t>(1, StackBytes());
  // Each limit counts a thread in its own way: the address space takes the whole stack
  // and the memory arena's reservation (64 MB, unless the allocator was fitted); the
  // data limit the stack (a private writable mapping) but not the reservation, which is
  // mapped without access until the thread writes into it; a control group only the
  // pages the thread touches, counted here as the whole stack.
  const auto fit = [kept](int64_t room, int64_t each) {
    if (room == kNone) return kNone;
    return room > kept ? (room - kept) / each : 0;
  };
  return std::min({fit(r.addressSpace, stack + (arenasFitted ? 0 : int64_t{64} << 20)),
                   fit(r.data, stack), fit(r.group, stack)});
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

}  // namespace engine
