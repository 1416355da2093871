// Start-up and quitting.
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <exception>
#include <new>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/MenuAccessors.h"
#include "app/Startup.h"
#include "app/TarveloApplication.h"
#include "geometry/Math.h"
#include "numfields/ContainerNumEdit.h"
#include "numfields/PrefsDlg.h"
#include "phasespace/MW.h"
#include "platform/Guard.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "platform/Yield.h"
#include "recents/OpenRecentModule_200.h"
#include "texts/AutoLangModule.h"
#include "texts/SabirBasic.h"
#include "update/SparkleModule.h"

namespace {

// The user's preferences folder: the platform's configuration folder, which a fresh
// account may not have yet.
QString UserPreferencesFolder() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  QDir().mkpath(dir);
  return dir;
}

// The height of the main window's menu bar; the window's sizes below are those of its
// content, under the bar.
int MenuBarHeight(MW* mw) {
  QMenuBar* bar = mw->menuBar();
  return bar ? bar->sizeHint().height() : 0;
}

}  // namespace

int _Startup() {
  _NewAppInstance();
  _ApplicationAddMenuHandlers();
  InstallHelpKey();
  _MakeDefaultView();
  return 0;
}

void _MakeDefaultView() { MW::Get(); }

void RunGuarded(const char* what, void (*event)()) {
  try {
    event();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    try {
      platform::MsgBox(platform::EscapedErrorText(error), platform::kMsgStop, QString::fromUtf8(what));
    } catch (...) {
      // Not even the message could be shown, memory being gone most often: the start
      // cannot go on, and an error leaving here would end the program inside the event
      // dispatch. Said without taking memory.
      try {
        std::rethrow_exception(error);
      } catch (const std::bad_alloc&) {
        TarveloCannotStart(kStartOutOfMemory);
      } catch (const std::exception& e) {
        TarveloCannotStart(e.what());
      } catch (...) {
        TarveloCannotStart("Unexpected error");
      }
    }
  }
}

namespace {

// Puts the quit question in front of the main window's close. Closing the main window
// quits the program, as the quit command does: the other windows (the progress window,
// shown for a while after every run and without a close button of its own) would
// otherwise keep the program running with no main window.
class QuitQuestion : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Only a whole main window is looked at: a window being destroyed is sent a close
    // event from its base class's destructor, when it is no longer a main window.
    if (e->type() != QEvent::Close) return false;
    MW* mw = qobject_cast<MW*>(watched);
    if (mw && mw == MW::Existing() && !QuitConfirmed()) {
      // A running computation keeps its window: the window itself refuses the close.
      if (platform::RunInProgress()) return false;
      if (App::Get()->Event_CancelClose()) {
        e->ignore();
        return true;
      }
      QuitConfirmed() = true;
      QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }
    return false;
  }
};

}  // namespace

bool& QuitConfirmed() {
  static bool confirmed = false;
  return confirmed;
}

