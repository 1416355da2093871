// The real scan (51 x 51 samples, Final time 10000) in a process of its own under
// address-space limits, from the lowest at which the program starts to 1.5 GB, each run
// bounded by a timeout: every run ends, complete or with the memory message, keeps the
// points it stored (more room never keeps fewer), and the picture can still be saved
// and printed. Never a hang, a crash or another message.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "limits/child_process.h"
#include "test_env.h"

namespace {

// The scan child under an address-space limit (0: none), for at most `seconds`.
ChildRun RunScan(uint64_t limitBytes, const std::vector<std::string>& args, int seconds) {
  return RunChild(SCAN_CHILD, limitBytes, args, seconds);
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
  const ChildRun small = RunScan(1500 * kMB, {"3", "100", "100", "-1"}, 120);
  ASSERT_FALSE(small.hung);
  ASSERT_EQ(small.exitCode, 0) << small.line;
  const uint64_t base = std::stoull(small.fields.at("peak")) * 1024;

  // The scan with no limit: every point.
  const std::vector<std::string> scan{"51", "10000", "10", "0"};
  const ChildRun whole = RunScan(0, scan, 300);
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
    const ChildRun r = RunScan(limit, args, 300);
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
