// Page setup and printing: the page values in each orientation, the fall-back page,
// the placement of the picture on the page, and a real one-page print to a PDF file.
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "app/AppSvcPage.h"
#include "pdf_page_setup.h"
#include "phasespace/MW.h"
#include "services_fixture.h"

namespace {

class Printing : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    pdf = dir.path() + "/page.pdf";
    AppSvc::PageSetupMaker() = [this] { ++made; return MakePdfPageSetup(pdf); };
  }
  void TearDown() override {
    AppSvc::PageSetupMaker() = nullptr;
    ServicesTest::TearDown();
  }
  QString pdf;
  int made = 0;
};

TEST_F(Printing, DefaultPageInEachOrientation) {
  struct Case {
    int32_t orientation;
    bool landscapeFlag;
    int32_t pageHeight, pageWidth, printableHeight, printableWidth;
  };
  // The upright page is 842 x 595 with 806 x 523 printable; every orientation but 1
  // crosses the sizes.
  const Case cases[] = {
      {1, false, 842, 595, 806, 523},
      {2, true, 595, 842, 523, 806},
      {3, false, 595, 842, 523, 806},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    app->PtrSp.reset();
    app->Orientation = c.orientation;
    app->DefaultPrinter();
    ASSERT_TRUE(app->PrinterExist);
    EXPECT_EQ(app->PtrSp->pageLayout().orientation() == QPageLayout::Landscape, c.landscapeFlag);
    EXPECT_EQ(app->PageTop, -18);
    EXPECT_EQ(app->PageLeft, -36);
    EXPECT_EQ(app->HorizontalResolution, 72);
    EXPECT_EQ(app->VerticalResolution, 72);
    EXPECT_EQ(app->PageHeight, c.pageHeight);
    EXPECT_EQ(app->PageWidth, c.pageWidth);
    EXPECT_EQ(app->PrintableHeightInPixels, c.printableHeight);
    EXPECT_EQ(app->PrintableWidthInPixels, c.printableWidth);
    EXPECT_EQ(app->HPixelsPerMM, 72 / 25.4);
    EXPECT_EQ(app->VPixelsPerMM, 72 / 25.4);
    EXPECT_EQ(app->Orientation, c.orientation);
  }
  // The page setup is made once and kept.
  EXPECT_EQ(made, 3);
  app->DefaultPrinter();
  EXPECT_EQ(made, 3);
}

TEST_F(Printing, NoPrinterGivesTheFallBackPage) {
  AppSvc::PageSetupMaker() = [] { return std::shared_ptr<QPrinter>(); };
  struct Case {
    int32_t orientation, printableWidth, printableHeight;
  };
  for (const Case& c : {Case{2, 783, 559}, Case{1, 559, 783}, Case{3, 559, 783}}) {
    app->PageHeight = 11;
    app->PageWidth = 12;
    app->Orientation = c.orientation;
    app->DefaultPrinter();
    EXPECT_FALSE(app->PrinterExist);
    EXPECT_EQ(app->HorizontalResolution, 72);
    EXPECT_EQ(app->VerticalResolution, 72);
    EXPECT_EQ(app->PrintableWidthInPixels, c.printableWidth);
    EXPECT_EQ(app->PrintableHeightInPixels, c.printableHeight);
    EXPECT_EQ(app->PageHeight, 11);
    EXPECT_EQ(app->PageWidth, 12);
    EXPECT_EQ(app->Orientation, c.orientation);
    EXPECT_EQ(app->HPixelsPerMM, 72 / 25.4);
  }
}

