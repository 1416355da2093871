// Page setup and printing: the page values in each orientation, the fall-back page,
// the placement of the picture on the page, and a real one-page print to a PDF file.
#include <QBuffer>
#include <QImageWriter>
#include <QComboBox>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app/AppSvcPage.h"
#include "line_break_cases.h"
#include "line_breaks.h"
#include "pdf_page_setup.h"
#include "phasespace/MW.h"
#include "phasespace/Monitor.h"
#include "platform/Graphics.h"
#include "platform/Yield.h"
#include "services_fixture.h"
#include "texts/SabirTarvelo.h"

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
  // The upright page is 842 x 595 with 806 x 523 printable. Every orientation but 1
  // takes the page as it is laid in landscape: 595 x 842 with the margins where the
  // printer keeps them (36 left and right, 18 top and bottom), 559 x 770 printable,
  // not the upright figures crossed (523 x 806, which runs off the printable area).
  const Case cases[] = {
      {1, false, 842, 595, 806, 523},
      {2, true, 595, 842, 559, 770},
      {3, false, 595, 842, 559, 770},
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

TEST_F(Printing, PageSetupCancelKeepsThePageAndThePreferences) {
  for (int32_t orientation : {1, 2}) {
    SCOPED_TRACE(orientation);
    app->Orientation = orientation;
    app->DefaultPrinter();
    ASSERT_TRUE(app->WritePreferences());
    const QByteArray prefs = PrefsBytes();
    const std::vector<int32_t> before = {app->PageTop, app->PageLeft, app->PageHeight, app->PageWidth,
                                         app->PrintableHeightInPixels, app->PrintableWidthInPixels,
                                         app->HorizontalResolution, app->VerticalResolution,
                                         app->Orientation};
    platform::hooks().pageSetupDialog = [](QPageSetupDialog*) { return int(QDialog::Rejected); };
    app->PrinterSetUp();
    EXPECT_TRUE(app->PrinterExist);
    const std::vector<int32_t> after = {app->PageTop, app->PageLeft, app->PageHeight, app->PageWidth,
                                        app->PrintableHeightInPixels, app->PrintableWidthInPixels,
                                        app->HorizontalResolution, app->VerticalResolution,
                                        app->Orientation};
    EXPECT_EQ(after, before);
    EXPECT_EQ(app->PtrSp->pageLayout().orientation() == QPageLayout::Landscape, orientation == 2);
    EXPECT_EQ(PrefsBytes(), prefs);
  }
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
      // Wider than high: the width is filled and the picture centred in height.
      {900, 600, 806, 523, -36, -18, {36, 23, 770, 513}},
      {1140, 656, 783, 559, 0, 0, {0, 54, 783, 450}},
      // As high as wide: the height is filled and the picture centred in width.
      {600, 600, 783, 559, 0, 0, {112, 0, 559, 559}},
      {400, 800, 523, 806, -36, -18, {100, 18, 394, 788}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AppSvc::PlacePicture(c.w, c.h, c.printableWidth, c.printableHeight, c.left, c.top),
              c.expected)
        << c.w << "x" << c.h;
  }
}

