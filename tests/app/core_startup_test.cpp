// The whole start of the program on the offscreen platform, every system service and
// dialog answered through the seams, and the quit question.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <map>
#include <new>
#include <set>
#include <stdexcept>

#include "app/App.h"
#include "app/AppSvcPage.h"
#include "app/MainMenuBar.h"
#include "app/MenuAccessors.h"
#include "app/Startup.h"
#include "geometry/Math.h"
#include "geometry/TEchelle.h"
#include "numfields/PrefsDlg.h"
#include "pdf_page_setup.h"
#include "phasespace/MW.h"
#include "platform/Guard.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "platform/Yield.h"
#include "texts/AutoLangModule.h"
#include "texts/SabirBasic.h"
#include "update/SparkleModule.h"

namespace {

// A fresh program on every test: no application object, no main window, a home folder
// of its own (so the preferences folder does not exist yet), and an update checker
// that finds no settings (it then reports that it could not start, and reaches no
// network).
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    formerHome = qgetenv("HOME");
    formerConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    delete MW::Existing();
    App::ResetForTests();
    MainMenuBar::ResetForTests();
    SparkleModule::ResetForTests();
    QuitConfirmed() = false;
    AutoLangModule::ResetForTests();
    // The integration vectors as a program that has just started has them: empty.
    for (std::vector<double>* v : {&Math::x, &Math::xx, &Math::xm, &Math::xn}) v->clear();
    SparkleModule::SetFrameworkFolderForTests(platform::FolderItem(home.path()).Child("Sparkle.framework"));
    AppSvc::PageSetupMaker() = [this] {
      log << "page setup";
      if (!printerThere) return std::shared_ptr<QPrinter>();
      return MakePdfPageSetup(home.path() + "/page.pdf");
    };
    auto& h = platform::hooks();
    h.screenAvailableArea = [this] {
      log << "screen";
      return screen;
    };
    h.screenDepth = [] { return 32; };
    h.autoLangage = [this] {
      log << "autoLangage";
      return QStringLiteral("0");
    };
    h.networkConnected = [this] {
      log << "network";
      return false;
    };
    h.firstInterface = [this] {
      log << "network";
      return std::optional<platform::NetworkInterfaceInfo>();
    };
    h.pageSetupDialog = [](QPageSetupDialog*) { return 0; };
    h.printDialog = [](QPrintDialog*) { return 0; };
    h.showModal = [this](QDialog* d) {
      log << d->metaObject()->className();
      d->show();
      QCoreApplication::processEvents();
      auto* cancel = d->findChild<QPushButton*>("PBCancel");
      cancelHidden << (cancel && !cancel->isVisibleTo(d));
      QTest::mouseClick(d->findChild<QPushButton*>("PBOk"), Qt::LeftButton);
      return d->result();
    };
    boxes.AnswerAllWith(platform::kMsgOk);
  }
  void TearDown() override {
    OpenStepObserver() = nullptr;
    AppSvc::PageSetupMaker() = nullptr;
    platform::ResetHooks();
    delete MW::Existing();
    App::ResetForTests();
    SparkleModule::ResetForTests();
    QuitConfirmed() = false;
    qputenv("HOME", formerHome);
    qputenv("XDG_CONFIG_HOME", formerConfig);
  }

  // Starts the program as the framework does, then raises the open event.
  App* StartAndOpen() {
    EXPECT_EQ(_Startup(), 0);
    App* a = App::Get();
    a->Event_Open();
    return a;
  }
  QString PrefsText() const {
    QFile f(App::Get()->PrefFile);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  platform::ScopedHooks keep;
  QTemporaryDir home;
  QByteArray formerHome;
  QByteArray formerConfig;
  platform::MsgBoxRecorder boxes;
  QRect screen = QRect(0, 22, 1280, 778);
  bool printerThere = true;
  QStringList log;   // the seams' calls and the steps, in the order they came
  QList<bool> cancelHidden;
};

