// The real scan (51 x 51 samples, Final time 10000) in a process of its own under
// address-space limits, from the lowest at which the program starts to 1.5 GB, each run
// bounded by a timeout: every run ends, complete or with the memory message, keeps the
// points it stored (more room never keeps fewer), and the picture can still be saved
// and printed. Never a hang, a crash or another message.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_env.h"

namespace {

struct ChildRun {
  bool hung = false;
  int exitCode = -1;    // -1: ended by a signal
  int signal = 0;
  std::string line;     // the child's last line of output
  std::map<std::string, std::string> fields;
};

// Runs the scan child with `args` under an address-space limit (0: none), for at most
// `seconds`; a child still running then is killed and counted as hung.
ChildRun RunChild(uint64_t limitBytes, const std::vector<std::string>& args, int seconds) {
  std::vector<std::string> all{SCAN_CHILD};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) {
    close(out[0]);
    close(out[1]);
    return {};
  }
  if (pid == 0) {
    // Only calls that are safe between fork and exec.
    if (limitBytes > 0) {
      const rlimit lim{limitBytes, limitBytes};
      setrlimit(RLIMIT_AS, &lim);
    }
    dup2(out[1], STDOUT_FILENO);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  ChildRun r;
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      r.hung = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000))) > 0) {
      char buf[4096];
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;   // the child closed its output: it has ended
      text.append(buf, static_cast<size_t>(n));
    }
  }
  close(out[0]);
  int status = 0;
  if (r.hung) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return r;
  }
  // Its output is closed; the end itself follows at once, or it is a hang all the same.
  pid_t ended = 0;
  for (int i = 0; i < 100 && (ended = waitpid(pid, &status, WNOHANG)) == 0; ++i) usleep(50000);
  if (ended != pid) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    r.hung = true;
    return r;
  }
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);)
    if (!l.empty()) r.line = l;
  // "key=value" fields; the message texts come last and may hold blanks.
  const size_t boxes = r.line.find("boxes=");
  std::istringstream words(r.line.substr(0, boxes));
  for (std::string w; words >> w;) {
    const size_t eq = w.find('=');
    if (eq != std::string::npos) r.fields[w.substr(0, eq)] = w.substr(eq + 1);
  }
  if (boxes != std::string::npos) r.fields["boxes"] = r.line.substr(boxes + 6);
  return r;
}

std::vector<std::string> Messages(const std::string& boxes) {
  std::vector<std::string> all;
  std::istringstream in(boxes);
  for (std::string m; std::getline(in, m, '|');) all.push_back(m);
  return all;
}

constexpr uint64_t kMB = uint64_t{1} << 20;

}  // namespace

TEST(ScanUnderMemoryLimits, EveryRunEndsCompleteOrWithItsPointsAndTheMemoryMessage) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more address space than any limit here";
  // The program's own size: a small scan's largest address space under a limit that binds
  // nothing. The lowest limit at which the program starts lies a little above it.
  const ChildRun small = RunChild(1500 * kMB, {"3", "100", "100", "-1"}, 120);
  ASSERT_FALSE(small.hung);
  ASSERT_EQ(small.exitCode, 0) << small.line;
  const uint64_t base = std::stoull(small.fields.at("peak")) * 1024;

  // The scan with no limit: every point.
  const std::vector<std::string> scan{"51", "10000", "10", "0"};
  const ChildRun whole = RunChild(0, scan, 300);
  ASSERT_FALSE(whole.hung);
  ASSERT_EQ(whole.exitCode, 0) << whole.line;
  ASSERT_EQ(whole.fields.at("boxes"), "");
  const int64_t all = std::stoll(whole.fields.at("points"));
  ASSERT_GT(all, 13000000);

  std::vector<uint64_t> limits;
  for (uint64_t above : {60, 100, 160, 250, 400}) limits.push_back(base + above * kMB);
  limits.push_back(1500 * kMB);
  int64_t previous = 0;
  for (const uint64_t limit : limits) {
    SCOPED_TRACE("address-space limit " + std::to_string(limit / kMB) + " MB");
    QTemporaryDir folder;
    std::vector<std::string> args = scan;
    args.push_back(folder.path().toStdString());
    const ChildRun r = RunChild(limit, args, 300);
    ASSERT_FALSE(r.hung) << "the scan never ended";
    ASSERT_EQ(r.signal, 0) << "ended by signal " << r.signal;
    ASSERT_EQ(r.exitCode, 0) << r.line;
    EXPECT_EQ(r.fields.at("ok"), "1") << "the progress window's Ok stayed disabled";
    EXPECT_EQ(r.fields.at("saved"), "1") << "the picture could not be saved";
    EXPECT_EQ(r.fields.at("printed"), "1") << "the picture could not be printed";
    const int64_t points = std::stoll(r.fields.at("points"));
    const std::vector<std::string> messages = Messages(r.fields.at("boxes"));
    for (const std::string& m : messages) EXPECT_EQ(m, "Out of memory");
    if (messages.empty()) {
      EXPECT_EQ(points, all);
    } else {
      EXPECT_LT(points, all);
    }
    EXPECT_GE(points, previous) << "more room kept fewer points";
    previous = points;
  }
  EXPECT_EQ(previous, all) << "the scan does not fit in 1.5 GB of address space";
}