TEST(PrintPlacement, StaysWithinThePrintableArea) {
  struct Case {
    int32_t w, h, printableWidth, printableHeight, left, top;
    AppSvc::PrintPlacement expected;
  };
  const Case cases[] = {
      // The arithmetic above, where it fits.
      {1140, 656, 770, 559, -36, -18, {36, 86, 734, 422}},
      {400, 800, 523, 806, -36, -18, {100, 18, 394, 788}},
      // A picture a little wider than high on a wide page: filling the width would run
      // off the bottom, so the picture is fitted and centred.
      {700, 600, 770, 559, -36, -18, {59, 0, 652, 559}},
      // Filling the height of a tall page with a picture nearly as wide would run off
      // the side.
      {500, 510, 400, 806, -18, -36, {0, 199, 400, 408}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    AppSvc::PageReport page;
    page.printableWidth = c.printableWidth;
    page.printableHeight = c.printableHeight;
    page.left = c.left;
    page.top = c.top;
    const std::optional<AppSvc::PrintPlacement> p = AppSvc::PlaceOnPage(c.w, c.h, page);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, c.expected);
    EXPECT_TRUE(AppSvc::InsidePrintableArea(*p, c.printableWidth, c.printableHeight));
  }
  // No room, or no picture: no placement.
  AppSvc::PageReport none;
  for (QSize area : {QSize(0, 559), QSize(770, 0), QSize(-5, 559), QSize(770, -1)}) {
    none.printableWidth = area.width();
    none.printableHeight = area.height();
    EXPECT_FALSE(AppSvc::PlaceOnPage(900, 600, none)) << area.width() << "x" << area.height();
  }
  none.printableWidth = 770;
  none.printableHeight = 559;
  EXPECT_FALSE(AppSvc::PlaceOnPage(0, 600, none));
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
  // printable area from (36, 18) over 770 x 559 points, the picture from (72, 71) over
  // 734 x 489 points, the line drawn in black in the space above it.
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
  EXPECT_TRUE(near(page.pixel(80, 75), 255, 0, 0));       // near its top-left corner
  EXPECT_TRUE(near(page.pixel(60, 300), 255, 255, 255));  // left of it: paper
  EXPECT_TRUE(near(page.pixel(457, 60), 255, 255, 255));  // above it
  EXPECT_TRUE(near(page.pixel(457, 565), 255, 255, 255)); // below it
  // The information line stands above the picture, from its left edge: over the
  // picture it would cover the plot's labels.
  int dark = 0;
  for (int y = 40; y < 71; ++y)
    for (int x = 72; x < 300; ++x)
      if (qGray(page.pixel(x, y)) < 60) ++dark;
  EXPECT_GT(dark, 20);
  for (int y = 72; y < 120; ++y)
    for (int x = 100; x < 300; ++x) ASSERT_TRUE(near(page.pixel(x, y), 255, 0, 0)) << x << "," << y;
}

// Renders the first page of `pdf` at 72 dots per inch (a pixel per point); a null
// image when the renderer is missing.
QImage RenderPage(const QString& pdf, const QString& folder) {
  const QString renderer = QStandardPaths::findExecutable("pdftoppm");
  if (renderer.isEmpty()) return QImage();
  const QString png = folder + "/rendered";
  if (QProcess::execute(renderer, {"-r", "72", "-png", "-singlefile", pdf, png}) != 0) return QImage();
  return QImage(png + ".png");
}

// The bounding box of every pixel that is not paper white.
QRect InkBox(const QImage& page) {
  QRect box;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb p = page.pixel(x, y);
      if (qRed(p) < 245 || qGreen(p) < 245 || qBlue(p) < 245) box |= QRect(x, y, 1, 1);
    }
  return box;
}

// The picture of a plot: white, a blue frame of 16 pixels round it, a black label in
// each corner; and an information line much longer than the page is wide.
class PrintedPage : public Printing {
 protected:
  void Prepare(QSize size) {
    MW* mw = MW::Get();
    mw->NewPicture(size.width(), size.height());
    platform::Graphics* g = mw->CurGraphics.get();
    g->ForeColor = QColor(255, 255, 255);
    g->FillRect(0, 0, size.width(), size.height());
    g->ForeColor = QColor(0, 0, 255);
    for (int i = 0; i < 16; ++i) g->DrawRect(i, i, size.width() - 2 * i, size.height() - 2 * i);
    g->ForeColor = QColor(0, 0, 0);
    g->TextSize = 14;
    g->DrawString("+3.14", 8, 24);
    g->DrawString("-3.14", size.width() - 60, size.height() - 10);
    g->Flush();
    mw->STError->setText(QString("Omega = +01.01000  Epsilon = +00.10000  ").repeated(6));
  }
};

