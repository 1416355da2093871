#pragma once
// The page arithmetic of printing, kept apart from the printer so that it can be
// checked on its own: what the page setup reports, how App takes it in each
// orientation, the 72-dpi fall-back page, and where the picture and its information
// line go on the printed page.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class App;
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

// Where the picture (`w` x `h` pixels) goes on the page and where its information
// line starts, in the page's coordinates.
struct PrintPlacement {
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t textX = 0, textY = 0;
  bool operator==(const PrintPlacement&) const = default;
};
PrintPlacement PlacePicture(int32_t w, int32_t h, int32_t printableWidth,
                            int32_t printableHeight, int32_t pageLeft, int32_t pageTop);

// True when the picture of `p` lies within the printable area (0, 0) .. (printableWidth,
// printableHeight) and is not empty.
bool InsidePrintableArea(const PrintPlacement& p, int32_t printableWidth, int32_t printableHeight);

// The placement used for printing on `page`: PlacePicture on the page's own figures;
// should that leave the printable area (a picture nearly as high as wide on a wide
// page, say), the picture is fitted into the area and centred instead, its line a tenth
// of its width in and a twentieth of its height down. Nothing when the printable area or
// the picture is empty.
std::optional<PrintPlacement> PlaceOnPage(int32_t w, int32_t h, const PageReport& page);

// The place of the information line stamped on a saved picture.
struct StampPoint {
  int32_t x = 0, y = 0;
};
StampPoint StampPosition(int32_t width, int32_t height);

}  // namespace AppSvc
