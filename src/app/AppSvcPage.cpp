#include "app/AppSvcPage.h"

#include <QDir>
#include <QList>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

#include "app/App.h"
#include "platform/Numbers.h"

namespace AppSvc {

namespace {
// Integer sums and differences wrap as 32-bit integers do, without undefined behaviour.
int32_t Add32(int64_t a, int64_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a + b)); }

// Resolutions, paper and printable sizes of `r`.
void TakeSizes(App& a, const PageReport& r) {
  a.HorizontalResolution = r.horizontalResolution;
  a.VerticalResolution = r.verticalResolution;
  a.PageHeight = r.paperHeight;
  a.PageWidth = r.paperWidth;
  a.PrintableHeightInPixels = r.printableHeight;
  a.PrintableWidthInPixels = r.printableWidth;
}
}  // namespace

namespace {
PageReport ReadLayout(const QPageLayout& layout, int res) {
  PageReport r;
  const QRect full = layout.fullRectPixels(res);
  const QRect paint = layout.paintRectPixels(res);
  r.horizontalResolution = res;
  r.verticalResolution = res;
  r.paperHeight = full.height();
  r.paperWidth = full.width();
  r.printableHeight = paint.height();
  r.printableWidth = paint.width();
  r.left = full.left() - paint.left();
  r.top = full.top() - paint.top();
  return r;
}
}  // namespace

PageReport ReadPageSetup(const QPrinter& printer) {
  return ReadLayout(printer.pageLayout(), printer.resolution());
}

PageReport ReadPageSetupFor(const QPrinter& printer, int32_t orientation) {
  QPageLayout layout = printer.pageLayout();
  layout.setOrientation(orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape);
  return ReadLayout(layout, printer.resolution());
}

std::function<std::shared_ptr<QPrinter>()>& PageSetupMaker() {
  static std::function<std::shared_ptr<QPrinter>()> maker;
  return maker;
}

std::shared_ptr<QPrinter> MakeDefaultPageSetup() {
  if (PageSetupMaker()) return PageSetupMaker()();
  // The default printer, else the first one known, else a PDF file: the print dialog
  // offers printing to a file in every case, so a user without a printer still gets
  // a page.
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
    if (!all.isEmpty()) info = all.first();
  }
  std::shared_ptr<QPrinter> printer;
  if (!info.isNull()) {
    printer = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
  } else {
    printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QDir::home().absoluteFilePath(QStringLiteral("Tarvelo.pdf")));
  }
  if (!printer->isValid()) return nullptr;
  // Page values in points (72 to the inch): the page arithmetic of printing and the
  // page used when no printer exists both count in points, so the printer must report
  // its page in them too; pictures and text still reach it at its own resolution.
  printer->setResolution(72);
  return printer;
}

void OrientPageSetup(QPrinter& printer, int32_t orientation) {
  printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TakeOrientedPage(App& a, const PageReport& r) { TakeSizes(a, r); }

void TakeDialogPage(App& a, const PageReport& r) {
  a.PageTop = r.top;
  a.PageLeft = r.left;
  TakeSizes(a, r);
}

void TakeFallbackPage(App& a) {
  a.HorizontalResolution = 72;
  a.VerticalResolution = 72;
  if (a.Orientation == 2) {
    a.PrintableWidthInPixels = 783;
    a.PrintableHeightInPixels = 559;
  } else {
    a.PrintableWidthInPixels = 559;
    a.PrintableHeightInPixels = 783;
  }
}

void TakePixelsPerMM(App& a) {
  a.HPixelsPerMM = a.HorizontalResolution / 25.4;
  a.VPixelsPerMM = a.VerticalResolution / 25.4;
}

PrintPlacement PlacePicture(int32_t w, int32_t h, int32_t printableWidth,
                            int32_t printableHeight, int32_t pageLeft, int32_t pageTop) {
  using platform::ToInt32;
  PrintPlacement p;
  const double r = static_cast<double>(w) / static_cast<double>(h);
  if (r > 1.0) {
    // Wider than high: fill the width, centre in height.
    p.width = Add32(printableWidth, pageLeft);
    p.height = ToInt32(p.width / r);
    p.x = Add32(0, -static_cast<int64_t>(pageLeft));
    p.y = ToInt32(Add32(printableHeight, -static_cast<int64_t>(p.height)) / 2.0 - pageTop);
    p.textX = ToInt32(p.width / 10.0);
    p.textY = ToInt32(p.y + p.height / 20.0);
  } else {
    // As high as wide or higher: fill the height, centre in width.
    p.height = Add32(printableHeight, pageTop);
    p.width = ToInt32(p.height * r);
    p.x = ToInt32(Add32(printableWidth, -static_cast<int64_t>(p.width)) / 2.0 - pageLeft);
    p.y = Add32(0, -static_cast<int64_t>(pageTop));
    p.textX = ToInt32(p.x + p.width / 10.0);
    p.textY = ToInt32(p.height / 20.0);
  }
  return p;
}

bool InsidePrintableArea(const PrintPlacement& p, int32_t printableWidth, int32_t printableHeight) {
  const int64_t right = int64_t(p.x) + p.width;
  const int64_t bottom = int64_t(p.y) + p.height;
  return p.width > 0 && p.height > 0 && p.x >= 0 && p.y >= 0 && right <= printableWidth &&
         bottom <= printableHeight;
}

std::optional<PrintPlacement> PlaceOnPage(int32_t w, int32_t h, const PageReport& page) {
  const int32_t pw = page.printableWidth;
  const int32_t ph = page.printableHeight;
  if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return std::nullopt;
  const PrintPlacement p = PlacePicture(w, h, pw, ph, page.left, page.top);
  if (InsidePrintableArea(p, pw, ph)) return p;
  // The whole picture at the largest size the area holds, centred.
  using platform::ToInt32;
  PrintPlacement fit;
  if (double(pw) / w <= double(ph) / h) {
    fit.width = pw;
    fit.height = std::clamp(int32_t(std::llround(double(h) * pw / w)), 1, ph);
  } else {
    fit.height = ph;
    fit.width = std::clamp(int32_t(std::llround(double(w) * ph / h)), 1, pw);
  }
  fit.x = (pw - fit.width) / 2;
  fit.y = (ph - fit.height) / 2;
  fit.textX = ToInt32(fit.x + fit.width / 10.0);
  fit.textY = ToInt32(fit.y + fit.height / 20.0);
  return fit;
}

StampPoint StampPosition(int32_t width, int32_t height) {
  return {platform::ToInt32(width / 15.0), platform::ToInt32(height / 20.0)};
}

}  // namespace AppSvc
