// The program: the QApplication, then the start of Tarvelo (the
// application object, its menu bar and handlers, the main window hidden, and the
// application's open event once the event loop runs).
#include "app/Startup.h"
#include "app/TarveloApplication.h"

int main(int argc, char** argv) {
  TarveloApplication qapp(argc, argv);
  StartTarvelo();
  return qapp.exec();
}
