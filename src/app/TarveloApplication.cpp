#include "app/TarveloApplication.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "app/Startup.h"
#include "engine/Memory.h"
#include "engine/PointStore.h"
#include "platform/DrawingThreads.h"
#include "platform/Guard.h"
#include "platform/MsgBox.h"
#include "texts/SabirBasic.h"

TarveloApplication::TarveloApplication(int& argc, char** argv) : QApplication(argc, argv) {
  drawingThreads_ = platform::KeepDrawingThreads();
  platform::SetOutOfMemoryText([] {
    return SabirBasic::StrNotEnoughMemory.isEmpty() ? QStringLiteral("Out of memory")
                                                    : SabirBasic::StrNotEnoughMemory;
  });
  platform::SetEscapedErrorReporter(&TarveloApplication::ReportEscapedError);
}

TarveloApplication::~TarveloApplication() {
  platform::SetEscapedErrorReporter({});
  platform::SetOutOfMemoryText({});
}

void TarveloApplication::ReportEscapedError(const QString& text) {
  // Before the first language switch the texts are still empty.
  const QString warning = SabirBasic::Warning.isEmpty() ? QStringLiteral("Warning") : SabirBasic::Warning;
  platform::MsgBox(text, platform::kMsgStop, warning + QStringLiteral(" !"));
}

int64_t StartFloorBytes(bool offscreen) {
  // Measured under address-space limits: from main() to the first trajectory the address
  // space grows by 31 MB offscreen and by 54 MB on an X server (its libraries, fonts,
  // event thread and a 1280x1024 screen's pictures), and the trajectory's first points
  // need the point store's reserve free beside them (engine::PointStore::kReserveBytes).
  // So 127 and 150 MB at least; about 10 MB more for what differs between machines.
  constexpr int64_t kMB = int64_t{1} << 20;
  return (offscreen ? 40 : 64) * kMB + engine::PointStore::kReserveBytes;
}

bool StartsOffscreen(int argc, char** argv, const char* platformVariable) {
  // Qt reads "-platform name" and "--platform name"; the last one given wins.
  std::string_view chosen = platformVariable ? platformVariable : "";
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-platform" || arg == "--platform") chosen = argv[++i];
  }
  if (chosen.empty()) return false;
  // Each fallback is a plugin's name, then its options after a colon.
  size_t from = 0;
  for (;;) {
    const size_t end = std::min(chosen.find(';', from), chosen.size());
    const std::string_view one = chosen.substr(from, end - from);
    if (one.substr(0, one.find(':')) != "offscreen") return false;
    if (end == chosen.size()) return true;
    from = end + 1;
  }
}

std::string StartRefusal(int64_t headroom, bool offscreen) {
  const int64_t floor = StartFloorBytes(offscreen);
  if (headroom >= floor) return {};
  const int64_t kMB = int64_t{1} << 20;
  return "Tarvelo cannot start: its memory limits leave it " + std::to_string(headroom / kMB) +
         " MB, and it needs " + std::to_string(floor / kMB) +
         " MB to open its windows and compute its first trajectory.";
}

void TarveloCannotStart(const char* reason) {
  std::fputs("Tarvelo cannot start: ", stderr);
  std::fputs(reason, stderr);
  std::fputs("\n", stderr);
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

int RunTarvelo(int argc, char** argv) {
  engine::FitAllocatorToLimits();
  // Below the floor the libraries' own start (fonts, the window system, the painter)
  // fails on memory in ways that end the process with a signal or leave it without a
  // window; the limits are known before anything is loaded.
  const std::string refusal =
      StartRefusal(engine::MemoryHeadroom(), StartsOffscreen(argc, argv, std::getenv("QT_QPA_PLATFORM")));
  if (!refusal.empty()) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return EXIT_FAILURE;
  }
  std::unique_ptr<TarveloApplication> qapp;
  try {
    qapp = std::make_unique<TarveloApplication>(argc, argv);
  } catch (const std::bad_alloc&) {
    TarveloCannotStart(kStartOutOfMemory);
  }
  if (!qapp->CanDraw())
    TarveloCannotStart("the system gives it no thread to draw with (its memory or thread limit is too low).");
  try {
    StartTarvelo();
  } catch (const std::bad_alloc&) {
    TarveloCannotStart(kStartOutOfMemory);
  }
  return qapp->exec();
}