void InstallQuitQuestion() {
  static QuitQuestion* filter = nullptr;
  if (filter || !QCoreApplication::instance()) return;
  filter = new QuitQuestion(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

std::function<void(int step, const char* what)>& OpenStepObserver() {
  static std::function<void(int, const char*)> observer;
  return observer;
}

void StartTarvelo() {
  QCoreApplication::setApplicationName(QStringLiteral("Tarvelo"));
  _Startup();
  InstallQuitQuestion();
  // The open event comes once the event loop runs, as the first thing it serves.
  QTimer::singleShot(0, [] { RunGuarded("Tarvelo", [] { App::Get()->Event_Open(); }); });
}

void App::Event_Open() {
  const auto step = [](int n, const char* what) {
    if (const auto& observe = OpenStepObserver()) observe(n, what);
  };
  // The title, applied once the language and the network are known.
  step(1, "title");
  const QString title = QStringLiteral("Tarvelo  Version ") + LongVersion();
  step(2, "show");
  MW* mw = MW::Get();
  mw->setVisible(true);
  step(3, "recents");
  OpenRecentModule_200::InitRecents();
  // The preferences dialog without its screen calibration.
  step(4, "prefs dialog");
  SabirBasic::PaperScaling = false;
  PrefsDlg* prefs = PrefsDlg::Get();
  prefs->GBScaling->setVisible(SabirBasic::PaperScaling);
  prefs->NEditA->setVisible(SabirBasic::PaperScaling);
  prefs->RBInch->setVisible(SabirBasic::PaperScaling);
  prefs->RBmm->setVisible(SabirBasic::PaperScaling);
  prefs->Line1->setVisible(SabirBasic::PaperScaling);
  if (!SabirBasic::PaperScaling) {
    prefs->PBOk->move(prefs->PBOk->x(), 155);
    prefs->PBCancel->move(prefs->PBCancel->x(), prefs->PBOk->y());
    prefs->SetHeight(prefs->PBOk->y() + prefs->PBOk->height() + 20);
  }
  // Placement from the available area of the main screen: the top 20 pixels below the
  // area's top, the left edge as many pixels right of the area's left edge as the top
  // lies below the screen's own top, so that on the usual screen the window keeps the
  // same small margin on both sides, clear of the menu bar and of the screen's edge.
  step(5, "placement");
  const QRect avail = platform::ScreenAvailableArea();
  const int top = avail.top() + 20;
  const int left = avail.left() + top;
  const int height = avail.height() - 50;
  const int width = avail.width() - 100;
  mw->setFixedSize(width, height + MenuBarHeight(mw));   // the user cannot resize it
  mw->setGeometry(left, top, width, height + MenuBarHeight(mw));
  // Canvas and status line.
  step(6, "canvas");
  mw->Cnvs->resize(width - 40, height - mw->Cnvs->y() - 20);
  mw->STMousePos->move(mw->STMousePos->x(), mw->Cnvs->y() + mw->Cnvs->height());
  // Where the preferences live.
  step(7, "prefs location");
  PreferencesFileName = QStringLiteral("MacPrefsTarvelo.txt");
  PrefsFolder = platform::FolderItem(UserPreferencesFolder()).Child(QStringLiteral("Quorvane"));
  if (!PrefsFolder.Exists()) PrefsFolder.CreateAsFolder();
  PrefFile = QDir(PrefsFolder.AbsolutePath()).filePath(PreferencesFileName);
  // Defaults, language, then the file.
  step(8, "prefs and language");
  PrefVersion = 2;
  DefaultLength = 109.0;
  Longueur = DefaultLength;
  Unit = 0;
  Orientation = 2;
  SabirBasic::Langage = 1;
  SabirBasic::Langage = AutoLangModule::GetAutomaticLangage();
  SabirBasic::SetLangage();
  SparkleModule::CheckAtStart = true;
  ReadPreferences();
  Scale = Longueur / 500.0;
  SabirBasic::SetLangage();
  step(9, "printer");
  DefaultPrinter();
  // The printable area in screen pixels.
  step(10, "virtual paper");
  VirtualPaperHeightInit_InPixels = platform::ToInt32(double(PrintableHeightInPixels) / 72.0 * 25.4 / Scale);
  VirtualPaperWidthInit_InPixels = platform::ToInt32(double(PrintableWidthInPixels) / 72.0 * 25.4 / Scale);
  step(11, "network");
  GetNetworkInterface();
  step(12, "window title");
  mw->setWindowTitle(title);
  // Simulation defaults (never read from the preferences file).
  step(13, "simulation defaults");
  SetSimulationDefaults();
  // Enabled again by the two exchanges below.
  step(14, "scan buttons off");
  mw->PBScan->setEnabled(false);
  mw->PBScanParams->setEnabled(false);
  step(15, "integration vectors");
  Math::x.resize(2);
  Math::xx.resize(2);
  Math::xm.resize(2);
  Math::xn.resize(2);
  step(16, "scale");
  mw->InitScale();
  // Shown again by the main window after each computation.
  step(17, "print and save items off");
  MenuPrint()->SetVisible(false);
  MenuSavePict()->SetVisible(false);
  // The information line beside the buttons.
  step(18, "information line");
  mw->STError->move(mw->PBScanParams->x() + mw->PBScanParams->width() + 5, mw->STError->y());
  mw->STError->resize(width - 5 - mw->STError->x(), mw->STError->height());
  step(19, "page setup item");
  FilePrtOptions()->SetVisible(PrinterExist);
  // The off-screen picture at the canvas's size, with the labels' font.
  step(20, "picture");
  mw->NewPicture(mw->Cnvs->width(), mw->Cnvs->height());
  step(21, "clear");
  mw->Clear();
  mw->update();
  step(22, "picture file name");
  CurrentPictureFileName = SabirBasic::StrUntitled;
  step(23, "redraw items off");
  MenuRedraw()->SetVisible(false);
  MenuBackOriginal()->SetVisible(false);
  // The first dialogs show without their Cancel buttons.
  step(24, "parameters dialog");
  AskParams();
  step(25, "scan dialog");
  AskScan();
  // The first trajectory.
  step(26, "first trajectory");
  ParamsChanged = true;
  mw->DoFirstScan();
  step(27, "update checker");
  SparkleModule::InitSparkle();
}

// Asked when the user quits: true cancels quitting. Nothing is saved on Yes: the
// program keeps no document of its own.
bool App::Event_CancelClose() {
  bool cancel = false;
  if (SomeThingHasChanged) {
    const int answer = platform::MsgBox(SabirBasic::LastWarningBeforeLiving, platform::kMsgYesNoCancel,
                                        SabirBasic::Warning + QStringLiteral("!"));
    if (answer == SabirBasic::YesPressed) {
      SomeThingHasChanged = false;
    } else if (answer == SabirBasic::CancelPressed) {
      cancel = true;
    }
  }
  UpdateMenus();
  return cancel;
}

void App::SetSimulationDefaults() {
  SomeThingHasChanged = false;
  Omega = 1.01;
  Epsilon = 0.1;
  NPas = 100;
  Pas = (6.2831853 / Omega) / 100.0;
  Position = 1.0;
  Vitesse = 0.0;
  TMax = 2000.0;
  XMax = 3.14159265;
  VMax = 3.14159265;
  VMin = -3.14159265;
  PositionMax = 3.14159265;
  PositionMin = 0.0;
  VitesseMax = VMax;
  VitesseMin = VMin;
  NSamples = 3;
  DotSize = 2;
  DotSizeOnTwo = platform::ToInt32(2 / 2.0);
  DotColor = QColor(0xFF, 0x00, 0x00);
}
