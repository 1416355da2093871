// The real program started twice over a preferences folder where a person keeps copies
// of the preferences beside the file: every copy stays with its content, whatever its
// name. Also, the real program started under address-space limits from 80 to 250 MB, each start in a
// process of its own bounded by a timeout, on the platform the tests run on (offscreen,
// and on an X server in the desktop stage): every start either runs whole (the first
// dialogs confirmed, the first trajectory stored and drawn, the window painted without a
// painter failure, no message) or is refused with the program's message before it makes
// its windows, or by the system's loader before the program runs at all. Never a signal,
// a hang or a window left unpainted; once a limit starts, every larger one does too.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "limits/child_process.h"
#include "test_env.h"

namespace {

constexpr uint64_t kMB = uint64_t{1} << 20;

enum class Start { Loader, Refused, Whole, Wrong };

const char* Name(Start s) {
  switch (s) {
    case Start::Loader: return "refused by the loader";
    case Start::Refused: return "refused by the program";
    case Start::Whole: return "started whole";
    default: return "wrong";
  }
}

// What one start came to; `why` says what was wrong with it.
Start Judge(const ChildRun& r, std::string& why) {
  if (r.hung) {
    why = "still running at the timeout";
    return Start::Wrong;
  }
  if (r.signal != 0) {
    why = "ended by signal " + std::to_string(r.signal);
    return Start::Wrong;
  }
  const bool reachedMain = r.text.rfind("main\n", 0) == 0;
  if (!reachedMain) {
    // Ended before main() with the loader's or a library's own words.
    if (r.exitCode != 0 && !r.text.empty()) return Start::Loader;
    why = "ended before main() without a word, status " + std::to_string(r.exitCode);
    return Start::Wrong;
  }
  const size_t refusal = r.text.find("Tarvelo cannot start: ");
  if (refusal != std::string::npos) {
    if (r.exitCode != 0 && r.exitCode != -1 && r.text.find("started ") == std::string::npos) return Start::Refused;
    why = "the message with status " + std::to_string(r.exitCode);
    return Start::Wrong;
  }
  if (r.exitCode != 0 || r.line.rfind("started ", 0) != 0) {
    why = "neither started nor refused, status " + std::to_string(r.exitCode);
    return Start::Wrong;
  }
  const auto text = [&r](const char* k) { return r.fields.count(k) ? r.fields.at(k) : std::string(); };
  const auto field = [&text](const char* k) { return std::strtol(text(k).c_str(), nullptr, 10); };
  if (field("points") != 2020) why += " points stored: " + text("points") + ";";
  if (field("painted") < 1) why += " the canvas was not painted;";
  if (field("red") <= 0) why += " no point of the trajectory on the canvas;";
  if (field("white") <= 0) why += " the canvas shows no white picture;";
  if (field("painterwarnings") != 0) why += " painter failures: " + text("painterwarnings") + ";";
  if (!text("boxes").empty()) why += " messages: " + text("boxes") + ";";
  return why.empty() ? Start::Whole : Start::Wrong;
}

}  // namespace

TEST(StartUnderMemoryLimits, EveryLimitFrom80To250MBStartsWholeOrIsRefusedWithItsMessage) {
  if (kAddressSanitizer) GTEST_SKIP() << "the address sanitizer reserves more address space than any limit here";
  std::vector<uint64_t> limits;
  for (uint64_t mb = 80; mb <= 250; mb += 5) limits.push_back(mb * kMB);
  // A few starts at once: each is short, and they share nothing but the display.
  std::vector<ChildRun> runs(limits.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < limits.size();) runs[i] = RunChild(START_CHILD, limits[i], {}, 180, true);
    });
  }
  for (std::thread& t : workers) t.join();

  const std::string platform = qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toStdString();
  uint64_t lowestWhole = 0;
  Start previous = Start::Loader;
  for (size_t i = 0; i < limits.size(); ++i) {
    const uint64_t mb = limits[i] / kMB;
    SCOPED_TRACE("address-space limit " + std::to_string(mb) + " MB, platform " + platform);
    std::string why;
    const Start s = Judge(runs[i], why);
    EXPECT_NE(s, Start::Wrong) << why << "\n" << runs[i].text;
    if (s == Start::Whole && lowestWhole == 0) lowestWhole = mb;
    // Refusals below, whole starts above: more room never does worse.
    EXPECT_GE(static_cast<int>(s), static_cast<int>(previous))
        << Name(s) << " above a limit that " << Name(previous);
    if (s != Start::Wrong) previous = s;
  }
  EXPECT_EQ(previous, Start::Whole) << "the program does not start within 250 MB of address space";
  RecordProperty("lowest_whole_start_mb", std::to_string(lowestWhole));
  std::printf("lowest limit that starts whole on %s: %llu MB\n", platform.c_str(),
              static_cast<unsigned long long>(lowestWhole));
}

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

TEST(StartBesideTheUsersFiles, KeepsEveryCopyOfThePreferencesThroughTwoStarts) {
  QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  const QString folder = config.path() + QStringLiteral("/Quorvane");
  ASSERT_TRUE(QDir().mkpath(folder));
  const auto write = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
  };
  // Preferences that keep the update check off: the start touches no network.
  const QByteArray prefs =
      "PrefsVersion\n2\nRef Length\n109.00000\nUnits\n0\nLangage\n0\nOrientation\n2\n"
      "CheckAtStart\nfalse\n0\n";
  write(folder + QStringLiteral("/MacPrefsTarvelo.txt"), prefs);
  // Copies as people name them; the last one is what a write of an earlier version left
  // when it was killed (a point and six letters), which no start can tell from a copy.
  const char* copies[] = {"MacPrefsTarvelo.txt.backup", "MacPrefsTarvelo.txt.Backup",
                          "MacPrefsTarvelo.txt.before", "MacPrefsTarvelo.txt.oldone",
                          "MacPrefsTarvelo.txt.BACKUP", "MacPrefsTarvelo.txt.prefsA",
                          "MacPrefsTarvelo.txt.saved1", "MacPrefsTarvelo.txt.orig",
                          "MacPrefsTarvelo.txt.copy2",  "MacPrefsTarvelo.txt.QxZkWp"};
  for (const char* name : copies)
    write(folder + u'/' + QString::fromLatin1(name), prefs + "# kept as " + name + "\n");
  // What a killed write of this version leaves: the program's own, removed at the start.
  const QString own = folder + QStringLiteral("/.MacPrefsTarvelo.txt.tarvelo-write-Kx7Qp2Zr");
  write(own, prefs);

  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    const ChildRun r = RunChild(START_CHILD, 0, {config.path().toStdString()}, 180, true);
    ASSERT_FALSE(r.hung) << r.text;
    ASSERT_EQ(r.exitCode, 0) << r.text;
    EXPECT_EQ(r.line.rfind("started ", 0), 0u) << r.text;
    for (const char* name : copies)
      EXPECT_EQ(ReadAll(folder + u'/' + QString::fromLatin1(name)), prefs + "# kept as " + name + "\n") << name;
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/MacPrefsTarvelo.txt")), prefs);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), qsizetype(std::size(copies)) + 1);
  }
}