TEST_F(PrintedPage, DefaultPrintsLieInsideThePrintableArea) {
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "pdftoppm not installed";
  struct Paper {
    const char* name;
    QPageSize::PageSizeId id;
    QMarginsF margins;   // left, top, right, bottom in points
  };
  const Paper papers[] = {
      {"A4", QPageSize::A4, QMarginsF(36, 18, 36, 18)},
      {"Letter", QPageSize::Letter, QMarginsF(18, 36, 24, 12)},
  };
  // The default canvas of a 1280 x 800 screen, a picture a little wider than high, and
  // a tall one.
  const QSize pictures[] = {QSize(1140, 656), QSize(700, 600), QSize(400, 800)};
  int pages = 0;
  for (const Paper& paper : papers) {
    for (int32_t orientation : {2, 1}) {
      for (QSize picture : pictures) {
        SCOPED_TRACE(QString("%1, orientation %2, %3 x %4")
                         .arg(paper.name)
                         .arg(orientation)
                         .arg(picture.width())
                         .arg(picture.height())
                         .toStdString());
        QFile::remove(pdf);
        app->PtrSp.reset();
        AppSvc::PageSetupMaker() = [&] {
          auto p = MakePdfPageSetup(pdf);
          p->setPageLayout(QPageLayout(QPageSize(paper.id), QPageLayout::Portrait, paper.margins,
                                       QPageLayout::Point));
          return p;
        };
        app->Orientation = orientation;
        app->DefaultPrinter();
        ASSERT_TRUE(app->PrinterExist);
        Prepare(picture);
        platform::hooks().printDialog = [](QPrintDialog*) { return int(QDialog::Accepted); };
        platform::MsgBoxRecorder boxes;
        app->DoPrint();
        EXPECT_TRUE(boxes.shown.empty());

        const QImage page = RenderPage(pdf, dir.path());
        ASSERT_FALSE(page.isNull());
        ++pages;
        if (qEnvironmentVariableIsSet("TARVELO_KEEP_PAGE"))
          page.save(QString("/tmp/tarvelo-page-%1.png").arg(pages));
        const QPageLayout layout = app->PtrSp->pageLayout();
        EXPECT_EQ(page.size(), layout.fullRectPoints().size());
        const QRect printable = layout.paintRectPoints();
        const QRect ink = InkBox(page);
        EXPECT_TRUE(printable.contains(ink)) << "ink " << ink.x() << "," << ink.y() << " "
                                             << ink.width() << "x" << ink.height();
        // The whole picture, frame and corner labels, is there at its place, and the
        // whole line in its band above it, clear of the picture.
        const AppSvc::PageReport report = AppSvc::ReadPageSetup(*app->PtrSp);
        const QString line = MW::Get()->STError->text();
        const QFont font = AppSvc::CaptionFont(app->PtrSp.get(), 10);
        const std::optional<AppSvc::CaptionedPlacement> placed = AppSvc::PlaceWithCaption(
            picture.width(), picture.height(), report,
            [&](int32_t width) { return AppSvc::CaptionHeight(line, font, app->PtrSp.get(), width); },
            AppSvc::CaptionGap(app->PtrSp.get()));
        ASSERT_TRUE(placed);
        const AppSvc::PrintPlacement* at = &placed->picture;
        const QRect expected = QRect(at->x, at->y, at->width, at->height).translated(printable.topLeft());
        const QRect band = placed->line.translated(printable.topLeft());
        EXPECT_FALSE(band.intersects(expected));
        EXPECT_TRUE(printable.contains(band));
        // Every line of the wrapped text is inked: its last row of text too.
        int inkedRows = 0;
        for (int y = band.top(); y <= band.bottom(); ++y) {
          bool ink = false;
          for (int x = band.left(); x <= band.right() && !ink; ++x) ink = qGray(page.pixel(x, y)) < 100;
          inkedRows += ink;
        }
        EXPECT_GT(inkedRows, band.height() / 3);
        EXPECT_GT(band.height(), 2 * font.pixelSize());   // the long line takes several rows
        // The frame is there on all four sides, none of it under the line's band.
        const QPoint mid = expected.center();
        const QPoint sides[] = {{expected.left() + 3, mid.y()}, {expected.right() - 3, mid.y()},
                                {mid.x(), expected.top() + 3}, {mid.x(), expected.bottom() - 3}};
        for (QPoint side : sides) {
          const QRgb frame = page.pixel(side);
          EXPECT_TRUE(qBlue(frame) > 160 && qRed(frame) < 100 && qGreen(frame) < 100)
              << side.x() << "," << side.y() << " " << std::hex << frame;
        }
        // Beyond the frame: paper, or the printable area's end.
        EXPECT_GE(expected.left(), printable.left());
        EXPECT_LE(expected.right(), printable.right());
        EXPECT_GE(expected.top(), printable.top());
        EXPECT_LE(expected.bottom(), printable.bottom());
      }
    }
  }
  EXPECT_EQ(pages, 12);
}

