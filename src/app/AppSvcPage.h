#pragma once
// The page arithmetic of printing, kept apart from the printer so that it can be
// checked on its own: what the page setup reports, how App takes it in each
// orientation, the 72-dpi fall-back page, and where the picture and its information
// line go on the printed page.
#include <cstdint>
#include <functional>
#include <memory>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class App;
class QPainter;
class QPrinter;

namespace AppSvc {

// What a page setup reports, in printer dots. `left` and `top` are the paper's
// offsets from the printable area's origin (zero or negative).
struct PageReport {
  int32_t left = 0;
  int32_t top = 0;
  int32_t horizontalResolution = 0;
  int32_t verticalResolution = 0;
  int32_t paperHeight = 0;
  int32_t paperWidth = 0;
  int32_t printableHeight = 0;
  int32_t printableWidth = 0;
};

// Reads the page setup as the page is laid now (after the page-setup dialog, and while
// printing).
PageReport ReadPageSetup(const QPrinter& printer);
// Reads the page setup as it is laid for App::Orientation: upright for 1, landscape for
// any other value. The printer's own layout of that orientation gives the figures, so
// margins that stay where they were when the paper turns are accounted for: swapping an
// upright page's sizes would not be the same page.
PageReport ReadPageSetupFor(const QPrinter& printer, int32_t orientation);

// A page setup for the system's default printer, or null when there is none (or it
// cannot be used). Tests replace the maker with PageSetupMaker().
std::shared_ptr<QPrinter> MakeDefaultPageSetup();
std::function<std::shared_ptr<QPrinter>()>& PageSetupMaker();

// Lays the page setup out for App::Orientation: landscape for 2, upright for any
// other value.
void OrientPageSetup(QPrinter& printer, int32_t orientation);

// Paper and printable sizes of `r`, a page read for App::Orientation
// (ReadPageSetupFor). Resolutions are taken too; the offsets are not.
void TakeOrientedPage(App& a, const PageReport& r);
// The page as the page-setup dialog left it: no crossing, offsets included.
void TakeDialogPage(App& a, const PageReport& r);
// The fall-back page: 72 dpi both ways, 783 x 559 printable for landscape (2),
// 559 x 783 for any other orientation. Nothing else changes.
void TakeFallbackPage(App& a);
// HPixelsPerMM and VPixelsPerMM from the resolutions.
void TakePixelsPerMM(App& a);

// Where the picture (`w` x `h` pixels) goes on the page, in the page's coordinates. Its
// information line goes in a band above it (PlaceWithCaption), so nothing printed covers
// the plot.
struct PrintPlacement {
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PrintPlacement&) const = default;
};
PrintPlacement PlacePicture(int32_t w, int32_t h, int32_t printableWidth,
                            int32_t printableHeight, int32_t pageLeft, int32_t pageTop);

// True when the picture of `p` lies within the printable area (0, 0) .. (printableWidth,
// printableHeight) and is not empty.
bool InsidePrintableArea(const PrintPlacement& p, int32_t printableWidth, int32_t printableHeight);

// The placement used for printing on `page`: PlacePicture on the page's own figures;
// should that leave the printable area (a picture nearly as high as wide on a wide
// page, say), the picture is fitted into the area and centred instead. Nothing when the
// printable area or the picture is empty.
std::optional<PrintPlacement> PlaceOnPage(int32_t w, int32_t h, const PageReport& page);

// The information line goes above the picture, in a band of its own, wrapped to the
// picture's width: drawn over the picture it would cover graduation labels and dots,
// and a line longer than the page or the picture is wide would be cut. It is broken
// between words only (platform::WrapAtBlanks), never inside a number or a name.
//
// The font of the line on `device`: Arial, `points` points at the device's resolution.
QFont CaptionFont(const QPaintDevice* device, int points);
// The lines of `line` on `device` in `font` in a band `width` wide (none for no text).
QStringList CaptionLines(const QString& line, const QFont& font, const QPaintDevice* device,
                         int32_t width);
// The height those lines take (0 for no text).
int32_t CaptionHeight(const QString& line, const QFont& font, const QPaintDevice* device,
                      int32_t width);
// Draws `lines` (CaptionLines for the band's width) from the top-left corner of `band`,
// one under the other, in the painter's font.
void DrawCaption(QPainter& painter, const QRect& band, const QStringList& lines);
// Space between the line's band and the picture, in the device's pixels.
int32_t CaptionGap(const QPaintDevice* device);

// The printed page: the picture where PlaceOnPage puts it, the line in the band above
// it. When the space above the picture cannot hold the band, the picture is placed in
// the area below the band. `lineHeight` gives the wrapped line's height for a width.
struct CaptionedPlacement {
  PrintPlacement picture;
  QRect line;   // empty when there is no line
};
std::optional<CaptionedPlacement> PlaceWithCaption(int32_t w, int32_t h, const PageReport& page,
                                                   const std::function<int32_t(int32_t)>& lineHeight,
                                                   int32_t gap);

// The saved picture: `picture` under a white band holding `line` in the labels' family
// (PictureCaptionFont), broken between words to the picture's width less a margin of
// kPictureCaptionMargin pixels on each side, with that margin above and below the text;
// the picture alone when the line is empty.
QImage CaptionedPicture(const QImage& picture, const QString& line);
QFont PictureCaptionFont();
constexpr int32_t kPictureCaptionMargin = 8;

}  // namespace AppSvc
