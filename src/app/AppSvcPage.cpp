#include "app/AppSvcPage.h"

#include <QDir>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QList>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

#include "app/App.h"
#include "platform/Numbers.h"
#include "platform/TextWrap.h"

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
  } else {
    // As high as wide or higher: fill the height, centre in width.
    p.height = Add32(printableHeight, pageTop);
    p.width = ToInt32(p.height * r);
    p.x = ToInt32(Add32(printableWidth, -static_cast<int64_t>(p.width)) / 2.0 - pageLeft);
    p.y = Add32(0, -static_cast<int64_t>(pageTop));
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
  return fit;
}

QFont CaptionFont(const QPaintDevice* device, int points) {
  QFont font;
  font.setFamilies({QStringLiteral("Arial")});
  const int dpi = device ? device->logicalDpiY() : 72;
  font.setPixelSize(std::max(1, int(std::lround(points * dpi / 72.0))));
  return font;
}

QStringList CaptionLines(const QString& line, const QFont& font, const QPaintDevice* device,
                         int32_t width) {
  if (line.isEmpty() || width <= 0) return {};
  return platform::WrapAtBlanks(line, QFontMetricsF(font, const_cast<QPaintDevice*>(device)), width);
}

int32_t CaptionHeight(const QString& line, const QFont& font, const QPaintDevice* device,
                      int32_t width) {
  const QStringList lines = CaptionLines(line, font, device, width);
  if (lines.isEmpty()) return 0;
  // Measured as DrawCaption draws them: one under the other, none wrapped again.
  const QFontMetrics metrics(font, const_cast<QPaintDevice*>(device));
  return metrics.boundingRect(QRect(0, 0, width, 1 << 24), Qt::AlignLeft, lines.join(u'\n'))
      .height();
}

void DrawCaption(QPainter& painter, const QRect& band, const QStringList& lines) {
  if (!lines.isEmpty()) painter.drawText(band, Qt::AlignLeft, lines.join(u'\n'));
}

int32_t CaptionGap(const QPaintDevice* device) {
  // About 2 mm, at least a pixel.
  const int dpi = device ? device->logicalDpiY() : 72;
  return std::max(1, int(std::lround(dpi / 12.0)));
}

std::optional<CaptionedPlacement> PlaceWithCaption(int32_t w, int32_t h, const PageReport& page,
                                                   const std::function<int32_t(int32_t)>& lineHeight,
                                                   int32_t gap) {
  std::optional<PrintPlacement> p = PlaceOnPage(w, h, page);
  if (!p) return std::nullopt;
  CaptionedPlacement out;
  int32_t band = lineHeight(p->width);
  if (band <= 0) {
    out.picture = *p;
    return out;
  }
  if (p->y < band + gap) {
    // No room above the picture: it takes the area under the band. A narrower picture
    // wraps the line more, so its height is measured again for the new width.
    for (int pass = 0; pass < 3; ++pass) {
      PageReport below = page;
      below.printableHeight = page.printableHeight - (band + gap);
      below.top = 0;
      below.left = 0;
      std::optional<PrintPlacement> q = PlaceOnPage(w, h, below);
      if (!q) return std::nullopt;
      q->y += band + gap;
      p = q;
      const int32_t again = lineHeight(p->width);
      if (again <= band) break;
      band = again;
    }
  }
  out.picture = *p;
  out.line = QRect(p->x, p->y - gap - band, p->width, band);
  return out;
}

QFont PictureCaptionFont() {
  // The labels' family at a size a 900-pixel picture holds in about two lines.
  QFont font;
  font.setFamilies({QStringLiteral("Arial")});
  font.setPixelSize(14);
  return font;
}

QImage CaptionedPicture(const QImage& picture, const QString& line) {
  if (line.isEmpty() || picture.isNull()) return picture;
  const QFont font = PictureCaptionFont();
  const int32_t margin = kPictureCaptionMargin;
  const int32_t width = std::max(1, picture.width() - 2 * margin);
  const int32_t height = CaptionHeight(line, font, &picture, width);
  const int32_t band = height + 2 * margin;
  QImage out(picture.width(), picture.height() + band, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.setFont(font);
  painter.setPen(Qt::black);
  DrawCaption(painter, QRect(margin, margin, width, height),
              CaptionLines(line, font, &picture, width));
  painter.drawImage(0, band, picture);
  painter.end();
  return out;
}

}  // namespace AppSvc
