#pragma once
// The page arithmetic of printing, kept apart from the printer so that it can be
// checked on its own: what the page setup reports, how App takes it in each
// orientation, the 72-dpi fall-back page, and where the picture and its information
// line go on the printed page.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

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

// Reads the page setup. With `turned` false the paper is described upright (portrait)
// whatever its orientation, which is how the default page setup and the preferences
// command take it before crossing the sizes for landscape themselves; with `turned`
// true it is described as the page is laid (after the page-setup dialog, and for the
// offsets while printing).
PageReport ReadPageSetup(const QPrinter& printer, bool turned);

// A page setup for the system's default printer, or null when there is none (or it
// cannot be used). Tests replace the maker with PageSetupMaker().
std::shared_ptr<QPrinter> MakeDefaultPageSetup();
std::function<std::shared_ptr<QPrinter>()>& PageSetupMaker();

// Lays the page setup out for App::Orientation: landscape for 2, upright for any
// other value.
void OrientPageSetup(QPrinter& printer, int32_t orientation);

// Paper and printable sizes of `r` for App::Orientation: as reported for portrait (1),
// crossed for any other value. Resolutions are taken too; the offsets are not.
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

// The place of the information line stamped on a saved picture.
struct StampPoint {
  int32_t x = 0, y = 0;
};
StampPoint StampPosition(int32_t width, int32_t height);

}  // namespace AppSvc
