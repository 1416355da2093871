#pragma once
// A program of the tests run in a process of its own under an address-space limit, for at
// most a given time; its output read back, its end told apart (exit status, signal, hang).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct ChildRun {
  bool hung = false;
  int exitCode = -1;    // -1: ended by a signal
  int signal = 0;
  std::string text;     // all its output
  std::string line;     // its last line of output
  std::map<std::string, std::string> fields;   // "key=value" words of the last line
};

// Runs `program` with `args` under a limit of `limitBytes` (0: none) on `resource` (the
// address space unless said otherwise), for at most `seconds`; a child still running then
// is killed and counted as hung. Its standard error is read with its output when
// `withErrors`, dropped otherwise. The benchmarks run their limited children with it too.
inline ChildRun RunChild(const std::string& program, uint64_t limitBytes,
                         const std::vector<std::string>& args, int seconds, bool withErrors = false,
                         int resource = RLIMIT_AS) {
  std::vector<std::string> all{program};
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
      if (setrlimit(resource, &lim) != 0) _exit(126);
    }
    dup2(out[1], STDOUT_FILENO);
    if (withErrors) {
      dup2(out[1], STDERR_FILENO);
    } else {
      const int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) dup2(devnull, STDERR_FILENO);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  ChildRun r;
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
      r.text.append(buf, static_cast<size_t>(n));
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
  // A busy machine may take a while to get there: the end is waited for up to the run's
  // own limit, and a minute at least.
  const auto endBy = std::max(deadline, std::chrono::steady_clock::now() + std::chrono::seconds(60));
  pid_t ended = 0;
  while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < endBy)
    usleep(50000);
  if (ended != pid) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    r.hung = true;
    return r;
  }
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  std::istringstream lines(r.text);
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