// The lines of text on the first page of `pdf` as the PDF holds them (read back by
// the PDF text extractor), from top to bottom: the words of each, and where each ends,
// in points from the page's top-left corner. Empty when the extractor is missing.
struct PrintedLine {
  QString text;   // its words, a blank between two
  double left = 0, right = 0, top = 0;
};
std::vector<PrintedLine> PrintedLines(const QString& pdf, const QString& folder) {
  std::vector<PrintedLine> out;
  const QString extractor = QStandardPaths::findExecutable("pdftotext");
  if (extractor.isEmpty()) return out;
  const QString html = folder + "/words.html";
  if (QProcess::execute(extractor, {"-bbox-layout", "-f", "1", "-l", "1", pdf, html}) != 0) return out;
  QFile f(html);
  if (!f.open(QIODevice::ReadOnly)) return out;
  const QString page = QString::fromUtf8(f.readAll());
  const QRegularExpression line(
      R"re(<line xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="[-\d.]+">(.*?)</line>)re",
      QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpression word(R"re(<word [^>]*>(.*?)</word>)re");
  for (auto m = line.globalMatch(page); m.hasNext();) {
    const QRegularExpressionMatch l = m.next();
    QStringList words;
    for (auto w = word.globalMatch(l.captured(4)); w.hasNext();) {
      QString text = w.next().captured(1);
      text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'");
      words << text.replace("&amp;", "&");
    }
    out.push_back({words.join(u' '), l.captured(1).toDouble(), l.captured(3).toDouble(),
                   l.captured(2).toDouble()});
  }
  std::sort(out.begin(), out.end(), [](const PrintedLine& a, const PrintedLine& b) { return a.top < b.top; });
  return out;
}

TEST_F(PrintedPage, TheBandBreaksTheLineBetweenWordsOnly) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext not installed";
  // The lines the runs write, on pages of both orientations, over the picture of a
  // 1280-pixel screen's window and over a tall one (a narrow band): those that between
  // them hold every way the runs' lines can be broken.
  const std::vector<InformationLine> cases = LinesWithEveryBreakPlace(AllInformationLines());
  const QSize pictures[] = {QSize(1140, 656), QSize(400, 800)};
  int widest = 0;
  for (const InformationLine& info : cases) {
    for (int32_t orientation : {2, 1}) {
      for (QSize picture : pictures) {
        SCOPED_TRACE(QString("%1, orientation %2, %3 x %4: %5")
                         .arg(info.run)
                         .arg(orientation)
                         .arg(picture.width())
                         .arg(picture.height())
                         .arg(info.text)
                         .toStdString());
        QFile::remove(pdf);
        app->PtrSp.reset();
        app->Orientation = orientation;
        app->DefaultPrinter();
        ASSERT_TRUE(app->PrinterExist);
        Prepare(picture);
        MW::Get()->STError->setText(info.text);
        platform::hooks().printDialog = [](QPrintDialog*) { return int(QDialog::Accepted); };
        platform::MsgBoxRecorder boxes;
        app->DoPrint();
        ASSERT_TRUE(boxes.shown.empty());

        // Where the band lies on the page, and the lines it holds.
        const AppSvc::PageReport report = AppSvc::ReadPageSetup(*app->PtrSp);
        const QFont font = AppSvc::CaptionFont(app->PtrSp.get(), 10);
        const std::optional<AppSvc::CaptionedPlacement> placed = AppSvc::PlaceWithCaption(
            picture.width(), picture.height(), report,
            [&](int32_t width) { return AppSvc::CaptionHeight(info.text, font, app->PtrSp.get(), width); },
            AppSvc::CaptionGap(app->PtrSp.get()));
        ASSERT_TRUE(placed);
        const QRect band =
            placed->line.translated(app->PtrSp->pageLayout().paintRectPoints().topLeft());
        widest = std::max(widest, band.width());
        const QStringList expected =
            AppSvc::CaptionLines(info.text, font, app->PtrSp.get(), band.width());
        EXPECT_TRUE(BrokenAtBlanksOnly(info.text, expected));

        // What the paper shows: the text's words, in the band, broken only at blanks,
        // every line within the band's width.
        QStringList printed;
        for (const PrintedLine& l : PrintedLines(pdf, dir.path())) {
          if (l.top < band.top() - 1 || l.top > band.bottom()) continue;
          printed << l.text;
          EXPECT_GE(l.left, band.left() - 0.5) << l.text.toStdString();
          EXPECT_LE(l.right, band.right() + 1.5) << l.text.toStdString();
        }
        EXPECT_EQ(printed.join(" | ").toStdString(), expected.join(" | ").toStdString());
        EXPECT_TRUE(BrokenAtBlanksOnly(info.text, printed));
      }
    }
  }
  // At any narrower band down to 150 points, too.
  ASSERT_GT(widest, 500);
  const QFont font = AppSvc::CaptionFont(app->PtrSp.get(), 10);
  const QFontMetricsF metrics(font, app->PtrSp.get());
  for (const InformationLine& info : cases) {
    for (int width = widest; width >= 150; --width) {
      const QStringList lines = AppSvc::CaptionLines(info.text, font, app->PtrSp.get(), width);
      ASSERT_TRUE(BrokenAtBlanksOnly(info.text, lines)) << width << ": " << info.text.toStdString();
      ASSERT_TRUE(EachLineFits(lines, metrics, width)) << width << ": " << info.text.toStdString();
    }
  }
}

