#include "app/AppSvcPage.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include "app/App.h"
#include "platform/Numbers.h"

namespace AppSvc {

namespace {
// Integer sums and differences wrap as 32-bit integers do, without undefined behaviour.
int32_t Add32(int64_t a, int64_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a + b)); }

// Resolutions, paper and printable sizes of `r`; `crossed` swaps heights and widths.
void TakeSizes(App& a, const PageReport& r, bool crossed) {
  a.HorizontalResolution = r.horizontalResolution;
  a.VerticalResolution = r.verticalResolution;
  a.PageHeight = crossed ? r.paperWidth : r.paperHeight;
  a.PageWidth = crossed ? r.paperHeight : r.paperWidth;
  a.PrintableHeightInPixels = crossed ? r.printableWidth : r.printableHeight;
  a.PrintableWidthInPixels = crossed ? r.printableHeight : r.printableWidth;
}
}  // namespace

PageReport ReadPageSetup(const QPrinter& printer, bool turned) {
  PageReport r;
  QPageLayout layout = printer.pageLayout();
  if (!turned) layout.setOrientation(QPageLayout::Portrait);
  const int res = printer.resolution();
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

std::function<std::shared_ptr<QPrinter>()>& PageSetupMaker() {
  static std::function<std::shared_ptr<QPrinter>()> maker;
  return maker;
}

std::shared_ptr<QPrinter> MakeDefaultPageSetup() {
  if (PageSetupMaker()) return PageSetupMaker()();
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  auto printer = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
  if (!printer->isValid()) return nullptr;
  // Page values in points, as the program's page arithmetic and its 72-dpi fall-back
  // page expect; pictures and text still reach the printer at its own resolution.
  printer->setResolution(72);
  return printer;
}

void OrientPageSetup(QPrinter& printer, int32_t orientation) {
  printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TakeOrientedPage(App& a, const PageReport& r) { TakeSizes(a, r, a.Orientation != 1); }

void TakeDialogPage(App& a, const PageReport& r) {
  a.PageTop = r.top;
  a.PageLeft = r.left;
  TakeSizes(a, r, false);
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

StampPoint StampPosition(int32_t width, int32_t height) {
  return {platform::ToInt32(width / 15.0), platform::ToInt32(height / 20.0)};
}

}  // namespace AppSvc
