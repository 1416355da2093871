// The program: its memory limits looked at, then the QApplication and the start of
// Tarvelo (the application object, its menu bar and handlers, the main window hidden, and
// the application's open event once the event loop runs).
#include "app/TarveloApplication.h"

int main(int argc, char** argv) { return RunTarvelo(argc, argv); }
