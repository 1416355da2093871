// The whole start of the program on the offscreen platform, every system service and
// dialog answered through the seams.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/MenuAccessors.h"
#include "app/Startup.h"
#include "geometry/Math.h"
#include "numfields/PrefsDlg.h"
#include "phasespace/MW.h"
#include "platform/MsgBox.h"
#include "platform/Seams.h"
#include "texts/SabirBasic.h"

namespace {

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    delete MW::Existing();
    App::ResetForTests();
    MainMenuBar::ResetForTests();
    auto& h = platform::hooks();
    h.screenAvailableArea = [] { return QRect(0, 22, 1280, 778); };
    h.screenDepth = [] { return 32; };
    h.autoLangage = [] { return QStringLiteral("0"); };
    h.networkConnected = [] { return false; };
    h.firstInterface = [] { return std::optional<platform::NetworkInterfaceInfo>(); };
    h.pageSetupDialog = [](QPageSetupDialog*) { return 0; };
    h.printDialog = [](QPrintDialog*) { return 0; };
    h.showModal = [this](QDialog* d) {
      shown << d->metaObject()->className();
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
    platform::ResetHooks();
    delete MW::Existing();
    App::ResetForTests();
  }

  platform::ScopedHooks keep;
  platform::MsgBoxRecorder boxes;
  QStringList shown;
  QList<bool> cancelHidden;
};

}  // namespace

TEST_F(StartupTest, OpenEventStartsTheProgramInItsOrder) {
  ASSERT_EQ(_Startup(), 0);
  MW* mw = MW::Existing();
  ASSERT_NE(mw, nullptr);
  EXPECT_FALSE(mw->isVisible());   // made hidden before the open event
  EXPECT_EQ(MainMenuBar::Get()->HandlerNames().size(), 12);

  App* a = App::Get();
  a->Event_Open();

  EXPECT_TRUE(mw->isVisible());
  EXPECT_EQ(mw->windowTitle(), QStringLiteral("Tarvelo  Version %1.%2.%3 (Build %4)")
                                   .arg(App::MajorVersion())
                                   .arg(App::MinorVersion())
                                   .arg(App::BugVersion())
                                   .arg(App::NonReleaseVersion()));
  // Placement: top 42, left 42 (available left + the new top), 1180 x 728 of content.
  EXPECT_EQ(mw->geometry().top(), 42);
  EXPECT_EQ(mw->geometry().left(), 42);
  EXPECT_EQ(mw->centralWidget()->width(), 1180);
  EXPECT_EQ(mw->centralWidget()->height(), 728);
  EXPECT_EQ(mw->Cnvs->y(), 52);
  EXPECT_EQ(mw->Cnvs->width(), 1140);
  EXPECT_EQ(mw->Cnvs->height(), 656);
  EXPECT_EQ(mw->STMousePos->y(), 708);
  ASSERT_TRUE(mw->MyPict);
  EXPECT_EQ(mw->MyPict->size(), QSize(1140, 656));
  EXPECT_EQ(mw->STError->x(), mw->PBScanParams->x() + mw->PBScanParams->width() + 5);
  EXPECT_EQ(mw->STError->width(), 1180 - 5 - mw->STError->x());

  // The preferences dialog without calibration, and the preferences file written.
  PrefsDlg* prefs = PrefsDlg::Get();
  EXPECT_FALSE(prefs->GBScaling->isVisibleTo(prefs));
  EXPECT_EQ(prefs->PBOk->y(), 155);
  EXPECT_EQ(prefs->PBCancel->y(), 155);
  EXPECT_EQ(prefs->height(), 155 + prefs->PBOk->height() + 20);
  EXPECT_TRUE(a->PrefFile.endsWith("/Quorvane/MacPrefsTarvelo.txt"));
  EXPECT_TRUE(QFileInfo(a->PrefFile).isFile());
  EXPECT_EQ(a->Scale, a->Longueur / 500.0);

  // The two first dialogs, in order, without Cancel; then the first trajectory.
  EXPECT_EQ(shown, (QStringList{"ParamDlg", "ScanDlg"}));
  EXPECT_EQ(cancelHidden, (QList<bool>{true, true}));
  EXPECT_EQ(a->Omega, 1.01);
  EXPECT_EQ(a->Pas, 0.06220975544554456);
  EXPECT_EQ(a->DotSizeOnTwo, 1);
  EXPECT_EQ(a->VitesseMax, 3.14159265);
  EXPECT_EQ(a->VitesseMin, -3.14159265);
  EXPECT_EQ(Math::xn.size(), 2u);
  EXPECT_EQ(mw->NbrOfNotedPoints, 2020);
  EXPECT_FALSE(a->ParamsChanged);
  EXPECT_TRUE(mw->PBScan->isEnabled());
  EXPECT_TRUE(mw->PBScanParams->isEnabled());
  EXPECT_EQ(a->CurrentPictureFileName, SabirBasic::StrUntitled);

  // The menu items after start-up.
  EXPECT_FALSE(MenuOpenRecent()->Visible());
  EXPECT_TRUE(MenuSavePict()->Visible());
  EXPECT_TRUE(MenuBackOriginal()->Visible());
  EXPECT_TRUE(MenuRedraw()->Visible());
  EXPECT_EQ(MenuPrint()->Visible(), a->PrinterExist);
  EXPECT_EQ(FilePrtOptions()->Visible(), a->PrinterExist);
  EXPECT_TRUE(MenuCheckUpdate()->Visible());
  EXPECT_EQ(mw->menuBar()->actions().size(), 3);
}

TEST_F(StartupTest, AnErrorEscapingAnEventIsShownAndTheProgramGoesOn) {
  RunGuarded("Tarvelo", [] { throw std::runtime_error("broken step"); });
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "broken step");
  EXPECT_EQ(boxes.shown[0].code, platform::kMsgStop);
}

TEST_F(StartupTest, ClosingTheMainWindowAsksTheQuitQuestionFirst) {
  InstallQuitQuestion();
  SabirBasic::Langage = 0;
  SabirBasic::SetLangage();
  MW* mw = MW::Get();
  mw->show();
  App::Get()->SomeThingHasChanged = true;
  platform::MsgBoxRecorder answers;
  answers.Queue(platform::kMsgCancel);
  EXPECT_FALSE(mw->close());
  EXPECT_TRUE(mw->isVisible());
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].code, 51);

  answers.Queue(platform::kMsgNo);
  EXPECT_TRUE(mw->close());
  EXPECT_EQ(answers.shown.size(), 2u);

  // Without changes nothing is asked.
  App::Get()->SomeThingHasChanged = false;
  mw->show();
  EXPECT_TRUE(mw->close());
  EXPECT_EQ(answers.shown.size(), 2u);
}
