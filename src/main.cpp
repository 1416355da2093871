// The program: the application object, its menu bar and handlers, the main window
// (hidden), then the application's open event once the event loop runs.
#include <QApplication>
#include <QTimer>

#include "app/App.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tarvelo"));
  _Startup();
  InstallQuitQuestion();
  QTimer::singleShot(0, [] { RunGuarded("Tarvelo", [] { App::Get()->Event_Open(); }); });
  return qapp.exec();
}
