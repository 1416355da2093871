// The language switch captions every window, making the missing ones hidden.
#include <gtest/gtest.h>

#include <QApplication>

#include "numfields/ParamDlg.h"
#include "numfields/PrefsDlg.h"
#include "phasespace/MW.h"
#include "phasespace/Monitor.h"
#include "phasespace/ScanDlg.h"
#include "phasespace/Tools.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"
#include "texts_fixture.h"
#include "update/AboutDlg.h"

namespace {

// One field per caption under test. Reading all of them after each switch lets one language's
// values be compared field by field with another's.
struct WindowCaptions {
  QString paramTitle, scanTitle, monitorTitle, toolsTitle, pbParams, pbScan, pbScanParams,
      prefsOk, prefsCancel, paramOk, scanCancel, monitorOk, mailName;
};

// Reads each window's captions through its class's Get() accessor. The initializers follow the
// field order of WindowCaptions, as aggregate initialization requires.
WindowCaptions Read() {
  return {ParamDlg::Get()->windowTitle(),   ScanDlg::Get()->windowTitle(),
          Monitor::Get()->windowTitle(),    Tools::Get()->windowTitle(),
          MW::Get()->PBParams->text(),      MW::Get()->PBScan->text(),
          MW::Get()->PBScanParams->text(),  PrefsDlg::Get()->PBOk->text(),
          PrefsDlg::Get()->PBCancel->text(), ParamDlg::Get()->PBOk->text(),
          ScanDlg::Get()->PBCancel->text(), Monitor::Get()->PBOk->text(),
          AboutDlg::Get()->STmailName->text()};
}

using texts_test::Switch;

}  // namespace

// Switches to English, then French, then English again. The second English read must match the
// first, which shows the French captions were overwritten rather than left in place. The final
// loop checks that neither the switches nor the Get() calls showed any top-level window.
TEST(WindowCaptionsTest, EachLanguageCaptionsEveryWindowAndLeavesThemHidden) {
  Switch(0);
  const WindowCaptions en = Read();
  EXPECT_EQ(en.paramTitle, "Parameters");
  EXPECT_EQ(en.pbParams, en.paramTitle);       // the button copies the dialog's title
  EXPECT_EQ(en.scanTitle, en.pbScanParams);    // and the scan dialog the button's caption
  EXPECT_EQ(en.pbScan, "Scan");
  EXPECT_EQ(en.monitorTitle, "Progress...");
  EXPECT_EQ(en.toolsTitle, "Tools");
  // The OK and Cancel buttons of several windows take the shared StrOk and StrCancel texts rather
  // than captions of their own.
  EXPECT_EQ(en.prefsOk, SabirBasic::StrOk);
  EXPECT_EQ(en.paramOk, SabirBasic::StrOk);
  EXPECT_EQ(en.monitorOk, SabirBasic::StrOk);
  EXPECT_EQ(en.scanCancel, SabirBasic::StrCancel);
  EXPECT_FALSE(en.mailName.isEmpty());

  // Only the titles and buttons whose French text differs are checked here. The OK and Cancel
  // checks are made once, in English.
  Switch(1);
  const WindowCaptions fr = Read();
  EXPECT_EQ(fr.paramTitle, "Paramètres");
  EXPECT_EQ(fr.pbParams, fr.paramTitle);
  EXPECT_EQ(fr.scanTitle, "Paramètres de balayage");
  EXPECT_EQ(fr.pbScan, "Balayage");
  EXPECT_EQ(fr.monitorTitle, "Avancement...");
  EXPECT_EQ(fr.toolsTitle, "Outils");

  Switch(0);
  const WindowCaptions back = Read();
  EXPECT_EQ(back.paramTitle, en.paramTitle);
  EXPECT_EQ(back.scanTitle, en.scanTitle);
  EXPECT_EQ(back.prefsCancel, en.prefsCancel);
  EXPECT_EQ(back.toolsTitle, en.toolsTitle);

  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
}
