// Start-up and quitting.
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <exception>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/MenuAccessors.h"
#include "app/Startup.h"
#include "geometry/Math.h"
#include "numfields/ContainerNumEdit.h"
#include "numfields/PrefsDlg.h"
#include "phasespace/MW.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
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
  _MakeDefaultView();
  return 0;
}

void _MakeDefaultView() { MW::Get(); }

void RunGuarded(const char* what, void (*event)()) {
  try {
    event();
  } catch (const std::exception& e) {
    platform::MsgBox(QString::fromUtf8(e.what()), platform::kMsgStop, QString::fromUtf8(what));
  } catch (...) {
    platform::MsgBox(QStringLiteral("Unexpected error"), platform::kMsgStop, QString::fromUtf8(what));
  }
}

namespace {

// Puts the quit question in front of the main window's close.
class QuitQuestion : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Close && watched == MW::Existing() && !QuitConfirmed()) {
      if (App::Get()->Event_CancelClose()) {
        e->ignore();
        return true;
      }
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

void App::Event_Open() {
  // 1. The title, applied once the language and the network are known.
  const QString title = QStringLiteral("Tarvelo  ") + QStringLiteral("Version ") + QString::number(MajorVersion()) +
                        "." + QString::number(MinorVersion()) + "." + QString::number(BugVersion()) +
                        " (Build " + QString::number(NonReleaseVersion()) + ")";
  // 2.
  MW* mw = MW::Get();
  mw->setVisible(true);
  // 3.
  OpenRecentModule_200::InitRecents();
  // 4. The preferences dialog without its screen calibration.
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
  // 5. Placement from the available area of the main screen. The left edge takes the
  // new top, as the program always did.
  const QRect avail = platform::ScreenAvailableArea();
  const int top = avail.top() + 20;
  const int left = avail.left() + top;
  const int height = avail.height() - 50;
  const int width = avail.width() - 100;
  mw->setGeometry(left, top, width, height + MenuBarHeight(mw));
  // 6. Canvas and status line.
  mw->Cnvs->resize(width - 40, height - mw->Cnvs->y() - 20);
  mw->STMousePos->move(mw->STMousePos->x(), mw->Cnvs->y() + mw->Cnvs->height());
  // 7. Where the preferences live.
  PreferencesFileName = QStringLiteral("MacPrefsTarvelo.txt");
  PrefsFolder = platform::FolderItem(UserPreferencesFolder()).Child(QStringLiteral("Quorvane"));
  if (!PrefsFolder.Exists()) PrefsFolder.CreateAsFolder();
  PrefFile = QDir(PrefsFolder.AbsolutePath()).filePath(PreferencesFileName);
  // 8. Defaults, language, then the file.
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
  // 9.
  DefaultPrinter();
  // 10. The printable area in screen pixels.
  VirtualPaperHeightInit_InPixels = platform::ToInt32(double(PrintableHeightInPixels) / 72.0 * 25.4 / Scale);
  VirtualPaperWidthInit_InPixels = platform::ToInt32(double(PrintableWidthInPixels) / 72.0 * 25.4 / Scale);
  // 11.
  GetNetworkInterface();
  // 12.
  mw->setWindowTitle(title);
  // 13. Simulation defaults (never read from the preferences file).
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
  // 14. Enabled again by the two exchanges below.
  mw->PBScan->setEnabled(false);
  mw->PBScanParams->setEnabled(false);
  // 15.
  Math::x.resize(2);
  Math::xx.resize(2);
  Math::xm.resize(2);
  Math::xn.resize(2);
  // 16.
  mw->InitScale();
  // 17. Shown again by the main window after each computation.
  MenuPrint()->SetVisible(false);
  MenuSavePict()->SetVisible(false);
  // 18. The information line beside the buttons.
  mw->STError->move(mw->PBScanParams->x() + mw->PBScanParams->width() + 5, mw->STError->y());
  mw->STError->resize(width - 5 - mw->STError->x(), mw->STError->height());
  // 19.
  FilePrtOptions()->SetVisible(PrinterExist);
  // 20. The off-screen picture at the canvas's size, with the labels' font.
  mw->NewPicture(mw->Cnvs->width(), mw->Cnvs->height());
  // 21.
  mw->Clear();
  mw->update();
  // 22.
  CurrentPictureFileName = SabirBasic::StrUntitled;
  // 23.
  MenuRedraw()->SetVisible(false);
  MenuBackOriginal()->SetVisible(false);
  // 24, 25. The first dialogs show without their Cancel buttons.
  AskParams();
  AskScan();
  // 26. The first trajectory.
  ParamsChanged = true;
  mw->DoFirstScan();
  // 27.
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