// What the program looks like when a step of the open event begins.
struct Snapshot {
  bool mwVisible = false;
  bool recentsHidden = false;
  bool calibrationHidden = false;
  QRect geometry;
  QSize canvas;
  bool prefsFile = false;
  int32_t langage = -1;
  bool printer = false;
  int32_t virtualHeight = 0;
  QString aboutIP;
  QString title;
  double omega = 0.0;
  bool scanEnabled = false;
  size_t xnSize = 0;
  bool scaleMade = false;
  bool printVisible = false;
  int stErrorLeft = 0;
  bool prtOptionsVisible = false;
  QSize picture;
  QString pictureFileName;
  bool redrawVisible = false;
  bool backVisible = false;
  bool firstLaunch = false;
  bool premierLancement = false;
  int32_t points = 0;
  bool paramsChanged = false;
  size_t messages = 0;
};

TEST_F(StartupTest, OpenEventRunsItsStepsInTheirOrder) {
  ASSERT_EQ(_Startup(), 0);
  MW* mw = MW::Existing();
  ASSERT_NE(mw, nullptr);
  EXPECT_FALSE(mw->isVisible());   // made hidden before the open event
  EXPECT_EQ(MainMenuBar::Get()->HandlerNames().size(), 12);
  App* a = App::Get();
  const QString prefFile = home.path() + "/config/Quorvane/MacPrefsTarvelo.txt";
  ASSERT_FALSE(QFileInfo::exists(prefFile));

  std::map<int, Snapshot> at;
  OpenStepObserver() = [&](int step, const char*) {
    log << QStringLiteral("step %1").arg(step);
    Snapshot s;
    s.mwVisible = mw->isVisible();
    s.recentsHidden = !MenuOpenRecent()->Visible();
    // The preferences dialog is first touched by step 4.
    s.calibrationHidden = step > 4 && !PrefsDlg::Get()->GBScaling->isVisibleTo(PrefsDlg::Get());
    s.geometry = mw->geometry();
    s.canvas = mw->Cnvs->size();
    s.prefsFile = QFileInfo::exists(prefFile);
    s.langage = SabirBasic::Langage;
    s.printer = a->PrinterExist;
    s.virtualHeight = a->VirtualPaperHeightInit_InPixels;
    s.aboutIP = a->IPAdress;
    s.title = mw->windowTitle();
    s.omega = a->Omega;
    s.scanEnabled = mw->PBScan->isEnabled();
    s.xnSize = Math::xn.size();
    s.scaleMade = mw->MyScale != nullptr && mw->MyScale->xRect != nullptr;
    s.printVisible = MenuPrint()->Visible();
    s.stErrorLeft = mw->STError->x();
    s.prtOptionsVisible = FilePrtOptions()->Visible();
    s.picture = mw->MyPict ? mw->MyPict->size() : QSize();
    s.pictureFileName = a->CurrentPictureFileName;
    s.redrawVisible = MenuRedraw()->Visible();
    s.backVisible = MenuBackOriginal()->Visible();
    s.firstLaunch = a->FirstLaunch;
    s.premierLancement = a->PremierLancement;
    s.points = mw->NbrOfNotedPoints;
    s.paramsChanged = a->ParamsChanged;
    s.messages = boxes.shown.size();
    at[step] = s;
  };
  log.clear();
  a->Event_Open();
  log << "end";

  // Every step once, in its order; each service is asked for at its own step.
  QStringList steps;
  for (const QString& e : log)
    if (e.startsWith("step ")) steps << e;
  QStringList expected;
  for (int i = 1; i <= 27; ++i) expected << QStringLiteral("step %1").arg(i);
  EXPECT_EQ(steps, expected);
  std::map<QString, std::set<int>> askedIn;
  int current = 0;
  for (const QString& e : log) {
    if (e.startsWith("step ")) current = e.mid(5).toInt();
    else if (e != "end") askedIn[e].insert(current);
  }
  ASSERT_FALSE(askedIn["screen"].empty());
  EXPECT_EQ(*askedIn["screen"].begin(), 5);   // (the dialogs centre themselves later)
  EXPECT_EQ(askedIn["autoLangage"], std::set<int>{8});
  EXPECT_EQ(askedIn["page setup"], std::set<int>{9});
  EXPECT_EQ(askedIn["network"], std::set<int>{11});
  EXPECT_EQ(askedIn["ParamDlg"], std::set<int>{24});
  EXPECT_EQ(askedIn["ScanDlg"], std::set<int>{25});
  EXPECT_EQ(cancelHidden, (QList<bool>{true, true}));

  // What each step leaves, seen from the start of the next one.
  EXPECT_FALSE(at[2].mwVisible);
  EXPECT_TRUE(at[3].mwVisible);
  EXPECT_FALSE(at[3].recentsHidden);
  EXPECT_TRUE(at[4].recentsHidden);
  EXPECT_TRUE(at[5].calibrationHidden);
  EXPECT_NE(at[5].geometry.topLeft(), QPoint(42, 42));
  EXPECT_EQ(at[6].geometry.topLeft(), QPoint(42, 42));
  EXPECT_NE(at[6].canvas, QSize(1140, 656));
  EXPECT_EQ(at[7].canvas, QSize(1140, 656));
  EXPECT_FALSE(at[8].prefsFile);
  EXPECT_TRUE(at[9].prefsFile);
  EXPECT_EQ(at[9].langage, 0);
  EXPECT_FALSE(at[9].printer);
  EXPECT_TRUE(at[10].printer);
  EXPECT_EQ(at[10].virtualHeight, 0);
  EXPECT_NE(at[11].virtualHeight, 0);
  EXPECT_TRUE(at[11].aboutIP.isEmpty());
  EXPECT_EQ(at[12].aboutIP, "192.168.XXX.XXX");
  EXPECT_NE(at[12].title, mw->windowTitle());
  EXPECT_EQ(at[13].title, mw->windowTitle());
  EXPECT_EQ(at[13].omega, 0.0);
  EXPECT_EQ(at[14].omega, 1.01);
  EXPECT_TRUE(at[14].scanEnabled);
  EXPECT_FALSE(at[15].scanEnabled);
  EXPECT_EQ(at[15].xnSize, 0u);
  EXPECT_EQ(at[16].xnSize, 2u);
  EXPECT_TRUE(at[17].printVisible);
  EXPECT_FALSE(at[18].printVisible);
  EXPECT_EQ(at[19].stErrorLeft, mw->PBScanParams->x() + mw->PBScanParams->width() + 5);
  EXPECT_TRUE(at[20].prtOptionsVisible);
  EXPECT_EQ(at[21].picture, QSize(1140, 656));
  EXPECT_TRUE(at[22].pictureFileName.isEmpty());
  EXPECT_EQ(at[23].pictureFileName, SabirBasic::StrUntitled);
  EXPECT_TRUE(at[23].backVisible);
  EXPECT_FALSE(at[24].redrawVisible);
  EXPECT_FALSE(at[24].backVisible);
  EXPECT_TRUE(at[24].firstLaunch);
  EXPECT_FALSE(at[25].firstLaunch);
  EXPECT_TRUE(at[25].premierLancement);
  EXPECT_FALSE(at[26].premierLancement);
  EXPECT_FALSE(at[26].paramsChanged);   // the dialog changed nothing: no run yet
  EXPECT_EQ(at[26].points, 0);
  EXPECT_EQ(at[27].points, 2020);
  EXPECT_FALSE(at[27].paramsChanged);   // cleared by the run

  // The update checker is started last: without its settings it says so.
  EXPECT_EQ(at[27].messages, 0u);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Failed to initialize Sparkle");
  EXPECT_FALSE(SparkleModule::gSparkleOn);
}

