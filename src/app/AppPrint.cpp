// Page setup and printing: the default page setup made at start-up, the page-setup
// command, and the one-page print of the main window's picture with its information
// line.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "app/App.h"
#include "app/AppSvcPage.h"
#include "phasespace/MW.h"
#include "platform/Graphics.h"
#include "platform/MsgBox.h"
#include "platform/Seams.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"

void App::DefaultPrinter() {
  PrinterExist = false;
  if (!PtrSp) PtrSp = AppSvc::MakeDefaultPageSetup();
  if (PtrSp) {
    AppSvc::OrientPageSetup(*PtrSp, Orientation);
    const AppSvc::PageReport r = AppSvc::ReadPageSetup(*PtrSp, false);
    PageTop = r.top;
    PageLeft = r.left;
    AppSvc::TakeOrientedPage(*this, r);
    PrinterExist = true;
  } else {
    // No printer to set the page up for: a 72-dpi page, and printing is not offered.
    AppSvc::TakeFallbackPage(*this);
  }
  AppSvc::TakePixelsPerMM(*this);
}

void App::PrinterSetUp() {
  if (!PtrSp) PtrSp = AppSvc::MakeDefaultPageSetup();
  if (PtrSp) {
    QPageSetupDialog dialog(PtrSp.get(), nullptr);
    if (platform::RunPageSetupDialog(&dialog) == QDialog::Accepted) {
      AppSvc::TakeDialogPage(*this, AppSvc::ReadPageSetup(*PtrSp, true));
      Orientation = PtrSp->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    } else {
      Orientation = 2;
      AppSvc::TakeFallbackPage(*this);
    }
  } else {
    PrinterExist = false;
    Orientation = 2;
    AppSvc::TakeFallbackPage(*this);
  }
  AppSvc::TakePixelsPerMM(*this);
  WritePreferences();
}

void App::DoPrint() {
  if (!PrinterExist || !PtrSp) {
    platform::MsgBox(SabirTarvelo::StrNoPrinter, platform::kMsgCaution, SabirBasic::Warning + " !");
    return;
  }
  MW* mw = MW::Get();
  const std::shared_ptr<QImage> picture = mw->MyPict;
  if (!picture || picture->isNull()) {
    // Nothing has been drawn yet: there is no picture to put on the page.
    platform::MsgBox(SabirBasic::StrNotEnoughMemory, platform::kMsgStop, SabirBasic::Warning + " !");
    return;
  }
  const int32_t w = picture->width();
  const int32_t h = picture->height();

  QPrintDialog dialog(PtrSp.get(), nullptr);
  if (platform::RunPrintDialog(&dialog) != QDialog::Accepted) return;

  // The page's offsets as the page setup reports them now, for the page as it is laid.
  const AppSvc::PageReport now = AppSvc::ReadPageSetup(*PtrSp, true);
  const AppSvc::PrintPlacement p =
      AppSvc::PlacePicture(w, h, PrintableWidthInPixels, PrintableHeightInPixels, now.left, now.top);

  // One page: the job starts with the first drawing and ends when the surface goes.
  platform::Graphics g(PtrSp.get());
  g.TextFont = QStringLiteral("Arial");
  g.TextSize = 10;
  g.DrawPicture(*picture, p.x, p.y, p.width, p.height, 0, 0, w, h);
  g.DrawString(mw->STError ? mw->STError->text() : QString(), p.textX, p.textY);
  g.Flush();
}

bool App::_FilePrtOptions_Action() {
  PrinterSetUp();
  return false;
}

bool App::_MenuPrint_Action() {
  DoPrint();
  return true;
}
