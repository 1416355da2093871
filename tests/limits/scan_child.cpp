// One scan of the real program, in a process of its own, for the tests that run it under
// memory limits: the program's application object (with the drawing threads it starts),
// the main window with its progress window, the first trajectory, then the scan of the
// given grid; then, when a folder is given, the picture saved as a JPEG file and printed
// into a PDF file there, as the user keeps what was computed. Every message box is the
// real one, shown and answered with OK. On standard output, one line:
//   points=<stored> trajectories=<count> ok=<progress window's Ok enabled>
//   saved=<JPEG written> printed=<PDF written> peak=<largest address space, kB>
//   left=<MB the limits left once the scan ended; -1: no limit>
//   boxes=<texts|...>
// or "nostart" when the program refuses to start (no thread to draw with).
//
// Usage: scan_child <samples> <final time> <steps a period> [workers [folder]]
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/App.h"
#include "app/TarveloApplication.h"
#include "engine/Memory.h"
#include "engine/PointStore.h"
#include "geometry/Math.h"
#include "phasespace/MW.h"
#include "phasespace/Monitor.h"
#include "platform/Seams.h"
#include "app/pdf_page_setup.h"
#include "test_env.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const int samples = std::atoi(argv[1]);
  const double tmax = std::atof(argv[2]);
  const int npas = std::atoi(argv[3]);
  const int workers = argc > 4 ? std::atoi(argv[4]) : 0;
  const QString folder = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
  engine::FitAllocatorToLimits();
  QTemporaryDir runtime;
  PrepareTestEnvironment(runtime);
  int qtArgc = 1;
  TarveloApplication app(qtArgc, argv);
  if (!app.CanDraw()) {
    std::puts("nostart");
    std::fflush(stdout);
    std::_Exit(3);
  }
  std::string boxes;
  // Answers every message box as a person would, once it is on the screen.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      if (!box->isVisible()) return;
      if (!boxes.empty()) boxes += "|";
      boxes += box->text().toStdString();
      box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
    }
  });
  answer.start(20);

  SabirBasic::Langage = 0;
  SabirBasic::SetLangage();
  SabirTarvelo::SetParamsLangage();
  App* a = App::Get();
  a->SetSimulationDefaults();
  a->PrinterExist = false;
  a->NPas = npas;
  a->Pas = (6.2831853 / a->Omega) / a->NPas;
  a->TMax = tmax;
  a->NSamples = samples;
  Math::xn.assign(2, 0.0);
  Math::xm.assign(2, 0.0);
  Math::x.assign(2, 0.0);
  Math::xx.assign(2, 0.0);
  MW::ScanWorkers = workers;
  MW* mw = MW::Get();
  mw->show();
  a->ParamsChanged = true;
  mw->DoFirstScan();
  mw->DoScanAction();
  const int points = mw->NbrOfNotedPoints;
  const int64_t headroom = engine::MemoryHeadroom();
  bool saved = false, printed = false;
  if (!folder.isEmpty()) {
    const QString jpeg = QDir(folder).filePath(QStringLiteral("picture.jpg"));
    const QString pdf = QDir(folder).filePath(QStringLiteral("picture.pdf"));
    platform::hooks().saveFile = [jpeg](const QString&, const QString&, const QString&) { return jpeg; };
    platform::hooks().printDialog = [](QPrintDialog*) { return int(QDialog::Accepted); };
    a->PtrSp = MakePdfPageSetup(pdf);
    a->PrinterExist = true;
    a->DoSavePicture();
    a->DoPrint();
    saved = QFileInfo(jpeg).size() > 0;
    printed = QFileInfo(pdf).size() > 0;
  }
  // The address space at its largest, for the measurements.
  long peakKb = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "VmPeak: %ld", &peakKb) == 1) break;
    std::fclose(f);
  }
  std::printf("points=%d trajectories=%d ok=%d saved=%d printed=%d peak=%ld left=%lld boxes=%s\n",
              points, mw->NbrTrajectoires, Monitor::Get()->PBOk->isEnabled() ? 1 : 0, saved ? 1 : 0,
              printed ? 1 : 0, peakKb,
              static_cast<long long>(headroom == INT64_MAX ? -1 : headroom >> 20), boxes.c_str());
  std::fflush(stdout);
  // Out without the teardown: the process ends here, as the measurement is all it is for.
  std::_Exit(0);
}