// A first trajectory stopped with Escape: its line, which says how far it got, is what
// the paper and the saved picture carry.
TEST_F(PrintedPage, AStoppedRunSaysHowFarItGotOnPaperAndInTheSavedPicture) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext not installed";
  MW* mw = MW::Get();
  app->SetSimulationDefaults();
  app->TMax = 20000.0;
  mw->show();
  QTimer escape;
  escape.setInterval(0);
  bool pressed = false;
  QObject::connect(&escape, &QTimer::timeout, [&] {
    if (pressed || !platform::RunInProgress() || Monitor::Get()->PBProgress->Value() < 300) return;
    pressed = true;
    QTest::keyClick(mw, Qt::Key_Escape);
  });
  escape.start();
  app->ParamsChanged = true;
  mw->DoFirstScan();
  escape.stop();
  ASSERT_TRUE(pressed);
  const QString line = mw->STError->text();
  const QString tn = Monitor::Get()->STIJ->text().section(u' ', 2, 2);
  const QString said = SabirTarvelo::StrLineTrajStopped.arg(tn);
  ASSERT_TRUE(line.endsWith(said)) << line.toStdString();

  // On paper.
  app->Orientation = 2;
  app->DefaultPrinter();
  ASSERT_TRUE(app->PrinterExist);
  platform::hooks().printDialog = [](QPrintDialog*) { return int(QDialog::Accepted); };
  platform::MsgBoxRecorder boxes;
  app->DoPrint();
  ASSERT_TRUE(boxes.shown.empty());
  QStringList printed;
  for (const PrintedLine& l : PrintedLines(pdf, dir.path())) printed << l.text;
  EXPECT_TRUE(printed.join(u' ').simplified().contains(said.simplified())) << printed.join(" | ").toStdString();

  // In the saved picture: the band of that line above the plot.
  const QString jpeg = dir.path() + "/stopped.jpg";
  platform::hooks().saveFile = [&](const QString&, const QString&, const QString&) { return jpeg; };
  app->DoSavePicture();
  ASSERT_TRUE(boxes.shown.empty());
  QFile saved(jpeg);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  QByteArray expected;
  QBuffer buffer(&expected);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  ASSERT_TRUE(QImageWriter(&buffer, "jpg").write(AppSvc::CaptionedPicture(*mw->MyPict, line)));
  EXPECT_TRUE(saved.readAll() == expected);
}

