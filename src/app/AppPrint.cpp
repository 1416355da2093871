// Page setup and printing: the default page setup made at start-up, the page-setup
// command, and the one-page print of the main window's picture with its information
// line.
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/App.h"
#include "app/AppSvcPage.h"
#include "phasespace/MW.h"
#include "platform/MsgBox.h"
#include "platform/Seams.h"
#include "texts/SabirBasic.h"
#include "texts/SabirTarvelo.h"

void App::DefaultPrinter() {
  PrinterExist = false;
  if (!PtrSp) PtrSp = AppSvc::MakeDefaultPageSetup();
  if (PtrSp) {
    AppSvc::OrientPageSetup(*PtrSp, Orientation);
    const AppSvc::PageReport r = AppSvc::ReadPageSetupFor(*PtrSp, Orientation);
    PageTop = r.top;
    PageLeft = r.left;
    AppSvc::TakeOrientedPage(*this, r);
    PrinterExist = true;
  } else {
    // Nothing can print, not even to a file: a 72-dpi page, and printing is not offered.
    AppSvc::TakeFallbackPage(*this);
  }
  AppSvc::TakePixelsPerMM(*this);
}

void App::PrinterSetUp() {
  if (!PtrSp) PtrSp = AppSvc::MakeDefaultPageSetup();
  if (PtrSp) {
    QPageSetupDialog dialog(PtrSp.get(), nullptr);
    // Cancel leaves the page, the orientation and the preferences file as they were.
    if (platform::RunPageSetupDialog(&dialog) != QDialog::Accepted) return;
    AppSvc::TakeDialogPage(*this, AppSvc::ReadPageSetup(*PtrSp));
    Orientation = PtrSp->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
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

  // The page as the dialog left it, in the orientation it is printed in: its printable
  // area is where the painter's origin lies and what the picture must stay within.
  const AppSvc::PageReport page = AppSvc::ReadPageSetup(*PtrSp);
  const QString line = mw->STError ? mw->STError->text() : QString();
  // 10 points at the printer's resolution.
  const QFont font = AppSvc::CaptionFont(PtrSp.get(), 10);
  const std::optional<AppSvc::CaptionedPlacement> p = AppSvc::PlaceWithCaption(
      w, h, page,
      [&](int32_t width) { return AppSvc::CaptionHeight(line, font, PtrSp.get(), width); },
      AppSvc::CaptionGap(PtrSp.get()));
  if (!p) {
    platform::MsgBox(SabirBasic::StrEmptyPrintableArea, platform::kMsgCaution, SabirBasic::Warning + " !");
    return;
  }

  // One page: the job starts with the painter and ends with it.
  QPainter painter;
  if (!painter.begin(PtrSp.get())) {
    platform::MsgBox(SabirTarvelo::StrNoPrinter, platform::kMsgCaution, SabirBasic::Warning + " !");
    return;
  }
  // Nothing leaves the printable area.
  painter.setClipRect(QRect(0, 0, page.printableWidth, page.printableHeight));
  const AppSvc::PrintPlacement& at = p->picture;
  painter.drawImage(QRect(at.x, at.y, at.width, at.height), *picture, QRect(0, 0, w, h));
  // The line above the picture, broken between words to its width.
  painter.setFont(font);
  painter.setPen(Qt::black);
  if (!p->line.isEmpty())
    AppSvc::DrawCaption(painter, p->line,
                        AppSvc::CaptionLines(line, font, PtrSp.get(), p->line.width()));
  painter.end();
}

bool App::_FilePrtOptions_Action() {
  PrinterSetUp();
  return false;
}

bool App::_MenuPrint_Action() {
  DoPrint();
  return true;
}