TEST_F(Printing, PageSetupOkTakesThePageAsLaid) {
  app->Orientation = 1;
  app->DefaultPrinter();
  int shown = 0;
  platform::hooks().pageSetupDialog = [&](QPageSetupDialog* d) {
    ++shown;
    EXPECT_EQ(d->parentWidget(), nullptr);
    d->printer()->setPageOrientation(QPageLayout::Landscape);
    return int(QDialog::Accepted);
  };
  app->PrinterSetUp();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(app->PrinterExist);
  EXPECT_EQ(app->Orientation, 2);
  EXPECT_EQ(app->PageHeight, 595);
  EXPECT_EQ(app->PageWidth, 842);
  EXPECT_EQ(app->PrintableHeightInPixels, 559);
  EXPECT_EQ(app->PrintableWidthInPixels, 770);
  EXPECT_EQ(app->PageTop, -18);
  EXPECT_EQ(app->PageLeft, -36);
  EXPECT_EQ(app->HorizontalResolution, 72);
  // The orientation is stored in the preferences file.
  EXPECT_TRUE(PrefsBytes().contains("Orientation\n2\n"));
}

TEST_F(Printing, PageSetupCancelGivesTheLandscapeFallBackAndWritesIt) {
  app->Orientation = 1;
  app->DefaultPrinter();
  platform::hooks().pageSetupDialog = [](QPageSetupDialog*) { return int(QDialog::Rejected); };
  app->PrinterSetUp();
  EXPECT_TRUE(app->PrinterExist);
  EXPECT_EQ(app->Orientation, 2);
  EXPECT_EQ(app->HorizontalResolution, 72);
  EXPECT_EQ(app->VerticalResolution, 72);
  EXPECT_EQ(app->PrintableWidthInPixels, 783);
  EXPECT_EQ(app->PrintableHeightInPixels, 559);
  EXPECT_TRUE(PrefsBytes().contains("Orientation\n2\n"));
}

TEST_F(Printing, PageSetupFailureTurnsPrintingOff) {
  app->Orientation = 1;
  app->PrinterExist = true;   // as if a printer had been there at start-up
  AppSvc::PageSetupMaker() = [] { return std::shared_ptr<QPrinter>(); };
  platform::hooks().pageSetupDialog = [](QPageSetupDialog*) -> int {
    ADD_FAILURE() << "no dialog without a page setup";
    return QDialog::Rejected;
  };
  app->PrinterSetUp();
  EXPECT_FALSE(app->PrinterExist);
  EXPECT_EQ(app->Orientation, 2);
  EXPECT_EQ(app->PrintableWidthInPixels, 783);
  EXPECT_EQ(app->PrintableHeightInPixels, 559);
  EXPECT_TRUE(PrefsBytes().contains("Orientation\n2\n"));
}

TEST(PrintPlacement, FillsTheWidthOrTheHeight) {
  struct Case {
    int32_t w, h, printableWidth, printableHeight, left, top;
    AppSvc::PrintPlacement expected;
  };
  const Case cases[] = {
      // Wider than high: the width is filled and the picture centred in height; the
      // line starts a tenth of the width from the page's origin.
      {900, 600, 806, 523, -36, -18, {36, 23, 770, 513, 77, 48}},
      {1140, 656, 783, 559, 0, 0, {0, 54, 783, 450, 78, 76}},
      // As high as wide: the height is filled and the picture centred in width.
      {600, 600, 783, 559, 0, 0, {112, 0, 559, 559, 167, 27}},
      {400, 800, 523, 806, -36, -18, {100, 18, 394, 788, 139, 39}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AppSvc::PlacePicture(c.w, c.h, c.printableWidth, c.printableHeight, c.left, c.top),
              c.expected)
        << c.w << "x" << c.h;
  }
}

TEST_F(Printing, WithoutPrinterTheMessageAndNoDialog) {
  app->PrinterExist = false;
  platform::hooks().printDialog = [](QPrintDialog*) -> int {
    ADD_FAILURE() << "no print dialog without a printer";
    return QDialog::Rejected;
  };
  for (int langage : {0, 1}) {
    SetLanguage(langage);
    platform::MsgBoxRecorder boxes;
    boxes.AnswerAllWith(platform::kMsgOk);
    EXPECT_TRUE(app->_MenuPrint_Action());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, langage == 0 ? QString("No printer connected")
                                                : QString::fromUtf8("Pas d'imprimante connectée"));
    EXPECT_EQ(boxes.shown[0].code, platform::kMsgCaution);
    EXPECT_EQ(boxes.shown[0].title, langage == 0 ? "Warning !" : "Attention !");
  }
}