TEST_F(PrintedPage, AnEmptyPrintableAreaPrintsNothingAndSaysSo) {
  app->Orientation = 2;
  app->DefaultPrinter();
  Prepare(QSize(900, 600));
  for (int langage : {0, 1}) {
    SetLanguage(langage);
    QFile::remove(pdf);
    // Margins that leave no room on the page, set in the print dialog.
    platform::hooks().printDialog = [](QPrintDialog* d) {
      d->printer()->setPageLayout(QPageLayout(QPageSize(QSizeF(200, 200), QPageSize::Point),
                                              QPageLayout::Portrait, QMarginsF(100, 20, 100, 20),
                                              QPageLayout::Point, QMarginsF(0, 0, 0, 0)));
      return int(QDialog::Accepted);
    };
    platform::MsgBoxRecorder boxes;
    boxes.AnswerAllWith(platform::kMsgOk);
    app->DoPrint();
    ASSERT_LE(AppSvc::ReadPageSetup(*app->PtrSp).printableWidth, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              langage == 0 ? QString("The printable area of this page is empty: nothing was printed.")
                           : QString::fromUtf8("La zone imprimable de cette page est vide : rien n'a été imprimé."));
    EXPECT_EQ(boxes.shown[0].code, platform::kMsgCaution);
    EXPECT_EQ(boxes.shown[0].title, langage == 0 ? "Warning !" : "Attention !");
    EXPECT_FALSE(QFile::exists(pdf));
  }
}

TEST_F(Printing, WithoutAnyPrinterAPdfFileIsOffered) {
  AppSvc::PageSetupMaker() = nullptr;
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has printers";
  const std::shared_ptr<QPrinter> made = AppSvc::MakeDefaultPageSetup();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->outputFormat(), QPrinter::PdfFormat);
  app->Orientation = 2;
  app->DefaultPrinter();
  EXPECT_TRUE(app->PrinterExist);
  EXPECT_EQ(app->PtrSp->outputFormat(), QPrinter::PdfFormat);
  // The user names the file in the print dialog.
  MW* mw = MW::Get();
  mw->NewPicture(900, 600);
  mw->STError->setText("Omega = +01.01000");
  const QString chosen = dir.path() + "/chosen.pdf";
  platform::hooks().printDialog = [&](QPrintDialog* d) {
    d->printer()->setOutputFileName(chosen);
    return int(QDialog::Accepted);
  };
  platform::MsgBoxRecorder boxes;
  app->DoPrint();
  EXPECT_TRUE(boxes.shown.empty());
  QFile f(chosen);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

TEST_F(Printing, ThePrintDialogPrintsToTheFileTheUserTypes) {
  // The page setup printing to a file, as made when the machine has no printer; the
  // user meets the real print dialog.
  app->Orientation = 2;
  app->DefaultPrinter();
  ASSERT_TRUE(app->PrinterExist);
  MW* mw = MW::Get();
  mw->NewPicture(900, 600);
  mw->STError->setText("Omega = +01.01000");
  const QString chosen = dir.path() + "/typed.pdf";
  QString offered;
  platform::MsgBoxRecorder boxes;
  EXPECT_TRUE(InModalDialog<QPrintDialog>([&] { app->DoPrint(); }, [&](QPrintDialog* d) {
    if (auto* printers = d->findChild<QComboBox*>("printers")) offered = printers->currentText();
    auto* file = d->findChild<QLineEdit*>("filename");
    if (!file) return d->reject();
    file->setFocus();
    file->selectAll();
    QTest::keyClicks(file, chosen);
    QTest::keyClick(file, Qt::Key_Return);
  }));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(offered.isEmpty());
  QFile f(chosen);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("%PDF"));
  EXPECT_FALSE(QFile::exists(pdf));   // not the file the page setup first named
}

}  // namespace