TEST_F(StartupTest, OpenEventLeavesTheProgramReady) {
  App* a = StartAndOpen();
  MW* mw = MW::Existing();
  ASSERT_NE(mw, nullptr);
  EXPECT_TRUE(mw->isVisible());
  EXPECT_EQ(mw->windowTitle(), QStringLiteral("Tarvelo  Version %1.%2.%3 (Build %4)")
                                   .arg(App::MajorVersion())
                                   .arg(App::MinorVersion())
                                   .arg(App::BugVersion())
                                   .arg(App::NonReleaseVersion()));
  EXPECT_EQ(mw->STError->width(), 1180 - 5 - mw->STError->x());

  // The preferences dialog without calibration.
  PrefsDlg* prefs = PrefsDlg::Get();
  for (QWidget* w : {static_cast<QWidget*>(prefs->GBScaling), static_cast<QWidget*>(prefs->NEditA),
                     static_cast<QWidget*>(prefs->RBInch), static_cast<QWidget*>(prefs->RBmm),
                     static_cast<QWidget*>(prefs->Line1)})
    EXPECT_FALSE(w->isVisibleTo(prefs)) << w->objectName().toStdString();
  EXPECT_EQ(prefs->PBOk->y(), 155);
  EXPECT_EQ(prefs->PBCancel->y(), 155);
  EXPECT_EQ(prefs->height(), 155 + prefs->PBOk->height() + 20);

  // The preferences folder made and the file written with the start-up values.
  EXPECT_EQ(a->PrefFile, home.path() + "/config/Quorvane/MacPrefsTarvelo.txt");
  EXPECT_EQ(PrefsText(), "PrefsVersion\n2\nRef Length\n109.00000\nUnits\n0\nLangage\n0\n"
                         "Orientation\n2\nCheckAtStart\ntrue\n1\n");
  EXPECT_EQ(a->Scale, 109.0 / 500.0);
  // The A4 page's printable height as the page is laid in landscape (its margins of 18
  // points top and bottom stay put when it turns), 559 points, in screen pixels.
  EXPECT_EQ(a->VirtualPaperHeightInit_InPixels, platform::ToInt32(559 / 72.0 * 25.4 / a->Scale));

  // The simulation defaults and the first trajectory.
  EXPECT_EQ(a->Omega, 1.01);
  EXPECT_EQ(a->Pas, 0.06220975544554456);
  EXPECT_EQ(a->DotSizeOnTwo, 1);
  EXPECT_EQ(a->DotColor, QColor(255, 0, 0));
  EXPECT_EQ(a->VitesseMax, 3.14159265);
  EXPECT_EQ(a->VitesseMin, -3.14159265);
  EXPECT_EQ(a->PositionMin, 0.0);
  EXPECT_EQ(mw->NbrOfNotedPoints, 2020);
  EXPECT_EQ(mw->NbrTrajectoires, 1);
  EXPECT_TRUE(mw->PBScan->isEnabled());
  EXPECT_TRUE(mw->PBScanParams->isEnabled());

  // The menu items after start-up.
  EXPECT_FALSE(MenuOpenRecent()->Visible());
  EXPECT_TRUE(MenuSavePict()->Visible());
  EXPECT_TRUE(MenuBackOriginal()->Visible());
  EXPECT_TRUE(MenuRedraw()->Visible());
  EXPECT_TRUE(MenuPrint()->Visible());
  EXPECT_TRUE(FilePrtOptions()->Visible());
  EXPECT_TRUE(MenuCheckUpdate()->Visible());   // left visible when the checker fails
  EXPECT_EQ(mw->menuBar()->actions().size(), 3);
}