class PrintToPdf : public Printing {
 protected:
  void SetUp() override {
    Printing::SetUp();
    app->Orientation = 2;
    app->DefaultPrinter();
    ASSERT_TRUE(app->PrinterExist);
    MW* mw = MW::Get();
    mw->NewPicture(900, 600);
    mw->CurGraphics->ForeColor = QColor(255, 0, 0);
    mw->CurGraphics->FillRect(0, 0, 900, 600);
    mw->CurGraphics->Flush();
    mw->STError->setText(QStringLiteral("Omega = +01.01000  Epsilon = +00.10000"));
  }
};

TEST_F(PrintToPdf, WithoutAPictureNothingIsPrinted) {
  MW::Get()->MyPict.reset();
  MW::Get()->CurGraphics.reset();
  platform::hooks().printDialog = [](QPrintDialog*) -> int {
    ADD_FAILURE() << "no print dialog without a picture";
    return QDialog::Rejected;
  };
  platform::MsgBoxRecorder boxes;
  boxes.AnswerAllWith(platform::kMsgOk);
  app->DoPrint();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Out of memory");
  EXPECT_EQ(boxes.shown[0].code, platform::kMsgStop);
  EXPECT_EQ(boxes.shown[0].title, "Warning !");
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintToPdf, CancelPrintsNothing) {
  platform::hooks().printDialog = [](QPrintDialog*) { return int(QDialog::Rejected); };
  platform::MsgBoxRecorder boxes;
  app->DoPrint();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintToPdf, OnePageWithThePictureAndItsLine) {
  int shown = 0;
  platform::hooks().printDialog = [&](QPrintDialog* d) {
    ++shown;
    EXPECT_EQ(d->printer(), app->PtrSp.get());
    EXPECT_EQ(d->parentWidget(), nullptr);
    return int(QDialog::Accepted);
  };
  platform::MsgBoxRecorder boxes;
  EXPECT_TRUE(app->_MenuPrint_Action());
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(boxes.shown.empty());
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_GT(bytes.size(), 0);
  EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page(?!s)")), 1);

  // Look at the page when the PDF renderer is there: landscape A4 at 72 dpi, the
  // picture from (72, 41) over 770 x 513 points, the line drawn in black over it.
  const QString renderer = QStandardPaths::findExecutable("pdftoppm");
  if (renderer.isEmpty()) GTEST_SKIP() << "pdftoppm not installed";
  const QString png = dir.path() + "/page";
  ASSERT_EQ(QProcess::execute(renderer, {"-r", "72", "-png", "-singlefile", pdf, png}), 0);
  if (qEnvironmentVariableIsSet("TARVELO_KEEP_PAGE")) QFile::copy(png + ".png", "/tmp/tarvelo-page.png");
  QImage page(png + ".png");
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.size(), QSize(842, 595));
  const auto near = [](QRgb p, int r, int g, int b) {
    return std::abs(qRed(p) - r) < 8 && std::abs(qGreen(p) - g) < 8 && std::abs(qBlue(p) - b) < 8;
  };
  EXPECT_TRUE(near(page.pixel(457, 300), 255, 0, 0));     // the picture's middle
  EXPECT_TRUE(near(page.pixel(80, 45), 255, 0, 0));       // near its top-left corner
  EXPECT_TRUE(near(page.pixel(60, 300), 255, 255, 255));  // left of it: paper
  EXPECT_TRUE(near(page.pixel(457, 30), 255, 255, 255));  // above it
  EXPECT_TRUE(near(page.pixel(457, 565), 255, 255, 255)); // below it
  // The information line starts at (77, 48) of the printable area, (113, 66) on paper.
  int dark = 0;
  for (int y = 56; y < 70; ++y)
    for (int x = 113; x < 300; ++x)
      if (qGray(page.pixel(x, y)) < 60) ++dark;
  EXPECT_GT(dark, 20);
}

}  // namespace
