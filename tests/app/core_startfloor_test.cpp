// The memory the start needs, looked at before anything is loaded: which platform the
// windows will be on, and the refusal below the floor.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/TarveloApplication.h"

namespace {

bool Offscreen(std::vector<std::string> args, const char* variable) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return StartsOffscreen(static_cast<int>(args.size()), argv.data(), variable);
}

}  // namespace

TEST(StartFloor, TheFloorFollowsThePlatformQtWillLoad) {
  struct Case {
    std::vector<std::string> args;
    const char* variable;   // QT_QPA_PLATFORM; null: unset
    bool offscreen;
  };
  const Case cases[] = {
      {{"tarvelo"}, nullptr, false},                       // Qt's default: the window system
      {{"tarvelo"}, "", false},
      {{"tarvelo"}, "offscreen", true},
      {{"tarvelo"}, "offscreen:configfile=s.json", true},  // options after the name
      {{"tarvelo"}, "xcb", false},
      {{"tarvelo"}, "offscreenx", false},
      {{"tarvelo"}, "wayland;offscreen", false},            // fallbacks: the first may load
      {{"tarvelo"}, "offscreen;offscreen:a=1", true},
      {{"tarvelo", "-platform", "offscreen"}, nullptr, true},   // the argument wins
      {{"tarvelo", "--platform", "offscreen"}, "xcb", true},
      {{"tarvelo", "-platform", "xcb"}, "offscreen", false},
      {{"tarvelo", "-platform", "xcb", "-platform", "offscreen"}, nullptr, true},
      {{"tarvelo", "-platform"}, "offscreen", true},             // no name after it
      {{"tarvelo", "offscreen"}, nullptr, false},                // not an option
  };
  for (const Case& c : cases) {
    std::string trace = c.variable ? std::string("QT_QPA_PLATFORM=") + c.variable : "unset";
    for (const std::string& a : c.args) trace += " " + a;
    SCOPED_TRACE(trace);
    EXPECT_EQ(Offscreen(c.args, c.variable), c.offscreen);
  }
}

TEST(StartFloor, BelowTheFloorTheStartIsRefusedWithTheRoomAndTheNeed) {
  constexpr int64_t kMB = int64_t{1} << 20;
  for (const bool offscreen : {true, false}) {
    SCOPED_TRACE(offscreen ? "offscreen" : "window system");
    const int64_t floor = StartFloorBytes(offscreen);
    EXPECT_EQ(StartRefusal(std::numeric_limits<int64_t>::max(), offscreen), "");
    EXPECT_EQ(StartRefusal(floor, offscreen), "");
    const std::string refused = StartRefusal(floor - 1, offscreen);
    EXPECT_EQ(refused.rfind("Tarvelo cannot start: ", 0), 0u) << refused;
    EXPECT_NE(refused.find(std::to_string(floor / kMB - 1) + " MB"), std::string::npos) << refused;
    EXPECT_NE(refused.find(std::to_string(floor / kMB) + " MB"), std::string::npos) << refused;
    EXPECT_NE(StartRefusal(0, offscreen), "");
  }
  // The window system's libraries, its event thread and a screen-sized picture need more.
  EXPECT_GT(StartFloorBytes(false), StartFloorBytes(true));
}