TEST_F(StartupTest, PlacementFollowsTheScreen) {
  struct Case {
    QRect available;
    bool printer;
    QPoint topLeft;
    QSize content, canvas;
    int statusTop;
  };
  const Case cases[] = {
      {QRect(0, 22, 1280, 778), true, QPoint(42, 42), QSize(1180, 728), QSize(1140, 656), 708},
      // The left edge takes the new top: 100 + 22 + 20.
      {QRect(100, 22, 1280, 778), false, QPoint(142, 42), QSize(1180, 728), QSize(1140, 656), 708},
      {QRect(0, 0, 1024, 768), true, QPoint(20, 20), QSize(924, 718), QSize(884, 646), 698},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.available.left());
    TearDown();
    SetUp();
    screen = c.available;
    printerThere = c.printer;
    App* a = StartAndOpen();
    MW* mw = MW::Existing();
    ASSERT_NE(mw, nullptr);
    EXPECT_EQ(mw->geometry().topLeft(), c.topLeft);
    EXPECT_EQ(mw->centralWidget()->size(), c.content);
    EXPECT_EQ(mw->Cnvs->y(), 52);
    EXPECT_EQ(mw->Cnvs->size(), c.canvas);
    EXPECT_EQ(mw->STMousePos->y(), c.statusTop);
    ASSERT_TRUE(mw->MyPict);
    EXPECT_EQ(mw->MyPict->size(), c.canvas);
    // Without a printer the fall-back page is used and printing is not offered.
    EXPECT_EQ(a->PrinterExist, c.printer);
    EXPECT_EQ(FilePrtOptions()->Visible(), c.printer);
    EXPECT_EQ(MenuPrint()->Visible(), c.printer);
  }
}

