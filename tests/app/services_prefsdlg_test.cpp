// The preferences command: values into the dialog, back on OK with the page for the
// orientation and the file written, the language choice undone whole on Cancel.
#include <QComboBox>

#include "app/AppSvcPage.h"
#include "numfields/PrefsDlg.h"
#include "pdf_page_setup.h"
#include "services_fixture.h"

namespace {

class PrefsCommand : public ServicesTest {
 protected:
  void TearDown() override {
    AppSvc::PageSetupMaker() = nullptr;
    ServicesTest::TearDown();
  }
  // Shows the dialog in its own modal loop; `drive` plays the user's part.
  void Run(const std::function<void(PrefsDlg*)>& drive) {
    platform::hooks().showModal = nullptr;
    EXPECT_TRUE(InPreferencesDialog(app, drive));
  }
};

TEST_F(PrefsCommand, OkBringsTheValuesBackAndWritesTheFile) {
  struct Case {
    const char* name;
    int32_t unit, orientation;
  };
  for (const Case& c : {Case{"millimetres", 0, 2}, Case{"inches", 1, 2}, Case{"portrait", 0, 1}}) {
    SCOPED_TRACE(c.name);
    app->Longueur = 109.0;
    app->Unit = c.unit;
    app->Orientation = c.orientation;
    SparkleModule::CheckAtStart = true;
    QFile::remove(PrefsPath());
    Run([&](PrefsDlg* d) {
      EXPECT_EQ(d->Longueur, 109.0);
      EXPECT_EQ(d->Unit, c.unit);
      EXPECT_EQ(d->Orientation, c.orientation);
      EXPECT_TRUE(d->CBUpdAtStart->isChecked());
      d->CBUpdAtStart->setChecked(false);
      d->PBOk->click();
    });
    // An unedited length comes back exactly, whatever its unit.
    EXPECT_EQ(app->Longueur, 109.0);
    EXPECT_EQ(app->Scale, 109.0 / 500.0);
    EXPECT_EQ(app->Unit, c.unit);
    EXPECT_EQ(app->Orientation, c.orientation);
    EXPECT_FALSE(SparkleModule::CheckAtStart);
    // No printer: the 72-dpi page for the orientation.
    EXPECT_EQ(app->HorizontalResolution, 72);
    EXPECT_EQ(app->PrintableWidthInPixels, c.orientation == 2 ? 783 : 559);
    EXPECT_EQ(app->PrintableHeightInPixels, c.orientation == 2 ? 559 : 783);
    EXPECT_EQ(app->HPixelsPerMM, 72 / 25.4);
    EXPECT_EQ(PrefsBytes(), "PrefsVersion\n2\nRef Length\n109.00000\nUnits\n" +
                                QByteArray::number(c.unit) + "\nLangage\n0\nOrientation\n" +
                                QByteArray::number(c.orientation) + "\nCheckAtStart\nfalse\n1\n");
  }
}

TEST_F(PrefsCommand, OkWithAPrinterTakesThePageForTheOrientation) {
  AppSvc::PageSetupMaker() = [this] { return MakePdfPageSetup(dir.path() + "/page.pdf"); };
  app->Orientation = 2;
  app->DefaultPrinter();
  ASSERT_TRUE(app->PrinterExist);
  app->PageTop = 5;
  app->PageLeft = 6;
  Run([](PrefsDlg* d) {
    d->Orientation = 1;   // the (hidden) portrait box
    d->PBOk->click();
  });
  EXPECT_EQ(app->Orientation, 1);
  EXPECT_EQ(app->PtrSp->pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_EQ(app->PageHeight, 842);
  EXPECT_EQ(app->PageWidth, 595);
  EXPECT_EQ(app->PrintableHeightInPixels, 806);
  EXPECT_EQ(app->PrintableWidthInPixels, 523);
  EXPECT_EQ(app->PageTop, 5);
  EXPECT_EQ(app->PageLeft, 6);
}

// The language and whether it follows the system are one choice: Cancel puts both back
// (kept as the dialog left it, the flag would reach the file with the next write of
// anything else, a choice the user cancelled).
TEST_F(PrefsCommand, CancelUndoesTheLanguageAndTheAutomaticFlag) {
  AutoLangModule::Automatic = true;
  app->Longueur = 109.0;
  Run([](PrefsDlg* d) {
    d->PPLangage->setCurrentIndex(2);   // "French"
    emit d->PPLangage->activated(2);
    EXPECT_EQ(SabirBasic::Langage, 1);
    EXPECT_EQ(SabirBasic::Warning, "Attention");
    d->Longueur = 150.0;
    d->PBCancel->click();
  });
  EXPECT_EQ(SabirBasic::Langage, 0);
  EXPECT_EQ(SabirBasic::Warning, "Warning");
  EXPECT_TRUE(AutoLangModule::Automatic);
  EXPECT_EQ(app->Longueur, 109.0);
  EXPECT_FALSE(QFile::exists(PrefsPath()));
}

}  // namespace
