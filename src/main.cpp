// The program: the QApplication, then the start of Tarvelo (the
// application object, its menu bar and handlers, the main window hidden, and the
// application's open event once the event loop runs).
#include <cstdio>
#include <cstdlib>

#include "app/Startup.h"
#include "app/TarveloApplication.h"
#include "engine/Memory.h"

int main(int argc, char** argv) {
  engine::FitAllocatorToLimits();
  TarveloApplication qapp(argc, argv);
  if (!qapp.CanDraw()) {
    std::fputs("Tarvelo cannot start: the system gives it no thread to draw with "
               "(its memory or thread limit is too low).\n", stderr);
    // Without running the application object's teardown, which would wait for the
    // threads the system refused.
    std::_Exit(EXIT_FAILURE);
  }
  StartTarvelo();
  return qapp.exec();
}
