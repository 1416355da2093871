// The real program's start in a process of its own, for the tests that start it under
// memory limits: the program's own entry (its memory check, the application object, the
// start and the event loop), the first parameters and scan dialogs confirmed with a click
// on OK as a person does, message boxes answered with OK. On standard output "main" as
// main() begins; when the open event reaches its last step (the first trajectory is then
// computed and drawn), one line, and the process ends:
//   started points=<stored> painted=<canvas paints since the trajectory>
//   red=<pixels of the trajectory's colour on the canvas> white=<white pixels>
//   painterwarnings=<Qt's painter warnings> main=<address space when main() began, kB>
//   run=<address space before the first trajectory, kB> peak=<largest, kB> boxes=<texts|...>
// A start the program refuses ends as the program ends it; Qt's messages and the
// program's go to standard error.
//
// Usage: start_child [configuration folder]
// Without a folder the preferences are written in a temporary one; with one, they are
// read from and written to it, as the user's own configuration folder.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Startup.h"
#include "app/TarveloApplication.h"
#include "phasespace/MW.h"
#include "test_env.h"

namespace {

// The address space in kB: "VmSize" now, "VmPeak" its largest.
long AddressSpaceKb(const char* field) {
  long kb = -1;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::atol(line + n + 1);
    std::fclose(f);
  }
  return kb;
}

long atMain = -1, beforeRun = -1;
int painterWarnings = 0;
int canvasPaints = 0;
std::string boxes;

void Messages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtDebugMsg && type != QtInfoMsg && text.contains(QStringLiteral("QPainter"))) ++painterWarnings;
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Counts the canvas's paints.
class PaintCounter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++canvasPaints;
    return false;
  }
};

// Answers the modal window in front, once it is on the screen: OK in a dialog of the
// program, OK in a message box (its text kept).
void AnswerModal() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible()) return;
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    if (!boxes.empty()) boxes += "|";
    boxes += box->text().toStdString();
    box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
  } else if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("PBOk"))) {
    ok->click();
  }
}

void Report() {
  MW* mw = MW::Existing();
  if (!mw) {
    std::puts("nowindow");
    std::fflush(stdout);
    std::_Exit(4);
  }
  // The window asked for its repaint at the end of the run: wait for it, for at most a
  // minute, far more than a busy machine needs (the test's own limit for the whole start
  // lies above that, so that a missing paint is told as such).
  canvasPaints = 0;
  QDeadlineTimer limit(60000);
  while (canvasPaints == 0 && !limit.hasExpired()) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (canvasPaints == 0) QThread::msleep(10);
  }
  const QImage shown = mw->Cnvs->grab().toImage().convertToFormat(QImage::Format_RGB32);
  long red = 0, white = 0;
  for (int y = 0; y < shown.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
    for (int x = 0; x < shown.width(); ++x) {
      if (qRed(line[x]) == 255 && qGreen(line[x]) == 0 && qBlue(line[x]) == 0) ++red;
      if (line[x] == qRgb(255, 255, 255)) ++white;
    }
  }
  std::printf("started points=%d painted=%d red=%ld white=%ld painterwarnings=%d main=%ld run=%ld "
              "peak=%ld boxes=%s\n",
              mw->NbrOfNotedPoints, canvasPaints, red, white, painterWarnings, atMain, beforeRun,
              AddressSpaceKb("VmPeak"), boxes.c_str());
  std::fflush(stdout);
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  atMain = AddressSpaceKb("VmSize");
  // Told first, so that a start that ends before it is known as the loader's.
  std::puts("main");
  std::fflush(stdout);
  QTemporaryDir runtime, config;
  PrepareTestEnvironment(runtime);
  // Preferences of its own, written where nothing else reads them, unless it is given
  // a folder to find them in.
  qputenv("XDG_CONFIG_HOME", argc > 1 ? QByteArray(argv[1]) : config.path().toLocal8Bit());
  qInstallMessageHandler(Messages);
  OpenStepObserver() = [](int step, const char*) {
    if (step == 1) {
      auto* answer = new QTimer(QApplication::instance());
      QObject::connect(answer, &QTimer::timeout, &AnswerModal);
      answer->start(20);
    }
    // Before the first trajectory: its repaint is the one looked for.
    if (step == 26 && MW::Existing()) {
      MW::Existing()->Cnvs->installEventFilter(new PaintCounter(MW::Existing()));
      beforeRun = AddressSpaceKb("VmSize");
    }
    // The last step starts the update check: the start is whole by then.
    if (step == 27) Report();
  };
  // The program takes no arguments: the folder is this harness's own.
  int programArgs = 1;
  return RunTarvelo(programArgs, argv);
}
