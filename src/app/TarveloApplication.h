#pragma once
// The program's application object. Errors are caught where they arise: every event
// handler of the program catches at its own edge (platform/Guard.h), so nothing is
// thrown through the event dispatch. This object gives those messages their title.
#include <QApplication>
#include <QString>
#include <cstdint>
#include <string>

class TarveloApplication : public QApplication {
  Q_OBJECT
 public:
  TarveloApplication(int& argc, char** argv);
  ~TarveloApplication() override;

  // False when the system refused the threads the drawing needs (platform/DrawingThreads.h):
  // the program must not start then.
  bool CanDraw() const { return drawingThreads_ > 0; }

  // The message of an error that ended a handler: stop icon, the error's text, the
  // localized word for warning as the title.
  static void ReportEscapedError(const QString& text);

 private:
  int drawingThreads_ = 0;
};

// The whole program, as main() runs it: the memory limits looked at first, then the
// application object, the start of Tarvelo and the event loop. Returns the exit status.
// A start that cannot be had ends with "Tarvelo cannot start: " and the reason on the
// standard error, and a non-zero status, never with a crash.
int RunTarvelo(int argc, char** argv);

// Ends a start that cannot go on: "Tarvelo cannot start: " and the reason on the standard
// error, then the process at once with a non-zero status (the application object's
// teardown would wait for threads the system refused, and a start cut short leaves
// nothing to save). Takes no memory of its own.
[[noreturn]] void TarveloCannotStart(const char* reason);
// Its words when the memory ran out.
inline constexpr const char* kStartOutOfMemory = "the system gives it too little memory.";

// The memory the start needs beyond what the process holds when main() begins: loading
// the platform's libraries and fonts, the windows, the first picture, the drawing
// threads and the first trajectory with the room the point store keeps free beside its
// points. The window system's platform needs more than the offscreen one.
int64_t StartFloorBytes(bool offscreen);

// Whether Qt will show the windows on its offscreen platform: the "-platform" argument,
// else the QT_QPA_PLATFORM variable (`platformVariable`, null when unset), names it;
// with fallbacks ("a;b") every one of them must be offscreen.
bool StartsOffscreen(int argc, char** argv, const char* platformVariable);

// The reason the program cannot start with `headroom` bytes left by its limits (see
// engine::MemoryHeadroom()), as the message says it; empty when the start fits.
std::string StartRefusal(int64_t headroom, bool offscreen);