TEST_F(StartupTest, AnErrorEscapingAnEventIsShownAndTheProgramGoesOn) {
  // Memory that could not be had is told in the program's words, not the library's.
  platform::SetOutOfMemoryText([] { return QStringLiteral("Out of memory"); });
  struct Case {
    void (*event)();
    const char* shown;
  };
  const Case cases[] = {
      {[] { throw std::runtime_error("broken step"); }, "broken step"},
      {[] { throw std::bad_alloc(); }, "Out of memory"},
      {[] { throw 42; }, "Unexpected error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    boxes.shown.clear();
    RunGuarded("Tarvelo", c.event);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, c.shown);
    EXPECT_EQ(boxes.shown[0].code, platform::kMsgStop);
    EXPECT_EQ(boxes.shown[0].title, "Tarvelo");
  }
  platform::SetOutOfMemoryText({});
}

TEST_F(StartupTest, AStartWhoseErrorCannotEvenBeShownEndsWithTheProgramsMessage) {
  // The message box itself runs out of memory: the process ends with its own words on
  // the standard error and a failure status, not in the event dispatch.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    void (*event)();
    const char* said;
  };
  const Case cases[] = {
      {[] { throw std::bad_alloc(); }, "Tarvelo cannot start: the system gives it too little memory\\."},
      {[] { throw std::runtime_error("broken step"); }, "Tarvelo cannot start: broken step"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    EXPECT_EXIT(
        {
          platform::MsgBoxRecorder unanswered;   // no answer: the box fails
          platform::SetMsgBoxFailureReporter([](const QString&) { throw std::bad_alloc(); });
          RunGuarded("Tarvelo", c.event);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), c.said);
  }
}

TEST_F(StartupTest, TheQuitQuestionIsAskedOnlyAfterChanges) {
  struct Case {
    int32_t langage;
    bool changed;
    int answer;            // 0: no question expected
    bool cancels;
    bool changedAfter;
  };
  const Case cases[] = {
      {0, false, 0, false, false},
      {0, true, platform::kMsgYes, false, false},   // Yes: nothing saved, quitting goes on
      {0, true, platform::kMsgNo, false, true},
      {1, true, platform::kMsgCancel, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    SabirBasic::Langage = c.langage;
    SabirBasic::SetLangage();
    App* a = App::Get();
    a->SomeThingHasChanged = c.changed;
    platform::MsgBoxRecorder answers;
    if (c.answer) answers.Queue(c.answer);
    EXPECT_EQ(a->Event_CancelClose(), c.cancels);
    EXPECT_EQ(a->SomeThingHasChanged, c.changedAfter);
    if (!c.answer) {
      EXPECT_TRUE(answers.shown.empty());
      continue;
    }
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].code, 51);
    EXPECT_EQ(answers.shown[0].text, c.langage == 0
                                         ? QString("Do you want to save your changes ?")
                                         : QString("Voulez-vous enregistrer vos modifications ?"));
    EXPECT_EQ(answers.shown[0].title, c.langage == 0 ? "Warning!" : "Attention!");
  }
}

TEST_F(StartupTest, ClosingTheMainWindowAsksTheQuitQuestionFirst) {
  InstallQuitQuestion();
  SabirBasic::Langage = 0;
  SabirBasic::SetLangage();
  MW* mw = MW::Get();
  mw->show();
  App::Get()->SomeThingHasChanged = true;
  platform::MsgBoxRecorder answers;
  // While a computation runs the window stays and nothing is asked.
  {
    platform::RunGuard running;
    EXPECT_FALSE(mw->close());
    EXPECT_TRUE(answers.shown.empty());
  }
  answers.Queue(platform::kMsgCancel);
  EXPECT_FALSE(mw->close());
  EXPECT_TRUE(mw->isVisible());
  EXPECT_FALSE(QuitConfirmed());
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].code, 51);

  // No: the window closes and the program is on its way out (quitting is asked of the
  // event loop, which this test does not run).
  answers.Queue(platform::kMsgNo);
  EXPECT_TRUE(mw->close());
  EXPECT_EQ(answers.shown.size(), 2u);
  EXPECT_TRUE(QuitConfirmed());

  // A shown main window destroyed (as the program's end destroys it) is closed from its
  // base class's destructor: that is no quit, and nothing is asked.
  QuitConfirmed() = false;
  mw = MW::Get();
  mw->show();
  ASSERT_NE(mw->windowHandle(), nullptr);
  delete mw;
  EXPECT_EQ(MW::Existing(), nullptr);
  EXPECT_EQ(answers.shown.size(), 2u);
  EXPECT_FALSE(QuitConfirmed());
}

}  // namespace
